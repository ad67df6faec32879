// Mean and sum lines made in the program's set-up and line list: each source gets a derived record of
// its kind with the next free number, its unit and the derived line's fixed fields; a derived line that
// got no sample is marked and leaves the list at the end of the run.

#include "measuring/list/derived_lines.h"

#include "foundation/settings/program_dir_fixture.h"
#include "logger/services.h"
#include "logger/setup/channel_record.h"
#include "logger/setup/darudezo.h"
#include "measuring/line/dline.h"
#include "measuring/line/value_record.h"
#include "measuring/list/comfort_lines.h"
#include "measuring/list/logger_line_list.h"
#include "measuring/list/multi_line.h"

#include <gtest/gtest.h>

using namespace measuring;
using namespace measuring::list;

namespace {

constexpr std::int32_t kMidnight = 883612800;

class DerivedLines : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        logger::loggerServices().lineList = &bridge_;
    }
    void TearDown() override {
        MultiLine().ClearListe();
        logger::setup::MeasurementSetup().Neu();
        logger::loggerServices().lineList = nullptr;
        ProgramDirTest::TearDown();
    }
    // A formula line in unit "l" with samples 1, 2, ... every ten minutes from midnight.
    static line::TDLine* source(std::int16_t number, int samples) {
        TKanalRecord* record = nullptr;
        logger::setup::MeasurementSetup().AddToKanalListe(-1, number, 0, 7, 0.0, 1.0, 1.7e308, 1.7e308, 0,
                                                          "F", "l", "Quelle", QString(), 0, &record);
        logger::setup::MeasurementSetup().createLines();
        line::TDLine* l = MultiLine().findeKanal(record);
        for (int i = 0; i < samples; ++i) {
            line::TWertRecord r;
            line::BelegeWertRecord(r, kMidnight + 600 * i, 0, 1.0 + i);
            l->AddDatenNoAction(i + 1, r);
        }
        return l;
    }

private:
    LoggerLineList bridge_{MultiLine()};
};

TEST_F(DerivedLines, SumLinesGetTheirKindNumbersUnitAndFixedFields) {
    std::vector<line::TDLine*> sources{source(-1, 6), source(-2, 6)};
    std::vector<int> percents;
    const line::SumParameters p{kMidnight, kMidnight + 86399, 86399, 0};
    const std::vector<TKanalRecord*> made =
        makeSumLines({logger::setup::MeasurementSetup(), MultiLine()}, sources, p,
                     [&percents](int percent) { percents.push_back(percent); });
    ASSERT_EQ(made.size(), 2u);
    for (std::size_t i = 0; i < made.size(); ++i) {
        const TKanalRecord* r = made[i];
        ASSERT_NE(MultiLine().findeKanal(r), nullptr);
        EXPECT_EQ(r->device(), -5);
        EXPECT_EQ(r->channel(), -1 - static_cast<int>(i));
        EXPECT_EQ(r->shortName(), QStringLiteral("Summe"));
        EXPECT_EQ(static_cast<std::int8_t>(r->channelMode()), kSumMode);
        EXPECT_EQ(r->unitIndex(), 7);
        EXPECT_EQ(r->text(logger::setup::channel_field::kUnitText, 5), QStringLiteral("l"));
        EXPECT_EQ(r->upperLimit(), 1.7e308);
        EXPECT_EQ(r->unusable(), 0);
    }
    ASSERT_FALSE(percents.empty());
    EXPECT_EQ(percents.back(), 100);
}

TEST_F(DerivedLines, ALineWithoutSamplesIsMarkedAndDroppedSourcesWithoutSamplesAreNotComputed) {
    std::vector<line::TDLine*> sources{source(-1, 6), source(-2, 0)};
    line::MeanParameters p;
    p.intervalStart = kMidnight + 10 * 86400;  // after every sample
    const std::vector<TKanalRecord*> made =
        makeMeanLines({logger::setup::MeasurementSetup(), MultiLine()}, sources, line::kMeanIntervals, p, {},
                      QStringLiteral("Interval"));
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0]->unusable(), 1);
    EXPECT_EQ(made[1]->unusable(), 1);
    dropUnusableLines(MultiLine());
    EXPECT_EQ(MultiLine().GetLineCount(), 2);
    EXPECT_EQ(MultiLine().findeKanal(made[0]), nullptr);
    EXPECT_EQ(MultiLine().findeKanal(made[1]), nullptr);
}

// The comfort-value lines: a complete parameter record adds a turbulence line (address 65530) that
// follows the air velocity line and a PD-value line (65532) with the whole record; a record with a
// marker or an unchosen line adds nothing.
line::TPdParams completeComfortRecord() {
    return {1.0, 1.2, 0.0, 11, 12, 13, 14};
}

TEST_F(DerivedLines, ACompleteRecordAddsTheTurbulenceAndThePdValueLine) {
    ASSERT_EQ(addComfortLinesToProgram(completeComfortRecord()), 2);
    const logger::setup::DArudezo& setup = logger::setup::MeasurementSetup();
    ASSERT_EQ(setup.channelCount(), 2);
    const TKanalRecord* turbulence = setup.getpKanalrecord(0);
    const TKanalRecord* pdValue = setup.getpKanalrecord(1);
    EXPECT_EQ(static_cast<std::uint16_t>(turbulence->device()), kTurbulenceAddress);
    EXPECT_EQ(turbulence->description(), QStringLiteral("Turbulenzgrad"));
    EXPECT_EQ(turbulence->shortName(), QStringLiteral("T"));
    EXPECT_EQ(static_cast<std::uint16_t>(pdValue->device()), kPdValueAddress);
    EXPECT_EQ(pdValue->shortName(), QStringLiteral("PD"));

    const line::TDLine* turbulenceLine = MultiLine().findeKanal(turbulence);
    const line::TDLine* pdLine = MultiLine().findeKanal(pdValue);
    ASSERT_TRUE(turbulenceLine && pdLine);
    ASSERT_TRUE(turbulenceLine->composition().PdParams);
    EXPECT_EQ(turbulenceLine->composition().PdParams->airVelocityLine, 13);
    ASSERT_TRUE(pdLine->composition().PdParams);
    EXPECT_EQ(pdLine->composition().PdParams->metabolicRate, 1.2);
    EXPECT_EQ(pdLine->composition().PdParams->humidityLine, 14);
}

TEST_F(DerivedLines, AMarkerOrAnUnchosenLineAddsNothing) {
    line::TPdParams marker = completeComfortRecord();
    marker.externalWork = 1.7e308;
    line::TPdParams unchosen = completeComfortRecord();
    unchosen.radiantTemperatureLine = -1;
    for (const line::TPdParams& params : {marker, unchosen}) {
        EXPECT_EQ(addComfortLinesToProgram(params), 0);
        EXPECT_EQ(logger::setup::MeasurementSetup().channelCount(), 0);
    }
}

}  // namespace
