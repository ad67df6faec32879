// Rows of the exports and of the device side: a free export definition typed, filled and stored in
// its dialog and written by the extended online export; a second measurement of the day that keeps
// every row of the online text export; the device documentation previewed from the modal system-table
// window, paged by the user's clicks and printed; "Datei > Beenden" refused over an unacknowledged
// alarm window hidden behind the main window.

#include "acceptance_row.h"
#include "events/alarms/alert_client.h"
#include "events/alarms/ui/alert_message.h"
#include "events/alarms/ui/alert_msg_list.h"
#include "events/alarms/ui/events_unquit.h"
#include "events/store/event_file_facade.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/settings/folders.h"
#include "foundation/settings/ini.h"
#include "logger/tables/ui/system_list.h"
#include "mainwindow/documents/documents.h"
#include "mainwindow/measurement/online_export.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/measuring_wiring.h"
#include "printouts.h"
#include "program_rig.h"
#include "reports/exports/export_definitions.h"
#include "reports/print/ui/my_vpe.h"
#include "reports/print/ui/preview_form.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace acceptance {
// Named, not anonymous: the acceptance files are compiled as one unit.
namespace export_rows {

namespace fs = foundation::settings;

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString exportFolder() {
    return fs::welcherPfad(3, false);
}

// Runs `action` once on the modal window of that object name when it is the active one.
class WhenModalNamed {
public:
    WhenModalNamed(const char* name, std::function<void(QWidget*)> action)
        : name_(QString::fromLatin1(name)) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this, action = std::move(action)] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal->objectName() != name_ || !modal->isVisible())
                return;
            timer_.stop();
            taken_ = true;
            action(modal);
        });
        timer_.start();
    }
    bool taken() const { return taken_; }

private:
    QString name_;
    QTimer timer_;
    bool taken_ = false;
};

// The lines hold the samples of the measurements before: the new ones are appended.
void startMeasuring() {
    startFromTheToolBar("YES");
}

int rowsOf(const QString& file) {
    return int(bytesOf(file).count('\n'));
}

// "Einstellungen > Exportkonfiguration...": the extended export with the free configuration and the
// online export; "Konfigurieren..." opens the definitions, where the user types "Halle" and Return,
// moves the first channel over with ">" and leaves with "Ok". The definition is stored ("ExtExport.INI"
// and "Halle.EXP"), and the measurement writes its rows into "Halle.txt" of the export folder.
void freeDefinitionCreatedStoredAndUsed(const Row& row) {
    QAction* action = enabledEntry(row);
    if (!action)
        return;
    int moved = 0;
    const Opened opened =
        openModal(action, QStringLiteral("export_definition_of_exports"), [&](QWidget* settings) {
            settings->findChild<QRadioButton*>(QStringLiteral("rbErweitert"))->click();
            settings->findChild<QRadioButton*>(QStringLiteral("RadioButton3"))->click();
            settings->findChild<QCheckBox*>(QStringLiteral("cbOnline"))->setChecked(true);
            WhenModalNamed definitions("frmQSVExport", [&](QWidget* dialog) {
                auto* names = dialog->findChild<QComboBox*>(QStringLiteral("ComboBox1"));
                auto* available = dialog->findChild<QListWidget*>(QStringLiteral("All_Lines"));
                auto* chosen = dialog->findChild<QListWidget*>(QStringLiteral("zline"));
                names->setFocus();
                QTest::keyClicks(names, QStringLiteral("Halle"));
                QTest::keyClick(names, Qt::Key_Return);
                EXPECT_TRUE(dialog->isVisible()) << "Return closed the dialog";
                if (available->count() > 0)
                    available->item(0)->setSelected(true);
                dialog->findChild<QPushButton*>(QStringLiteral("BitBtn4"))->click();
                moved = chosen->count();
                screenshot(dialog, QStringLiteral("export_configuration_halle"));
                dialog->findChild<QPushButton*>(QStringLiteral("OkBtn"))->click();
            });
            settings->findChild<QPushButton*>(QStringLiteral("fbbtnAscii"))->click();
            EXPECT_TRUE(definitions.taken()) << "no Exportkonfiguration";
            EXPECT_TRUE(settings->findChild<QRadioButton*>(QStringLiteral("RadioButton3"))->isChecked())
                << "the free configuration fell back: no definition was made";
            settings->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
        });
    ASSERT_EQ(opened.name, QStringLiteral("frmExtExport"));
    ASSERT_EQ(moved, 1) << "\">\" put no channel into the definition";

    const reports::exports::tExportCollection& stored = reports::exports::ExportCollection();
    EXPECT_EQ(fs::fReadIniString(stored.iniFileName(), QStringLiteral("EXPORTDEFINITIONS"),
                                 QStringLiteral("0"), {}),
              QStringLiteral("Halle"));
    const QByteArray handles = bytesOf(QDir(stored.folder()).filePath(QStringLiteral("Halle.EXP")));
    EXPECT_EQ(handles.size(), 8) << "one line handle after its count";

    const QString file = QDir(exportFolder()).filePath(QStringLiteral("Halle.txt"));
    QFile::remove(file);
    startMeasuring();
    // The online header has nine rows; then a row per cycle.
    EXPECT_TRUE(waitFor([&] { return rowsOf(file) >= 9 + 2; })) << file.toStdString();
    stopFromTheMenu();
    const QList<QByteArray> rows = bytesOf(file).split('\n');
    ASSERT_GE(rows.size(), 12);
    EXPECT_TRUE(rows.at(2).startsWith(";Adresse;")) << rows.at(2).toStdString();
    EXPECT_EQ(rows.at(9).count(';'), 1) << "one channel: time and value";
    fs::WriteIniInteger(QStringLiteral("EXTEXPORT"), QStringLiteral("EXTENDED"), 0);
    fs::WriteIniInteger(QStringLiteral("EXTEXPORT"), QStringLiteral("EXTCONFIG"), 1);
}

// The online text export of the demo writes "<part>.TXT" in the export folder. Another start of the
// day's measurement in the same document goes on with the rows written so far: none is lost.
void secondMeasurementKeepsTheExportRows(const Row&) {
    const QString part = mainwindow::ui::programDocuments()->name();
    const QString file = mainwindow::OnlineTextExport::targetOf(part);
    const QByteArray earlier = bytesOf(file);
    ASSERT_FALSE(earlier.isEmpty()) << "the measurements before wrote no " << file.toStdString();
    const int earlierRows = rowsOf(file);
    startMeasuring();
    EXPECT_TRUE(waitFor([&] { return rowsOf(file) >= earlierRows + 3 + 2; })) << file.toStdString();
    stopFromTheMenu();
    const QString now = mainwindow::OnlineTextExport::targetOf(mainwindow::ui::programDocuments()->name());
    QByteArray kept;
    for (const QFileInfo& f : QDir(exportFolder()).entryInfoList({QStringLiteral("*.TXT")}, QDir::Files))
        if (bytesOf(f.filePath()).startsWith(earlier))
            kept = bytesOf(f.filePath());
    EXPECT_FALSE(kept.isEmpty()) << "the rows before the start are gone";
    EXPECT_GT(rowsOf(now), 0);
}

// The cells of every row of an extended export file: header rows and offline rows n + 2, online data
// rows n + 1 (they begin with the time, not with an empty cell).
void expectLayout(const QByteArray& file, bool online, const char* what) {
    const QList<QByteArray> rows = file.split('\n');
    const int headerRows = online ? 9 : 12;
    ASSERT_GT(rows.size(), headerRows + 1) << what << ": no data row";
    const qsizetype cells = rows.at(0).count(';') + 1;
    for (int i = 0; i + 1 < rows.size(); ++i) {
        const bool dataRow = i >= headerRows;
        EXPECT_EQ(rows.at(i).count(';') + 1, dataRow && online ? cells - 1 : cells)
            << what << " row " << i << ": " << rows.at(i).toStdString();
        if (dataRow) {
            EXPECT_NE(rows.at(i).startsWith(';'), online) << what << " row " << i;
        }
    }
}

// The extended online export in day files writes "<day>.txt"; the document is then saved as the
// kept part "<day>.1.VRG" and a scheduled memory read-out with its export ("Export bei automatischer
// Abfrage", all data in one file) follows: its offline rows go to "<day>.1.txt", and the day file
// keeps its online rows alone.
void offlineExportOfAKeptPartWritesItsOwnFile(const Row&) {
    const auto setExport = [](int extended, int format) {
        fs::WriteIniInteger(QStringLiteral("EXTEXPORT"), QStringLiteral("EXTENDED"), extended);
        fs::WriteIniInteger(QStringLiteral("EXTEXPORT"), QStringLiteral("EXTCONFIG"), 1);
        fs::WriteIniInteger(QStringLiteral("EXTEXPORT"), QStringLiteral("EXTFORMAT"), format);
    };
    setExport(1, 1);
    const QString part = QFileInfo(mainwindow::ui::programDocuments()->name()).completeBaseName();
    const QString dayFile = QDir(exportFolder()).filePath(part + QStringLiteral(".txt"));
    QFile::remove(dayFile);
    startMeasuring();
    EXPECT_TRUE(waitFor([&] { return rowsOf(dayFile) >= 9 + 2; })) << dayFile.toStdString();
    stopFromTheMenu();

    // The first part number no earlier measurement of the day has taken (the rows before may have kept
    // part files of their own).
    const QString folder = QFileInfo(mainwindow::ui::programDocuments()->name()).absolutePath();
    int number = 1;
    while (QFileInfo::exists(folder + QLatin1Char('/') + part + QStringLiteral(".%1.VRG").arg(number)))
        ++number;
    const QString partNumber = QStringLiteral(".%1").arg(number);
    const QString kept = folder + QLatin1Char('/') + part + partNumber + QStringLiteral(".VRG");
    const Opened saved = openModal(entry(QStringLiteral("Speichernunter")),
                                   QStringLiteral("save_as_kept_part"), [&](QWidget* modal) {
                                       auto* dialog = qobject_cast<QFileDialog*>(modal);
                                       if (!dialog) {
                                           modal->close();
                                           return;
                                       }
                                       dialogs_test::typeFileName(*dialog, kept);
                                       QMetaObject::invokeMethod(dialog, "accept");
                                   });
    ASSERT_EQ(saved.className, "QFileDialog");
    ASSERT_TRUE(waitFor([&] {
        return QFileInfo(mainwindow::ui::programDocuments()->name()).fileName() == QFileInfo(kept).fileName();
    })) << mainwindow::ui::programDocuments()->name().toStdString();
    const QByteArray online = bytesOf(dayFile);

    setExport(1, 0);
    fs::WriteIniBoolean(QStringLiteral("EXTEXPORT"), QStringLiteral("RESETFLAGS"), true);
    ASSERT_NO_FATAL_FAILURE(runScheduledReadOutWithExport());
    setExport(0, 0);

    const QString own = QDir(exportFolder()).filePath(part + partNumber + QStringLiteral(".txt"));
    ASSERT_TRUE(QFileInfo(own).isFile())
        << QDir(exportFolder()).entryList(QDir::Files).join(' ').toStdString();
    expectLayout(bytesOf(own), false, "the read-out's file");
    EXPECT_EQ(bytesOf(dayFile), online) << "the day file was written by the read-out";
    expectLayout(online, true, "the day file");
}

// "Einstellungen > Messaufbau...", the first table's editor, "Ixon-Protokoll": the title data, then the
// preview, which belongs to the modal editor: the user's clicks page it, its counter follows, and
// "Drucken" prints it.
void documentationFromTheSystemTables(const Row& row) {
    QAction* action = enabledEntry(row);
    if (!action)
        return;
    printToPdf();
    const qsizetype before = printedFiles().size();
    struct Seen {
        bool shown = false;
        int pages = 0;
        int first = 0;
        std::vector<int> counter;
    } seen;
    const Opened opened =
        openModal(action, QStringLiteral("documentation_system_tables"), [&](QWidget* list) {
            WhenModalNamed title("frmIxonReport",
                                 [](QWidget* dialog) { QMetaObject::invokeMethod(dialog, "accept"); });
            QTimer user;
            user.setInterval(5);
            QObject::connect(&user, &QTimer::timeout, [&] {
                reports::print::tMyVPE* document = reports::print::MyVPE();
                if (!document || !document->PreviewForm()->isVisible())
                    return;
                user.stop();
                reports::print::TfrmPreviewForm& preview = *document->PreviewForm();
                seen.shown = true;
                seen.pages = preview.pageCount();
                seen.first = preview.currentPage();
                auto* counter = preview.findChild<QSpinBox*>(QStringLiteral("PageEdit"));
                const auto click = [&preview](const char* name) {
                    QWidget* button = preview.toolBar()->widgetForAction(
                        preview.findChild<QAction*>(QString::fromLatin1(name)));
                    QTest::mouseClick(preview.windowHandle(), Qt::LeftButton, {},
                                      button->mapTo(&preview, button->rect().center()));
                };
                for (const char* name : {"actNext", "actLast", "actFirst"}) {
                    click(name);
                    seen.counter.push_back(counter->value());
                }
                screenshot(&preview, QStringLiteral("documentation_preview"));
                click("actPrint");
                preview.close();
            });
            WhenModalNamed editor("frmSystem", [&](QWidget* dialog) {
                user.start();
                dialog->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
                dialog->close();
            });
            if (auto* tables = qobject_cast<logger::tables::ui::TfrmAllSystem*>(list))
                tables->CallSysEdit(0);
            EXPECT_TRUE(editor.taken()) << "no system-table editor";
            EXPECT_TRUE(title.taken()) << "no title dialog";
            list->close();
        });
    ASSERT_EQ(opened.name, QStringLiteral("frmAllSystem"));
    ASSERT_TRUE(seen.shown) << "no preview";
    EXPECT_EQ(seen.first, 1);
    EXPECT_EQ(seen.counter, (std::vector<int>{2, seen.pages, 1}));
    const QString text = nextPrintout(before, QStringLiteral("print_device_documentation_from_tables"));
    EXPECT_TRUE(text.contains(QStringLiteral("Inbetriebnahme"))) << text.toStdString();
}

// The first logger measures above its alarm limit (the simulator's words shifted up): an alarm
// window opens. Measuring stops, the main window comes over the alarm window, and "Datei > Beenden"
// is refused with the reason, the alarm window in front. The user acknowledges it afterwards.
void quitRefusedOverAnAlarmWindowBehind(const Row& row) {
    rig().setSimulatorFaults(
        R"({"faults": [{"command": "?N", "canId": 1, "action": "shift", "words": 400}]})");
    startMeasuring();
    EXPECT_TRUE(waitFor([] { return !shownAlarmWindows().empty(); })) << "no alarm window";
    rig().setSimulatorFaults(R"({"faults": []})");
    stopFromTheMenu();
    ASSERT_FALSE(shownAlarmWindows().empty());
    const events::alarms::tAlertClient* client = events::alarms::tAlertClient::instance();
    ASSERT_TRUE(client && !client->CanQuit());
    ASSERT_FALSE(events::eventFile()->MayCloseAlthoughUnquited())
        << "the demo would close: the row stops here";

    mainWindow()->raise();
    mainWindow()->activateWindow();
    waitFor([] { return mainWindow()->isActiveWindow(); }, 2000);
    QAction* quit = enabledEntry(row);
    if (!quit)
        return;
    {
        dialogs_test::BoxAnswerer ok("OK");
        quit->trigger();
        EXPECT_TRUE(waitFor([&] { return ok.count() > 0; })) << "Beenden said nothing";
        EXPECT_TRUE(ok.lastText().contains(QStringLiteral("quittiert"))) << ok.lastText().toStdString();
    }
    EXPECT_TRUE(mainWindow()->isVisible());
    const auto windows = shownAlarmWindows();
    ASSERT_FALSE(windows.empty());
    // The alarm windows come to the front; when an alarm has no window of its own (a minimum or
    // maximum line of the channel), the list of unacknowledged alarms opens above them.
    const bool everyAlarmHasAWindow = events::alarms::AlertMsgList().shownCount() >= client->getAlertCount();
    EXPECT_TRUE(waitFor(
        [everyAlarmHasAWindow] {
            QWidget* active = QApplication::activeWindow();
            return everyAlarmHasAWindow ? qobject_cast<events::alarms::TfrmAlertMessage*>(active) != nullptr
                                        : qobject_cast<events::alarms::TfrmEventsUnquit*>(active) != nullptr;
        },
        5000))
        << (everyAlarmHasAWindow ? "the alarm windows stayed behind" : "the list opened behind the alarm windows");
    screenshot(windows.back(), QStringLiteral("quit_refused_alarm_window"));
    if (auto* list = qobject_cast<events::alarms::TfrmEventsUnquit*>(QApplication::activeWindow()))
        list->close();

    // Acknowledged, every one of them, so the program can end.
    acknowledgeAllAlarms();
}

}  // namespace export_rows

std::vector<Row> exportRows() {
    using namespace export_rows;
    return {
        {"Einstellungen > Exportkonfiguration... > Konfigurieren...: a free definition typed, filled, "
         "stored, "
         "written by the online export",
         "Exportkonfiguration1", "logged on, not measuring", freeDefinitionCreatedStoredAndUsed},
        {"tool bar: Start and Messung beenden! once more on the same day", "Messungstarten",
         "the online text export of the demo, earlier measurements of the day",
         secondMeasurementKeepsTheExportRows},
        {"Datei > Speichern unter... <day>.1.VRG, then a scheduled read-out with its extended export",
         "Speichernunter", "not measuring, the extended online export in day files",
         offlineExportOfAKeptPartWritesItsOwnFile},
        {"Einstellungen > Messaufbau... > Bearbeiten > Ixon-Protokoll: paged and printed", "MeAufbau1",
         "not measuring, a table with devices", documentationFromTheSystemTables},
        {"Datei > Beenden with an unacknowledged alarm window behind the main window", "Beenden",
         "not measuring, an alarm window open", quitRefusedOverAnAlarmWindowBehind},
    };
}

}  // namespace acceptance
