/*
 * Checks the language choice window and the language database editor against small databases that
 * the tests write into the program folder. The choice test attaches a form to the translator
 * first, then picks another language and looks at that form, the dialog result and the ini entry.
 * The editor tests share a database of three records, which they walk through, change, reopen from
 * disk and reach through the command that asks for a file. Modal windows hold up their caller, so
 * what is to happen in them is queued with whenModal beforehand.
 */
#include "foundation/dialogs/dbf_editor.h"
#include "foundation/dialogs/language_choice.h"

#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/dialogs/dialog_texts.h"
#include "foundation/dialogs/spin_edit.h"
#include "foundation/settings/ini.h"
#include "foundation/settings/program_dir_fixture.h"
#include "foundation/text/language_database.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace foundation::dialogs {
namespace {

using text::LanguageRecord;
using text::makeLanguageRecord;

class LanguageWindows : public ProgramDirTest {
protected:
    static void SetUpTestSuite() { dialogs_test::ensureApplication(); }

    // The default name is the one the choice window finds without being given a path; the editor
    // tests pass another name and use the returned path. The name is appended as it is, so
    // folder() has to end in a separator.
    QString writeDatabase(const std::vector<LanguageRecord>& records, const QString& name = "LSWITCH.DBF") {
        const QString path = folder() + name;
        writeFile(path, text::languageDatabaseImage(records));
        return path;
    }
};

TEST_F(LanguageWindows, ChoiceListsTheInstalledLanguagesAndRelabelsOpenForms) {
    // The flags go by position with the names below. Counted from 0, languages 0, 1, 3 and 5 are
    // TRUE, yet three buttons are expected, as 5 is left out in spite of its flag.
    writeDatabase({
        makeLanguageRecord("Languages", {"TRUE", "TRUE", "FALSE", "TRUE", "FALSE", "TRUE"}),
        makeLanguageRecord("SprachenNamen", {"Deutsch", "English", "Français", "Português", "Fünf", "Sechs"}),
        makeLanguageRecord("frmOpenTfrmOpenTfrmOpen", {"Offenes Fenster", "Open window"}),
        makeLanguageRecord("Label1TLabelTfrmOpen", {"Wert", "Value"}),
    });
    QWidget open;
    open.setObjectName("frmOpen");
    auto* label = new QLabel("entworfen", &open);
    label->setObjectName("Label1");
    // A record key is object name, class and form class run together, as in Label1 + TLabel +
    // TfrmOpen. A plain QWidget cannot supply the form class, so it is passed here.
    attachFormTranslator(&open, "TfrmOpen");
    EXPECT_EQ(label->text(), "Wert");

    TfrmSprache choice;
    const QList<QRadioButton*> items = choice.items();
    ASSERT_EQ(items.size(), 3);  // never language 5
    EXPECT_EQ(items[0]->text(), "Deutsch");
    EXPECT_EQ(items[1]->text(), "English");
    EXPECT_EQ(items[2]->text(), QStringLiteral("Português"));
    EXPECT_TRUE(items[0]->isChecked());
    items[1]->click();
    EXPECT_EQ(choice.ChosenLanguage(), text::lEnglish);
    choice.OkClick();
    EXPECT_EQ(choice.result(), QDialog::Accepted);
    EXPECT_EQ(label->text(), "Value");
    EXPECT_EQ(open.windowTitle(), "Open window");
    EXPECT_EQ(settings::ReadIniString("Language", "Language", ""), "LEnglish");
}

class DbfEditor : public LanguageWindows {
protected:
    void SetUp() override {
        LanguageWindows::SetUp();
        path = writeDatabase(
            {makeLanguageRecord("StResA", {"Alpha", "A"}), makeLanguageRecord("StResB", {"Beta", "B"}),
             makeLanguageRecord("StResC", {"Gamma", "C"})},
            "EDIT.DBF");
    }
    QString path;
};

TEST_F(DbfEditor, NavigationStaysOnTheFirstAndLastRecordAndTheSpinEditClamps) {
    TDbfEditform editor(path);
    ASSERT_TRUE(editor.isTableOpen());
    EXPECT_EQ(editor.CurrentRecord(), 0);
    EXPECT_EQ(editor.edit(0)->text(), "StResA");
    EXPECT_EQ(editor.recordLabel()->text(), "1 / 3");
    editor.Prior();
    EXPECT_EQ(editor.CurrentRecord(), 0);
    editor.Last();
    editor.Next();
    EXPECT_EQ(editor.CurrentRecord(), 2);
    EXPECT_EQ(editor.edit(3)->text(), "Gamma");
    EXPECT_EQ(editor.lengthLabel(0)->text(), "5");
    // SpinChanged counts from 1 and CurrentRecord from 0: 0 is raised to 1, giving record 0, and
    // 99 is lowered to 3, giving record 2.
    editor.SpinChanged(0);
    EXPECT_EQ(editor.CurrentRecord(), 0);
    editor.SpinChanged(99);
    EXPECT_EQ(editor.CurrentRecord(), 2);
    EXPECT_EQ(editor.spin()->Value(), 3);
}

TEST_F(DbfEditor, RecomputeCoversEveryRecordAndABadKeyIsRefused) {
    {
        TDbfEditform editor(path);
        // Break the keys of the first and the last record by hand.
        for (int r : {0, 2}) {
            editor.SpinChanged(r + 1);
            editor.edit(1)->setText("1");
            editor.edit(2)->setText("2");
            ASSERT_TRUE(editor.Writerecord());
        }
        // The broken records are the two ends of the table, so a run that left out the first or
        // the last one would leave "1" and "2" standing there.
        editor.RecomputeAll();
        const LanguageRecord expected[] = {makeLanguageRecord("StResA", {"Alpha"}),
                                           makeLanguageRecord("StResB", {"Beta"}),
                                           makeLanguageRecord("StResC", {"Gamma"})};
        for (int r = 0; r < 3; ++r) {
            editor.SpinChanged(r + 1);
            EXPECT_EQ(editor.edit(1)->text(), expected[r][1]) << r;
            EXPECT_EQ(editor.edit(2)->text(), expected[r][2]) << r;
        }

        QStringList errors;
        editor.onError = [&](const QString& m) { errors << m; };
        editor.SpinChanged(2);
        editor.edit(3)->setText("Neu");
        editor.edit(1)->setText("zwölf");
        EXPECT_FALSE(editor.Writerecord());
        EXPECT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors[0].endsWith("zwölf")) << errors[0].toStdString();
    }
    // The first editor is gone by now, so the text comes from the file and not from an edit field
    // that still holds "Neu".
    TDbfEditform reopened(path);
    reopened.SpinChanged(2);
    EXPECT_EQ(reopened.edit(3)->text(), "Beta");  // the record stayed unwritten
}

// Closes the editor once it is the modal window, noting what it shows.
void closeEditorWhenShown(QString* shown) {
    // shown is kept as a pointer and written when the editor comes up, so it has to live until
    // then.
    dialogs_test::whenModal([shown](QWidget* dialog) {
        auto* editor = qobject_cast<TDbfEditform*>(dialog);
        if (!editor) {
            closeEditorWhenShown(shown);  // the file dialog is still on its way out
            return;
        }
        *shown = editor->edit(0)->text() + " " + editor->recordLabel()->text();
        editor->close();
    });
}

TEST_F(DbfEditor, TheDeveloperCommandOpensTheEditorOnTheChosenDatabase) {
    // The command asks for the database first, then shows the editor on it.
    QString shown;
    dialogs_test::whenModal([&](QWidget* dialog) {
        auto* chooser = qobject_cast<QFileDialog*>(dialog);
        ASSERT_NE(chooser, nullptr);
        // Queued before accept(), because accepting lets the command go on to the editor.
        closeEditorWhenShown(&shown);
        auto* name = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(path);  // as typed into the dialog
        // QFileDialog::accept() is protected; called through QDialog it is public and still
        // reaches the override.
        static_cast<QDialog*>(chooser)->accept();
    });
    EXPECT_EQ(EditLanguageDatabase(QString()), path);
    EXPECT_EQ(shown, "StResA 1 / 3");

    // Given a file it opens at once; a cancelled choice opens nothing.
    shown.clear();
    closeEditorWhenShown(&shown);
    EXPECT_EQ(EditLanguageDatabase(path), path);
    EXPECT_EQ(shown, "StResA 1 / 3");
    dialogs_test::whenModal([](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); });
    EXPECT_EQ(EditLanguageDatabase(QString()), QString());
}

TEST_F(DbfEditor, WithoutADatabaseEverythingIsDisabled) {
    TDbfEditform editor(folder() + "MISSING.DBF");
    EXPECT_FALSE(editor.isTableOpen());
    EXPECT_FALSE(editor.edit(0)->isEnabled());
    EXPECT_FALSE(editor.spin()->isEnabled());
    editor.Next();
    EXPECT_FALSE(editor.Writerecord());
}

}  // namespace
}  // namespace foundation::dialogs
