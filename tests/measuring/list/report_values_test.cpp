// The values of a line over one report interval: normal values, flow values, the vector mean of wind
// and the interval temperature of the MKT report.
#include "measuring/line/report_values.h"

#include "foundation/time/rlm.h"
#include "list_fixture.h"
#include "measuring/list/report_lines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace ft = foundation::time;
using namespace measuring;
using namespace measuring::testing;
using namespace measuring::line;

namespace {

// The tables give sample times and interval limits as seconds from this moment, which is added
// when they are used.
const std::int32_t kReportT0 = ft::rlm().ConvertDateTimeToSecs(3, 5, 0, 0, 12, 2024);

using Timed = std::vector<std::pair<std::int32_t, double>>;  // seconds after kReportT0, value

// Values 60 s apart from kReportT0 on.
Timed everyMinute(std::initializer_list<double> values) {
    Timed t;
    std::int32_t at = 0;
    for (double v : values) {
        t.emplace_back(at, v);
        at += 60;
    }
    return t;
}

// Offers two kinds of line. A formula line keeps values as they are and takes its unit from the
// member unit; a device line takes unit, sensor kind and storage rate from its channel.
class ReportValues : public ::testing::Test {
protected:
    ReportValues() {
        // Reads the member at each call, so a test can change the unit between lines. The index is
        // ignored.
        services().unitName = [this](std::int32_t) { return unit; };
        // Any code but 1 and 2 gives the degree sign. The wind cases use 3 for speeds that need no
        // conversion from km/h.
        services().unitOfCode = [](std::uint16_t code) {
            return code == 1   ? QStringLiteral("km/h")
                   : code == 2 ? QStringLiteral("°C")
                               : QStringLiteral("°");
        };
    }
    // A line whose values are kept as they are (a formula line), in `unit`.
    TDLine& valueLine(const Timed& samples, const QString& description = {}) {
        // Channels run -1, -2, -3 and so on, so each call makes a line of its own and the lookup
        // below finds the new one while earlier lines stay in the list.
        TKanalRecord& r = rig.record(-1, static_cast<std::int16_t>(-1 - lineCount++));
        r.setUnitIndex(1);
        r.setDescription(description);
        rig.lines.Add(&r);
        TDLine& line = *rig.lines.FindALineByDeviceAndChannel(-1, r.channel());
        fill(line, samples);
        return line;
    }
    // A device line of device 7 whose stored words are its values.
    TDLine& deviceLine(std::int16_t channel, std::uint8_t sensorKind, std::uint16_t unitCode,
                       const Timed& samples, std::uint32_t rate = 1000) {
        TestChannel& c = rig.channel();
        c.low = 0;
        c.high = 65520;
        c.sensorKind = sensorKind;
        c.unitCode = unitCode;
        c.rate = rate;
        TDLine& line = rig.add(7, channel, c);
        fill(line, samples);
        return line;
    }
    // Appends in the order given, so the tables must list their samples in rising time.
    static void fill(TDLine& line, const Timed& samples) {
        for (const auto& [at, value] : samples) {
            TWertRecord r;
            BelegeWertRecord(r, kReportT0 + at, 0, value);
            line.AddDaten(line.getAnzahl() + 1, r);
        }
    }

    ListRig rig;
    QString unit = QStringLiteral("°C");
    int lineCount = 0;
};

// With the flag, -2 and 4 count as 0 and 4: sum 4, mean 2, and the running total goes from 100 to
// 104. The marker 1.7e308 adds neither to the sum nor to the count, so 5, 3, 5 gives 13 / 3, and
// the maximum keeps the time of the first 5. An interval with fewer than two samples gives no
// result and leaves the total alone.
TEST_F(ReportValues, NormalValuesOfAnInterval) {
    struct Case {
        const char* what;
        Timed samples;
        std::int32_t from;
        std::int32_t to;
        bool negativeAsZero;
        std::uint8_t found;
        double sum, mean, minimum, maximum, total;
        std::int32_t timeOfMinimum, timeOfMaximum;
    };
    const double kNo = ft::kNoValue;
    const Case cases[] = {
        {"negative values count as 0 with the flag", everyMinute({-2, 4}), 0, 60, true, 1, 4, 2, 0, 4, 104, 0,
         60},
        {"without the flag", everyMinute({-2, 4}), 0, 60, false, 1, 2, 1, -2, 4, 102, 0, 60},
        {"markers stay out; the first extreme keeps its time", everyMinute({5, 1.7e308, 3, 5}), 0, 180, false,
         1, 13, 13.0 / 3, 3, 5, 113, 120, 0},
        {"one sample gives no result", everyMinute({-2, 4}), 0, 30, false, 0, 0, kNo, kNo, kNo, 100, 0, 0},
        {"an interval between two samples holds no value", everyMinute({1, 2}), 10, 50, false, 0, 0, kNo, kNo,
         kNo, 100, 0, 0},
        {"an interval after the newest sample", everyMinute({1, 2}), 61, 200, false, 0, 0, kNo, kNo, kNo, 100,
         0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TDLine& line = valueLine(c.samples);
        NormalReportValues v;
        // Starts above zero to show that the sum is added to the total and does not replace it.
        v.runningTotal = 100;
        berechneMorvenauReportMittel(line, kReportT0 + c.from, kReportT0 + c.to, v, c.negativeAsZero);
        EXPECT_EQ(v.found, c.found);
        EXPECT_DOUBLE_EQ(v.runningTotal, c.total);
        // Rows without a result stop here, so their kNo entries are not compared.
        if (c.found == 0) {
            continue;
        }
        EXPECT_DOUBLE_EQ(v.sum, c.sum);
        EXPECT_NEAR(v.mean, c.mean, 1e-9);
        EXPECT_DOUBLE_EQ(v.minimum, c.minimum);
        EXPECT_DOUBLE_EQ(v.maximum, c.maximum);
        EXPECT_EQ(v.timeOfMinimum, kReportT0 + c.timeOfMinimum);
        EXPECT_EQ(v.timeOfMaximum, kReportT0 + c.timeOfMaximum);
    }
}

// Impulses are divided by a number that depends on the description: 6000 / 3000 = 2 for the rain
// gauge. The weight acts on the sum but not on mean or extremes: drops of 1 and 2 with weight 2
// give sum 6 and mean 1.5. The factor acts on each value: 2 and 4 times 0.5 are 1 and 2, and
// weight 3 makes the sum 9. Unlike the normal values, a single sample is enough here.
TEST_F(ReportValues, FlowValuesAndExpectedCounts) {
    struct Case {
        const char* what;
        const char* description;
        Timed samples;
        std::int32_t to;
        bool impulse;
        double factor;
        std::int32_t weight;
        std::uint8_t found;
        std::int32_t count;
        double sum, mean, minimum, maximum;
    };
    const double kNo = ft::kNoValue;
    const Case cases[] = {
        {"a rain gauge: 3000 impulses a unit", " wip pen", everyMinute({6000, 6000, 6000}), 120, true, 1, 1,
         1, 3, 6, 2, 2, 2},
        {"drops: 60000 impulses a unit, weighed", "Tropfen", everyMinute({60000, 120000}), 60, true, 1, 2, 1,
         2, 6, 1.5, 1, 2},
        {"a flow line times its factor", "", everyMinute({2, 1.7e308, 4}), 120, false, 0.5, 3, 1, 2, 9, 1.5,
         1, 2},
        {"one sample gives values", "", everyMinute({8}), 0, false, 1, 1, 1, 1, 8, 8, 8, 8},
        {"an interval before the first sample gives none", "", everyMinute({8}), -1, false, 1, 1, 0, 0, kNo,
         kNo, kNo, kNo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TDLine& line = valueLine(c.samples, QString::fromLatin1(c.description));
        // The interval opens 10 s before the first sample, so an end of -1 closes it before any
        // sample.
        const FlowReportValues v =
            berechneSummenReportMittel(line, kReportT0 - 10, kReportT0 + c.to, c.impulse, c.factor, c.weight);
        EXPECT_EQ(v.found, c.found);
        // These checks run for the row without a result too, which must give count 0 and markers.
        EXPECT_EQ(v.count, c.count);
        EXPECT_DOUBLE_EQ(v.sum, c.sum);
        EXPECT_DOUBLE_EQ(v.mean, c.mean);
        EXPECT_DOUBLE_EQ(v.minimum, c.minimum);
        EXPECT_DOUBLE_EQ(v.maximum, c.maximum);
    }

    // The factor turns a flow into cubic metres per second: one litre per minute is 0.001 / 60 = 1
    // / 60000. A unit that is no flow keeps the factor 1.
    struct Unit {
        const char* unit;
        double factor;
    };
    for (const Unit& u :
         {Unit{"l/min", 1 / 60000.0}, Unit{"l/s", 0.001}, Unit{"m³/h", 1 / 3600.0}, Unit{"°C", 1}}) {
        SCOPED_TRACE(u.unit);
        unit = QString::fromUtf8(u.unit);
        const TDLine& line = valueLine(everyMinute({1, 1, 1}));
        double factor = 0;
        std::int32_t meanInterval = 0;
        // Three samples 60 s apart set the mean interval. The count is the number expected for the
        // whole hour, 60, and not the three that are stored.
        EXPECT_EQ(berechneSummenReportCount(line, kReportT0, kReportT0 + 3599, factor, meanInterval), 60);
        EXPECT_DOUBLE_EQ(factor, u.factor);
        EXPECT_EQ(meanInterval, 60);
        // The list entries differ in case and by a trailing space, and must match l/s and l/min
        // all the same.
        EXPECT_EQ(isSummenberichtkanal(line, {QStringLiteral("L/S"), QStringLiteral("l/min ")}),
                  unit == "l/min" || unit == "l/s");
    }
}

// Speed and direction are averaged as vectors. Speed 10 at 350 and at 10 degrees leaves 10 *
// cos(10°) = 9.848 towards 0, where a plain mean of the directions would give 180. At 90 and 270
// the vectors cancel, so the direction is left open. A speed of 36 km/h is 10 m/s. A marker in one
// line also drops the other line's value at that time.
TEST_F(ReportValues, WindIsTheVectorMeanOfSpeedAndDirection) {
    struct Case {
        const char* what;
        std::uint16_t speedUnit;
        Timed speeds;
        Timed directions;
        double speed;
        double direction;  // negative: any
    };
    const Case cases[] = {
        {"opposite directions cancel", 3, everyMinute({10, 10}), everyMinute({90, 270}), 0, -1},
        {"across north", 3, everyMinute({10, 10}), everyMinute({350, 10}), 9.84807753, 0},
        {"km/h become m/s", 1, everyMinute({36}), everyMinute({45}), 10, 45},
        {"a marker on either line drops the sample", 3, everyMinute({10, 1.7e308, 4}),
         everyMinute({90, 180, 1.7e308}), 10, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TDLine& speed = deviceLine(1, 16, c.speedUnit, c.speeds);
        // Same device, next channel, sensor kind 17 against 16 for the speed. The partner is found
        // from the speed line, while asking from the direction line gives null.
        const TDLine& direction = deviceLine(2, 17, 3, c.directions);
        EXPECT_TRUE(isWindSpeedKanal(speed));
        EXPECT_TRUE(isWindDirKanal(direction));
        EXPECT_FALSE(isWindSpeedKanal(direction));
        EXPECT_EQ(list::ReturnPartnerKanal(speed, rig.lines), &direction);
        EXPECT_EQ(list::ReturnPartnerKanal(direction, rig.lines), nullptr);
        const WindReport w = list::BerechneNormalReportWind(speed, rig.lines, kReportT0, kReportT0 + 600);
        EXPECT_EQ(w.found, 1);
        EXPECT_NEAR(w.speed, c.speed, 1e-6);
        if (c.direction >= 0) {
            // Maps the circle to -180 up to 180, so that a result just below 360, such as
            // 359.9999999, counts as close to 0.
            EXPECT_NEAR(std::fmod(w.direction + 180, 360) - 180, c.direction, 1e-6);
        }
        // The range holds for each row, also where the vectors cancel and no direction is
        // expected.
        EXPECT_GE(w.direction, 0);
        EXPECT_LT(w.direction, 360);
        // Empties the list so that the next row can create channels 1 and 2 again.
        rig.lines.FreeListe();
    }
}

// The samples 18 and 22 have their middle at 20, which plus 273.1 is 293.1 K. The mean row gives
// (18 + 18 + 24) / 3 = 20, where the middle would be 21. minimumOrMean then holds the minimum 18
// or the mean 20. With a check switched on, the gap at the start or the end of the interval may be
// as long as the storage rate: 600 s passes and 601 s gives no result.
TEST_F(ReportValues, MktTemperatureOfAnInterval) {
    struct Case {
        const char* what;
        Timed samples;
        std::int32_t from;
        std::int32_t to;
        // The last field picks the middle of the extremes (1) or the mean (0). In these rows true,
        // false, true checks the gap at the start, and true, true, false the gap at the end.
        MktInterval how;
        std::uint8_t found;
        double kelvin;
        double minimumOrMean;
    };
    const Timed late = {{601, 18}, {1201, 22}};
    const Case cases[] = {
        {"middle of minimum and maximum", late, 0, 1201, {false, false, false, 1}, 1, 293.1, 18},
        {"mean", {{601, 18}, {901, 18}, {1201, 24}}, 0, 1201, {false, false, false, 0}, 1, 293.1, 20},
        {"first sample 601 s after the start at a 600 s storage rate",
         late,
         0,
         1201,
         {true, false, true, 1},
         0,
         0,
         0},
        {"first sample 600 s after the start", late, 1, 1201, {true, false, true, 1}, 1, 293.1, 18},
        {"the end check does not look at the start", late, 0, 1201, {true, true, false, 1}, 1, 293.1, 18},
        {"last sample 601 s before the end", late, 601, 1802, {true, true, false, 1}, 0, 0, 0},
        {"one sample gives none", late, 0, 900, {false, false, false, 1}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The unit code 2 is °C, and the rate of 600000 ms is the 600 s that the gaps are measured
        // against.
        const TDLine& line = deviceLine(1, 0, 2, c.samples, 600000);
        MktValues v;
        berechneTInK(line, kReportT0 + c.from, kReportT0 + c.to, c.how, v);
        EXPECT_EQ(v.found, c.found);
        if (c.found != 0) {
            EXPECT_NEAR(v.kelvin, c.kelvin, 1e-9);
            EXPECT_NEAR(v.minimumOrMean, c.minimumOrMean, 1e-9);
            // The table's first and last sample can be used here because, in each row with a
            // result, all samples lie within the interval.
            EXPECT_EQ(v.firstTime, kReportT0 + c.samples.front().first);
            EXPECT_EQ(v.lastTime, kReportT0 + c.samples.back().first);
        } else {
            // Without a result the temperature is the marker and not 0, which would read as a real
            // value in kelvin.
            EXPECT_EQ(v.kelvin, ft::kNoValue);
        }
        rig.lines.FreeListe();
    }
}

}  // namespace
