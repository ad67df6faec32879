// The rows of what an operator meets while measuring and between documents: display diagrams made
// during a measurement follow every cycle (value and limit colour), the text display and the wind
// rose keep their sizes through "Speichern unter" and "Öffnen", a locked program says why it does not
// close and how to log on (an empty or wrong password is named, the next try logs on), and the
// windows the demo's settings switch on open from the tool bar's "Optionen".

#include "acceptance_row.h"
#include "diagrams/items/item_line.h"
#include "diagrams/items/item_rules.h"
#include "diagrams/kinds.h"
#include "diagrams/toolbar_commands.h"
#include "diagrams/ui/containers/display_container.h"
#include "diagrams/ui/dia_speed_bar.h"
#include "diagrams/ui/items/bar_led_basis.h"
#include "diagrams/ui/multi_dia.h"
#include "events/users/ui/hr_passwort.h"
#include "events/users/ui/user_messages.h"
#include "events/users/user_verwaltung.h"
#include "foundation/app/global_notify.h"
#include "foundation/controls/od_list_view.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/dialogs/validate_edit.h"
#include "foundation/services.h"
#include "foundation/text/lang.h"
#include "mainwindow/ui/main_window.h"
#include "measuring/line/line_view.h"
#include "program_rig.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace acceptance {
namespace {

using diagrams::ui::TDisplayContainer;

diagrams::ui::TMultiDia& manager() {
    return *mainWindow()->multiDia();
}

bool measuringNow() {
    return foundation::app::GlobalNotify()->MessungLaeuft();
}

// The tool bar's start button, as the user presses it.
void startMeasuring() {
    // The lines hold samples of a measurement before: they are not continued, the new one starts them.
    if (!measuringNow())
        startFromTheToolBar("NO");
}

void stopMeasuring() {
    if (measuringNow())
        stopFromTheMenu();
}

// A new display diagram from the tool bar menu; its set-up takes the demo's first line
// ("Meßkanalzuordnung": the line selected, ">", "OK"). The container once it shows, or null.
TDisplayContainer* newDisplay(const char* entryName) {
    QAction* action = entry(QString::fromLatin1(entryName));
    EXPECT_TRUE(action && action->isEnabled()) << entryName;
    if (!action || !action->isEnabled())
        return nullptr;
    const int before = manager().GetAnzahlDias();
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [] {
        auto* setup = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!setup || !setup->isVisible())
            return;
        auto* lines = setup->findChild<foundation::controls::TODListView*>(QStringLiteral("All_Lines"));
        auto* add = setup->findChild<QAbstractButton*>(QStringLiteral("AddBtn"));
        if (lines && add) {
            lines->SetItemIndex(0);
            add->click();
        }
        if (auto* ok = setup->findChild<QAbstractButton*>(QStringLiteral("OKBtn")))
            ok->click();
        else
            setup->accept();
    });
    answer.start(10);
    action->trigger();
    const bool made = waitFor([&] { return manager().GetAnzahlDias() == before + 1; });
    answer.stop();
    EXPECT_TRUE(made) << entryName << ": no new diagram";
    if (!made)
        return nullptr;
    auto* container = dynamic_cast<TDisplayContainer*>(manager().GetDia(static_cast<std::int16_t>(before)));
    EXPECT_NE(container, nullptr);
    if (!container || !waitFor([&] { return container->isVisible() && container->itemCount() > 0; }))
        return nullptr;
    return container;
}

// The newest sample of the item's line is what it shows: the value, and after a paint the digits in
// the colours of the sample's limit state.
::testing::AssertionResult showsNewest(diagrams::ui::TBarLedBasis& item) {
    measuring::line::TDLine* line = item.ReturnLine();
    if (!line)
        return ::testing::AssertionFailure() << "no line";
    const diagrams::items::NewestSample newest = diagrams::items::newestSample(*line);
    if (!newest.present)
        return ::testing::AssertionFailure() << "no sample";
    if (std::fabs(item.GetZahl() - newest.value) > 1e-6)
        return ::testing::AssertionFailure()
               << "shows " << item.GetZahl() << ", the line's newest is " << newest.value;
    // What the window paints is the newest drawing of the item, not a picture kept from before.
    QImage painted(item.size(), QImage::Format_RGB32);
    painted.fill(Qt::white);
    item.render(&painted, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    const QImage drawn = item.renderImage().convertToFormat(QImage::Format_RGB32);
    if (painted != drawn)
        return ::testing::AssertionFailure()
               << "the window shows an older picture than its value " << item.GetZahl();
    const auto colours = diagrams::items::stateColours(newest.limitState);
    if (colours && item.ledColours().on != colours->on)
        return ::testing::AssertionFailure() << "limit state " << int(newest.limitState) << " but digits 0x"
                                             << std::hex << item.ledColours().on;
    return ::testing::AssertionSuccess();
}

// The value items (digital and bar displays) of every display diagram.
std::vector<diagrams::ui::TBarLedBasis*> valueItems() {
    std::vector<diagrams::ui::TBarLedBasis*> items;
    for (int i = 0; i < manager().GetAnzahlDias(); ++i)
        if (auto* c = dynamic_cast<TDisplayContainer*>(manager().GetDia(static_cast<std::int16_t>(i))))
            for (int k = 0; k < c->itemCount(); ++k)
                if (auto* item = dynamic_cast<diagrams::ui::TBarLedBasis*>(c->item(k));
                    item && item->ReturnLine())
                    items.push_back(item);
    return items;
}

// A display diagram made while measuring (the demo's first line): it shows the line's newest value;
// the simulator's measured words of the first logger move by `words`, and within two cycles the
// display, and every value display made before, shows the moved value in the colour of its limit
// state. With `again` the measurement is stopped and started anew first (the displays made in the
// one before follow the new one).
std::function<void(const Row&)> followsTheMeasurement(const char* shot, int words, bool again) {
    return [shot, words, again](const Row& row) {
        if (again)
            stopMeasuring();
        startMeasuring();
        TDisplayContainer* container = newDisplay(row.entry);
        ASSERT_NE(container, nullptr);
        auto* item = dynamic_cast<diagrams::ui::TBarLedBasis*>(container->item(0));
        ASSERT_NE(item, nullptr);
        measuring::line::TDLine* line = item->ReturnLine();
        ASSERT_NE(line, nullptr);
        const measuring::line::TDLineView view(*line);
        const std::int32_t first = view.getAnzahl();
        ASSERT_TRUE(waitFor([&] { return view.getAnzahl() > first; })) << "no cycle";
        EXPECT_TRUE(waitFor([&] { return bool(showsNewest(*item)); })) << showsNewest(*item).message();
        const double before = item->GetZahl();

        rig().setSimulatorFaults(words == 0 ? QByteArray(R"({"faults": []})")
                                            : QByteArray(R"({"faults": [{"command": "?N", "canId": 1, )"
                                                         R"("action": "shift", "words": )") +
                                                  QByteArray::number(words) + "}]}");
        const std::int32_t shifted = view.getAnzahl();
        ASSERT_TRUE(waitFor([&] { return view.getAnzahl() >= shifted + 2; })) << "two cycles";
        // The second cycle's notice reaches the displays as the main thread runs.
        const std::vector<diagrams::ui::TBarLedBasis*> all = valueItems();
        EXPECT_GE(all.size(), again ? 2u : 1u);
        for (diagrams::ui::TBarLedBasis* shown : all) {
            SCOPED_TRACE(shown->metaObject()->className());
            EXPECT_TRUE(waitFor([&] { return bool(showsNewest(*shown)); }, 1500))
                << showsNewest(*shown).message();
        }
        EXPECT_GT(std::fabs(item->GetZahl() - before), 1.0) << "the shifted value did not arrive";
        screenshot(container, QString::fromLatin1(shot));
    };
}

// The document opened again is measured: its digital and bar displays follow the moved values.
void theOpenedDocumentsDisplaysFollow(const Row&) {
    startMeasuring();
    const std::vector<diagrams::ui::TBarLedBasis*> all = valueItems();
    ASSERT_GE(all.size(), 2u) << "the document's digital and bar displays";
    const measuring::line::TDLineView view(*all.front()->ReturnLine());
    rig().setSimulatorFaults(
        R"({"faults": [{"command": "?N", "canId": 1, "action": "shift", "words": -3000}]})");
    const std::int32_t shifted = view.getAnzahl();
    ASSERT_TRUE(waitFor([&] { return view.getAnzahl() >= shifted + 2; })) << "two cycles";
    for (diagrams::ui::TBarLedBasis* shown : all) {
        SCOPED_TRACE(shown->metaObject()->className());
        EXPECT_TRUE(waitFor([&] { return bool(showsNewest(*shown)); }, 1500))
            << showsNewest(*shown).message();
    }
    screenshot(mainWindow(), QStringLiteral("live_opened_document_measuring"));
    rig().setSimulatorFaults(R"({"faults": []})");
    stopMeasuring();
}

// The item sizes of the text display and the wind-rose diagrams, by kind.
std::map<std::int32_t, std::vector<QSize>> displayItemSizes() {
    std::map<std::int32_t, std::vector<QSize>> sizes;
    for (int i = 0; i < manager().GetAnzahlDias(); ++i) {
        auto* c = dynamic_cast<TDisplayContainer*>(manager().GetDia(static_cast<std::int16_t>(i)));
        if (!c || (c->Kennung() != diagrams::kind::kText && c->Kennung() != diagrams::kind::kWindRose))
            continue;
        for (int k = 0; k < c->itemCount(); ++k)
            if (diagrams::ui::TDiaBasis* it = c->item(k))
                sizes[c->Kennung()].push_back(it->size());
    }
    return sizes;
}

QString liveDocument() {
    return rig().folder() + QStringLiteral("/Data/Live.VRG");
}

// A file dialog of "Speichern unter" or "Öffnen" takes the file.
void answerFileDialog(QAction* action, const QString& shot, const QString& file) {
    const Opened opened = openModal(action, shot, [&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog) {
            modal->close();
            return;
        }
        dialogs_test::typeFileName(*dialog, file);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    EXPECT_EQ(opened.className, "QFileDialog") << shot.toStdString();
}

// A text display and a wind rose made here; "Speichern unter" leaves their items as they were, and
// the document opened again shows them at the same sizes.
void keepsTheDisplaySizes(const Row&) {
    stopMeasuring();
    ASSERT_NE(newDisplay("SpeedBarNeuesSimpleDigi"), nullptr);
    ASSERT_NE(newDisplay("SpeedBarNeuesrosenDia"), nullptr);
    const auto made = displayItemSizes();
    ASSERT_EQ(made.size(), 2u);
    for (const auto& [kind, sizes] : made)
        for (const QSize& s : sizes)
            ASSERT_TRUE(s.width() > 40 && s.height() > 40) << kind << ": " << s.width() << "x" << s.height();

    QFile::remove(liveDocument());
    answerFileDialog(entry(QStringLiteral("Speichernunter")), QStringLiteral("live_save_as"), liveDocument());
    ASSERT_TRUE(waitFor([] { return QFileInfo(liveDocument()).size() > 0; })) << "not saved";
    QApplication::processEvents();
    EXPECT_EQ(displayItemSizes(), made) << "after Speichern unter";
    screenshot(mainWindow(), QStringLiteral("live_after_save_as"));

    dialogs_test::BoxAnswerer no("NO");
    answerFileDialog(entry(QStringLiteral("Oeffnen")), QStringLiteral("live_open"), liveDocument());
    ASSERT_TRUE(waitFor([&] { return displayItemSizes().size() == 2; })) << "the document's displays";
    waitFor([&] { return displayItemSizes() == made; }, 3000);
    EXPECT_EQ(displayItemSizes(), made) << "after Öffnen";
    screenshot(mainWindow(), QStringLiteral("live_after_open"));
}

QString messageOf(const dialogs_test::BoxAnswerer& box) {
    return box.lastText().simplified();
}

// "Verriegeln" locks the program. Closing it then says why and opens the logon window; there an
// empty and then a wrong password are named and the window stays; the master's password logs on.
void locksAndLogsOnAgain(const Row& row) {
    stopMeasuring();
    QAction* lock = enabledEntry(row);
    if (!lock)
        return;
    lock->trigger();
    ASSERT_TRUE(waitFor([] { return !foundation::SystemOffen(); })) << "not locked";
    EXPECT_FALSE(entry(QStringLiteral("Neu"))->isEnabled());
    {
        dialogs_test::BoxAnswerer ok("OK");
        ASSERT_FALSE(foundation::SystemOffen());  // closing an open program here would end the run
        EXPECT_FALSE(mainWindow()->close()) << "a locked program closed";
        EXPECT_EQ(ok.count(), 1);
        EXPECT_EQ(messageOf(ok), foundation::text::GetText(0, "StResCloseNeedsLogon").simplified());
    }
    events::users::TfrmHRPasswort* logon = logonWindow();
    ASSERT_NE(logon, nullptr) << "no logon window after the refused close";
    screenshot(logon, QStringLiteral("live_logon_after_close"));
    logon->userList()->setCurrentText(QString::fromLatin1(kMasterName));
    const struct {
        const char* password;
        QString message;
    } refused[] = {
        {"", events::users::accountResultText(events::users::result::kEmptyPassword)},
        {"falsch", foundation::text::GetText(0, "StResLogonRefused")},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.password);
        logon->passwordEdit()->setText(QString::fromLatin1(r.password));
        logon->ValidateEdit1Change();
        dialogs_test::BoxAnswerer ok("OK");
        logon->OKBtnClick();
        EXPECT_EQ(ok.count(), 1);
        EXPECT_EQ(messageOf(ok), r.message.simplified());
        EXPECT_TRUE(logon->isVisible()) << "the logon window closed";
        EXPECT_FALSE(foundation::SystemOffen());
    }
    logon->passwordEdit()->setText(QString::fromLatin1(kMasterPassword));
    logon->ValidateEdit1Change();
    dialogs_test::BoxAnswerer notNow(QStringList{"CANCEL", "NO"});
    logon->OKBtnClick();
    EXPECT_TRUE(foundation::SystemOffen());
    EXPECT_EQ(foundation::AktiverBenutzer(), QString::fromLatin1(kMasterName));
    EXPECT_TRUE(entry(QStringLiteral("Neu"))->isEnabled());
}

// A window the demo's settings switch on, from the tool bar menu.
std::function<void(const Row&)> opensFromOptions(const char* name) {
    return [name](const Row& row) {
        QAction* action = enabledEntry(row);
        if (!action)
            return;
        const Opened opened = openWindow([action] { action->trigger(); }, QString::fromLatin1(name),
                                         QStringLiteral("live_") + QString::fromLatin1(row.entry));
        EXPECT_TRUE(opened.shown) << row.command << " showed no " << name;
    };
}

}  // namespace

std::vector<Row> liveRows() {
    return {
        {"tool bar menu Optionen > Ereignisprotokoll (tag 77), switched on in the demo's settings",
         "SpeedEreignis", "the demo's [Variant] TalvenorVariant", opensFromOptions("frmEventliste")},
        {"tool bar menu Optionen > Nicht quittierte Alarme... (tag 185)", "SpeedUnquit",
         "the demo's [Variant] TalvenorVariant", opensFromOptions("frmEventsUnquit")},
        {"tool bar menu Diagramme > Neue Digital-Anzeige (tag 6) while measuring: follows the shifted value "
         "and its limit colour",
         "SpeedBarNeueDigitalAnzeige", "lines; measures",
         followsTheMeasurement("live_digital_display", -3000, false)},
        {"tool bar menu Diagramme > Neues Balken-Diagramm (tag 5) in a new measurement: it and the digital "
         "display follow the shifted value and its limit colour",
         "SpeedBarNeuesBalkenDiagramm", "lines; measures anew",
         followsTheMeasurement("live_bar_display", 0, true)},
        {"text display and wind rose (tags 12, 13), Datei > Speichern unter..., Datei > Öffnen...: sizes "
         "kept",
         "Speichernunter", "lines; stops measuring", keepsTheDisplaySizes},
        {"tool bar: Start (tag 20) on the document opened again: its digital and bar displays follow the "
         "shifted value and its limit colour",
         "Messungstarten", "the document of the row before", theOpenedDocumentsDisplaysFollow},
        {"tool bar menu Optionen > Verriegeln (tag 75), the window's close, the logon window: empty and "
         "wrong "
         "password named, logged on again",
         "SpeedBarverriegeln", "logged on, not measuring", locksAndLogsOnAgain},
    };
}

}  // namespace acceptance
