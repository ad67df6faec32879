// The variables and rules editors of the running program, as its entry wires it, with the installation's
// rules switched on: what is changed in an editor opened from the menu "Auswerten" reaches the line it
// names in the next measuring cycle. The program measures a simulated logger on a socat
// pseudo-terminal, one cycle a second; the editors are offered only between measurements, so each change
// is measured by the measurement started after it.

#include "demo_network.h"
#include "foundation/app/global_notify.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/settings/accessors.h"
#include "foundation/settings/ini.h"
#include "foundation/time/markers.h"
#include "logger/setup/darudezo.h"
#include "mainwindow/demo_simulator.h"
#include "mainwindow/documents/documents.h"
#include "mainwindow/measurement/measurement.h"
#include "measuring/formula/rules_object.h"
#include "measuring/formula/vars_object.h"
#include "measuring/line/dline.h"
#include "measuring/list/multi_line.h"
#include "measuring/services.h"
#include "measuring/ui/editors/rules_select.h"
#include "measuring/ui/editors/vars_select.h"
#include "platform/idle_tick_clock.h"
#include "platform/idle_wait.h"
#include "platform/qt_test_app.h"
#include "platform/tick_clock.h"
#include "program_wiring_fixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace mainwindow::ui {
namespace {

using measuring::editors::TfrmRulesSelect;
using measuring::editors::TfrmVarsSelect;
using measuring::line::TDLine;

// One logger with one channel; the word 30000 over the display range is about 41.58.
const char* const kOneChannel = R"({"devices": [{"canId": 1, "type": 1, "channels": [
    {"channel": 1, "loggingMode": 1, "storageMode": 1, "value": 30000}]}]})";
constexpr int kWord = 30000;

double measured() {
    return demodoc::kRangeMin + kWord * (demodoc::kRangeMax - demodoc::kRangeMin) / 65520.0;
}

// A line's newest sample and the other line's sample of the same cycle.
struct CycleValues {
    double line = foundation::time::kNoValue;
    double formula = foundation::time::kNoValue;
};

class EditedMeasurement : public WiredProgramTest {
protected:
    void beforeTheProgram() override {
        foundation::settings::WriteIniBoolean(QStringLiteral("Variant"), QStringLiteral("isHalvorSpec"),
                                              true);
    }
    void SetUp() override {
        // Engine time-outs count only while nobody works: a busy machine does not run them out.
        platform::setTickClock(&shortTicks_);
        WiredProgramTest::SetUp();
        simtest::DemoSimulator network =
            simtest::startDemoSimulator(folder(), kOneChannel, 1, {"--turnaround-ms", "2"});
        ASSERT_TRUE(network.error.isEmpty()) << network.error.toStdString();
        sim_ = std::move(network.sim);
        source = measuring::list::MultiLine().FindALineByDeviceAndChannel(1, 1);
        ASSERT_NE(source, nullptr);
        foundation::settings::INIsetSave({100, true, false});
        foundation::settings::INIgetSave();
        openWindow();
        programDocuments()->setName(folder() + QStringLiteral("m.VRG"));
    }
    void TearDown() override {
        if (programMeasurement() && programMeasurement()->measuring())
            stop();
        measuring::formula::RulesObject().NeuerZustand();
        measuring::formula::VarsObject().NeuerZustand(nullptr);
        WiredProgramTest::TearDown();
        measuring::list::MultiLine().ClearListe();
        logger::setup::MeasurementSetup().Neu();
        measuring::services().options.isHalvorSpec = false;
        sim_.reset();
        platform::setTickClock(nullptr);
    }

    // A formula line of the set-up, made as the formula entry makes it.
    TDLine* makeFormulaLine(const QString& formula) {
        logger::setup::DArudezo& setup = logger::setup::MeasurementSetup();
        measuring::TKanalRecord* record = nullptr;
        setup.AddToKanalListe(-1, -1, -2, -1, 0.0, 1.0, foundation::time::kNoValue,
                              foundation::time::kNoValue, 0, QStringLiteral("F1"), QString(),
                              QStringLiteral("Formel"), formula, 0, &record);
        setup.createLines();
        return measuring::list::MultiLine().findeKanal(record);
    }

    // Opens the editor behind the menu entry, lets edit work in it, and closes the editor.
    template <class Editor>
    void editIn(const char* entryName, const std::function<void(Editor&)>& edit) {
        window->core().wmUpdateMenuItems();
        QAction* action = window->menuAction(QString::fromLatin1(entryName));
        ASSERT_TRUE(action && action->isVisible() && action->isEnabled()) << entryName;
        bool shown = false;
        QStringList boxes;
        dialogs_test::whenModal([&](QWidget* dialog) {
            if (auto* editor = qobject_cast<Editor*>(dialog)) {
                shown = true;
                dialogs_test::BoxAnswerer refused({"YES", "OK"});
                edit(*editor);
                boxes = refused.texts();
                editor->reject();
            }
        });
        action->trigger();
        EXPECT_TRUE(shown) << entryName;
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('\n')).toStdString();
    }

    // A measurement from the menu until the formula line has a value of it, then stopped: the newest
    // values of the formula line and of the source line, of the same cycle. (A measurement that
    // continues the samples begins each line with a gap marker.)
    CycleValues measureACycle(TDLine& formula) {
        const std::int32_t before = formula.getAnzahl();
        {
            dialogs_test::BoxAnswerer append("YES");  // the lines keep the samples of the run before
            window->runCommand(QStringLiteral("Messungstarten"));
        }
        EXPECT_TRUE(programMeasurement()->measuring());
        EXPECT_TRUE(until([&] { return newestValue(formula, before) > 0; }))
            << "no cycle";
        stop();
        CycleValues values;
        const std::int32_t index = newestValue(formula, before);
        if (index == 0)
            return values;
        values.formula = formula.getDatenWert(index);
        const std::int32_t time = formula.getDatenTime(index);
        for (std::int32_t i = source->getAnzahl(); i > 0 && source->getDatenTime(i) >= time; --i)
            if (source->getDatenTime(i) == time && !foundation::time::compWrongData(source->getDatenWert(i)))
                values.line = source->getDatenWert(i);
        return values;
    }

    // The index of the line's newest value (no marker) after the first `after` samples; 0 for none.
    static std::int32_t newestValue(const TDLine& line, std::int32_t after) {
        for (std::int32_t i = line.getAnzahl(); i > after; --i)
            if (!foundation::time::compWrongData(line.getDatenWert(i)))
                return i;
        return 0;
    }

    void stop() {
        window->runCommand(QStringLiteral("Messungbeenden1"));
        EXPECT_TRUE(until([] { return !programMeasurement()->measuring(); }));
    }

    // Runs the main thread's events until done() holds; false after a minute of ticks of the engine's
    // clock, which stand while the test's processes have work, so a starved machine does not run it out.
    bool until(const std::function<bool()>& done) const {
        return testsupport::pumpUntil(done, shortTicks_, 3000);
    }

    TDLine* source = nullptr;

private:
    testsupport::IdleTickClock shortTicks_{std::chrono::milliseconds(20)};
    std::unique_ptr<ixonsim::testing::SimulatorProcess> sim_;
};

// A variable entered, then changed: the formula line that names it computes with the variable's new
// formula from the next cycle on.
TEST_F(EditedMeasurement, AVariableChangedInTheEditorIsComputedByItsFormulaLineInTheNextCycle) {
    const QString line = source->getFormelNameForVarTab();
    TDLine* formula = makeFormulaLine(QStringLiteral("A+1;"));
    ASSERT_NE(formula, nullptr);

    struct Case {
        const char* what;
        std::function<void(TfrmVarsSelect&)> edit;
        double factor;  // A is the line's value times this
    };
    const Case cases[] = {
        {"entered",
         [&](TfrmVarsSelect& editor) {
             editor.NewClick();
             editor.nameEdit()->setText(QStringLiteral("A"));
             editor.formulaEdit()->setText(line + QStringLiteral("*2"));
             editor.CheckAndAcceptClick();
         },
         2.0},
        {"changed",
         [&](TfrmVarsSelect& editor) {
             editor.grid()->selectRow(0);
             editor.rowSelected(0);
             editor.formulaEdit()->setText(line + QStringLiteral("*3"));
             editor.CheckAndAcceptClick();
         },
         3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        editIn<TfrmVarsSelect>("SpeedBarEditVars", c.edit);
        ASSERT_EQ(measuring::formula::VarsObject().GetCount(), 1);
        const CycleValues values = measureACycle(*formula);
        EXPECT_NEAR(values.line, measured(), 0.01);
        EXPECT_NEAR(values.formula, c.factor * values.line + 1.0, 1e-4);  // stored as singles
    }
}

// While a measurement runs, the variables editor is the formula entry's ("Auswerten > Formeln
// eingeben/editieren", "&Variablen"): a variable changed there is computed by its formula line from the
// next cycle on, in the same measurement.
TEST_F(EditedMeasurement, AVariableChangedWhileMeasuringIsComputedFromTheNextCycleOn) {
    const QString line = source->getFormelNameForVarTab();
    TDLine* formula = makeFormulaLine(QStringLiteral("A+1;"));
    ASSERT_NE(formula, nullptr);
    measuring::formula::VarsObject().AddVar(std::make_unique<measuring::formula::TVarRecord>(
        measuring::formula::TVarRecord{true, QStringLiteral("A"), line + QStringLiteral("*2"), nullptr}));
    {
        dialogs_test::BoxAnswerer append("YES");
        window->runCommand(QStringLiteral("Messungstarten"));
    }
    ASSERT_TRUE(programMeasurement()->measuring());
    ASSERT_TRUE(until([&] { return newestValue(*formula, 0) > 0; })) << "no cycle";
    EXPECT_NEAR(formula->getDatenWert(newestValue(*formula, 0)), 2.0 * measured() + 1.0, 1e-4);

    window->core().wmUpdateMenuItems();
    QAction* entry = window->menuAction(QStringLiteral("SpeedBarEditFormula"));
    ASSERT_TRUE(entry && entry->isEnabled());
    ASSERT_FALSE(window->menuAction(QStringLiteral("SpeedBarEditVars"))->isEnabled());
    bool edited = false;
    dialogs_test::whenModal([&](QWidget* formulaEntry) {
        dialogs_test::whenModal([&](QWidget* dialog) {
            if (auto* editor = qobject_cast<TfrmVarsSelect*>(dialog)) {
                editor->grid()->selectRow(0);
                editor->rowSelected(0);
                editor->formulaEdit()->setText(line + QStringLiteral("*3"));
                editor->CheckAndAcceptClick();
                edited = measuring::formula::VarsObject().GetVar(0)->formula.endsWith(QStringLiteral("*3"));
            }
            if (auto* d = qobject_cast<QDialog*>(dialog))
                d->reject();
        });
        if (auto* button = formulaEntry->findChild<QAbstractButton*>(QStringLiteral("VariablenBtn")))
            button->click();
        if (auto* d = qobject_cast<QDialog*>(formulaEntry))
            d->reject();
    });
    entry->trigger();
    ASSERT_TRUE(until([&] { return edited && !QApplication::activeModalWidget(); }));
    ASSERT_TRUE(programMeasurement()->measuring());

    // A cycle that ran while the editor was open may still bring the old value; the one after it not.
    const std::int32_t changed = formula->getAnzahl();
    ASSERT_TRUE(until([&] { return newestValue(*formula, changed + 1) > 0; }))
        << "no cycle";
    stop();
    EXPECT_NEAR(formula->getDatenWert(newestValue(*formula, changed + 1)), 3.0 * measured() + 1.0, 1e-4);
}

// A rule entered, changed and deleted: from the next cycle on, the line it names takes the value of
// the branch that holds (or its measured value again), and the formula line that names that line
// computes with it in the same cycle.
TEST_F(EditedMeasurement, ARuleChangedInTheEditorSetsTheLineItNamesInTheNextCycle) {
    const QString line = source->getFormelNameForVarTab();
    TDLine* formula = makeFormulaLine(line + QStringLiteral("*2;"));
    ASSERT_NE(formula, nullptr);
    const auto choose = [](QComboBox* box, const QString& text) {
        box->setCurrentIndex(box->findText(text));
        ASSERT_GE(box->currentIndex(), 0) << text.toStdString();
    };

    struct Case {
        const char* what;
        std::function<void(TfrmRulesSelect&)> edit;
        int rules;
        double value;  // the line's value in the cycle
    };
    const Case cases[] = {
        {"entered: the line is above -1000, so it is 42",
         [&](TfrmRulesSelect& editor) {
             editor.NewClick();
             editor.expression1()->setEditText(line);
             choose(editor.comparison(), QStringLiteral(">"));
             editor.expression2()->setEditText(QStringLiteral("-1000"));
             choose(editor.thenTarget(), line);
             editor.thenExpression()->setText(QStringLiteral("42"));
             editor.CheckAndTakeClick();
         },
         1, 42.0},
        {"turned to below -1000, with an else branch of 7",
         [&](TfrmRulesSelect& editor) {
             editor.table()->selectRow(0);
             editor.rowSelected(0);
             choose(editor.comparison(), QStringLiteral("<"));
             choose(editor.elseTarget(), line);
             editor.elseExpression()->setText(QStringLiteral("7"));
             editor.CheckAndTakeClick();
         },
         1, 7.0},
        {"deleted: the measured value again",
         [&](TfrmRulesSelect& editor) {
             editor.table()->selectRow(0);
             editor.DeleteClick();
         },
         0, measured()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        editIn<TfrmRulesSelect>("SpeedBarEditRules", c.edit);
        ASSERT_EQ(measuring::formula::RulesObject().GetCount(), c.rules);
        const CycleValues values = measureACycle(*formula);
        EXPECT_NEAR(values.line, c.value, 0.01);
        // The line keeps the rule's value in the logger's steps (200 / 65520); the formula line saw the value
        // itself.
        EXPECT_NEAR(values.formula, 2.0 * values.line, 0.01);
    }
}

}  // namespace
}  // namespace mainwindow::ui
