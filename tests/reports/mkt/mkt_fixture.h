#pragma once
// Lines of the MKT tests: value lines of device -1 in a unit of their own, filled with samples, in a
// fresh program folder; the locale and the time zone pinned, as the texts depend on both.

#include "foundation/settings/program_dir_fixture.h"
#include "foundation/time/rlm.h"
#include "logger/setup/cycle_settings.h"
#include "measuring/list/list_fixture.h"
#include "reports/mkt/mkt_definition.h"
#include "reports/mkt/mkt_lines.h"
#include "reports/report_samples.h"

#include <map>
#include <memory>

namespace reports::mkt::testing {

namespace ft = foundation::time;
using measuring::line::TDLine;

inline std::int32_t secs(int day, int month, int year, int hour = 0, int minute = 0, int second = 0) {
    return ft::rlm().ConvertDateTimeToSecs(month, day, second, minute, hour, year);
}

using reports::testing::Samples;
using reports::testing::steady;

class MktTest : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        pinned_ = std::make_unique<reports::testing::GermanLocaleInBerlin>();
        measuring::services().unitName = [this](std::int32_t index) { return units_[index]; };
        savedCycle_ = logger::setup::Zyklus().getZyklusZeit();
        logger::setup::Zyklus().SetZyklusZeit(0);
        MktSaveClass().Initialize();
        MktSaveClass().SetLineSource(lines.get());
    }
    void TearDown() override {
        FreeMktSaveClass();
        logger::setup::Zyklus().SetZyklusZeit(savedCycle_);
        pinned_.reset();
        ProgramDirTest::TearDown();
    }

    // A line of device -1 in `unit`, one decimal, holding the samples.
    TDLine& valueLine(const QString& unit, const Samples& samples, const QString& description = {}) {
        const int index = static_cast<int>(units_.size()) + 1;
        units_[index] = unit;
        measuring::TKanalRecord& r = rig.record(-1, static_cast<std::int16_t>(-1 - lineCount_++));
        r.setUnitIndex(index);
        r.setDecimals(2);
        r.setDescription(description);
        rig.lines.Add(&r);
        TDLine& line = *rig.lines.FindALineByDeviceAndChannel(-1, r.channel());
        for (const auto& [at, value] : samples) {
            measuring::line::TWertRecord w;
            measuring::line::BelegeWertRecord(w, at, 0, value);
            line.AddDaten(line.getAnzahl() + 1, w);
        }
        return line;
    }

    measuring::testing::ListRig rig;
    std::unique_ptr<MktLineSource> lines = mktLinesOf(rig.lines);

private:
    std::map<int, QString> units_;
    int lineCount_ = 0;
    std::unique_ptr<reports::testing::GermanLocaleInBerlin> pinned_;
    std::int32_t savedCycle_ = 0;
};

}  // namespace reports::mkt::testing
