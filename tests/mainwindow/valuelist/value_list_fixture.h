#pragma once
// Data lines for the value-list tests: a device line on a fake channel with its decimals, limits and
// samples, and a listener that records what the table told its view.

#include "foundation/colors/limit_colors.h"
#include "foundation/time/markers.h"
#include "foundation/time/rlm.h"
#include "mainwindow/valuelist/main_list_table.h"
#include "measuring/line/line_fixture.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace mainwindow::valuelist::testing {

namespace ft = foundation::time;

// 5 March 2024, 12:00:00.
inline std::int32_t listBaseTime() {
    return ft::rlm().ConvertDateTimeToSecs(3, 5, 0, 0, 12, 2024);
}

// A shown line: display range -50 .. 150 (values keep about three decimals).
struct ListLine {
    measuring::testing::FakeChannel channel;
    measuring::TKanalRecord record;
    std::unique_ptr<TDLine> line;

    explicit ListLine(std::int16_t number, std::uint8_t decimals = 1, double lower = ft::kNoValue,
                      double upper = ft::kNoValue) {
        record = measuring::testing::deviceRecord(channel, 5, number);
        record.setInUse(1);
        record.setDecimals(decimals);
        record.setLowerLimit(lower);
        record.setUpperLimit(upper);
        line = std::make_unique<TDLine>(&record);
    }
    // Appends a sample (with milliseconds unless ms is the no-time value).
    void add(std::int32_t time, double value, std::int32_t ms = ft::kInvalidTime) {
        measuring::line::TWertRecord r;
        measuring::line::BelegeWertRecord(r, time, 0, value);
        if (ms != ft::kInvalidTime)
            measuring::line::BelegeWertRecordMilliSec(r, ms);
        line->AddDaten(line->getAnzahl() + 1, r);
    }
    TDLine* operator->() const { return line.get(); }
    TDLine* get() const { return line.get(); }
};

// What the view was told.
struct RecordingListener : MainListListener {
    QStringList calls;
    void aboutToReset() override { calls << QStringLiteral("reset"); }
    void rowsAboutToInsert(int first, int last) override {
        calls << QStringLiteral("insert %1-%2").arg(first).arg(last);
    }
    void scrollToEnd() override { calls << QStringLiteral("end"); }
};

// The catalogue texts and limit colours the tests compare with.
inline void prepareListTexts() {
    foundation::colors::BelegeColors();
}

}  // namespace mainwindow::valuelist::testing
