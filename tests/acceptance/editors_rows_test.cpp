// The rows of the measuring editors on the demo: a variable entered in the variables editor of the tool
// bar's "Auswerten" menu, then a formula line over it made in the formula entry; the measurement started
// after them computes the formula line from the variable in its cycles. The document keeps both.

#include "acceptance_row.h"
#include "foundation/app/global_notify.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/time/markers.h"
#include "logger/setup/darudezo.h"
#include "mainwindow/ui/main_window.h"
#include "measuring/formula/vars_object.h"
#include "measuring/line/dline.h"
#include "measuring/list/multi_line.h"
#include "measuring/ui/editors/vars_select.h"
#include "program_rig.h"

#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace acceptance {
namespace {
// A namespace of its own: the rows' files are compiled together.
namespace editor_rows {

using measuring::line::TDLine;

const QString kVariable = QStringLiteral("Doppelt");

bool measuringNow() {
    return foundation::app::GlobalNotify()->MessungLaeuft();
}

// The demo's first logger's first channel.
TDLine* sourceLine() {
    return measuring::list::MultiLine().FindALineByDeviceAndChannel(1, 1);
}

// The first formula number without a formula line.
int freeFormulaNumber() {
    int n = 1;
    while (logger::setup::MeasurementSetup().FindeKanalRecord(-1, static_cast<std::int16_t>(-n)))
        ++n;
    return n;
}

// The index of the line's newest value (no marker) after its first `after` samples; 0 for none.
std::int32_t newestValue(const TDLine& line, std::int32_t after) {
    for (std::int32_t i = line.getAnzahl(); i > after; --i)
        if (!foundation::time::compWrongData(line.getDatenWert(i)))
            return i;
    return 0;
}

// The line's value (no marker) at that time, or the no-value marker.
double valueAt(const TDLine& line, std::int32_t time) {
    for (std::int32_t i = line.getAnzahl(); i > 0 && line.getDatenTime(i) >= time; --i)
        if (line.getDatenTime(i) == time && !foundation::time::compWrongData(line.getDatenWert(i)))
            return line.getDatenWert(i);
    return foundation::time::kNoValue;
}

void entersAVariable(const Row& row) {
    ASSERT_FALSE(measuringNow());
    TDLine* source = sourceLine();
    ASSERT_NE(source, nullptr);
    const QString formula = source->getFormelNameForVarTab() + QStringLiteral("*2");
    QStringList refused;
    const Opened opened = openModal(enabledEntry(row), QStringLiteral("variables_editor"), [&](QWidget* w) {
        auto* editor = qobject_cast<measuring::editors::TfrmVarsSelect*>(w);
        if (editor) {
            dialogs_test::BoxAnswerer boxes({"YES", "OK"});
            editor->NewClick();
            editor->nameEdit()->setText(kVariable);
            editor->formulaEdit()->setText(formula);
            editor->CheckAndAcceptClick();
            refused = boxes.texts();
            screenshot(editor, QStringLiteral("variables_editor_entered"));
        }
        w->close();
    });
    EXPECT_EQ(opened.name, QStringLiteral("frmVarsSelect"));
    EXPECT_TRUE(refused.isEmpty()) << refused.join(QLatin1Char('\n')).toStdString();
    measuring::formula::tVarsObject& vars = measuring::formula::VarsObject();
    ASSERT_GE(vars.GetCount(), 1);
    const measuring::formula::TVarRecord* entered = vars.GetVar(vars.GetCount() - 1);
    EXPECT_EQ(entered->name, kVariable);
    EXPECT_EQ(entered->formula, formula);
    EXPECT_TRUE(entered->valid);
}

void measuresAFormulaLineOverTheVariable(const Row& row) {
    ASSERT_FALSE(measuringNow());
    const int number = freeFormulaNumber();
    // The formula as the user makes it: typed, taken with the captioned add button, which lets it
    // go into the formula collection.
    bool savableBeforeAdd = true;
    bool savableAfterAdd = false;
    QString addCaption;
    const Opened opened =
        openModal(enabledEntry(row), QStringLiteral("formula_entry_variable"), [&](QWidget* w) {
            auto* spin = w->findChild<QSpinBox*>(QStringLiteral("SpinEdit1"));
            auto* formula = w->findChild<QLineEdit*>(QStringLiteral("FormelEdit"));
            auto* name = w->findChild<QLineEdit*>(QStringLiteral("NameEdit"));
            auto* add = w->findChild<QAbstractButton*>(QStringLiteral("HinzuBtn"));
            auto* save = w->findChild<QAbstractButton*>(QStringLiteral("SpeichernBtn"));
            if (spin && formula && name && add && save) {
                spin->setValue(number);
                formula->setFocus();
                QTest::keyClicks(formula, kVariable + QStringLiteral("+1"));
                name->setText(QStringLiteral("Dopp1"));
                savableBeforeAdd = save->isEnabled();
                addCaption = add->text();
                add->click();
                savableAfterAdd = save->isEnabled();
            }
            // "&Schliessen" takes the formula and closes; a formula refused would keep the window open.
            if (auto* close = w->findChild<QAbstractButton*>(QStringLiteral("SchliessenBtn")))
                close->click();
            if (w->isVisible())
                w->close();
        });
    EXPECT_EQ(opened.name, QStringLiteral("frmFormulaEntry"));
    EXPECT_EQ(addCaption, QStringLiteral("Hin&zufügen"));
    EXPECT_FALSE(savableBeforeAdd) << "a typed formula is not taken yet";
    EXPECT_TRUE(savableAfterAdd) << "the added and named formula can go into the collection";
    TDLine* formula = measuring::list::MultiLine().FindALineByDeviceAndChannel(-1, -number);
    ASSERT_NE(formula, nullptr) << "no formula line " << number;
    TDLine* source = sourceLine();
    ASSERT_NE(source, nullptr);

    const std::int32_t before = formula->getAnzahl();
    QAction* start = entry(QStringLiteral("Messungstarten"));
    ASSERT_TRUE(start && start->isEnabled());
    {
        dialogs_test::BoxAnswerer append("YES");  // the lines keep their samples
        start->trigger();
    }
    ASSERT_TRUE(waitFor(measuringNow));
    const bool measured = waitFor([&] { return newestValue(*formula, before) > 0; });
    screenshot(mainWindow(), QStringLiteral("formula_line_over_variable"));
    QAction* stop = entry(QStringLiteral("Messungbeenden2"));
    ASSERT_TRUE(stop && stop->isEnabled());
    {
        dialogs_test::BoxAnswerer yes("YES");
        stop->trigger();
    }
    ASSERT_TRUE(waitFor([] { return !measuringNow(); }));
    ASSERT_TRUE(measured) << "the formula line got no value";
    const std::int32_t newest = newestValue(*formula, before);
    const double x = valueAt(*source, formula->getDatenTime(newest));
    ASSERT_FALSE(foundation::time::compWrongData(x)) << "no value of the source line in that cycle";
    EXPECT_NEAR(formula->getDatenWert(newest), 2.0 * x + 1.0, 1e-3);
}

}  // namespace editor_rows
}  // namespace

std::vector<Row> editorRows() {
    using namespace editor_rows;
    return {
        {"tool bar menu Auswerten > Variablen eingeben/editieren (tag 68): a variable over the demo's first "
         "line entered and checked",
         "SpeedBarEditVars", "lines, logged on, not measuring", entersAVariable},
        {"tool bar menu Auswerten > Formeln eingeben/editieren (tag 70): a formula line over the variable, "
         "then Start: each cycle computes it from the variable",
         "SpeedBarEditFormula", "the variable of the row before, not measuring",
         measuresAFormulaLineOverTheVariable},
    };
}

}  // namespace acceptance
