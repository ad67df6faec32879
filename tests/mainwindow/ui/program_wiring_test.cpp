// The program entry's wiring of the alarm plug-in host and the event print queue into the main
// window, with the program's own plug-ins and probe in the program folder.

#include "mainwindow/ui/program_wiring.h"

#include "diagrams/kinds.h"
#include "diagrams/services.h"
#include "diagrams/ui/dia_with_top.h"
#include "diagrams/ui/multi_dia.h"
#include "events/alarms/plugin_alarm_data.h"
#include "events/eventlog/print_queue.h"
#include "events/plugin_host/plugin_host.h"
#include "foundation/app/instance_marker.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/services.h"
#include "foundation/settings/program_dir_fixture.h"
#include "foundation/settings/folders.h"
#include "foundation/settings/ini.h"
#include "logger/connect/ui/transfer_window.h"
#include "logger/setup/cycle_settings.h"
#include "mainwindow/measurement/extended_export.h"
#include "mainwindow/program/main_services.h"
#include "mainwindow/program/program_flags.h"
#include "mainwindow/program/program_objects.h"
#include "mainwindow/ui/main_window.h"
#include "support/test_paths_qt.h"

#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace mainwindow::ui {
namespace {

namespace plugin_host = events::plugin_host;

class ProgramWiring : public ProgramDirTest {
protected:
    static void SetUpTestSuite() { dialogs_test::ensureApplication(); }
    void SetUp() override {
        ProgramDirTest::SetUp();
        withoutUserAccounts();
        // This process is the only instance: its marker lies in a folder of its own.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder()));
        foundation::app::detail::resetInstanceMarkerForTesting();  // an earlier test's start took one
        ASSERT_TRUE(QDir(folder()).mkdir("Plugin"));
        const QString bin = testpaths::qBinary("/bin/");
        for (const QString& file : {QStringLiteral("Plugin/libisdn.so"), QStringLiteral("Plugin/libsms.so"),
                                    QStringLiteral("vrg_plugin_probe")}) {
            ASSERT_TRUE(QFile::copy(bin + file, folder() + file)) << file.toStdString();
            QFile::setPermissions(folder() + file, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                       QFile::ReadGroup | QFile::ExeGroup);
        }
        mainServices() = MainServices{};
        objects = std::make_unique<ProgramObjects>(QStringList{});
        ASSERT_TRUE(objects->eventStoreConnected());
        logger::connect::ConnectionServices connections;
        wireProgramServices(connections);
    }
    void TearDown() override {
        window.reset();
        unwireProgramServices();
        objects.reset();
        setClosing(false);
        qunsetenv("XDG_RUNTIME_DIR");
        foundation::app::detail::resetInstanceMarkerForTesting();
        ProgramDirTest::TearDown();
    }

    std::unique_ptr<ProgramObjects> objects;
    std::unique_ptr<TfrmMain> window;
};

TEST_F(ProgramWiring, TheMainWindowBringsUpThePlugInsAndThePrintQueueAndTheEndTakesThemDown) {
    window = std::make_unique<TfrmMain>(QStringList{});
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

    QStringList names;
    for (const plugin_host::PlugInEntry& entry : plugin_host::plugInList())
        names << entry.menuName;
    EXPECT_EQ(names, (QStringList{"Voice Over ISDN", "SMS"}))
        << plugin_host::refusedPlugIns().join('\n').toStdString();
    EXPECT_NE(foundation::services().alarms, nullptr);
    ASSERT_NE(events::eventlog::DLineEventPrint(), nullptr);

    // A cycle's end consumes the signalled alarms; neither plug-in has its job yet, so none runs and
    // the window may close.
    // The window's diagram manager makes Y/t diagrams.
    diagrams::ui::TDiaWithTop* yt = window->multiDia()->AddDia(0, false, false);
    ASSERT_NE(yt, nullptr);
    EXPECT_EQ(yt->Kennung(), diagrams::kind::kYt);
    // The Y/t diagrams look ahead by the program's cycle time.
    logger::setup::TZyklus& cycle = logger::setup::Zyklus();
    const std::int32_t before = cycle.getZyklusZeit();
    cycle.SetZyklusZeit(17);
    ASSERT_TRUE(diagrams::services().cycleSeconds);
    EXPECT_EQ(diagrams::services().cycleSeconds(), 17);
    cycle.SetZyklusZeit(before);

    events::alarms::pendingPlugInRuns() = 1;
    window->core().cycleEnded();
    EXPECT_EQ(events::alarms::pendingPlugInRuns().load(), 0);
    EXPECT_FALSE(mainServices().alarms.pluginRunBusy());
    EXPECT_TRUE(window->close());

    window.reset();
    EXPECT_EQ(events::eventlog::DLineEventPrint(), nullptr);
    unwireProgramServices();
    EXPECT_TRUE(plugin_host::plugInList().empty());
    EXPECT_EQ(foundation::services().alarms, nullptr);
}

TEST_F(ProgramWiring, TheExtendedTextExportRunsThroughTheProgramsCollection) {
    ASSERT_TRUE(extendedExport().plugged());
    foundation::settings::WriteIniInteger(QStringLiteral("EXTEXPORT"), QStringLiteral("EXTENDED"), 1);
    extendedExport().PrepareOfflineExtended();
    ASSERT_TRUE(extendedExport().hasCollection());
    // An empty line list: the transfer window comes and goes, no file is written.
    EXPECT_TRUE(extendedExport().OfflineExtendedExport());
    EXPECT_EQ(logger::connect::existingBrannorTrans(), nullptr);
    EXPECT_TRUE(QDir(foundation::settings::welcherPfad(3, false)).entryList(QDir::Files).isEmpty());
    extendedExport().FreeExtended();

    unwireProgramServices();
    EXPECT_FALSE(extendedExport().plugged());
}

}  // namespace
}  // namespace mainwindow::ui
