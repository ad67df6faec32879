// The rules editor offscreen on the program's rule list, checking against the user variables: the
// comparison is required, a faulty rule is refused with the composed message, a listed rule changed
// to a faulty text goes when the window closes, invalid rules are drawn yellow and red, ".RUL" files
// load and add, and the command's rule for being offered and enabled.

#include "measuring/ui/editors/rules_select.h"

#include "editor_ui_support.h"
#include "foundation/text/lang.h"
#include "measuring/formula/rules_block.h"
#include "measuring/line/dline.h"
#include "measuring/list/multi_line.h"
#include "measuring/services.h"
#include "measuring/ui/editors/editor_commands.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace measuring;
using namespace measuring::editors;
using namespace measuring::editors::testing;
using formula::TRuleRecord;
using foundation::text::GetText;

namespace {

// The tests drive the rules editor over two program-wide lists, the rules and the user variables
// that the rules compare and set. Records built here go straight into the rule list, while enter()
// takes the way through the editor's fields and returns the texts of the message boxes raised.
// Because both lists outlive a test, the fixture resets them before and after it. The last test
// works on the program's line list and options instead and puts those back itself.
TRuleRecord rule(const char* exp1, const char* cmp, const char* exp2, const char* target, const char* then) {
    TRuleRecord r;
    r.expression1 = QString::fromLatin1(exp1);
    r.comparison = QString::fromLatin1(cmp);
    r.expression2 = QString::fromLatin1(exp2);
    r.thenTarget = QString::fromLatin1(target);
    r.thenExpression = QString::fromLatin1(then);
    return r;
}

class RulesEditor : public EditorWindowTest {
protected:
    void SetUp() override {
        EditorWindowTest::SetUp();
        rules().NeuerZustand();
        formula::VarsObject().NeuerZustand(nullptr);
        // Two user variables the rules compare and set.
        for (const char* name : {"Alpha", "Beta"}) {
            formula::VarsObject().AddVar(
                std::make_unique<formula::TVarRecord>(formula::TVarRecord{true, name, "1", nullptr}));
        }
    }
    void TearDown() override {
        rules().NeuerZustand();
        formula::VarsObject().NeuerZustand(nullptr);
        EditorWindowTest::TearDown();
    }
    static formula::tRulesObject& rules() { return formula::RulesObject(); }
    // The list receives its own heap copy, so a temporary from rule() may be passed.
    static void add(const TRuleRecord& r) { rules().AddRule(std::make_unique<TRuleRecord>(r)); }

    // Fills the fields and checks the rule; the boxes it raised.
    static QStringList enter(TfrmRulesSelect& editor, const QString& exp1, int comparison,
                             const QString& exp2, int target, const QString& then) {
        // The answerer has to be in place before CheckAndTakeClick, because a box raised by the
        // check is answered while that call is still running. It ends with this function, so later
        // boxes need an answerer of their own.
        BoxAnswerer boxes({"YES", "OK"});
        editor.expression1()->setEditText(exp1);
        // An index of -1 clears the combo box, which is how a rule without a comparison is
        // entered.
        editor.comparison()->setCurrentIndex(comparison);
        editor.expression2()->setEditText(exp2);
        editor.thenTarget()->setCurrentIndex(target);
        editor.thenExpression()->setText(then);
        editor.CheckAndTakeClick();
        return boxes.texts();
    }
};

TEST_F(RulesEditor, AValidRuleIsAddedWithTheChosenTexts) {
    TfrmRulesSelect editor;
    // The targets offered are the user variables, here the two from SetUp.
    ASSERT_EQ(editor.thenTarget()->count(), 2);
    EXPECT_EQ(editor.comparison()->count(), 5);
    editor.NewClick();
    EXPECT_TRUE(enter(editor, "Alpha", 0, "Beta", 1, "Alpha+1").isEmpty());
    ASSERT_EQ(rules().GetCount(), 1);
    const TRuleRecord* r = rules().GetRule(0);
    EXPECT_EQ(r->comparison, QStringLiteral("<"));
    EXPECT_EQ(r->thenTarget, editor.thenTarget()->itemText(1));
    // Column 3 shows the whole assignment, composed as target, " = " and expression, not the bare
    // expression.
    EXPECT_EQ(editor.table()->item(0, 3)->text(), r->thenTarget + QStringLiteral(" = Alpha+1"));
}

TEST_F(RulesEditor, RefusedRulesShowTheirMessageAndAddNothing) {
    struct Case {
        const char* what;
        int comparison;
        const char* then;
        int textId;
        const char* textName;
    };
    // Each case has exactly one thing wrong, with Alpha and Beta as good expressions on both
    // sides, so the message can be traced to that one fault.
    const Case cases[] = {
        {"no comparison", -1, "1", 1337, "StResRuleErrorNoCompare"},
        {"empty then-expression", 2, "", 1332, "StResRuleThenExpected"},
        {"faulty then-expression", 2, "1+*", 1331, "StResRuleErrorThen"},
    };
    for (const Case& c : cases) {
        TfrmRulesSelect editor;
        editor.NewClick();
        const QStringList boxes =
            enter(editor, "Alpha", c.comparison, "Beta", 0, QString::fromLatin1(c.then));
        ASSERT_EQ(boxes.size(), 1) << c.what;
        EXPECT_TRUE(boxes[0].contains(GetText(c.textId, QString::fromLatin1(c.textName)))) << c.what;
        // Messages about an expression are composed of part 1, the specific text and part 2. The
        // missing comparison, 1337, is left out of this check of the frame.
        if (c.textId != 1337) {
            EXPECT_TRUE(boxes[0].startsWith(GetText(1335, QStringLiteral("StResRuleMSGPart1")))) << c.what;
            EXPECT_TRUE(boxes[0].endsWith(GetText(1336, QStringLiteral("StResRuleMSGPart2")))) << c.what;
        }
        EXPECT_EQ(rules().GetCount(), 0) << c.what;
    }
}

// A new rule that fails is not added, but a listed rule takes over the faulty text: the count
// stays 1 and expression1 becomes "Alpha+". The rule goes when the window is closed and the
// question is answered with YES.
TEST_F(RulesEditor, ASelectedRuleChangedToAFaultyExpressionIsGoneAfterClosing) {
    add(rule("Alpha", "<", "Beta", "ALPHA", "1"));
    {
        // The inner block destroys the editor before the last check, so the count of 0 is what
        // remains in the program's list once the window is gone.
        TfrmRulesSelect editor;
        editor.rowSelected(0);
        EXPECT_EQ(editor.expression1()->currentText(), QStringLiteral("Alpha"));
        const QStringList boxes = enter(editor, "Alpha+", 0, "Beta", 0, "1");
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_TRUE(boxes[0].contains(GetText(1329, QStringLiteral("StResRuleErrorEpx1"))));
        ASSERT_EQ(rules().GetCount(), 1);
        EXPECT_EQ(rules().GetRule(0)->expression1, QStringLiteral("Alpha+"));

        BoxAnswerer yes({"YES"});
        editor.reject();
        ASSERT_EQ(yes.count(), 1);
        EXPECT_EQ(yes.lastText(), GetText(1338, QStringLiteral("StResRuleRulesFrmClose")));
    }
    EXPECT_EQ(rules().GetCount(), 0);
}

TEST_F(RulesEditor, RulesThatNoLongerCompileAreDrawnYellowAndRed) {
    add(rule("Alpha", "<", "Beta", "ALPHA", "1"));
    add(rule("Gone", ">", "Beta", "BETA", "2"));  // names no variable
    // Opening the editor settles the valid flags: nothing is entered here, yet rule 0 is valid and
    // rule 1, whose "Gone" is neither Alpha nor Beta, is not.
    TfrmRulesSelect editor;
    editor.show();
    EXPECT_TRUE(rules().GetRule(0)->valid);
    EXPECT_FALSE(rules().GetRule(1)->valid);
    // The colour of an invalid row depends on the selection: yellow while another row is current,
    // red once it is current itself. Columns 0 and 4 are both checked because the colour covers
    // more than the first cell.
    editor.table()->setCurrentCell(0, 0);
    EXPECT_EQ(cellColour(editor.table(), 1, 0), QColor(255, 255, 0));
    EXPECT_EQ(cellColour(editor.table(), 1, 4), QColor(255, 255, 0));
    EXPECT_NE(cellColour(editor.table(), 0, 0), QColor(255, 0, 0));
    EXPECT_NE(cellColour(editor.table(), 0, 0), QColor(255, 255, 0));
    editor.table()->setCurrentCell(1, 0);
    EXPECT_EQ(cellColour(editor.table(), 1, 0), QColor(255, 0, 0));
    dialogs_test::saveScreenshot(&editor, QStringLiteral("measuring_rules_editor"));
    {
        // NO leaves the invalid rule where it is, so the next attempt to close has to ask again.
        // That is why a second answerer follows.
        BoxAnswerer no({"NO"});
        editor.reject();
        EXPECT_EQ(no.count(), 1);
    }
    BoxAnswerer yes({"YES"});
    editor.reject();
    EXPECT_EQ(yes.count(), 1);
}

TEST_F(RulesEditor, DeletingTheOnlyRuleEmptiesTheFieldsAndKeepsOneRow) {
    add(rule("Alpha", "<", "Beta", "ALPHA", "1"));
    TfrmRulesSelect editor;
    editor.rowSelected(0);
    EXPECT_EQ(editor.thenExpression()->text(), QStringLiteral("1"));
    editor.DeleteClick();
    EXPECT_EQ(rules().GetCount(), 0);
    // The rule list is empty now, but the table keeps a blank row, so its row count cannot be used
    // as the number of rules.
    EXPECT_EQ(editor.table()->rowCount(), 1);
    EXPECT_EQ(editor.expression1()->currentText(), QString());
    EXPECT_EQ(editor.comparison()->currentIndex(), -1);
    EXPECT_EQ(editor.thenExpression()->text(), QString());
}

TEST_F(RulesEditor, LoadingAndAddingThreeOntoTwoGivesFiveAForeignBannerLoadsNothing) {
    // This list is separate from the program's own, so saving it prepares a file without touching
    // the rules the editor works on.
    formula::tRulesObject three;
    for (const char* then : {"1", "2", "3"})
        three.AddRule(std::make_unique<TRuleRecord>(rule("Alpha", "=", "Beta", "BETA", then)));
    const QString file = folder() + "three.RUL";
    ASSERT_TRUE(three.SaveToExtFile(file));
    add(rule("Alpha", "<", "Beta", "ALPHA", "7"));
    add(rule("Alpha", ">", "Beta", "ALPHA", "8"));

    TfrmRulesSelect editor;
    answerFileDialogs(file);
    editor.LoadAndAddClick();
    EXPECT_EQ(lastChoice().folderKind, 5);
    // Two rules were listed and three are appended, 2 + 3 = 5. The last one loaded becomes
    // current, row 4 counted from 0, and its then-expression "3" fills the field.
    ASSERT_EQ(rules().GetCount(), 5);
    EXPECT_EQ(editor.table()->rowCount(), 5);
    EXPECT_EQ(editor.table()->currentRow(), 4);
    EXPECT_EQ(editor.thenExpression()->text(), QStringLiteral("3"));

    QByteArray foreign = readFile(file);
    // The replacement is 11 characters long like the part it overwrites, so the file keeps its
    // length and the position of its rules. What differs is the start of the banner, and that
    // alone must stop the load.
    foreign.replace(0, 11, "Alien-Monit");
    writeFile(folder() + "foreign.RUL", foreign);
    answerFileDialogs(folder() + "foreign.RUL");
    editor.LoadAndAddClick();
    EXPECT_EQ(rules().GetCount(), 5);
}

TEST_F(RulesEditor, TheCommandIsOfferedOnlyWithTheOptionAndEnabledOnlyWhileNotMeasuring) {
    LineServices& s = services();
    // The option belongs to the program's services, so its value is kept and put back at the end.
    // The checks in between are EXPECTs, which do not leave the test early, so the restoring line
    // is reached.
    const bool before = s.options.isHalvorSpec;
    s.options.isHalvorSpec = false;
    EXPECT_FALSE(rulesEditorOffered());
    EXPECT_FALSE(rulesEditorEnabled());
    s.options.isHalvorSpec = true;
    EXPECT_TRUE(rulesEditorOffered());
    // Being offered depends on the option, whereas being enabled also needs at least one line and
    // no running measurement.
    EXPECT_FALSE(rulesEditorEnabled());  // no lines

    TKanalRecord record;
    record.setDevice(-1);
    record.setChannel(-1);
    list::MultiLine().Add(&record);
    EXPECT_TRUE(rulesEditorEnabled());
    list::MultiLine().StartMessung();
    EXPECT_FALSE(rulesEditorEnabled());
    EXPECT_FALSE(varsEditorEnabled());
    list::MultiLine().BeendeMessung();
    EXPECT_TRUE(rulesEditorEnabled());
    // The list holds the address of the local record, so it must be emptied before the record goes
    // out of scope.
    list::MultiLine().ClearListe();
    s.options.isHalvorSpec = before;
}

}  // namespace
