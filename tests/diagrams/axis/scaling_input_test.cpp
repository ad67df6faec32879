// Numbers typed into the axis scaling dialog and the fields they go to.
#include "diagrams/axis/scaling_input.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <clocale>
#include <optional>

namespace {

using diagrams::axisNumberFromText;
using diagrams::storeAxisNumber;
using diagrams::YAxisSet;

// An expected nullopt means that the text must be refused as a whole, even where it starts with a
// valid number, as "1.5x" does.
struct NumberCase {
    const char* text;
    std::optional<double> expected;
};

TEST(ScalingInput, PointAndCommaReadTheSameUnderAnyLocale) {
    const NumberCase cases[] = {
        {"1,5", 1.5},  {"1.5", 1.5}, {" -2,25 ", -2.25}, {"1e3", 1000.0}, {"0", 0.0},
        {"abc", std::nullopt}, {"", std::nullopt}, {"1,5,5", std::nullopt}, {"1.5x", std::nullopt},
    };
    // Qt's default locale and the C library's are separate settings, and a conversion could depend
    // on either, so both are switched.
    for (const char* locale : {"C", "de_DE"}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        std::setlocale(LC_NUMERIC, locale);  // a German process locale must not matter either
        for (const NumberCase& c : cases)
            EXPECT_EQ(axisNumberFromText(QString::fromLatin1(c.text)), c.expected) << locale << " '" << c.text << "'";
    }
    // Both locales hold for the whole process and have to be put back for later tests.
    QLocale::setDefault(QLocale::c());
    std::setlocale(LC_NUMERIC, "C");
}

TEST(ScalingInput, EachTagStoresItsFieldAndAnAuxiliaryIntervalOfZeroIsRefused) {
    YAxisSet s;
    // The last two digits of these tags pick the field: 00 lower, 01 upper, 02 main, 03 auxiliary
    // and 05 the tracking step. The hundreds differ without changing that, so 103 and 303 both
    // mean the auxiliary interval.
    EXPECT_TRUE(storeAxisNumber(s, 100, -5));
    EXPECT_TRUE(storeAxisNumber(s, 201, 50));
    EXPECT_TRUE(storeAxisNumber(s, 302, 10));
    EXPECT_TRUE(storeAxisNumber(s, 103, 2.5));
    EXPECT_TRUE(storeAxisNumber(s, 205, 0.5));
    EXPECT_EQ(s.lower, -5);
    EXPECT_EQ(s.upper, 50);
    EXPECT_EQ(s.main, 10);
    EXPECT_EQ(s.aux, 2.5);
    EXPECT_EQ(s.trackingStep, 0.5);

    // A copy of the whole record, so that a refused number is shown to change no field at all.
    const YAxisSet before = s;
    EXPECT_FALSE(storeAxisNumber(s, 303, 0));
    EXPECT_FALSE(storeAxisNumber(s, 104, 7));  // the format list, no number edit
    EXPECT_EQ(s, before);
}

TEST(ScalingInput, TheTimeIntervalsRunFromOneSecondToFourWeeks) {
    const QStringList& texts = diagrams::timeIntervalTexts();
    // Stops the test before front() and at(7) could reach into a shorter list. The positions are
    // the interval indexes of the time axis: 7 is its default main interval and 21 the widest.
    ASSERT_EQ(texts.size(), 22);
    EXPECT_EQ(texts.front(), QStringLiteral("1 sek"));
    EXPECT_EQ(texts.at(7), QStringLiteral("1 min"));
    EXPECT_EQ(texts.back(), QStringLiteral("28 Tage"));
}

}  // namespace
