// The acceptance table: one row per command a user gives the running program (the demo of ./x run),
// in the order a user meets them. Each row names the command as the user finds it (menu path, tool
// bar item), the state it needs (which the rows before it bring about) and what the user gets: the
// window that opens (its screenshot goes to <build>/acceptance), the file written, the telegrams
// the simulated loggers log.

#include "acceptance_row.h"
#include "backup_rows.h"
#include "diagrams/toolbar_commands.h"
#include "diagrams/ui/dia_speed_bar.h"
#include "diagrams/ui/file_info_dialog.h"
#include "events/store/event_file_facade.h"
#include "foundation/app/global_notify.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/text/lang.h"
#include "mainwindow/documents/documents.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/measuring_wiring.h"
#include "program_rig.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <functional>

namespace acceptance {
namespace {

QString shotName(const Row& row) {
    return QStringLiteral("menu_") + QString::fromLatin1(row.entry);
}

// The command opens a modal window with that object name (or, for Qt's own dialogs, that class).
std::function<void(const Row&)> opensDialog(const char* expected) {
    return [expected](const Row& row) {
        QAction* action = enabledEntry(row);
        if (!action)
            return;
        const Opened opened = openModal(action, shotName(row));
        EXPECT_TRUE(opened.shown) << row.command;
        EXPECT_TRUE(opened.name == QLatin1String(expected) || opened.className == QLatin1String(expected))
            << row.command << " opened " << opened.name.toStdString() << " ("
            << opened.className.toStdString() << ")";
    };
}

// The command opens a window of the main window (not modal) with that object name.
std::function<void(const Row&)> opensWindow(const char* expected) {
    return [expected](const Row& row) {
        QAction* action = enabledEntry(row);
        if (!action)
            return;
        const Opened opened =
            openWindow([action] { action->trigger(); }, QString::fromLatin1(expected), shotName(row));
        EXPECT_TRUE(opened.shown) << row.command << " showed no " << expected;
    };
}

// The file dialog of the command takes the name typed; the file appears in the dialog's folder.
std::function<void(const Row&)> savesAs(const char* typed, const char* written) {
    return [typed, written](const Row& row) {
        QAction* action = enabledEntry(row);
        if (!action)
            return;
        QString folder;
        const Opened opened = openModal(action, shotName(row), [&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (!dialog) {
                modal->close();
                return;
            }
            folder = dialog->directory().absolutePath();
            dialogs_test::typeFileName(*dialog, QString::fromLatin1(typed));
            QMetaObject::invokeMethod(dialog, "accept");  // as the save button does
        });
        ASSERT_EQ(opened.className, "QFileDialog") << row.command;
        const QString file = QDir(folder).filePath(QString::fromLatin1(written));
        EXPECT_TRUE(waitFor([&] { return QFileInfo(file).isFile() && QFileInfo(file).size() > 0; }))
            << file.toStdString();
    };
}

// The logon window shows after the start screen while the system starts locked; the master logs on
// with the initial password, declines changing it now, and the menu opens.
void logOn(const Row&) {
    ASSERT_NE(logonWindow(), nullptr) << "no logon window";
    EXPECT_FALSE(entry(QStringLiteral("Neu"))->isEnabled()) << "the system starts locked";
    const std::int32_t userEvents = events::eventFile()->getLoggonOffCount();
    logOnAsMaster();
    EXPECT_TRUE(entry(QStringLiteral("Neu"))->isEnabled());
    EXPECT_GT(events::eventFile()->getLoggonOffCount(), userEvents) << "the logon is stored as an event";
}

std::size_t framesFromProgram() {
    std::size_t n = 0;
    for (const ixonsim::LogEntry& e : rig().simulatorLog())
        n += e.fromProgram ? 1 : 0;
    return n;
}

// Measuring: the program polls the loggers (the simulator logs the program's telegrams and answers).
// The document has a new title from "Datei > Dateiinfo..." that is not saved yet. Measuring into the
// day's part files leaves the document, so the start asks to save it first; the user says "Ja" and the
// title is in the document on disk.
void startsMeasuring(const Row& row) {
    mainwindow::TDocuments* documents = mainwindow::ui::programDocuments();
    ASSERT_NE(documents, nullptr);
    const QString document = documents->name();
    const QByteArray title("Abnahme vor dem Start");
    openModal(entry(QStringLiteral("DateiInfo")), QStringLiteral("file_info_before_start"),
              [&](QWidget* modal) {
                  auto* info = qobject_cast<diagrams::ui::TfrmFileInfo*>(modal);
                  if (!info) {
                      modal->close();
                      return;
                  }
                  info->titleEdit()->setText(QString::fromLatin1(title));
                  info->OkClick();
              });
    ASSERT_TRUE(documents->NeedToSave()) << "the new title did not change the document";

    QAbstractButton* start = mainWindow()->speedBar()->getSpeed(diagrams::toolbar::kTagStart);
    ASSERT_NE(start, nullptr);
    entry(QString::fromLatin1(row.entry));  // the way to the button
    ASSERT_TRUE(start->isEnabled() && start->isVisible());
    const std::size_t before = framesFromProgram();
    const std::int32_t userActions = events::eventFile()->GetActionCount();
    dialogs_test::BoxAnswerer save("YES");
    start->click();
    EXPECT_TRUE(waitFor([] { return foundation::app::GlobalNotify()->MessungLaeuft(); }));
    // The question offers Abbrechen too, which would call the start off.
    EXPECT_EQ(save.texts().join(QStringLiteral(" | ")).toStdString(),
              (foundation::text::GetText(1008, QStringLiteral("StResSollSpeichern2")) + QLatin1Char(' ') +
               foundation::text::GetText(1007, QStringLiteral("StResSollSpeichern1")))
                  .toStdString());
    QFile saved(document);
    EXPECT_TRUE(saved.open(QIODevice::ReadOnly) && saved.readAll().contains(title))
        << document.toStdString() << " was not saved with its new title";
    EXPECT_TRUE(waitFor([&] { return framesFromProgram() >= before + 10; }))
        << framesFromProgram() - before << " telegrams";
    EXPECT_GT(events::eventFile()->GetActionCount(), userActions) << "the start is stored as a user action";
    screenshot(mainWindow(), QStringLiteral("measuring"));
}

std::size_t setTimeTelegrams() {
    return ixonsim::framesOf(rig().simulatorLog(), true, QStringLiteral("&T")).size();
}

// Setting the loggers' clocks: the simulator logs the program's set-time telegram ("&T").
void setsTheClocks(const Row& row) {
    QAction* action = enabledEntry(row);
    if (!action)
        return;
    const std::size_t before = setTimeTelegrams();
    action->trigger();
    EXPECT_TRUE(waitFor([&] { return setTimeTelegrams() > before; })) << "no set-time telegram";
}

void stopsMeasuring(const Row& row) {
    QAction* action = enabledEntry(row);
    if (!action)
        return;
    dialogs_test::BoxAnswerer yes("YES");
    action->trigger();
    EXPECT_TRUE(waitFor([] { return !foundation::app::GlobalNotify()->MessungLaeuft(); }));
}

// A new document: the set-up is gone, so nothing is left to measure or to describe. A question about
// the changed document is answered "no".
void startsANewDocument(const Row& row) {
    QAction* action = enabledEntry(row);
    if (!action)
        return;
    ASSERT_TRUE(entry(QStringLiteral("Messungstarten"))->isEnabled());
    dialogs_test::BoxAnswerer no("NO");
    action->trigger();
    EXPECT_TRUE(waitFor([] { return !entry(QStringLiteral("Messungstarten"))->isEnabled(); }));
    EXPECT_FALSE(entry(QStringLiteral("DateiInfo"))->isEnabled());
    screenshot(mainWindow(), QStringLiteral("new_document"));
}

const Row kRows[] = {
    {"the logon window after the start screen: master, initial password", "SpeedBarPassworteingabe",
     "the system starts locked", logOn},
    {"Datei > Öffnen...", "Oeffnen", "logged on, not measuring", opensDialog("QFileDialog")},
    {"Datei > Speichern unter...", "Speichernunter", "a document", savesAs("Abnahme", "Abnahme.VRG")},
    {"Datei > Konfiguration laden...", "Konfigurationladen", "not measuring", opensDialog("QFileDialog")},
    {"Datei > Teilmessung speichern...", "Teilmessungspeichern", "not measuring",
     opensDialog("frmGetTimePart")},
    {"Datei > Dateiinfo...", "DateiInfo", "a configured document", opensDialog("frmFileInfo")},
    {"Datei > Drucker einrichten...", "Druckereinrichten", "", opensDialog("frmDefprn")},
    {"Messung > Speicher auslesen...", "Speicherauslesen", "channels switched on",
     opensDialog("frmZeiteingabe")},
    {"Messung > Gerätespeicher löschen...", "Geraetespeicherloeschen1", "channels, administrator",
     opensDialog("frmKanalSpeicherLoeschen")},
    {"Messung > Zykluszeit...", "ZykluszeitSteuerung", "logged on", opensDialog("frmIxonZyklus")},
    {"Einstellungen > Schnittstelle...", "Schnittstelle", "not measuring", opensDialog("frmSeriell")},
    {"Einstellungen > Messaufbau...", "MeAufbau1", "not measuring", opensDialog("frmAllSystem")},
    {"Einstellungen > Kanalliste", "KanalListe1", "logged on", opensWindow("frmIxonDevice")},
    {"Einstellungen > Diagrammeinstellungen > Laden...", "Laden1", "a Y/t diagram",
     opensDialog("frmDiaIniDB")},
    {"Einstellungen > Diagrammeinstellungen > Speichern...", "Speichern1", "a Y/t diagram",
     opensDialog("frmDiaIniDB")},
    {"Einstellungen > Zykluseinstellungen für Diagramme...", "DiaZyklus1", "", opensDialog("frmDiaSave")},
    {"Einstellungen > Hintergrundfarbe...", "Hintergrund1", "logged on", opensDialog("QColorDialog")},
    {"Einstellungen > Sprache...", "Sprache", "not measuring", opensDialog("frmSprache")},
    {"Hilfe > Info...", "Info", "", opensDialog("foundation::app::ui::TfrmBrannorSplash")},
    {"Datei > Konfiguration speichern...", "Konfigurationspeichern",
     "configured, not measuring (saved as a document without data)", savesAs("Abnahme", "Abnahme.VRG")},
    {"Optionen > Systemeinstellungen... (tool bar menu, tag 76)", "Speedbarzeitvorgabe", "logged on",
     opensDialog("frmOptionen")},
    {"Messung > Uhren stellen", "mnuUhr", "channels switched on, not measuring", setsTheClocks},
    {"Datei > Dateiinfo... (a new title, OK), then tool bar: Start (tag 20), the question to save the "
     "change answered \"Ja\"",
     "Messungstarten", "channels switched on; a named document", startsMeasuring},
    {"Messung beenden!", "Messungbeenden2", "measuring", stopsMeasuring},
    {"Einstellungen > Backupmodul..., tool bar: Start, Messung beenden! with [SYSTEM] Backup on",
     "Backupmodul1", "channels switched on; the backup module on the bus",
     [](const Row&) { opensTheModuleAndBacksUpTheSavedPart(); }},
    {"Datei > Neu", "Neu", "a document, not measuring", startsANewDocument},
};

// The rows of the other files run while the demo's document is open: before the last row, "Datei > Neu";
// the tool bar rows after the printouts, which leave the lines holding samples.
std::vector<Row> tableRows() {
    std::vector<Row> rows(std::begin(kRows), std::end(kRows) - 1);
    for (Row& row : noPrinterRows())
        rows.push_back(std::move(row));
    for (Row& row : printAndViewRows())
        rows.push_back(std::move(row));
    for (Row& row : reportCopyRows())
        rows.push_back(std::move(row));
    for (Row& row : toolbarRows())
        rows.push_back(std::move(row));
    for (Row& row : webRows())
        rows.push_back(std::move(row));
    // The alarm rows need the demo's values of its first minutes; the live rows count the samples of
    // the demo's logger as the demo sets it up, before the programming rows give it a new storage rate.
    for (Row& row : alarmWindowRows())
        rows.push_back(std::move(row));
    for (Row& row : editorRows())
        rows.push_back(std::move(row));
    for (Row& row : liveRows())
        rows.push_back(std::move(row));
    for (Row& row : deviceProgrammingRows())
        rows.push_back(std::move(row));
    for (Row& row : demoDataRows())
        rows.push_back(std::move(row));
    for (Row& row : exportRows())
        rows.push_back(std::move(row));
    for (Row& row : systemTableRows())
        rows.push_back(std::move(row));
    for (Row& row : cancelRows())
        rows.push_back(std::move(row));
    for (Row& row : saveAsRows())
        rows.push_back(std::move(row));
    // Each measurement of this row begins afresh, so the lines lose the samples of the rows before: it
    // comes last before "Datei > Neu".
    rows.push_back(
        {"tool bar: Start, Messung beenden! four times on one day, each begun afresh, with "
         "[SYSTEM] Backup on",
         "Messungstarten", "channels switched on, not measuring; the backup module on the bus",
         [](const Row&) { everyKeptPartOfTheDayHasItsBackup(); }});
    const std::vector<Row> windowless = windowlessAlarmRows();
    rows.push_back(windowless[0]);
    rows.push_back(std::end(kRows)[-1]);
    rows.push_back(windowless[1]);
    return rows;
}

class Command : public ::testing::TestWithParam<Row> {};

TEST_P(Command, GivesTheUserWhatItNames) {
    SCOPED_TRACE(GetParam().command);
    ASSERT_NE(mainWindow(), nullptr);
    GetParam().run(GetParam());
    // Nothing the command opened is left waiting for an answer.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Program, Command, ::testing::ValuesIn(tableRows()),
                         [](const ::testing::TestParamInfo<Row>& row) {
                             return std::to_string(row.index) + "_" + row.param.entry;
                         });

}  // namespace
}  // namespace acceptance
