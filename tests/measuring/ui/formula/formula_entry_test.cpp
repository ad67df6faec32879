// The formula entry window offscreen: creating a formula line, changes that do not compile again,
// limits, a syntax error with its error window, closing, recalculation after a changed formula, and a
// formula too long to store, and buttons that say what they do in either language.
#include "formula_window_rig.h"

#include "foundation/text/catalogue_fixture.h"
#include "foundation/text/lang.h"
#include "foundation/text/language_switcher.h"
#include "measuring/formula/symbols.h"

#include <QColor>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace measuring::formula::testing {
namespace {

using ui::TfrmFormulaEntry;
using ui::TfrmWinCalcError;


// The tests work in the formula entry window and check what arrives in the set-up's channel
// records, the formula lines and the formula store. Validate is the central step: it takes the
// typed formula, creates or changes the record and line for the chosen number, and recalculates
// when needed. Saving is enabled only after it has succeeded. Message and error windows are modal,
// so a handler is prepared before the call that raises them.
class FormulaEntry : public ::testing::Test {
protected:
    std::unique_ptr<TfrmFormulaEntry> open() {
        auto w = std::make_unique<TfrmFormulaEntry>(rig.parts, nullptr);
        w->show();
        return w;
    }
    FormulaWindowRig rig;
};

TEST_F(FormulaEntry, ANewFormulaCreatesItsChannelRecordAndLine) {
    auto w = open();
    EXPECT_EQ(w->number(), 1);
    // With codes 3 to 64 this makes 64 - 3 + 1 = 62 symbols, and 63 entries with the blank one.
    EXPECT_EQ(w->functionList()->count(), 1 + (tkSgn - tkSemi + 1));  // a blank line, then codes 3-64
    EXPECT_EQ(w->functionList()->item(0)->text(), "");
    EXPECT_EQ(w->functionList()->item(1)->text(), SymTab[tkSemi]);
    EXPECT_EQ(w->variableList()->count(), 2);  // the two lines' names; their handles are not listed
    EXPECT_EQ(w->unitField()->count(), 4);
    EXPECT_FALSE(w->saveButton()->isEnabled());
    EXPECT_FALSE(w->variablesButton()->isEnabled()) << "no variables editor in this program yet";

    w->formulaField()->setText("IX01M01*2");
    w->nameField()->setText("Double");
    // The box counts from 0 and the units from 1, so index 0 is stored as unit index 1 below.
    w->unitField()->setCurrentIndex(0);
    ASSERT_TRUE(w->Validate());

    const logger::setup::TKanalRecord* r = rig.formulaRecord(1);
    ASSERT_NE(r, nullptr);
    // The closing semicolon was not typed. Validate adds it, and the stored text carries it.
    EXPECT_EQ(r->formula(), "IX01M01*2;");
    EXPECT_EQ(r->shortName(), "Double");
    EXPECT_EQ(r->sensorIndex(), -2);
    EXPECT_EQ(r->unitIndex(), 1);
    ASSERT_NE(rig.formulaLine(1), nullptr);
    EXPECT_TRUE(w->saveButton()->isEnabled());
    EXPECT_EQ(w->variableList()->count(), 3) << "the new line is offered as a variable";
    dialogs_test::saveScreenshot(w.get(), "formula_entry");
}

TEST_F(FormulaEntry, ChangingOnlyTheDescriptionDoesNotCompileAgain) {
    // A stored formula that would not compile against the lines of today.
    rig.setup->AddToKanalListe(-1, -3, -2, -1, 0.0, 1.0, kMarker, kMarker, 0, "Old", "", "before",
                               "GONE*2;", 0);
    auto w = open();
    // Number 3 finds the record made with channel -3. Its fields are loaded and saving is on at
    // once, since this formula is already stored.
    w->numberField()->setValue(3);
    EXPECT_EQ(w->formulaField()->text(), "GONE*2;");
    EXPECT_EQ(w->nameField()->text(), "Old");
    EXPECT_TRUE(w->saveButton()->isEnabled());
    w->descriptionField()->setText("after");
    // The comparison with the stored "GONE*2;" ignores case, blanks and the closing semicolon. The
    // formula counts as unchanged and is not compiled, which is why Validate succeeds although
    // GONE names no line. The record still takes the new spelling.
    w->formulaField()->setText("gone * 2");  // the same formula written otherwise
    EXPECT_TRUE(w->Validate());
    EXPECT_EQ(rig.formulaRecord(3)->description(), "after");
    EXPECT_EQ(rig.formulaRecord(3)->formula(), "gone * 2;");
}

TEST_F(FormulaEntry, LimitsThatContradictEachOtherAreRefused) {
    auto w = open();
    w->upperField()->setText("10");
    EXPECT_TRUE(w->UpperLimitValidate());
    // A lower limit of 20 contradicts the upper limit of 10. The refused value is not taken: the
    // lower limit keeps the marker for "none" and the upper one stays as it was.
    w->lowerField()->setText("20");
    EXPECT_FALSE(w->LowerLimitValidate());
    EXPECT_EQ(w->lowerLimit(), kMarker);
    EXPECT_EQ(w->upperLimit(), 10.0);
    // A decimal comma is read like a point, so "2,5" gives 2.5.
    w->lowerField()->setText("2,5");
    EXPECT_TRUE(w->LowerLimitValidate());
    EXPECT_EQ(w->lowerLimit(), 2.5);
    // Text that is not a number is refused too, and the last accepted limit of 2.5 stays in force.
    w->lowerField()->setText("x");
    EXPECT_FALSE(w->LowerLimitValidate());
    EXPECT_EQ(w->lowerLimit(), 2.5);
}

TEST_F(FormulaEntry, ASyntaxErrorKeepsTheWindowOpenWithTheCaretUnderTheErrorColumn) {
    auto w = open();
    w->formulaField()->setText("IX01M01*+2");
    // The checks on the error window run inside the handler. If the window never appeared they
    // would be skipped without a failure, so this flag proves that the handler ran.
    bool shown = false;
    dialogs_test::whenModal([&](QWidget* dialog) {
        auto* error = qobject_cast<TfrmWinCalcError*>(dialog);
        ASSERT_NE(error, nullptr);
        shown = true;
        EXPECT_EQ(error->line(2)->text(), "IX01M01*+2;");
        EXPECT_EQ(error->line(3)->text(), "^");
        // The caret line holds a bare "^" and is moved as a widget instead of being padded with
        // blanks. Its offset is the width of the 8 characters before the error, measured in the
        // font of the formula line, which also fits a proportional font.
        const QFontMetrics metrics(error->line(2)->font());
        EXPECT_EQ(error->line(3)->x() - error->line(2)->x(), metrics.horizontalAdvance("IX01M01*"))
            << "the caret stands under the \"+\" in column 9";
        // A syntax error uses four lines of the window, so the fifth must not show.
        EXPECT_TRUE(error->line(4)->isVisible());
        EXPECT_FALSE(error->line(5)->isVisible());
        dialogs_test::saveScreenshot(error, "formula_error_window");
        FormulaWindowRig::press(error, "OKBtn");
    });
    EXPECT_FALSE(w->Validate());
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown; }));
    // The flag is reset, so the second wait can be satisfied only by a second error window.
    shown = false;
    dialogs_test::whenModal([&](QWidget* dialog) {
        shown = qobject_cast<TfrmWinCalcError*>(dialog) != nullptr;
        FormulaWindowRig::press(dialog, "OKBtn");
    });
    // Although done() is called with Accepted, the failed validation keeps the window on the
    // screen, and no record is created for number 1.
    w->done(QDialog::Accepted);  // closing validates again and is refused
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown; }));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(rig.formulaRecord(1), nullptr);
}

TEST_F(FormulaEntry, ClosingWithAnEmptyFormulaForAnUnusedNumberCreatesNothing) {
    auto w = open();
    // The name is filled in but the formula is not. An empty formula for a number without a record
    // is nothing to create, so closing succeeds and the set-up stays empty.
    w->numberField()->setValue(7);
    w->nameField()->setText("Nothing");
    w->done(QDialog::Accepted);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_EQ(rig.formulaRecord(7), nullptr);
    EXPECT_EQ(rig.setup->channelCount(), 0);
}

TEST_F(FormulaEntry, AChangedFormulaComputesTheLineAgainOverTheStoredSamples) {
    line::TDLine& source = *rig.f.rig.lines.FindALineByDeviceAndChannel(1, 1);
    // The samples are in place before the formula exists, so the new line can be computed over
    // them as soon as it is created.
    FormulaLinesRig::fill(source, 20, 1000, 10);
    auto w = open();
    w->formulaField()->setText("IX01M01*2");
    ASSERT_TRUE(w->Validate());
    line::TDLine* line = rig.formulaLine(1);
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->getAnzahl(), 20);
    EXPECT_NEAR(line->getDatenWert(5), 2 * source.getDatenWert(5), 1e-3);

    w->formulaField()->setText("IX01M01*3");
    ASSERT_TRUE(w->Validate());
    // The same line object is kept, so pointers to it stay good after the formula changes. Its
    // samples are replaced and not appended: the count is still 20, now with three times the
    // source value.
    ASSERT_EQ(rig.formulaLine(1), line);
    ASSERT_EQ(line->getAnzahl(), 20);
    EXPECT_NEAR(line->getDatenWert(5), 3 * source.getDatenWert(5), 1e-3);
    EXPECT_EQ(line->formula().FormulaToCompile, 0) << "the recalculation took the mark";
}

TEST_F(FormulaEntry, AFormulaTooLongToStoreIsRefusedNotCut) {
    auto w = open();
    // Sixty digits are more than the 49 characters the message must name. Validate refuses the
    // whole text, since a formula cut to length could still compile and mean something else.
    w->formulaField()->setText(QString(60, QLatin1Char('1')));  // pasted
    QString message;
    dialogs_test::whenModal([&](QWidget* box) {
        message = FormulaWindowRig::boxText(box);
        FormulaWindowRig::press(box, "OK");
    });
    EXPECT_FALSE(w->Validate());
    EXPECT_TRUE(message.contains("49")) << message.toStdString();
    EXPECT_EQ(rig.formulaRecord(1), nullptr);
}

TEST_F(FormulaEntry, TheStoreKeepsAFormulaAndGivesItBack) {
    auto w = open();
    w->formulaField()->setText("IX01M02 TP IX01M01");
    w->nameField()->setText("Dew");
    w->descriptionField()->setText("dew point");
    w->unitField()->setCurrentIndex(0);
    w->upperField()->setText("30");
    // The typed limit takes effect through this call, so it has to come before the formula is
    // validated and saved.
    ASSERT_TRUE(w->UpperLimitValidate());
    w->suppressionField()->setValue(4);
    ASSERT_TRUE(w->Validate());
    ASSERT_TRUE(w->saveButton()->isEnabled());
    w->SaveClick();
    ASSERT_EQ(rig.store.MaxRecs(), 1);

    // Changing to an unused number empties the fields, so what appears after loading can come only
    // from the store.
    w->numberField()->setValue(2);
    EXPECT_EQ(w->formulaField()->text(), "");
    // Nothing is selected when the load window opens and a formula cannot be taken yet, so the
    // handler steps to the first record before it presses OK.
    dialogs_test::whenModal([&](QWidget* dialog) {
        FormulaWindowRig::press(dialog, "FirstBtn");
        FormulaWindowRig::press(dialog, "OKBtn");
    });
    w->LoadClick();
    EXPECT_EQ(w->formulaField()->text(), "IX01M02 TP IX01M01;");
    EXPECT_EQ(w->nameField()->text(), "Dew");
    EXPECT_EQ(w->descriptionField()->text(), "dew point");
    EXPECT_EQ(w->unitField()->currentText(), QString::fromUtf8("°C"));
    EXPECT_EQ(w->upperLimit(), 30.0);
    EXPECT_EQ(w->suppressionField()->value(), 4);
    EXPECT_FALSE(w->saveButton()->isEnabled()) << "a loaded formula is validated before it is saved";

    // Saving the same name again asks first; No keeps the store as it was.
    ASSERT_TRUE(w->Validate());
    // The name "Dew" still stands in its field, so this is a different formula under a name the
    // store already has, which is what makes SaveClick ask.
    w->formulaField()->setText("IX01M01+1");
    ASSERT_TRUE(w->Validate());
    QString question;
    dialogs_test::whenModal([&](QWidget* box) {
        question = FormulaWindowRig::boxText(box);
        FormulaWindowRig::press(box, "NO");
    });
    w->SaveClick();
    EXPECT_TRUE(question.contains("Dew"));
    TFormelRecord kept;
    // The record was saved as "Dew" and is found as "DEW", so the search by name ignores case. The
    // old formula shows that NO prevented the overwriting.
    ASSERT_EQ(rig.store.RtFormelByName("DEW", kept), 1);
    EXPECT_EQ(kept.formula(), "IX01M02 TP IX01M01;");
}

}  // namespace
}  // namespace measuring::formula::testing

namespace measuring::formula::testing {
namespace {

// Buttons are found by object name, which stays the same when the language changes their captions.
// The result is null if the window has no such button.
QPushButton* button(QWidget& w, const char* name) {
    return w.findChild<QPushButton*>(QString::fromLatin1(name));
}

// A typed formula stays red and cannot go into the collection until the window has taken it; the
// button that takes it is named for that (the keypad's "+" only types the sign), and the buttons
// whose caption leaves it open say what they do, in the language chosen.
TEST_F(FormulaEntry, TheButtonThatTakesTheFormulaSaysSoInEitherLanguage) {
    // The text catalogue has to be in the rig's folder before the window opens, because the
    // captions and hints checked below depend on it.
    ASSERT_TRUE(QFile::copy(catalogue_test::generatedDatabase(), rig.folder.path() + "/LSWITCH.DBF"));
    auto w = open();
    // Every button outside the keypad has words on it; the keypad keys type what they show.
    for (QPushButton* b : w->findChildren<QPushButton*>()) {
        // Keypad keys are recognised by their parent panel. Elsewhere at least one letter of any
        // alphabet is required, so a caption made of signs alone fails.
        if (b->parentWidget()->objectName() != QStringLiteral("KeypadPanel")) {
            EXPECT_TRUE(b->text().contains(QRegularExpression(QStringLiteral("\\p{L}"))))
                << b->objectName().toStdString();
        }
    }

    QPushButton* add = button(*w, "HinzuBtn");
    ASSERT_NE(add, nullptr);
    w->formulaField()->setFocus();
    // Keystrokes are sent one by one as a user would type them, instead of setting the text as the
    // other tests do.
    QTest::keyClicks(w->formulaField(), "IX01M01*2");
    w->nameField()->setText("Double");
    EXPECT_EQ(w->formulaField()->palette().color(QPalette::Text), QColor(Qt::red));
    EXPECT_FALSE(w->saveButton()->isEnabled()) << "not taken yet";
    // The click goes through the button and not through Validate, so it also proves that this
    // button is the one that takes the formula.
    add->click();
    ASSERT_NE(rig.formulaRecord(1), nullptr);
    EXPECT_NE(w->formulaField()->palette().color(QPalette::Text), QColor(Qt::red));
    EXPECT_TRUE(w->saveButton()->isEnabled());

    const struct {
        foundation::text::ALanguage language;
        const char* add;
        const char* addHint;
        const char* saveHint;
        const char* formulaHintStart;
    } cases[] = {
        {foundation::text::lEnglish, "Add f&ormula", "Click to add the formula",
         "Save the added formula under its name in the formula collection", "Written in red: not taken yet."},
        {foundation::text::lGerman, "Hin&zufügen", "Klicken, um die Formel hinzuzufügen",
         "Die hinzugefügte Formel unter ihrem Namen in der Formelsammlung speichern",
         "Rot geschrieben: noch nicht übernommen."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.language));
        // The language changes while the window is open, so the captions and hints must follow in
        // place, without the window being built again.
        foundation::text::LangClass().Switcher()->SetCurrentLanguage(c.language);
        EXPECT_EQ(add->text(), QString::fromUtf8(c.add));
        EXPECT_EQ(add->toolTip(), QString::fromUtf8(c.addHint));
        EXPECT_EQ(w->saveButton()->toolTip(), QString::fromUtf8(c.saveHint));
        EXPECT_FALSE(button(*w, "LadenBtn")->toolTip().isEmpty());
        // Only the beginning of this hint is compared, because the text goes on after it.
        EXPECT_TRUE(w->formulaField()->toolTip().startsWith(QString::fromUtf8(c.formulaHintStart)))
            << w->formulaField()->toolTip().toStdString();
    }
}

}  // namespace
}  // namespace measuring::formula::testing
