// Loggers that give no value for a while: whether they are silent or every reply fails its check, the
// cycles store the same no-value rows and the log says the same: once when it begins, once with its
// span when they answer again.

#include "measurement_fixture.h"

#include "foundation/time/markers.h"

#include <gtest/gtest.h>

namespace mainwindow {
namespace {

using namespace measurement_test;

TEST_F(Measurement, CorruptRepliesAreToldAndRecordedAsASilentLoggerIs) {
    struct Case {
        const char* what;
        const char* fault;
    };
    const Case cases[] = {
        {"silent", R"({"faults": [{"command": "?N", "action": "silent"}]})"},
        {"every reply fails its check", R"({"faults": [{"command": "?N", "action": "corrupt", "byte": 8}]})"},
    };
    const auto text = [](std::int32_t t) { return ft::rlm().ReturnDateTimeString(t); };
    LogLines logLines(*measurement);
    start();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t loggedBefore = logLines.now().size();
        const auto nextCycle = [&] {
            ++n;
            cycleAt(grid(n), n);
        };
        nextCycle();
        const int first = n + 1;
        sim->setFaults(c.fault);
        nextCycle();
        nextCycle();
        sim->setFaults(R"({"faults": []})");
        nextCycle();

        const std::map<std::int32_t, double> samples = samplesOf(1);
        EXPECT_FALSE(ft::compWrongData(samples.at(grid(first - 1))));
        EXPECT_TRUE(ft::compWrongData(samples.at(grid(first))));
        EXPECT_TRUE(ft::compWrongData(samples.at(grid(first + 1))));
        EXPECT_FALSE(ft::compWrongData(samples.at(grid(n))));
        ASSERT_TRUE(until([&] { return logLines.now().size() >= loggedBefore + 2; }));
        idle();
        const std::vector<QString> all = logLines.now();
        const std::vector<QString> logged(all.begin() + static_cast<std::ptrdiff_t>(loggedBefore), all.end());
        ASSERT_EQ(logged.size(), 2u) << logged.back().toStdString();
        EXPECT_EQ(linesOf(logged, "StResLoggersSilent").size(), 1u);
        EXPECT_TRUE(logged[0].contains(text(grid(first)))) << logged[0].toStdString();
        ASSERT_EQ(linesOf(logged, "StResLoggersAnswerAgain").size(), 1u);
        EXPECT_TRUE(logged[1].contains(text(grid(first))) && logged[1].contains(text(grid(first + 1))))
            << logged[1].toStdString();
    }
}

}  // namespace
}  // namespace mainwindow
