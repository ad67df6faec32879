// The loggers' silence told once when it begins and once when it ends, with its span and the cycles
// skipped meanwhile; a run of cycles skipped while the loggers answer is told the same way.

#include "mainwindow/measurement/answer_watch.h"

#include "foundation/text/lang.h"

#include <gtest/gtest.h>

#include <vector>

namespace mainwindow {
namespace {

QString timeText(std::int32_t time) {
    return QStringLiteral("t%1").arg(time);
}

TEST(AnswerWatch, EachNetworksSilenceIsToldOnceAtItsStartAndOnceWithItsSpanAtItsEnd) {
    std::vector<QString> logged;
    AnswerWatch watch([&](const QString& line) { logged.push_back(line); }, timeText);
    const auto silent = [](const char* network, std::int32_t from) {
        return foundation::text::GetText(0, QStringLiteral("StResLoggersSilent"))
            .arg(QString::fromLatin1(network), timeText(from));
    };
    const auto back = [](const char* network, std::int32_t from, std::int32_t last, int skipped) {
        return foundation::text::GetText(0, QStringLiteral("StResLoggersAnswerAgain"))
            .arg(QString::fromLatin1(network), timeText(from), timeText(last))
            .arg(skipped);
    };
    const auto backOneSkipped = [](const char* network, std::int32_t from, std::int32_t last) {
        return foundation::text::GetText(0, QStringLiteral("StResLoggersAnswerAgainOneSkipped"))
            .arg(QString::fromLatin1(network), timeText(from), timeText(last));
    };

    watch.note("A", true, 10);
    watch.note("B", true, 10);
    watch.note("A", false, 20);
    watch.note("B", std::nullopt, 20);  // nobody asked: tells nothing
    watch.takeSkipped(30, 40, 2);
    watch.note("A", false, 50);
    watch.note("B", false, 50);
    watch.takeSkipped(60, 60, 1);
    watch.note("A", false, 70);
    watch.note("A", std::nullopt, 80);
    watch.note("A", true, 90);
    watch.note("B", true, 90);
    watch.note("A", true, 100);
    // The span reaches to the last cycle counted: B's skipped cycle at 60 came after its last no-answer
    // row at 50. One skipped cycle is said in the singular.
    EXPECT_EQ(logged, (std::vector<QString>{silent("A", 20), silent("B", 50), back("A", 20, 70, 3),
                                            backOneSkipped("B", 50, 60)}));

    // A new measurement forgets a silence that was never ended.
    watch.note("A", false, 200);
    watch.reset();
    watch.note("A", true, 300);
    EXPECT_EQ(logged.size(), 5u);
}

// A noisy line, every second cycle skipped: the run of skips is logged once when it starts and once,
// with its span and every skipped cycle counted, when whole cycles have run for a while or the
// measurement ends; a run of one skipped cycle ends in the singular.
TEST(AnswerWatch, ARunOfSkippedCyclesIsToldOnceAtItsStartAndOnceWithItsSpanAndCountAtItsEnd) {
    struct Case {
        const char* name;
        int wholeCyclesAfter;  // whole cycles run after the last skip before the measurement ends
        std::int32_t lastSkip;
        std::int32_t skipped;
    };
    constexpr int kWhole = AnswerWatch::kWholeCyclesEndingSkips;
    for (const Case& c : {Case{"ended by whole cycles", kWhole + 5, 200, 10},
                          Case{"ended by the end of measuring", kWhole - 1, 200, 10},
                          Case{"one skip ended by the end of measuring", 0, 20, 1}}) {
        SCOPED_TRACE(c.name);
        std::vector<QString> logged;
        AnswerWatch watch([&](const QString& line) { logged.push_back(line); }, timeText);
        std::int32_t time = 10;
        for (; time <= c.lastSkip; time += 10) {
            if (time % 20 == 0) {
                watch.takeSkipped(time, time, 1);
            } else {
                watch.note("A", true, time);
                watch.cycleRan();
            }
        }
        for (int i = 0; i < c.wholeCyclesAfter; ++i, time += 10) {
            watch.note("A", true, time);
            watch.cycleRan();
        }
        watch.endSkips();
        watch.endSkips();  // said once only
        EXPECT_EQ(logged, (std::vector<QString>{
                              foundation::text::GetText(0, QStringLiteral("StResCyclesSkipping")).arg(timeText(20)),
                              skippedCyclesLine(20, c.lastSkip, c.skipped, timeText)}));
    }
}

// A new run of skips after the last one ended starts anew, with its own count.
TEST(AnswerWatch, ARunOfSkipsAfterAnEndedOneIsToldAnew) {
    std::vector<QString> logged;
    AnswerWatch watch([&](const QString& line) { logged.push_back(line); }, timeText);
    watch.takeSkipped(10, 30, 3);
    for (int i = 0; i < AnswerWatch::kWholeCyclesEndingSkips; ++i)
        watch.cycleRan();
    watch.takeSkipped(500, 500, 1);
    watch.takeSkipped(520, 540, 2);
    watch.endSkips();
    const auto start = [](std::int32_t from) {
        return foundation::text::GetText(0, QStringLiteral("StResCyclesSkipping")).arg(timeText(from));
    };
    EXPECT_EQ(logged, (std::vector<QString>{start(10), skippedCyclesLine(10, 30, 3, timeText), start(500),
                                            skippedCyclesLine(500, 540, 3, timeText)}));
}

// One skipped cycle is said in the singular.
TEST(AnswerWatch, OneSkippedCycleIsSaidInTheSingular) {
    EXPECT_EQ(skippedCyclesLine(10, 10, 1, timeText),
              QStringLiteral("Messzyklus ausgelassen: t10 (1 Zyklus kam zu spät, um gemessen zu werden)."));
    EXPECT_EQ(skippedCyclesLine(10, 30, 3, timeText),
              QStringLiteral("Messzyklen ausgelassen: t10 bis t30 (3 Zyklen kamen zu spät, um gemessen zu werden)."));
}

}  // namespace
}  // namespace mainwindow
