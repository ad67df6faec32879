// A formula line that fails in every cycle of a running measurement: the cycles run on their own
// thread and go on while the error window stands on the main thread; the window opens once.
#include "formula_window_rig.h"

#include "foundation/time/rlm.h"
#include "logger/tables/ixon_array.h"
#include "measuring/formula/error_sink.h"

#include <QApplication>
#include <QPointer>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace measuring::formula::testing {
namespace {

constexpr std::int32_t kFirstCycle = 2000000000;
constexpr int kCycles = 6;

TEST(FormulaErrorCycle, AnErrorOfTheCycleThreadIsShownOnceOnTheMainThread) {
    FormulaWindowRig rig;
    ListLineSource source(rig.f.rig.lines);
    FormulaLines engine(rig.f.rig.lines, rig.f.vars, &formulaErrorSink(), &source);
    engine.installHooks(services().formulas);
    logger::tables::tIxonArray network;
    network.addCanID(1, 1);
    rig.f.rig.engine.words[1] = {1000, 1000, 1000, 1000, 1000, 1000};
    line::TDLine& failing = rig.f.formulaLine(1, "1/(IX01M01-IX01M01);");
    rig.f.rig.lines.StartMessung();

    std::atomic<int> cycles{0};
    std::atomic<bool> windowOpen{false};
    std::atomic<int> cyclesWhileOpen{0};
    int windows = 0;
    QStringList texts;
    QPointer<QWidget> window;
    // The window stands, modal, while the cycles go on; the user closes it afterwards.
    dialogs_test::whenModal([&](QWidget* dialog) {
        auto* error = qobject_cast<ui::TfrmWinCalcError*>(dialog);
        ASSERT_NE(error, nullptr);
        ++windows;
        for (int n = 1; n <= ui::TfrmWinCalcError::kLines; ++n) {
            texts << error->line(n)->text();
        }
        dialogs_test::saveScreenshot(error, "formula_error_window_runtime");
        window = error;
        windowOpen = true;
    });
    std::thread cycleThread([&] {
        for (int k = 1; k <= kCycles; ++k) {
            foundation::time::rlm().Set_GMD(kFirstCycle + 10 * k);
            rig.f.rig.lines.MesseAlleIxon(network);
            rig.f.rig.lines.BerechnungenNachZyklus();
            cyclesWhileOpen += windowOpen ? 1 : 0;
            ++cycles;
            while (k == 1 && !windowOpen) {
                std::this_thread::yield();  // the first cycle's error is on its way to the window
            }
        }
    });
    while (cycles < kCycles || windows == 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    cycleThread.join();
    QCoreApplication::processEvents();
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), window.data());
    FormulaWindowRig::press(window, "OKBtn");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull()) << "the window is released once closed";
    rig.f.rig.lines.BeendeMessung();

    EXPECT_EQ(windows, 1);
    EXPECT_EQ(cyclesWhileOpen, kCycles - 1);
    EXPECT_EQ(texts.value(0), formulaText(330));
    EXPECT_EQ(texts.value(1), formulaText(332));  // division by zero
    EXPECT_EQ(failing.getAnzahl(), kCycles);
    EXPECT_EQ(failing.getDatenWert(kCycles), 1.7e308);
}

}  // namespace
}  // namespace measuring::formula::testing
