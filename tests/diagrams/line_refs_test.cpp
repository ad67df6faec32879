/*
 * Checks how a list of shown lines registers with each line, passes on its notices and lets go of
 * it again. The fixture installs itself and its notices as the diagram services, so every test
 * that adds lines makes it before the lists, and its count of assigned views shows whether a
 * registration was really made or taken away. New samples arrive through posted events, so a test
 * must run those before looking at the result. The last test covers the window header built from
 * line names, which needs no lines at all.
 */
#include "diagrams/line_refs.h"

#include "line_fixture_list.h"
#include "platform/qt_test_app.h"

#include <gtest/gtest.h>

namespace {

using namespace diagrams;
using diagrams_test::FixtureLines;

TEST(LineRefs, ADuplicateOrNilLineIsRefusedAndRegistersNothing) {
    FixtureLines list(2);
    DiaLineRefs refs;
    EXPECT_TRUE(refs.add(list.line(0)));
    EXPECT_FALSE(refs.add(list.line(0)));
    EXPECT_FALSE(refs.add(nullptr));
    EXPECT_EQ(refs.count(), 1);
    EXPECT_EQ(list.assigned(0), 1);
    // remove returns the index the line had, or -1 when the list does not hold it.
    EXPECT_EQ(refs.remove(list.line(1)), -1);
    EXPECT_EQ(refs.remove(list.line(0)), 0);
    EXPECT_EQ(list.assigned(0), 0);
}

TEST(LineRefs, TheHandlersRunUnderTheListsOwnKeyAndNewSamplesComeAsOneRange) {
    testsupport::coreApp();
    FixtureLines list(1);
    std::string calls;
    DiaLineRefs refs({[&](TDLine&, std::int32_t first, std::int32_t last) {
                          calls += 'a' + std::to_string(first) + '-' + std::to_string(last);
                      },
                      [&](TDLine&, int code) { calls += 'u' + std::to_string(code); }, nullptr,
                      [&](TDLine&) { calls += 'c'; }});
    refs.add(list.line(0));
    measuring::line::TWertRecord r;
    for (std::int32_t i = 1; i <= 3; ++i) {
        measuring::line::BelegeWertRecord(r, 1000 + i, 0, 20.0 + i);
        list.line(0)->AddDaten(i, r);
    }
    // The three stored samples are still waiting here. Running the posted events delivers them as
    // the single range 1-3; the update and configuration calls below reach their handlers without
    // another run.
    QCoreApplication::sendPostedEvents();
    list.line(0)->FireAllUpdateEvents(1);
    list.line(0)->Configupdate();
    EXPECT_EQ(calls, "a1-3u1c");
    EXPECT_LT(refs.key(), 0);  // never a diagram handle

    // Removed, the list hears no more samples.
    calls.clear();
    refs.remove(list.line(0));
    list.line(0)->AddDaten(4, r);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(calls, "");
}

// Two windows that took over the same stored diagram handle both show a line; the line is destroyed.
// Each window has its own registration, so both learn of it and neither keeps a dangling pointer.
TEST(LineRefs, ALineDestroyedWhileTwoWindowsShowItLeavesBoth) {
    FixtureLines list(2);
    DiaLineRefs first;
    DiaLineRefs second;
    ASSERT_TRUE(first.add(list.line(0)));
    ASSERT_TRUE(second.add(list.line(0)));
    ASSERT_TRUE(second.add(list.line(1)));
    // Distinct keys keep the two registrations on the same line apart; with a shared key, removing
    // one could take the other with it.
    EXPECT_NE(first.key(), second.key());
    EXPECT_EQ(list.assigned(0), 2);
    list.destroy(0);
    EXPECT_TRUE(first.empty());
    ASSERT_EQ(second.count(), 1);
    EXPECT_EQ(second.lines()[0], list.line(1));
    // Freeing one window takes only its own registrations away.
    ASSERT_TRUE(first.add(list.line(1)));
    first.clear();
    EXPECT_EQ(list.assigned(1), 1);
}

// A header the user has changed is left alone, as is the standard one when there are no lines;
// both return an empty optional. Repeated names are used once.
TEST(LineRefs, TheHeaderFromLineNamesReplacesOnlyTheStandardHeader) {
    const QString standard = QStringLiteral("Y/t-Diagramm");
    EXPECT_EQ(headerFromLineTexts(
                  standard, standard,
                  {QStringLiteral("IX05/M01"), QStringLiteral("IX05/M02"), QStringLiteral("IX05/M01")}),
              QStringLiteral("IX05/M01 | IX05/M02"));
    EXPECT_EQ(headerFromLineTexts(QStringLiteral("Halle 3"), standard, {QStringLiteral("IX05/M01")}),
              std::nullopt);
    EXPECT_EQ(headerFromLineTexts(standard, standard, {}), std::nullopt);
    std::vector<QString> texts;
    for (int i = 0; i < 40; ++i)
        texts.push_back(QStringLiteral("IX%1/M01").arg(i, 3, 10, QLatin1Char('0')));
    // Forty names of 9 characters with 39 separators of 3 would make 477 characters, so the header
    // is cut to 255.
    EXPECT_EQ(headerFromLineTexts(standard, standard, texts)->size(), 255);
}

}  // namespace
