// "Dateien zeitbezogen speichern als...": what it shows from the settings, which page and print
// option the installation and the user's rights give, and what "&Ok" stores.
#include "reports/exports/ui/dayly_form.h"

#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/settings/accessors.h"
#include "foundation/settings/folders.h"
#include "foundation/settings/ini.h"
#include "foundation/settings/program_dir_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace reports::exports::ui {
namespace {

namespace fs = foundation::settings;

class DaylyForm : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        dialogs_test::ensureApplication();
        fs::DaylySetSave(1, true, folder() + QStringLiteral("Sicherung"), true);
        fs::WriteIniBoolean(QStringLiteral("GWL"), QStringLiteral("PRINT"), true);
        fs::INIsetSave({5, false, false});
        fs::INIgetSave();
    }
    template <typename T>
    static T* child(QWidget& w, const char* name) {
        T* found = w.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static QString zyklus(const char* key) { return fs::ReadIniString("ZYKLUS", key, "<none>"); }
};

TEST_F(DaylyForm, TheStandardPageStoresThePeriodTheOnlineExportAndTheFolder) {
    const QString exportFolder = folder() + QStringLiteral("Ausgabe");
    ASSERT_TRUE(QDir().mkpath(exportFolder));
    fs::SetWelcherPfad(3, exportFolder);
    TfrmDayly dialog(
        {.dunmoreVariant = true, .talvenorVariant = true, .systemOpen = true, .administrator = true});
    EXPECT_TRUE(child<QRadioButton>(dialog, "rbWochen")->isChecked());
    EXPECT_EQ(child<QLineEdit>(dialog, "edAsciiPfad")->text(), exportFolder);
    EXPECT_TRUE(child<QCheckBox>(dialog, "cbOnlineAscii")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(dialog, "cbPrint")->isEnabled());
    EXPECT_TRUE(child<QCheckBox>(dialog, "cbPrint")->isChecked());
    EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("edDateiname")), nullptr);
    dialog.show();
    dialogs_test::saveScreenshot(&dialog, QStringLiteral("exports_periodic_files"));

    const QString other = folder() + QStringLiteral("Anders");
    child<QRadioButton>(dialog, "rbMonate")->setChecked(true);
    child<QCheckBox>(dialog, "cbOnlineAscii")->setChecked(false);
    child<QCheckBox>(dialog, "cbPrint")->setChecked(false);
    child<QLineEdit>(dialog, "edAsciiPfad")->setText(other);
    dialog.OKBtnClick();

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(zyklus("TYPE"), "MONTH");
    EXPECT_FALSE(fs::GetOnlineAscii());
    EXPECT_EQ(fs::welcherPfad(3, false), other);
    EXPECT_FALSE(fs::ReadIniBoolean(QStringLiteral("GWL"), QStringLiteral("PRINT"), true));
    // The backup stays as it was; so do the count of cycles and its switch, which the dialog does not
    // show (periodic files are saved after every cycle whatever they say).
    EXPECT_EQ(fs::keptPeriodicSettings().backupPath, folder() + QStringLiteral("Sicherung"));
    EXPECT_TRUE(fs::keptPeriodicSettings().useBackup);
    EXPECT_EQ(fs::keptSaveSettings().saveAfter, 5);
    EXPECT_FALSE(fs::keptSaveSettings().saveAfterInit);
    EXPECT_EQ(zyklus("Save_After"), "5");
}

TEST_F(DaylyForm, TheFixedFilePageStoresTheFileTheBackupFolderAndItsFlag) {
    fs::SetWelcherPfad(3, folder() + QStringLiteral("online.TXT"));
    TfrmDayly dialog({.tolvarVariant = true});
    EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("edAsciiPfad")), nullptr);
    EXPECT_EQ(child<QLineEdit>(dialog, "edDateiname")->text(), folder() + QStringLiteral("online.TXT"));
    EXPECT_EQ(child<QLineEdit>(dialog, "edSicherungspfad")->text(), folder() + QStringLiteral("Sicherung"));
    EXPECT_TRUE(child<QCheckBox>(dialog, "cbBackup")->isChecked());
    dialog.show();
    dialogs_test::saveScreenshot(&dialog, QStringLiteral("exports_periodic_files_fixed_file"));

    child<QLineEdit>(dialog, "edDateiname")->setText(folder() + QStringLiteral("neu.TXT"));
    child<QLineEdit>(dialog, "edSicherungspfad")->setText(folder() + QStringLiteral("Alt"));
    child<QCheckBox>(dialog, "cbBackup")->setChecked(false);
    child<QRadioButton>(dialog, "rbTage")->setChecked(true);
    dialog.OKBtnClick();

    EXPECT_EQ(zyklus("TYPE"), "DAY");
    EXPECT_EQ(fs::welcherPfad(3, false), folder() + QStringLiteral("neu.TXT"));
    EXPECT_EQ(zyklus("BACKUPPATH"), folder() + QStringLiteral("Alt"));
    EXPECT_EQ(zyklus("USEBACKUP"), "0");
}

// The online export writes the fixed file anew every cycle: "Wählen" asks before it takes a file that
// exists, and taking it writes nothing yet.
TEST_F(DaylyForm, ChoosingAnExistingFixedFileAsksBeforeItIsTaken) {
    const QString existing = folder() + QStringLiteral("Messwerte.TXT");
    {
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("alt\n");
    }
    const QString before = folder() + QStringLiteral("online.TXT");
    struct Case {
        const char* name;
        QString chosen;
        QMessageBox::StandardButton answer;
        int asked;
        QString field;
    };
    const Case cases[] = {
        {"an existing file, replacing it refused", existing, QMessageBox::No, 1, before},
        {"an existing file, replacing it agreed", existing, QMessageBox::Yes, 1, existing},
        {"a new file", folder() + QStringLiteral("neu.TXT"), QMessageBox::No, 0,
         folder() + QStringLiteral("neu.TXT")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::SetWelcherPfad(3, before);
        TfrmDayly dialog({.tolvarVariant = true});
        dialog.show();
        // The file dialog gets the name and "Speichern"; a question is answered; a file dialog left
        // open after a refusal is cancelled.
        int asked = 0;
        bool named = false;
        QTimer user;
        QObject::connect(&user, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(modal); box && box->isVisible()) {
                ++asked;
                box->button(c.answer)->click();
            } else if (auto* files = qobject_cast<QFileDialog*>(modal); files && files->isVisible()) {
                if (named) {
                    files->reject();
                    return;
                }
                named = true;
                dialogs_test::typeFileName(*files, c.chosen);
                // Outside this handler: the question runs its own loop, in which this timer must fire.
                QTimer::singleShot(0, files, [files] { static_cast<QDialog*>(files)->accept(); });
            }
        });
        user.start(1);
        child<QPushButton>(dialog, "BitBtn1")->click();
        user.stop();
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(child<QLineEdit>(dialog, "edDateiname")->text().toStdString(), c.field.toStdString());
    }
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "alt\n") << "choosing the file writes nothing";
}

TEST_F(DaylyForm, ThePrintOptionNeedsTheVariantsAndAnAdministratorOfAnOpenSystem) {
    struct Case {
        DaylyOptions options;
        bool shown, enabled;
    };
    const Case cases[] = {
        {{}, false, false},
        {{.dunmoreVariant = true}, true, false},
        {{.dunmoreVariant = true, .talvenorVariant = true, .systemOpen = true}, true, false},
        {{.dunmoreVariant = true, .talvenorVariant = true, .administrator = true}, true, false},
        {{.dunmoreVariant = true, .talvenorVariant = true, .systemOpen = true, .administrator = true},
         true,
         true},
    };
    for (const Case& c : cases) {
        TfrmDayly dialog(c.options);
        dialog.show();
        EXPECT_EQ(child<QGroupBox>(dialog, "GroupBox2")->isVisible(), c.shown);
        QCheckBox* print = child<QCheckBox>(dialog, "cbPrint");
        EXPECT_EQ(print->isEnabled(), c.enabled);
        // A print option the user may not change shows unchecked, whatever is stored.
        EXPECT_EQ(print->isChecked(), c.enabled);
    }
}

// "Pfad für ASCII-Dateien" shows the stored export folder also before the export has made it; showing
// it makes no folder. A file of that name cannot be a folder and is not offered.
TEST_F(DaylyForm, TheExportFolderIsShownAsStoredUnlessItIsAFile) {
    const QString file = folder() + QStringLiteral("online.TXT");
    {
        QFile made(file);
        ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    }
    struct Case {
        const char* name;
        QString stored, shown;
    };
    const Case cases[] = {
        {"a folder not made yet", folder() + QStringLiteral("fehlt"), folder() + QStringLiteral("fehlt")},
        {"a file", file, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::SetWelcherPfad(3, c.stored);
        TfrmDayly dialog(DaylyOptions{});
        EXPECT_EQ(child<QLineEdit>(dialog, "edAsciiPfad")->text().toStdString(), c.shown.toStdString());
    }
    EXPECT_FALSE(QFileInfo::exists(folder() + QStringLiteral("fehlt")));
}

}  // namespace
}  // namespace reports::exports::ui
