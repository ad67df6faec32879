// The evaluation menu of the running program (the diagram toolbar's "Auswerten"): the editors' entries
// follow the toolbar's rules (the rules editor offered only with isHalvorSpec; nothing while a
// measurement runs; lines or samples needed) and open their windows.

#include "mainwindow/ui/editors_wiring.h"
#include "diagrams/multi_line_lookups.h"
#include "diagrams/services.h"
#include "diagrams/ui/multi_dia.h"
#include "foundation/app/global_notify.h"
#include "logger/setup/darudezo.h"
#include "measuring/line/dline.h"
#include "measuring/list/multi_line.h"
#include "measuring/services.h"
#include "measuring/ui/editors/mean_para.h"
#include "measuring/ui/editors/source_line_list.h"
#include "measuring/ui/editors/sum_para.h"
#include "measuring/ui/editors/vars_select.h"
#include "program_window_fixture.h"

#include <QAction>
#include <QDialog>

#include <gtest/gtest.h>

namespace mainwindow::ui {
namespace {

// Runs the averaging or sum dialog on every line it offers; their count (0 for another window).
template <class Dialog>
int runOnEveryOfferedLine(QWidget* window) {
    auto* dialog = qobject_cast<Dialog*>(window);
    if (!dialog)
        return 0;
    const int offered = dialog->lineList()->topLevelItemCount();
    dialog->lineList()->selectAll();
    dialog->AusfuehrenClick();
    return offered;
}

class EvaluationMenu : public ProgramWindowTest {
protected:
    void SetUp() override {
        ProgramWindowTest::SetUp();
        halvorSpec_ = measuring::services().options.isHalvorSpec;
        wireMeasuringEditors(mainServices());
        diagrams::services().lines = &lookups_;
        openWindow();
    }
    void TearDown() override {
        window.reset();
        measuring::list::MultiLine().ClearListe();
        measuring::services().options.isHalvorSpec = halvorSpec_;
        diagrams::services().halvorAdaptation = false;
        diagrams::services().lines = nullptr;
        foundation::app::GlobalNotify()->setMessungLaeuft(false);
        ProgramWindowTest::TearDown();
    }
    QAction* entry(const char* name) {
        window->core().wmUpdateMenuItems();
        return window->menuAction(QString::fromLatin1(name));
    }
    // The switch is the installation's: a window made with it offers the rules editor.
    void reopenWithRules() {
        window.reset();
        measuring::services().options.isHalvorSpec = true;
        diagrams::services().halvorAdaptation = true;
        openWindow();
    }

private:
    bool halvorSpec_ = false;
    diagrams::MultiLineLookups lookups_;
};

TEST_F(EvaluationMenu, TheEntriesFollowTheirRules) {
    EXPECT_FALSE(entry("SpeedBarEditRules")->isVisible());
    EXPECT_FALSE(entry("SpeedBarEditVars")->isEnabled());  // no lines
    reopenWithRules();
    EXPECT_TRUE(entry("SpeedBarEditRules")->isVisible());

    measuring::TKanalRecord record;
    record.setDevice(-1);
    record.setChannel(-1);
    measuring::list::MultiLine().Add(&record);
    EXPECT_TRUE(entry("SpeedBarEditVars")->isEnabled());
    EXPECT_TRUE(entry("SpeedBarEditRules")->isEnabled());
    EXPECT_FALSE(entry("SpeedBarCalcMittel")->isEnabled());  // no samples
    EXPECT_FALSE(entry("SpeedbarCalcSumme")->isEnabled());

    measuring::line::TWertRecord sample;
    measuring::line::BelegeWertRecord(sample, 1000, 0, 1.0);
    measuring::list::MultiLine().FindALineByNumber(0)->AddDatenNoAction(1, sample);
    EXPECT_TRUE(entry("SpeedBarCalcMittel")->isEnabled());
    EXPECT_TRUE(entry("SpeedbarCalcSumme")->isEnabled());

    foundation::app::GlobalNotify()->setMessungLaeuft(true);
    window->multiDia()->setMeasuring(true);  // as a measurement's start tells the diagrams
    for (const char* name :
         {"SpeedBarEditVars", "SpeedBarEditRules", "SpeedBarCalcMittel", "SpeedbarCalcSumme"})
        EXPECT_FALSE(entry(name)->isEnabled()) << name;
}

TEST_F(EvaluationMenu, TheEntriesOpenTheirWindows) {
    measuring::TKanalRecord record;
    record.setDevice(-1);
    record.setChannel(-1);
    measuring::list::MultiLine().Add(&record);
    measuring::line::TWertRecord sample;
    measuring::line::BelegeWertRecord(sample, 1000, 0, 1.0);
    measuring::list::MultiLine().FindALineByNumber(0)->AddDatenNoAction(1, sample);

    struct Case {
        const char* entry;
        std::function<bool(QWidget*)> isExpected;
    };
    const Case cases[] = {
        {"SpeedBarEditVars",
         [](QWidget* w) { return qobject_cast<measuring::editors::TfrmVarsSelect*>(w) != nullptr; }},
        {"SpeedBarCalcMittel",
         [](QWidget* w) { return qobject_cast<measuring::editors::TfrmMittelPara*>(w) != nullptr; }},
    };
    for (const Case& c : cases) {
        bool shown = false;
        dialogs_test::whenModal([&](QWidget* dialog) {
            shown = c.isExpected(dialog);
            if (auto* d = qobject_cast<QDialog*>(dialog))
                d->reject();
        });
        entry(c.entry)->trigger();
        EXPECT_TRUE(shown) << c.entry;
    }
}

// What the averaging and sum dialogs of the running program do reaches the measurement: each makes
// its line from the line chosen in it, with the channel mode of its kind.
TEST_F(EvaluationMenu, TheAveragingAndSumDialogsMakeTheirLinesInTheProgram) {
    logger::setup::DArudezo& setup = logger::setup::MeasurementSetup();
    measuring::TKanalRecord* record = nullptr;
    setup.AddToKanalListe(-1, -1, 0, 0, 0.0, 1.0, 1.7e308, 1.7e308, 0, QStringLiteral("F1"),
                          QStringLiteral("l"), QStringLiteral("Quelle 1"), QString(), 0, &record);
    setup.createLines();
    measuring::line::TDLine* source = measuring::list::MultiLine().findeKanal(record);
    ASSERT_NE(source, nullptr);
    for (int i = 0; i < 6; ++i) {
        measuring::line::TWertRecord sample;
        measuring::line::BelegeWertRecord(sample, 3600 + 60 * i, 0, 1.0 + i);
        source->AddDatenNoAction(source->getAnzahl() + 1, sample);
    }
    const auto linesOfMode = [](std::int8_t mode) {
        int count = 0;
        for (const auto& line : measuring::list::MultiLine().snapshot())
            if (line->kanalRecord() && static_cast<std::int8_t>(line->kanalRecord()->channelMode()) == mode)
                ++count;
        return count;
    };

    struct Case {
        const char* entry;
        std::int8_t mode;
        int (*run)(QWidget*);  // runs the dialog on every line it offers; their count
    };
    const Case cases[] = {
        {"SpeedBarCalcMittel", -3, runOnEveryOfferedLine<measuring::editors::TfrmMittelPara>},
        {"SpeedbarCalcSumme", -7, runOnEveryOfferedLine<measuring::editors::TfrmSummePara>},
    };
    // The sum dialog offers the average line made before it as well: one sum line for each.
    for (const Case& c : cases) {
        ASSERT_EQ(linesOfMode(c.mode), 0) << c.entry;
        int offered = 0;
        dialogs_test::whenModal([&c, &offered](QWidget* dialog) {
            offered = c.run(dialog);
            if (auto* d = qobject_cast<QDialog*>(dialog))
                d->reject();
        });
        entry(c.entry)->trigger();
        EXPECT_GE(offered, 1) << c.entry;
        EXPECT_EQ(linesOfMode(c.mode), offered) << c.entry;
    }
    measuring::list::MultiLine().ClearListe();
    setup.Neu();
}

}  // namespace
}  // namespace mainwindow::ui
