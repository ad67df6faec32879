// The variables editor offscreen on the program's variable list: names are checked before the
// formula, a listed variable changed to a faulty formula stays in the list marked yellow and red
// until closing deletes it, and the list loads, adds and saves ".VAR" files.

#include "measuring/ui/editors/vars_select.h"

#include "editor_ui_support.h"
#include "foundation/settings/folders.h"
#include "foundation/text/lang.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace measuring;
using namespace measuring::editors;
using namespace measuring::editors::testing;
using foundation::text::GetText;

namespace {

// The tests enter variables through the editor's fields and then look at the program-wide variable
// list, the grid and the message boxes raised. That list is shared by the whole program, so it is
// reset before and after each test. Whether enter() adds a variable or changes one depends on the
// call before it: NewClick starts a new entry, rowSelected picks a listed one. Closing with
// invalid variables asks a question that has to be answered.
class VarsEditor : public EditorWindowTest {
protected:
    void SetUp() override {
        EditorWindowTest::SetUp();
        formula::VarsObject().NeuerZustand(nullptr);
    }
    void TearDown() override {
        formula::VarsObject().NeuerZustand(nullptr);
        EditorWindowTest::TearDown();
    }
    // A variable taken through the editor's fields; the boxes it raised.
    static QStringList enter(TfrmVarsSelect& editor, const QString& name, const QString& formula) {
        // It must exist before the click, because a box raised by the check is answered while
        // CheckAndAcceptClick is still running.
        BoxAnswerer boxes({"OK", "YES"});
        editor.nameEdit()->setText(name);
        editor.formulaEdit()->setText(formula);
        editor.CheckAndAcceptClick();
        return boxes.texts();
    }
    static formula::tVarsObject& vars() { return formula::VarsObject(); }
};

TEST_F(VarsEditor, NamesMayHoldOnlyLettersAndDigitsAndMustNotBeEmpty) {
    struct Case {
        const char* name;
        int expectedText;  // 0: accepted
        const char* textName;
    };
    // The underscore has a message of its own, while the empty name and the name of three blanks
    // share 1341, so blanks alone count as no name.
    const Case cases[] = {
        {"Temp_1", 1389, "StResVarNameInvalid"},
        {"Temp1", 0, ""},
        {"", 1341, "StResVarsErrorDouble"},
        {"   ", 1341, "StResVarsErrorDouble"},
    };
    for (const Case& c : cases) {
        // The list is emptied for each case, so the count of 1 or 0 below belongs to this name
        // alone.
        vars().NeuerZustand(nullptr);
        TfrmVarsSelect editor;
        editor.NewClick();
        // The formula "1+2" is good in every case, so a refusal can come only from the name.
        const QStringList boxes = enter(editor, QString::fromLatin1(c.name), QStringLiteral("1+2"));
        if (c.expectedText == 0) {
            EXPECT_TRUE(boxes.isEmpty()) << c.name;
            ASSERT_EQ(vars().GetCount(), 1) << c.name;
            EXPECT_EQ(vars().GetVar(0)->name, QStringLiteral("Temp1"));
            EXPECT_TRUE(vars().GetVar(0)->valid);
        } else {
            ASSERT_EQ(boxes.size(), 1) << c.name;
            EXPECT_TRUE(boxes[0].contains(GetText(c.expectedText, QString::fromLatin1(c.textName))))
                << c.name;
            EXPECT_EQ(vars().GetCount(), 0) << c.name;
        }
    }
}

TEST_F(VarsEditor, AListedVariableChangedToAFaultyFormulaStaysMarkedUntilClosingDeletesIt) {
    TfrmVarsSelect editor;
    // Setting a size explicitly, even the present one, keeps Qt from adjusting the window to its
    // size hint when it is shown.
    editor.resize(editor.size());
    editor.show();
    editor.NewClick();
    ASSERT_TRUE(enter(editor, QStringLiteral("Alpha"), QStringLiteral("1")).isEmpty());
    editor.NewClick();
    ASSERT_TRUE(enter(editor, QStringLiteral("Beta"), QStringLiteral("2")).isEmpty());
    ASSERT_EQ(vars().GetCount(), 2);

    // Selecting the row makes the next entry a change to Alpha instead of a new variable, so the
    // count below stays 2 although the formula is refused with a message.
    editor.rowSelected(0);
    EXPECT_EQ(editor.nameEdit()->text(), QStringLiteral("Alpha"));
    const QStringList boxes = enter(editor, QStringLiteral("Alpha"), QStringLiteral("1+*"));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains(GetText(1339, QStringLiteral("StResVarsEntryError"))));
    ASSERT_EQ(vars().GetCount(), 2);
    EXPECT_FALSE(vars().GetVar(0)->valid);
    EXPECT_EQ(vars().GetVar(0)->formula, QStringLiteral("1+*"));
    EXPECT_EQ(editor.grid()->item(0, 1)->text(), QStringLiteral("1+*"));

    // Selected the invalid row is red; another row selected, it is yellow and the valid row keeps
    // the highlight colour.
    editor.grid()->setCurrentCell(0, 0);
    EXPECT_EQ(cellColour(editor.grid(), 0, 0), QColor(255, 0, 0));
    editor.grid()->setCurrentCell(1, 0);
    EXPECT_EQ(cellColour(editor.grid(), 0, 0), QColor(255, 255, 0));
    EXPECT_NE(cellColour(editor.grid(), 1, 0), QColor(255, 0, 0));
    dialogs_test::saveScreenshot(&editor, QStringLiteral("measuring_vars_editor"));

    {
        // NO keeps the window open with the invalid variable still listed, so the second attempt
        // asks again, and YES lets it close.
        BoxAnswerer no({"NO"});
        editor.reject();
        ASSERT_EQ(no.count(), 1);
        EXPECT_EQ(no.lastText(), GetText(1344, QStringLiteral("StResVarsVarsFrmClose")));
        EXPECT_TRUE(editor.isVisible());
    }
    {
        BoxAnswerer yes({"YES"});
        editor.reject();
        EXPECT_EQ(yes.count(), 1);
        EXPECT_FALSE(editor.isVisible());
    }
}

TEST_F(VarsEditor, ClosingDeletesTheInvalidVariables) {
    {
        TfrmVarsSelect editor;
        editor.NewClick();
        enter(editor, QStringLiteral("Alpha"), QStringLiteral("1"));
        // Without this selection the faulty entry would not be a change to the listed Alpha. A
        // listed variable keeps its place with the bad formula, which gives the closing question
        // something to delete.
        editor.rowSelected(0);
        enter(editor, QStringLiteral("Alpha"), QStringLiteral("(("));
        ASSERT_EQ(vars().GetCount(), 1);
        BoxAnswerer yes({"YES"});
        editor.reject();
    }
    // Alpha was the only variable and it was invalid, so nothing is left.
    EXPECT_EQ(vars().GetCount(), 0);
}

TEST_F(VarsEditor, WithoutVariablesTheGridShowsOneEmptyRowAndSavingDoesNothing) {
    TfrmVarsSelect editor;
    EXPECT_EQ(editor.grid()->rowCount(), 1);
    EXPECT_FALSE(editor.grid()->horizontalHeader()->isHidden());
    EXPECT_EQ(editor.grid()->item(0, 0)->text(), QString());
    // A file name is laid ready although no dialog should appear. If saving did ask, the dialog
    // count would be 1 and the file could be written, so both checks below would notice.
    answerFileDialogs(folder() + "nothing.VAR");
    editor.SaveClick();
    EXPECT_EQ(fileDialogs(), 0);
    EXPECT_FALSE(QFile::exists(folder() + "nothing.VAR"));
}

TEST_F(VarsEditor, LoadAndAddAppendsAndChecksEveryLoadedVariableLoadReplaces) {
    // A file of two variables, the second one faulty.
    vars().AddVar(std::make_unique<formula::TVarRecord>(formula::TVarRecord{true, "Gamma", "3", nullptr}));
    // "2*(" ends inside an open bracket. The list takes and saves it all the same, which is how a
    // faulty formula gets into the file.
    vars().AddVar(std::make_unique<formula::TVarRecord>(formula::TVarRecord{true, "Delta", "2*(", nullptr}));
    const QString file = folder() + "Vars/two.VAR";
    QDir().mkpath(folder() + "Vars");
    ASSERT_TRUE(vars().SaveToExtFile(file));
    // The list is emptied after saving, so Gamma and Delta can come back only from the file.
    vars().NeuerZustand(nullptr);

    TfrmVarsSelect editor;
    editor.NewClick();
    enter(editor, QStringLiteral("Alpha"), QStringLiteral("1"));
    answerFileDialogs(file);
    editor.LoadAndAddClick();
    EXPECT_EQ(lastChoice().folderKind, 6);
    EXPECT_EQ(lastChoice().defaultSuffix, QStringLiteral("VAR"));
    // Alpha keeps position 0 and the loaded variables follow as 1 and 2. The last one loaded
    // becomes current, so Delta fills the fields although it is invalid.
    ASSERT_EQ(vars().GetCount(), 3);
    EXPECT_EQ(vars().GetVar(1)->name, QStringLiteral("Gamma"));
    EXPECT_TRUE(vars().GetVar(1)->valid);
    EXPECT_FALSE(vars().GetVar(2)->valid);
    EXPECT_EQ(editor.grid()->currentRow(), 2);
    EXPECT_EQ(editor.nameEdit()->text(), QStringLiteral("Delta"));
    // The folder of the chosen file is remembered for folder kind 6, the kind the file dialog was
    // opened with.
    EXPECT_EQ(foundation::settings::welcherPfad(6, false), folder() + "Vars");

    // The file answer given above serves again. Loading replaces the list, so Alpha is gone and
    // Gamma moves from position 1 to 0.
    editor.LoadClick();
    EXPECT_EQ(vars().GetCount(), 2);
    EXPECT_EQ(vars().GetVar(0)->name, QStringLiteral("Gamma"));
    // Delta is still invalid, so closing raises the question and needs an answer here too.
    BoxAnswerer yes({"YES"});
    editor.reject();
}

}  // namespace
