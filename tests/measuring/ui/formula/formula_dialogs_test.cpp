// The humidity formula dialog, the load window of the formula store and the formula error window,
// offscreen.
#include "formula_window_rig.h"

#include "measuring/ui/formula/formel_load.h"
#include "measuring/ui/formula/sonder_formeln.h"
#include "measuring/ui/lineselect/line_select_list.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace measuring::formula::testing {
namespace {

using ui::TfrmFormulaEntry;
using ui::TfrmSonderFormeln;


// Three windows around formulas are tested here. The humidity dialog takes a temperature and a
// humidity line checked in its list and passes the finished formula to the formula entry through a
// callback, and the entry creates the record and the line. The load window steps through and
// deletes records of a formula store that the tests fill first. The error window is filled
// directly with text lines and measured.
class HumidityDialog : public ::testing::Test {
protected:
    HumidityDialog() : entry(rig.parts, nullptr) {
        entry.show();
    }
    // The dialog as the formula entry opens it.
    std::unique_ptr<TfrmSonderFormeln> open() {
        auto d = std::make_unique<TfrmSonderFormeln>(rig.f.rig.lines, &entry);
        // The dialog gets the address of the fixture's list, which outlives it because each test
        // holds the dialog in a local variable.
        d->SetLineList(&checked);
        // This callback is the dialog's only way to create anything: it forwards both line names,
        // the description, the name and the kind to the entry. Without it the buttons stay off, as
        // a later test shows.
        d->SetCreateFormulas([this](const QString& h, const QString& t, const QString& description,
                                    const QString& name, int kind) {
            entry.CreateHumFormulars(h, t, description, name, kind);
        });
        d->show();
        return d;
    }
    static bool check(TfrmSonderFormeln& d, line::TDLine* line) {
        lineselect::LineSelectModel* m = d.lineList()->model();
        // The model answers whether it accepted the check, so a refused line shows up as false.
        return m->setChecked(m->rowOf(line), true);
    }
    line::TDLine* device(int channel) { return rig.f.rig.lines.FindALineByDeviceAndChannel(1, channel); }

    // The rig must be declared before the entry, which is constructed from rig.parts. Members are
    // destroyed in reverse order, so the entry goes first.
    FormulaWindowRig rig;
    TfrmFormulaEntry entry;
    lineselect::LineList checked;
};

TEST_F(HumidityDialog, ADewPointLineComesFromATemperatureAndAHumidityLine) {
    auto d = open();
    EXPECT_EQ(d->lineList()->model()->rowCount(), 2);
    EXPECT_FALSE(d->buttonPanel()->isEnabled());
    // The humidity line is checked first on purpose: the dialog tells the two roles apart by the
    // lines themselves, not by the order of checking.
    ASSERT_TRUE(check(*d, device(2)));
    EXPECT_FALSE(d->buttonPanel()->isEnabled());
    ASSERT_TRUE(check(*d, device(1)));
    EXPECT_EQ(d->temperatureLine(), device(1));
    EXPECT_EQ(d->humidityLine(), device(2));
    ASSERT_TRUE(d->buttonPanel()->isEnabled());
    dialogs_test::saveScreenshot(d.get(), "humidity_formula_dialog");

    FormulaWindowRig::press(d.get(), "TaupunktBtn");
    const logger::setup::TKanalRecord* r = rig.formulaRecord(1);
    ASSERT_NE(r, nullptr);
    // The humidity line stands before the operator and the temperature line after it, so the
    // operands cannot be exchanged.
    EXPECT_EQ(r->formula(), "IX01M02 TP IX01M01;");
    EXPECT_EQ(r->unitIndex(), rig.units->RtWelches(QString::fromUtf8("°C")));
    EXPECT_EQ(r->shortName(), "Taupunkt");
    EXPECT_EQ(r->description(), QString::fromUtf8("Taupunkt in °C"));
    EXPECT_EQ(r->sensorIndex(), -2);
    EXPECT_NE(rig.formulaLine(1), nullptr);
    EXPECT_TRUE(d->isVisible()) << "the dialog stays open for more";
    EXPECT_EQ(entry.number(), 1) << "the entry shows the new formula";
    EXPECT_EQ(entry.formulaField()->text(), "IX01M02 TP IX01M01;");

    FormulaWindowRig::press(d.get(), "AbsHumBtn");  // the next free formula number
    ASSERT_NE(rig.formulaRecord(2), nullptr);
    EXPECT_EQ(rig.formulaRecord(2)->formula(), "IX01M02 AH IX01M01;");
    EXPECT_EQ(rig.formulaRecord(2)->unitIndex(), rig.units->RtWelches(QString::fromUtf8("g/m³")));
    EXPECT_EQ(entry.number(), 2);

    // Unchecking one leaves the buttons off again.
    lineselect::LineSelectModel* m = d->lineList()->model();
    m->setChecked(m->rowOf(device(2)), false);
    EXPECT_FALSE(d->buttonPanel()->isEnabled());
}

// The limit of two counts checked lines whatever they measure. With two temperatures checked, the
// humidity line that would complete the pair is refused until one of them is unchecked.
TEST_F(HumidityDialog, AThirdLineCannotBeCheckedAndTwoTemperaturesGiveNothing) {
    rig.deviceLine(3, kCelsiusCode);
    auto d = open();
    ASSERT_TRUE(check(*d, device(1)));
    ASSERT_TRUE(check(*d, device(3)));
    EXPECT_EQ(d->temperatureLine(), device(1));
    EXPECT_EQ(d->humidityLine(), nullptr);
    EXPECT_FALSE(d->buttonPanel()->isEnabled());
    EXPECT_FALSE(check(*d, device(2)));
    EXPECT_EQ(d->lineList()->GetCheckCount(), 2);
    // Calling Create directly goes round the disabled buttons, so this shows that the method
    // itself gives up when a role is not filled.
    d->Create(2);
    EXPECT_EQ(rig.formulaRecord(1), nullptr);
}

TEST_F(HumidityDialog, FormulaLinesAndOtherUnitsAreNotOffered) {
    // A formula line in "°C".
    rig.setup->AddToKanalListe(-1, -4, -2, rig.units->RtWelches(QString::fromUtf8("°C")), 0.0, 1.0, kMarker,
                               kMarker, 0, "Warm", "", "warm", "IX01M01+1;", 0);
    rig.setup->createLines();
    ASSERT_NE(rig.formulaLine(4), nullptr);
    // The line really shows "°C", so its absence from the list below is due to its being a formula
    // line and not to its unit.
    ASSERT_EQ(rig.formulaLine(4)->getErstelletext(0x08), QString::fromUtf8("°C"));
    auto d = open();
    lineselect::LineSelectModel* m = d->lineList()->model();
    EXPECT_EQ(m->rowCount(), 2);
    EXPECT_EQ(m->rowOf(rig.formulaLine(4)), -1);
}

TEST_F(HumidityDialog, WithoutAHandlerTheButtonsStayOff) {
    TfrmSonderFormeln d(rig.f.rig.lines, nullptr);
    d.SetLineList(&checked);
    lineselect::LineSelectModel* m = d.lineList()->model();
    // The pair checked here is the one that enables the buttons in the first test, so only the
    // callback that was not set can keep them off.
    m->setChecked(m->rowOf(device(1)), true);
    m->setChecked(m->rowOf(device(2)), true);
    EXPECT_FALSE(d.buttonPanel()->isEnabled());
}

class FormulaLoadWindow : public ::testing::Test {
protected:
    void save(const char* name, const char* formula) {
        TFormelRecord r;
        r.setName(name);
        r.setFormula(formula);
        r.setDescription(QStringLiteral("about ") + name);
        r.setUnit(1);
        // A failing ASSERT leaves only this helper, not the test that called it, and it compiles
        // only because the helper returns void.
        ASSERT_EQ(rig.store.SaveFormula(r, {}), TFormelDat::SaveResult::Saved);
    }
    FormulaWindowRig rig;
};

TEST_F(FormulaLoadWindow, BrowsesTheStoreAndDeletingTheOnlyRecordLeavesNothingToTake) {
    save("One", "1;");
    save("Two", "2;");
    const logger::setup::TEinheitDat* units = rig.units.get();
    // The lambda keeps a plain pointer to the units owned by the rig, so the rig has to outlive
    // the window.
    ui::TFrmFormelLoad w(rig.store, [units](std::int32_t u) { return units->RTEinheitDat(u); }, nullptr);
    w.show();
    EXPECT_EQ(w.list()->count(), 2);
    EXPECT_EQ(w.list()->itemText(1), "about Two");
    // Nothing is chosen on opening, which is shown as -1. Record numbers count from 1 and the list
    // index from 0, so record 2 below stands at index 1.
    EXPECT_EQ(w.currentNumber(), -1);
    EXPECT_FALSE(w.takeButton()->isEnabled());

    w.LastClick();
    EXPECT_EQ(w.currentNumber(), 2);
    EXPECT_EQ(w.nameField()->text(), "Two");
    EXPECT_EQ(w.list()->currentIndex(), 1);
    w.NextClick();  // stays on the last
    EXPECT_EQ(w.currentNumber(), 2);
    w.FirstClick();
    w.PriorClick();  // stays on the first
    EXPECT_EQ(w.currentNumber(), 1);
    EXPECT_EQ(w.formulaField()->text(), "1;");
    EXPECT_TRUE(w.takeButton()->isEnabled());
    EXPECT_EQ(w.getAktFormel().name(), "One");
    dialogs_test::saveScreenshot(&w, "formula_load_window");

    // The answer must be prepared before each DeleteClick, because the question is modal and the
    // click does not return until it is answered.
    const auto answer = [](const char* button) {
        dialogs_test::whenModal([button](QWidget* box) { FormulaWindowRig::press(box, button); });
    };
    answer("NO");
    w.DeleteClick();
    EXPECT_EQ(rig.store.MaxRecs(), 2);
    answer("YES");
    w.DeleteClick();
    EXPECT_EQ(rig.store.MaxRecs(), 1);
    EXPECT_EQ(w.list()->count(), 1);
    // Record 1, "One", was deleted, so "Two" moves up from number 2 to number 1 and becomes the
    // current record.
    EXPECT_EQ(w.currentNumber(), 1) << "the record before, or the first";
    EXPECT_EQ(w.nameField()->text(), "Two");
    answer("YES");
    w.DeleteClick();
    EXPECT_EQ(rig.store.MaxRecs(), 0);
    EXPECT_EQ(w.list()->count(), 0);
    EXPECT_FALSE(w.takeButton()->isEnabled());
    EXPECT_EQ(w.nameField()->text(), "");
}

TEST(FormulaErrorWindowForm, TheWindowFitsItsShownLines) {
    dialogs_test::ensureApplication();
    ui::TfrmWinCalcError w;
    ui::fillFromSinkLines(w, {"Laufzeitfehler", "Division durch Null", "     x !"});
    w.fitToLines();
    EXPECT_FALSE(w.line(3)->isHidden());
    EXPECT_TRUE(w.line(4)->isHidden());
    // The width follows the widest shown line with 80 pixels added, so a longer message widens the
    // window.
    const int widest = std::max({w.line(1)->width(), w.line(2)->width(), w.line(3)->width()});
    EXPECT_EQ(w.width(), widest + 80);

    ui::TfrmWinCalcError four;
    ui::fillFromSinkLines(four, {"Fehler beim Übersetzen", "1+;", "  ^", "Symbol hier nicht erlaubt !"});
    four.fitToLines();
    // The windows differ by one shown line, which makes the second 20 pixels taller and moves its
    // button down by the same amount.
    EXPECT_EQ(four.height() - w.height(), 20) << "one hidden line less";
    EXPECT_EQ(four.okButton()->y() - w.okButton()->y(), 20);
    EXPECT_EQ(four.okButton()->x(), (four.width() - four.okButton()->width()) / 2);
    EXPECT_EQ(four.line(1)->font().pointSize(), 12);
    EXPECT_TRUE(four.line(1)->font().bold());
    EXPECT_EQ(four.line(2)->font().pointSize(), 10);
}

}  // namespace
}  // namespace measuring::formula::testing
