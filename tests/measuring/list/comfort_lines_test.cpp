// The comfort-value lines: a complete parameter record adds a turbulence line (address 65530) that
// follows the air velocity line and a PD-value line (65532) with the whole record; a record with a
// marker or an unchosen line adds nothing.

#include "measuring/list/comfort_lines.h"

#include "foundation/settings/program_dir_fixture.h"
#include "logger/services.h"
#include "logger/setup/channel_record.h"
#include "logger/setup/darudezo.h"
#include "measuring/line/dline.h"
#include "measuring/list/logger_line_list.h"
#include "measuring/list/multi_line.h"

#include <gtest/gtest.h>

using namespace measuring;
using namespace measuring::list;

namespace {

// Checks how a comfort parameter record becomes lines in the process-wide set-up and line list.
// The fixture hooks a bridge between the two into the logger services, so channel records added to
// the set-up can be found again as lines through findeKanal. Each test therefore reads both sides:
// the records by index and the lines by record. Nothing here is local to a test except the bridge,
// so the tear-down has to empty both globals.
class ComfortLines : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        logger::loggerServices().lineList = &bridge_;
    }
    // The service pointer is cleared here because bridge_ dies with the fixture, and a later test
    // would otherwise reach a dead object.
    void TearDown() override {
        MultiLine().ClearListe();
        logger::setup::MeasurementSetup().Neu();
        logger::loggerServices().lineList = nullptr;
        ProgramDirTest::TearDown();
    }
    // The four line numbers all differ, so a mixed-up field shows: 13 has to arrive as the air
    // velocity line and 14 as the humidity line.
    static line::TPdParams complete() { return {1.0, 1.2, 0.0, 11, 12, 13, 14}; }

private:
    LoggerLineList bridge_{MultiLine()};
};

TEST_F(ComfortLines, ACompleteRecordAddsTheTurbulenceAndThePdValueLine) {
    ASSERT_EQ(addComfortLinesToProgram(complete()), 2);
    const logger::setup::DArudezo& setup = logger::setup::MeasurementSetup();
    ASSERT_EQ(setup.channelCount(), 2);
    const TKanalRecord* turbulence = setup.getpKanalrecord(0);
    const TKanalRecord* pdValue = setup.getpKanalrecord(1);
    // 65530 reads as -6 in a signed 16-bit number, so the cast to unsigned makes it comparable
    // with the address constant.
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

TEST_F(ComfortLines, AMarkerOrAnUnchosenLineAddsNothing) {
    line::TPdParams marker = complete();
    // One bad field is enough: 1.7e308 is the marker for a missing value, and -1 below stands for
    // a line not chosen.
    marker.externalWork = 1.7e308;
    line::TPdParams unchosen = complete();
    unchosen.radiantTemperatureLine = -1;
    for (const line::TPdParams& params : {marker, unchosen}) {
        EXPECT_EQ(addComfortLinesToProgram(params), 0);
        EXPECT_EQ(logger::setup::MeasurementSetup().channelCount(), 0);
    }
}

}  // namespace
