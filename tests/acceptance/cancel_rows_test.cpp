// The rows of dialogs cancelled in the running program: "Messung > Zykluszeit..." writes each change
// of the saving at once and opens "Dateien zeitbezogen speichern als...", whose OK stores the periodic
// files; "Abbrechen" of the cycle dialog then leaves the saving as the dialog found it, in the
// settings file and in the values the program saves by.

#include "acceptance_row.h"
#include "foundation/settings/accessors.h"
#include "foundation/settings/ini_document.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/program_folder.h"
#include "program_rig.h"

#include <QApplication>
#include <QRadioButton>
#include <QStringList>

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

}  // namespace cancel_rows
}  // namespace

std::vector<Row> cancelRows() {
    using namespace cancel_rows;
    return {
        {"Messung > Zykluszeit...: \"Daten nach\", then \"Dateien zeitbezogen speichern....\" confirmed with "
         "OK in its dialog, then Abbrechen: the saving stays as it was",
         "ZykluszeitSteuerung", "logged on", cancelLeavesTheSavingAsFound},
    };
}

}  // namespace acceptance
