// The main window's menu as the program wires it, in each state a user meets: no document, a document
// without data, with data, measuring, a plain user logged on, the system closed. Each row names the
// entries the menu rules enable; entries whose dialogs are not in the program yet stay disabled.

#include "foundation/app/global_notify.h"
#include "foundation/services.h"
#include "logger/connect/connection_manager.h"
#include "mainwindow/document_samples_support.h"
#include "mainwindow/ui/measuring_wiring.h"
#include "mainwindow/ui/program_wiring.h"
#include "measuring/list/multi_line.h"
#include "program_window_fixture.h"

#include <QScopeGuard>

#include <set>

namespace mainwindow::ui {
namespace {

// The entries of the rules that are menu entries of the window.
const std::vector<const char*> kRuledEntries = {
    "Hintergrund1",  "KanalListe1",         "ModemEinstellungen1",      "Telefonnummern1", "ZykluszeitSteuerung",
    "Backupmodul1",  "Diagrammeinstellungen", "Kurzhilfen1",            "Exportkonfiguration1",
    "Messungbeenden1", "Messungbeenden2",   "Sprache",                  "Beenden",         "Neu",
    "Oeffnen",       "Konfigurationladen",  "Schnittstelle",            "Messungstarten",  "Speicherauslesen",
    "AutoAbfrage",   "mnuUhr",              "Konfigurationspeichern",   "Speichernunter",  "MeAufbau1",
    "Teilmessungspeichern", "DateiInfo",    "Zusammenfuehren",          "Geraetespeicherloeschen1", "Speichern"};

// Entries whose dialogs come with later parts of the program: the serial port, cycle, channel list,
// read-out time and clear-memory dialogs, and the export definitions. They stay disabled until then.
const std::set<std::string> kNotInTheProgramYet = {"KanalListe1",      "Schnittstelle",
                                                   "ZykluszeitSteuerung", "Speicherauslesen",
                                                   "Geraetespeicherloeschen1", "Exportkonfiguration1"};

class Accounts final : public foundation::UserAccounts {
public:
    int role = 0;
    bool open = true;
    QString activeUser() const override { return QStringLiteral("paula"); }
    bool systemOpen() const override { return open; }
    int userRole() const override { return role; }
    void setSaveStart(bool) override {}
    void LoadUserFile() override {}
    void SetNewSystemoffenZeit() override {}
    void AddFormOpenChanged(std::int32_t, std::function<void()>, const void*) override {}
};

class MenuStates : public ProgramWindowTest {
protected:
    void SetUp() override {
        ProgramWindowTest::SetUp();
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder()));
        logger::connect::ConnectionServices connections;
        wireProgramServices(connections);
        wireDocuments();
        openWindow();
        attachMeasuring(*window);
    }
    void TearDown() override {
        foundation::app::GlobalNotify()->setMessungLaeuft(false);
        foundation::UserExit();
        foundation::setUserAccountsFactory({});
        unwireMeasuring();
        window.reset();
        unwireProgramServices();
        qunsetenv("XDG_RUNTIME_DIR");
        ProgramWindowTest::TearDown();
    }
    std::set<std::string> enabledRuledEntries() {
        window->core().wmUpdateMenuItems();
        std::set<std::string> on;
        for (const char* name : kRuledEntries)
            if (enabled(name))
                on.insert(name);
        return on;
    }
    void logOn(int role, bool open) {
        foundation::setUserAccountsFactory([role, open] {
            auto made = std::make_unique<Accounts>();
            made->role = role;
            made->open = open;
            return made;
        });
        foundation::InitUserVerwaltung();
    }
};

std::set<std::string> without(std::set<std::string> all, const std::set<std::string>& gone) {
    for (const std::string& g : gone)
        all.erase(g);
    return all;
}

TEST_F(MenuStates, EachStateEnablesTheEntriesOfTheRules) {
    // Open: the entries that need only an open system. Idle: open and not measuring.
    const std::set<std::string> open = {"Hintergrund1", "KanalListe1", "ModemEinstellungen1",
                                        "Telefonnummern1", "ZykluszeitSteuerung", "Kurzhilfen1"};
    std::set<std::string> idle = open;
    idle.insert({"Exportkonfiguration1", "Sprache", "Beenden", "Neu", "Oeffnen", "Konfigurationladen",
                 "Schnittstelle", "MeAufbau1", "Teilmessungspeichern"});
    std::set<std::string> document = idle;  // channels switched on and configured, lines without data
    document.insert({"Messungstarten", "Speicherauslesen", "AutoAbfrage", "mnuUhr", "Konfigurationspeichern",
                     "Speichernunter", "DateiInfo", "Geraetespeicherloeschen1", "Speichern"});
    std::set<std::string> withData = document;
    withData.insert("Zusammenfuehren");
    std::set<std::string> measuring = open;
    measuring.insert({"Messungbeenden1", "Messungbeenden2", "Speichernunter", "DateiInfo", "Speichern"});
    const std::set<std::string> closed = {"Teilmessungspeichern", "Speichern"};

    struct Row {
        const char* state;
        std::function<void()> enter;
        std::set<std::string> rules;
    };
    const Row rows[] = {
        {"no document", [] {}, idle},
        {"a document without data", [] { mainwindow_test::buildSetUp(0); }, document},
        {"a document with data", [] { mainwindow_test::buildSetUp(3); }, withData},
        {"measuring", [] { foundation::app::GlobalNotify()->setMessungLaeuft(true); }, measuring},
        {"a plain user logged on",
         [this] {
             foundation::app::GlobalNotify()->setMessungLaeuft(false);
             logOn(2, true);
         },
         closed},
        {"the system closed",
         [this] {
             foundation::UserExit();
             logOn(0, false);
         },
         closed},
    };
    for (const Row& row : rows) {
        row.enter();
        EXPECT_EQ(enabledRuledEntries(), without(row.rules, kNotInTheProgramYet)) << row.state;
    }
}

}  // namespace
}  // namespace mainwindow::ui
