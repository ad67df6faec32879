// The loggers' silence told once when it begins and once when it ends, with its span and the cycles
// skipped meanwhile; skipped cycles outside a silence are left to the usual report.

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

    watch.note("A", true, 10);
    watch.note("B", true, 10);
    EXPECT_FALSE(watch.takeSkipped(1)) << "nothing silent: the skip is reported as usual";
    watch.note("A", false, 20);
    watch.note("B", std::nullopt, 20);  // nobody asked: tells nothing
    EXPECT_TRUE(watch.takeSkipped(2));
    watch.note("A", false, 50);
    watch.note("B", false, 50);
    EXPECT_TRUE(watch.takeSkipped(1));
    watch.note("A", false, 70);
    watch.note("A", std::nullopt, 80);
    watch.note("A", true, 90);
    watch.note("B", true, 90);
    watch.note("A", true, 100);
    EXPECT_EQ(logged, (std::vector<QString>{silent("A", 20), silent("B", 50), back("A", 20, 70, 3),
                                            back("B", 50, 50, 1)}));

    // A new measurement forgets a silence that was never ended.
    watch.note("A", false, 200);
    watch.reset();
    watch.note("A", true, 300);
    EXPECT_EQ(logged.size(), 5u);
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
