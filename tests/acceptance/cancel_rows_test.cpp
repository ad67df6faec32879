// The rows of dialogs cancelled in the running program: "Messung > Zykluszeit..." writes each change
// of the saving at once and opens "Dateien zeitbezogen speichern als...", whose OK stores the periodic
// files; "Abbrechen" of the cycle dialog then leaves the saving as the dialog found it, in the
// settings file and in the values the program saves by. "Messung > Automatische Abfrage..." left
// without "Starten" starts no scheduler, so the loggers are neither read nor cleared, and what its
// export settings and their definitions stored on their own OK goes back; "Einstellungen >
// Exportkonfiguration..." left with "Abbruch" puts back the definitions "Exportkonfiguration" stored.

#include "acceptance_row.h"
#include "foundation/settings/accessors.h"
#include "foundation/settings/ini_document.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/program_folder.h"
#include "logger/logger_settings.h"
#include "logger/protocol/ui/auto_readout_forms.h"
#include "mainwindow/program/program_flags.h"
#include "program_rig.h"
#include "reports/exports/export_definitions.h"
#include "reports/exports/export_settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

namespace acceptance {
namespace {
// A namespace of its own: the rows' files are compiled together.
namespace cancel_rows {

namespace fs = foundation::settings;

// The sections the cycle dialog and the periodic files dialog write to, as "[section] key=value" lines.
QStringList savingSettings() {
    const fs::IniDocument ini = fs::IniFile(fs::returnIniFile()).load();
    QStringList lines;
    for (const char* section : {"ZYKLUS", "GWL", "PATHS"}) {
        const QString name = QString::fromLatin1(section);
        for (const QString& key : ini.keys(name))
            lines << QStringLiteral("[%1] %2=%3").arg(name, key, ini.value(name, key).value_or(QString()));
    }
    return lines;
}

void cancelLeavesTheSavingAsFound(const Row& row) {
    const QStringList before = savingSettings();
    const fs::SaveSettings heldBefore = fs::keptSaveSettings();
    const int periodBefore = fs::keptPeriodicSettings().period;
    bool changedInside = false;
    int periodicConfirmed = 0;

    const Opened opened =
        openModal(enabledEntry(row), QStringLiteral("cycle_dialog_cancel"), [&](QWidget* w) {
            auto* after = w->findChild<QRadioButton*>(QStringLiteral("SaveAfter"));
            auto* part = w->findChild<QRadioButton*>(QStringLiteral("SavePart"));
            if (!after || !part || !part->isEnabled()) {
                ADD_FAILURE() << "no saving choices";
                w->close();
                return;
            }
            after->click();
            const ModalAnswer periodic("frmDayly", [](QWidget* dayly) {
                if (auto* months = dayly->findChild<QRadioButton*>(QStringLiteral("rbMonate")))
                    months->click();
                screenshot(dayly, QStringLiteral("cycle_dialog_periodic_files"));
                clickButton(dayly, "OKBtn");
            });
            part->click();
            waitFor([&] { return periodic.count() == 1 && QApplication::activeModalWidget() == w; });
            periodicConfirmed = periodic.count();
            // The program follows the dialog at once: it saves in periodic month files now.
            changedInside = fs::keptSaveSettings().saveAsPart && fs::keptPeriodicSettings().period == 2 &&
                            savingSettings() != before;
            clickButton(w, "BitBtn5");  // "Abbrechen"
        });

    EXPECT_EQ(opened.name, QStringLiteral("frmIxonZyklus"));
    EXPECT_EQ(periodicConfirmed, 1);
    EXPECT_TRUE(changedInside);
    EXPECT_EQ(savingSettings(), before);
    EXPECT_EQ(fs::keptSaveSettings().saveAsPart, heldBefore.saveAsPart);
    EXPECT_EQ(fs::keptSaveSettings().saveAfterInit, heldBefore.saveAfterInit);
    EXPECT_EQ(fs::keptSaveSettings().saveAfter, heldBefore.saveAfter);
    EXPECT_EQ(fs::keptPeriodicSettings().period, periodBefore);
}

QByteArray settingsFile() {
    QFile file(fs::returnIniFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// "ExtExport.INI" and the ".EXP" files, by name.
QMap<QString, QByteArray> definitionFiles() {
    QMap<QString, QByteArray> files;
    const QDir folder(reports::exports::ExportCollection().folder());
    for (const QString& name : folder.entryList(QDir::Files)) {
        QFile file(folder.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            files[name] = file.readAll();
    }
    return files;
}

// What the program sent the loggers that reads or clears their memories: the read ("?T"), a
// channel's preparation ("?1".."?8") or clearing ("%1".."%8"), from the index-th frame of the log on.
QStringList memoryFramesFrom(std::size_t index) {
    const std::vector<ixonsim::LogEntry> log = rig().simulatorLog();
    QStringList found;
    for (std::size_t i = index; i < log.size(); ++i) {
        const QString& kind = log[i].kind;
        const bool channel =
            kind.size() == 2 && (kind[0] == u'?' || kind[0] == u'%') && kind[1] >= u'1' && kind[1] <= u'8';
        if (log[i].fromProgram && (kind == QStringLiteral("?T") || channel))
            found << kind;
    }
    return found;
}

bool schedulerShown() {
    for (QWidget* w : QApplication::allWidgets())
        if (qobject_cast<logger::protocol::ui::TfrmRunAutoSP*>(w) && w->isVisible())
            return true;
    return false;
}

// In "Exportkonfiguration" the first definition loses its first channel, confirmed with "Ok"; that Ok
// keeps the change for "Definition der Exporte" and writes no definition file.
void removeAChannelConfirmed(QWidget* exportSettings, const QMap<QString, QByteArray>& found) {
    exportSettings->findChild<QRadioButton*>(QStringLiteral("rbErweitert"))->click();
    exportSettings->findChild<QRadioButton*>(QStringLiteral("RadioButton3"))->click();
    const ModalAnswer definitions("frmQSVExport", [](QWidget* dialog) {
        auto* chosen = dialog->findChild<QListWidget*>(QStringLiteral("zline"));
        if (chosen->count() > 0)
            chosen->item(0)->setSelected(true);
        clickButton(dialog, "BitBtn5");  // "<"
        clickButton(dialog, "OkBtn");
    });
    clickButton(exportSettings, "fbbtnAscii");
    EXPECT_EQ(definitions.count(), 1) << "no Exportkonfiguration";
    EXPECT_EQ(definitionFiles(), found) << "the inner Ok stored the definitions before the outer Ok";
}

// Abbrechen, Esc and the window's close, each with both start options saved (and the export after a
// read-out, which the dialog shows ticked): no scheduler, the memories neither read nor cleared, the
// settings and definitions as they were. The first way goes through the export settings and
// "Exportkonfiguration", confirmed there and cancelled outside.
void autoQueryCancelledStartsNothing(const Row& row) {
    const QByteArray before = settingsFile();
    logger::AutoReadoutSettings saved = logger::readAutoReadoutSettings();
    saved.readOnStart = true;
    saved.delMemOnStart = true;
    saved.ascii = true;
    logger::writeAutoReadoutSettings(saved);
    reports::exports::writeResetExportFlags(true);
    const QByteArray found = settingsFile();
    const QMap<QString, QByteArray> definitionsFound = definitionFiles();
    ASSERT_FALSE(definitionsFound.isEmpty()) << "no export definition to change";
    const std::size_t logFrom = rig().simulatorLog().size();

    const std::function<void(QWidget*)> leaveWays[] = {
        [&](QWidget* w) {
            const ModalAnswer exportSettings("frmExtExport", [&](QWidget* settings) {
                removeAChannelConfirmed(settings, definitionsFound);
                clickButton(settings, "Button2");  // "Abbruch"
            });
            clickButton(w, "btnConfigure");
            EXPECT_EQ(exportSettings.count(), 1) << "no Definition der Exporte";
            clickButton(w, "CancelBtn");
        },
        [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); },
        [](QWidget* w) { w->close(); },
    };
    const char* const ways[] = {"cancel", "escape", "close"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(ways[i]);
        bool asciiShown = false;
        const Opened opened =
            openModal(enabledEntry(row), QStringLiteral("auto_query_%1").arg(ways[i]), [&](QWidget* w) {
                asciiShown = w->findChild<QCheckBox*>(QStringLiteral("cbAscii"))->isChecked();
                leaveWays[i](w);
            });
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(opened.name, QStringLiteral("frmAutoSpLesen"));
        EXPECT_TRUE(asciiShown) << "\"Ascii-Export der Daten...\" unticked with [AUTOSP] ASCII=1";
        EXPECT_FALSE(schedulerShown());
        EXPECT_FALSE(mainwindow::memoryReadActive);
        EXPECT_EQ(settingsFile().toStdString(), found.toStdString());
        EXPECT_EQ(definitionFiles(), definitionsFound);
    }
    const QStringList memoryFrames = memoryFramesFrom(logFrom);
    EXPECT_TRUE(memoryFrames.isEmpty()) << memoryFrames.join(u' ').toStdString();
    QFile file(fs::returnIniFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(before) == before.size());
}

// "Einstellungen > Exportkonfiguration...": a channel removed in "Exportkonfiguration" and confirmed
// with its "Ok", then "Abbruch": "ExtExport.INI" and the ".EXP" files hold their bytes as found.
void exportSettingsCancelledKeepTheDefinitions(const Row& row) {
    const QMap<QString, QByteArray> found = definitionFiles();
    ASSERT_FALSE(found.isEmpty()) << "no export definition to change";
    const QByteArray settings = settingsFile();
    const Opened opened =
        openModal(enabledEntry(row), QStringLiteral("export_settings_cancelled"), [&](QWidget* w) {
            removeAChannelConfirmed(w, found);
            clickButton(w, "Button2");  // "Abbruch"
        });
    EXPECT_EQ(opened.name, QStringLiteral("frmExtExport"));
    EXPECT_EQ(definitionFiles(), found);
    EXPECT_EQ(settingsFile().toStdString(), settings.toStdString());
}

}  // namespace cancel_rows
}  // namespace

std::vector<Row> cancelRows() {
    using namespace cancel_rows;
    return {
        {"Messung > Zykluszeit...: \"Daten nach\", then \"Dateien zeitbezogen speichern....\" confirmed with "
         "OK in its dialog, then Abbrechen: the saving stays as it was",
         "ZykluszeitSteuerung", "logged on", cancelLeavesTheSavingAsFound},
        {"Messung > Automatische Abfrage...: Abbrechen (after \"Exportkonfiguration\" confirmed with Ok and "
         "\"Definition der Exporte\" left with Abbruch), Esc and the window's close: no scheduler, the "
         "memories neither read nor cleared, settings and definitions as they were",
         "AutoAbfrage", "not measuring, a named document, an export definition",
         autoQueryCancelledStartsNothing},
        {"Einstellungen > Exportkonfiguration...: a channel removed and confirmed with Ok in "
         "\"Exportkonfiguration\", then Abbruch: the definitions as they were",
         "Exportkonfiguration1", "an export definition", exportSettingsCancelledKeepTheDefinitions},
    };
}

}  // namespace acceptance
