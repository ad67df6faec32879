#pragma once
// Report definitions over synthetic lines for the report tests: German locale and Berlin time
// pinned, the unit of a line chosen by its unit index (1 "mm", 2 "°C"), lines filled with samples.

#include "foundation/settings/program_dir_fixture.h"
#include "foundation/time/rlm.h"
#include "logger/setup/cycle_settings.h"
#include "measuring/list/list_fixture.h"
#include "reports/tables/german_report_texts.h"
#include "reports/tables/report_definition.h"
#include "reports/tables/report_lines.h"

#include <QLocale>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <optional>
#include <string>

namespace reports::tables::testing {

inline std::int32_t reportSecs(int day, int month, int year, int hour = 0, int minute = 0) {
    return foundation::time::rlm().ConvertDateTimeToSecs(month, day, 0, minute, hour, year);
}

// The German locale, Berlin time and a cycle time of 0 for the time of a test: texts use the locale's
// decimal separator, and the system time scale knows no time zone.
class PinnedReportSettings : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        texts_.emplace();
        savedCycle_ = logger::setup::Zyklus().getZyklusZeit();
        logger::setup::Zyklus().SetZyklusZeit(0);
    }
    void TearDown() override {
        logger::setup::Zyklus().SetZyklusZeit(savedCycle_);
        texts_.reset();
        ProgramDirTest::TearDown();
    }

private:
    std::optional<::reports::testing::GermanReportTexts> texts_;
    std::int32_t savedCycle_ = 0;
};

class ReportRig : public PinnedReportSettings {
protected:
    void SetUp() override {
        PinnedReportSettings::SetUp();
        measuring::services().unitName = [](std::int32_t index) {
            return index == 1 ? QStringLiteral("mm") : QStringLiteral("°C");
        };
    }
    void TearDown() override {
        measuring::services().unitName = nullptr;
        PinnedReportSettings::TearDown();
    }

    // A line of the unit with two samples in every hour (at a quarter past and a quarter to) of the
    // days from..to (inclusive) of the month, valued value(day).
    measuring::line::TDLine& hourlyLine(std::int32_t unitIndex, int month, int year, int fromDay, int toDay,
                                        const std::function<double(int day)>& value) {
        measuring::TKanalRecord& r = rig_.record(-1, static_cast<std::int16_t>(-1 - lineCount_++));
        r.setUnitIndex(unitIndex);
        r.setDecimals(2);
        rig_.lines.Add(&r);
        measuring::line::TDLine& line = *rig_.lines.FindALineByDeviceAndChannel(-1, r.channel());
        for (int day = fromDay; day <= toDay; ++day)
            for (int hour = 0; hour < 24; ++hour)
                for (int minute : {15, 45}) {
                    measuring::line::TWertRecord w;
                    measuring::line::BelegeWertRecord(w, reportSecs(day, month, year, hour, minute), 0, value(day));
                    line.AddDaten(line.getAnzahl() + 1, w);
                }
        return line;
    }

    static TSelbrookReportClass reportOf(std::uint8_t type, double start,
                                         std::initializer_list<const measuring::line::TDLine*> lines) {
        TSelbrookReportClass d;
        d.SetReportTyp(type);
        d.SetStartDate(start);
        for (const measuring::line::TDLine* l : lines)
            d.AddKanal(measuring::line::TDLineView(*l).LineHandle());
        return d;
    }

    measuring::testing::ListRig rig_;
    std::unique_ptr<ReportLineSource> lines_ = reportLinesOf(rig_.lines);

private:
    int lineCount_ = 0;
};

}  // namespace reports::tables::testing
