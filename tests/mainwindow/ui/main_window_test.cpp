#include "mainwindow/ui/main_window.h"

#include "program_window_fixture.h"

#include "diagrams/services.h"
#include "diagrams/ui/multi_dia.h"
#include "events/eventlog/eventlog_services.h"
#include "events/store/event_file_facade.h"
#include "foundation/app/global_notify.h"
#include "foundation/app/user_messages.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/services.h"
#include "foundation/settings/ini.h"
#include "foundation/settings/program_dir_fixture.h"
#include "foundation/settings/program_folder.h"
#include "foundation/text/lang.h"
#include "foundation/time/markers.h"
#include "logger/logger_settings.h"
#include "logger/protocol/ui/auto_readout_forms.h"
#include "logger/services.h"
#include "logger/setup/channel_record.h"
#include "logger/tables/systemtabelle.h"
#include "mainwindow/documents/document_blocks.h"
#include "mainwindow/program/main_services.h"
#include "mainwindow/program/program_events.h"
#include "mainwindow/program/program_flags.h"
#include "mainwindow/program/program_objects.h"
#include "mainwindow/ui/measuring_wiring.h"
#include "mainwindow/ui/program_wiring.h"
#include "mainwindow/ui/readout_wiring.h"
#include "mainwindow/ui/valuelist/main_list.h"
#include "mainwindow/ui/valuelist/own_lists.h"
#include "measuring/cycle/value_table_lock.h"
#include "measuring/list/multi_line.h"
#include "platform/qt_test_app.h"
#include "reports/exports/export_settings.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace mainwindow::ui {
namespace {

std::vector<std::uint8_t> userActions() {
    std::vector<std::uint8_t> out;
    events::tEventFile* store = events::eventFile();
    for (std::int32_t row = 1; store && row <= store->GetActionCount(); ++row)
        out.push_back(store->getNamedItem(row, events::kUserAction)->get(events::field::Action));
    return out;
}

using MainWindow = ProgramWindowTest;

TEST_F(MainWindow, StartsWritesItsEventsClosesAndKeepsTheSplitterPosition) {
    foundation::settings::WriteIniInteger("Visual", "SplitPos", 260);
    openWindow();
    EXPECT_EQ(window->windowTitle(), "Corvada 1.5");
    EXPECT_EQ(userActions(), (std::vector<std::uint8_t>{user_action::kProgramStarted}));
    EXPECT_EQ(window->pictureScreenPanel()->width(), 260);
    EXPECT_EQ(window->diagramArea()->area()->palette().color(QPalette::Window),
              QColor(0x41, 0x5C, 0x9C));  // 10247233

    // The menu: entries the program can carry out are enabled, the others wait for their parts.
    for (const char* name : {"Beenden", "Kurzhilfen1", "Hintergrund1", "Inhalt", "Hilfeverwenden", "Info",
                             "Sprache", "MeAufbau1"})
        EXPECT_TRUE(enabled(name)) << name;
    for (const char* name : {"Neu", "Oeffnen", "Speichern", "Messungstarten", "Messungbeenden1",
                             "Druckereinrichten", "Diagrammeinstellungen", "Backupmodul1"})
        EXPECT_FALSE(enabled(name)) << name;
    EXPECT_TRUE(window->menuAction("Kurzhilfen1")->isChecked());
    dialogs_test::saveScreenshot(window.get(), "main_window");
    for (const char* menuName : {"Datei1", "Messung1", "Einstellungen1", "Hilfe1"}) {
        QMenu* menu = window->findChild<QMenu*>(QString::fromLatin1(menuName));
        ASSERT_NE(menu, nullptr) << menuName;
        menu->popup(window->mapToGlobal(QPoint(0, 0)));
        QApplication::processEvents();
        dialogs_test::saveScreenshot(menu, QStringLiteral("main_window_menu_%1").arg(menuName));
        menu->hide();
    }

    // A part that comes later installs its command; the entry follows the rules from then on.
    mainServices().commands["Neu"] = [](QWidget*) {};
    window->core().wmUpdateMenuItems();
    EXPECT_TRUE(enabled("Neu"));
    // Greyed by the measurement, the entries say why in their tool tip; only while it runs.
    const QString notWhileBusy = foundation::text::GetText(0, "StResNotWhileBusy");
    ASSERT_FALSE(notWhileBusy.isEmpty());
    foundation::app::GlobalNotify()->setMessungLaeuft(true);
    window->core().wmUpdateMenuItems();
    EXPECT_FALSE(enabled("Neu"));
    for (const char* name : {"Neu", "Sprache", "Beenden"}) {
        EXPECT_FALSE(enabled(name)) << name;
        EXPECT_EQ(window->menuAction(name)->toolTip(), notWhileBusy) << name;
    }
    EXPECT_TRUE(window->findChild<QMenu*>(QStringLiteral("Datei1"))->toolTipsVisible());
    EXPECT_NE(window->menuAction("Messungbeenden1")->toolTip(), notWhileBusy);
    foundation::app::GlobalNotify()->setMessungLaeuft(false);
    window->core().wmUpdateMenuItems();
    EXPECT_NE(window->menuAction("Sprache")->toolTip(), notWhileBusy);

    window->splitter()->setSizes({310, 700});
    EXPECT_TRUE(window->close());
    EXPECT_EQ(userActions(),
              (std::vector<std::uint8_t>{user_action::kProgramStarted, user_action::kProgramEnded}));
    window.reset();
    EXPECT_EQ(foundation::settings::ReadIniInteger("Visual", "SplitPos", -1), 310);
}

// A hot-key file that cannot be written when the window goes is told on the program's message
// channel, which writes the text log.
TEST_F(MainWindow, HotKeysThatCannotBeSavedAtTheEndAreLogged) {
    // A folder where the file belongs: it cannot be written.
    ASSERT_TRUE(QDir().mkpath(QDir(foundation::settings::programmPfad()).filePath("HotKeys.hks/in-the-way")));
    QStringList logged;
    const foundation::app::ScopedMessageReceiver receiver(
        [&logged](const foundation::app::UserMessage& message) {
            if (message.kind == foundation::app::MessageKind::Log)
                logged << message.text;
        });
    openWindow();
    window.reset();
    // In the program's words, as every line of the text log.
    const QString file =
        QDir::toNativeSeparators(QDir(foundation::settings::programmPfad()).filePath("HotKeys.hks"));
    EXPECT_EQ(logged.filter(foundation::text::GetText(0, "StResHotKeysNotSaved").arg(file)).size(), 1)
        << logged.join('\n').toStdString();
}

// The program's line list reaches the loggers while the program objects exist; the window's diagram
// manager is the program's, arranges on the window's diagram area and answers the window's slots
// until the window goes.
TEST_F(MainWindow, TheLineListAndTheDiagramManagerAreWiredForTheirLifetime) {
    logger::LineList* lines = logger::loggerServices().lineList;
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->GetLineCount(), measuring::list::MultiLine().GetLineCount());
    EXPECT_EQ(lines->FindALineByDeviceAndChannel(5, 1), nullptr);

    openWindow();
    diagrams::ui::TMultiDia* multi = window->multiDia();
    ASSERT_NE(multi, nullptr);
    EXPECT_EQ(foundation::services().diagrams, multi);
    EXPECT_EQ(multi->diaScroll(), window->diagramArea());
    const QSize viewport = window->diagramArea()->viewport()->size();
    const diagrams::AreaRect area = multi->GetArea();
    EXPECT_GE(area.right - area.left, viewport.width());
    EXPECT_GE(area.bottom - area.top, viewport.height());
    EXPECT_GT(viewport.width(), 0);
    const WindowServices& windows = mainServices().windows;
    EXPECT_TRUE(windows.diagramsClosing && windows.diagramsHeightChanged && windows.diagramsAllVisible);
    windows.diagramsHeightChanged();
    windows.diagramsAllVisible();
    const DocumentBlockHooks& blocks = documentBlockHooks();
    EXPECT_TRUE(blocks.saveDiagramList && blocks.saveDiagramListPart && blocks.loadDiagramList);
    // The event log's double click and the menu refresh reach the manager.
    const auto& showAroundEvent = events::eventlog::eventLogServices().showDiaWithGXXMXX;
    EXPECT_TRUE(showAroundEvent && windows.diagramsUpdateVisibles);

    window.reset();
    EXPECT_EQ(foundation::services().diagrams, nullptr);
    EXPECT_FALSE(windows.diagramsClosing || windows.diagramsHeightChanged || windows.diagramsAllVisible);
    EXPECT_FALSE(blocks.saveDiagramList || blocks.saveDiagramListPart || blocks.loadDiagramList);
    EXPECT_FALSE(showAroundEvent || windows.diagramsUpdateVisibles);
    objects.reset();
    EXPECT_EQ(logger::loggerServices().lineList, nullptr);
}

// The window's own value and limit lists are known to the program while open; the cycle's lock and
// unlock messages to the window lock and unlock them; they stop answering when the window goes.
TEST_F(MainWindow, TheOwnListsAreLockedByTheCyclesMessages) {
    openWindow();
    OwnListWindows& own = window->ownLists();
    const WindowServices& windows = mainServices().windows;
    ASSERT_TRUE(windows.valueListOpen && windows.limitListOpen);
    EXPECT_FALSE(windows.valueListOpen());
    TfrmMainList* values = own.MessdatenListeFuerAlle(false);
    ASSERT_NE(values, nullptr);
    EXPECT_TRUE(windows.valueListOpen());
    EXPECT_FALSE(windows.limitListOpen());
    TfrmMainList* limits = own.MessdatenListeFuerAlle(true);
    EXPECT_TRUE(windows.limitListOpen());

    platform::MessageTarget& target = window->core().target();
    target.send(measuring::cycle::kLockValueTables);
    EXPECT_TRUE(values->table().locked());
    EXPECT_TRUE(limits->table().locked());
    target.send(measuring::cycle::kUnlockValueTables);
    EXPECT_FALSE(values->table().locked());
    EXPECT_FALSE(limits->table().locked());
    target.send(foundation::main_messages::kValueListsAdapt);

    delete values;
    EXPECT_FALSE(windows.valueListOpen());
    // A new document closes them.
    own.MessdatenListeFuerAlle(false);
    attachMeasuring(*window);
    programDocuments()->ZustandNeu();
    EXPECT_FALSE(windows.valueListOpen() || windows.limitListOpen());
    unwireMeasuring();
    window.reset();
    EXPECT_FALSE(windows.valueListOpen || windows.limitListOpen);
}

// A line the loggers add through their port is the line the diagrams find, by device and channel and
// by handle; once the list deletes it the diagrams find no line.
TEST_F(MainWindow, ALineAddedThroughTheLoggersPortIsTheLineTheDiagramsFind) {
    logger::connect::ConnectionServices connections;
    wireProgramServices(connections);
    logger::setup::TKanalRecord record;
    record.setDevice(5);
    record.setChannel(1);
    record.setUnitIndex(-1);
    record.setInUse(1);
    record.setLowerLimit(foundation::time::kNoValue);
    record.setUpperLimit(foundation::time::kNoValue);
    logger::LineList* port = logger::loggerServices().lineList;
    ASSERT_NE(port, nullptr);
    port->Add(&record);

    diagrams::DiagramLines* lookups = diagrams::services().lines;
    ASSERT_NE(lookups, nullptr);
    measuring::line::TDLine* line = lookups->FindALineByDeviceAndChannel(5, 1);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(&line->loggerView(), port->FindALineByDeviceAndChannel(5, 1));
    EXPECT_EQ(lookups->FindALineByHandle(line->identity().LineHandle), line);
    EXPECT_TRUE(lookups->HasLines());

    record.setUnusable(1);
    port->loescheAlleNichtBelegte();
    EXPECT_EQ(lookups->FindALineByDeviceAndChannel(5, 1), nullptr);
    EXPECT_FALSE(lookups->HasLines());
    unwireProgramServices();
    EXPECT_EQ(diagrams::services().lines, nullptr);
}

TEST_F(MainWindow, ClosingWhileMeasuringIsRefusedWithAWarning) {
    openWindow();
    foundation::app::GlobalNotify()->setMessungLaeuft(true);
    QString shown;
    dialogs_test::whenModal([&shown](QWidget* box) {
        shown = box->findChild<QLabel*>("Message") ? box->findChild<QLabel*>("Message")->text() : QString();
        if (shown.isEmpty()) {
            for (QLabel* l : box->findChildren<QLabel*>())
                shown += l->text();
        }
        dialogs_test::saveScreenshot(box, "main_window_cant_close");
        static_cast<QDialog*>(box)->accept();
    });
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(shown.contains("solange eine Messung läuft")) << shown.toStdString();
    EXPECT_TRUE(window->isVisible());
    foundation::app::GlobalNotify()->setMessungLaeuft(false);
}

// The read-out's menu entries: by hand only with a time entry dialog; the scheduler only with a named
// document, and then its window reads at once and logs what it cannot reach.
TEST_F(MainWindow, TheReadOutSchedulerStartsFromTheMenuWithANamedDocument) {
    openWindow();
    attachMeasuring(*window);
    // The entries are enabled by their commands (and the measuring rules).
    const auto command = [](const char* name) { return mainServices().commands.count(name) == 1; };
    EXPECT_FALSE(command("Speicherauslesen"));
    EXPECT_TRUE(command("AutoAbfrage"));
    setStartTimeDialog([](std::int32_t) { return std::optional<std::int32_t>(); });
    EXPECT_TRUE(command("Speicherauslesen"));
    setStartTimeDialog({});
    EXPECT_FALSE(command("Speicherauslesen"));

    // A table whose loggers are behind a line that is not there.
    logger::tables::SystemTables().Add(QStringLiteral("Netz"));
    logger::AutoReadoutSettings settings = logger::readAutoReadoutSettings();
    settings.readOnStart = true;
    settings.delMemOnStart = false;
    logger::writeAutoReadoutSettings(settings);
    foundation::settings::WriteIniString("COMSETTINGS", "Com", folder() + "no-such-tty");
    // "Starten" in the settings, without the modem: the number it would ask for is not the point here.
    const auto startSettings = [](std::function<void()> next = {}) {
        dialogs_test::whenModal([next](QWidget* dialog) {
            if (next)
                next();
            auto* form = qobject_cast<logger::protocol::ui::TfrmAutoSpLesen*>(dialog);
            ASSERT_NE(form, nullptr);
            if (form->modem()->isChecked())
                form->modem()->click();
            form->Starten();
        });
    };
    // The document has no name: "Starten" asks for one, and without it the scheduler says why it
    // cannot start.
    QString warning;
    startSettings([&warning] {
        dialogs_test::whenModal([&warning](QWidget* saveAs) {
            dialogs_test::whenModal([&warning](QWidget* box) {
                for (QLabel* l : box->findChildren<QLabel*>())
                    warning += l->text();
                static_cast<QDialog*>(box)->reject();
            });
            static_cast<QDialog*>(saveAs)->reject();
        });
    });
    AutoAbfrageClick();
    EXPECT_TRUE(warning.contains(foundation::text::GetText(2099, "StResKonfigNoNameSP")))
        << warning.toStdString();
    EXPECT_FALSE(memoryReadActive);

    const QString document = folder() + "s.VRG";
    programDocuments()->setName(document);
    // Abbrechen, Esc and the window's close start nothing: no scheduler (which would read the loggers
    // at once), no reset of the export marks, the document not saved.
    reports::exports::writeResetExportFlags(true);
    const std::function<void(QDialog*)> leaveWays[] = {
        [](QDialog* d) { QTest::mouseClick(d->findChild<QPushButton*>("CancelBtn"), Qt::LeftButton); },
        [](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); },
        [](QDialog* d) { d->close(); },
    };
    for (const auto& leave : leaveWays) {
        bool shown = false;
        dialogs_test::whenModal([&leave, &shown](QWidget* d) {
            shown = qobject_cast<logger::protocol::ui::TfrmAutoSpLesen*>(d) != nullptr;
            leave(static_cast<QDialog*>(d));
        });
        AutoAbfrageClick();
        QCoreApplication::sendPostedEvents();
        EXPECT_TRUE(shown);
        EXPECT_FALSE(memoryReadActive);
        EXPECT_EQ(window->findChild<logger::protocol::ui::TfrmRunAutoSP*>(), nullptr);
        EXPECT_TRUE(reports::exports::readResetExportFlags());
        EXPECT_FALSE(QFileInfo::exists(document));
    }
    reports::exports::writeResetExportFlags(false);

    startSettings();
    AutoAbfrageClick();
    EXPECT_TRUE(memoryReadActive);
    auto* scheduler = window->findChild<logger::protocol::ui::TfrmRunAutoSP*>();
    ASSERT_NE(scheduler, nullptr);
    EXPECT_TRUE(scheduler->isVisible());
    ASSERT_TRUE(testsupport::pumpUntil([&] { return QFileInfo(document).isFile(); }, 10000));
    EXPECT_TRUE(testsupport::pumpUntil([&] { return scheduler->log()->toPlainText().contains("    -> "); }, 10000))
        << scheduler->log()->toPlainText().toStdString();

    EXPECT_TRUE(scheduler->closeButton()->isEnabled());  // no user accounts: no restriction
    EXPECT_TRUE(scheduler->close());
    EXPECT_FALSE(memoryReadActive);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // A plain user can neither close the scheduler nor move it on; an operator logging on can.
    class SchedulerAccounts final : public foundation::UserAccounts {
    public:
        int role = 2;
        std::function<void()> changed;
        QString activeUser() const override { return QStringLiteral("paul"); }
        bool systemOpen() const override { return true; }
        int userRole() const override { return role; }
        void setSaveStart(bool) override {}
        void LoadUserFile() override {}
        void SetNewSystemoffenZeit() override {}
        void holdIdleLock(bool) override {}
        void AddFormOpenChanged(std::int32_t, std::function<void()> handler, const void*) override {
            changed = std::move(handler);
        }
    };
    SchedulerAccounts* accounts = nullptr;
    foundation::setUserAccountsFactory([&accounts] {
        auto made = std::make_unique<SchedulerAccounts>();
        accounts = made.get();
        return made;
    });
    foundation::InitUserVerwaltung();
    startSettings();
    AutoAbfrageClick();
    scheduler = window->findChild<logger::protocol::ui::TfrmRunAutoSP*>();
    ASSERT_NE(scheduler, nullptr);
    ASSERT_TRUE(
        testsupport::pumpUntil([&] { return scheduler->log()->toPlainText().contains("    -> "); }, 10000));
    EXPECT_FALSE(scheduler->closeButton()->isEnabled());
    EXPECT_FALSE(scheduler->nextQueryButton()->isEnabled());
    ASSERT_TRUE(accounts && accounts->changed);
    accounts->role = 0;
    accounts->changed();
    EXPECT_TRUE(scheduler->closeButton()->isEnabled());
    EXPECT_TRUE(scheduler->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(accounts->changed);  // the scheduler stopped listening
    foundation::UserExit();
    foundation::setUserAccountsFactory({});
    EXPECT_FALSE(memoryReadActive);
    unwireMeasuring();
}

TEST_F(MainWindow, TheProgressBarShowsInTheStatusPanel) {
    openWindow();
    auto* hub = foundation::app::GlobalNotify();
    ASSERT_TRUE(hub->InstallProgressBar("Speicher lesen", 200));
    EXPECT_FALSE(hub->InstallProgressBar("Noch einer", 10));
    EXPECT_TRUE(window->meter()->isVisible());
    EXPECT_EQ(window->meterCaption()->text(), "Speicher lesen");
    hub->Progress(50);
    EXPECT_EQ(window->meter()->value(), 25);
    hub->Progress(900);
    EXPECT_EQ(window->meter()->value(), 100);
    dialogs_test::saveScreenshot(window.get(), "main_window_progress");
    hub->DeInstallProgressBar();
    EXPECT_FALSE(window->meter()->isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // The measurement's hint comes back after a progress only while the measurement's panels show.
    auto* hint = window->findChild<QLabel*>(QStringLiteral("Hinweis"));
    auto* time = window->findChild<QLabel*>(QStringLiteral("Zeit"));
    ASSERT_TRUE(hint && time);
    for (const bool measuring : {false, true}) {
        SCOPED_TRACE(measuring);
        hint->setVisible(measuring);
        time->setVisible(measuring);
        ASSERT_TRUE(hub->InstallProgressBar("Speichern", 10));
        EXPECT_FALSE(hint->isVisible());
        hub->DeInstallProgressBar();
        EXPECT_EQ(hint->isVisible(), measuring);
    }
}

TEST_F(MainWindow, DroppedDocumentsReachTheDocuments) {
    QStringList opened;
    mainServices().documents.open = [&opened](const QString& f) {
        opened << f;
        return true;
    };
    openWindow();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile("/m/a.VRG"), QUrl::fromLocalFile("/m/b.VRG")});
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // As the desktop does: the drag enters the window, then drops.
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QApplication::sendEvent(window.get(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(opened, QStringList({"/m/a.VRG"}));
}

}  // namespace
}  // namespace mainwindow::ui
