// The cells of a line at the export's rows, walked forward batch by batch, against the line's own
// lookup row by row, over lines with gaps, other rates, shared seconds, milliseconds, markers and
// error entries, and lines whose times go backwards, from the start or after the walk began.
#include "reports/exports/export_cells.h"

#include "foundation/time/markers.h"
#include "foundation/time/rlm.h"
#include "measuring/list/list_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <utility>
#include <vector>

namespace reports::exports {
namespace {

namespace ft = foundation::time;
using measuring::line::TDLine;
using measuring::line::TWertRecord;

const std::int32_t kT0 = ft::rlm().ConvertDateTimeToSecs(1, 15, 0, 0, 8, 2026);

struct Sample {
    std::int32_t at;  // seconds after kT0
    double value;
    std::int32_t ms = ft::kInvalidTime;
    bool error = false;
};

// Every `step` seconds from `from` on, n samples of increasing values.
std::vector<Sample> every(std::int32_t step, int n, std::int32_t from = 0) {
    std::vector<Sample> out;
    for (int i = 0; i < n; ++i)
        out.push_back({from + i * step, 0.5 * i});
    return out;
}

void addSamples(TDLine& l, const std::vector<Sample>& samples) {
    for (const Sample& s : samples) {
        TWertRecord w;
        measuring::line::BelegeWertRecord(w, kT0 + s.at, 0, s.value);
        if (s.ms != ft::kInvalidTime)
            measuring::line::BelegeWertRecordMilliSec(w, s.ms);
        w.Fehler = s.error ? 1 : 0;
        l.AddDaten(l.getAnzahl() + 1, w);
    }
}

class ExportCellsTest : public ::testing::Test {
protected:
    TDLine& line(const std::vector<Sample>& samples) {
        measuring::TKanalRecord& r = rig.record(-1, static_cast<std::int16_t>(-1 - lineCount_++));
        rig.lines.Add(&r);
        TDLine& l = *rig.lines.FindALineByDeviceAndChannel(-1, r.channel());
        addSamples(l, samples);
        return l;
    }
    measuring::testing::ListRig rig;

private:
    int lineCount_ = 0;
};

// Rows as the export makes them: seconds from..to, and with milliseconds each of the given ones.
std::vector<ExportRow> rows(std::int32_t from, std::int32_t to,
                            std::vector<std::int32_t> ms = {ft::kInvalidTime}) {
    std::vector<ExportRow> out;
    for (std::int32_t t = from; t <= to; ++t) {
        for (const std::int32_t m : ms)
            out.push_back({kT0 + t, m});
    }
    return out;
}

// Reads the rows in batches of `batch` with one walk, and looks each batch up as well; adds `later` to
// the line after the first batch. Answers the walked cells and the looked up ones.
std::pair<std::vector<ExportCell>, std::vector<ExportCell>> walkedAndLookedUp(
    TDLine& l, const std::vector<ExportRow>& all, std::size_t batch, const std::vector<Sample>& later) {
    ExportLineCells cells;
    std::vector<ExportCell> walked(all.size());
    std::vector<ExportCell> lookedUp(all.size());
    for (std::size_t first = 0; first < all.size(); first += batch) {
        const std::size_t n = std::min(batch, all.size() - first);
        const auto rows = std::span(all).subspan(first, n);
        cells.read(l, rows, std::span(walked).subspan(first, n));
        ExportLineCells::lookUp(l, rows, std::span(lookedUp).subspan(first, n));
        if (first == 0)
            addSamples(l, later);
    }
    return {walked, lookedUp};
}

TEST_F(ExportCellsTest, TheWalkGivesTheCellsOfTheLookup) {
    std::vector<Sample> gaps = every(1, 40);
    gaps.erase(gaps.begin() + 5, gaps.begin() + 17);
    std::vector<Sample> shared = every(2, 20);
    shared.insert(shared.begin() + 4, {6, 99.5});  // a second sample at 6 s: the first one counts
    std::vector<Sample> withMs;
    for (int i = 0; i < 30; ++i)
        withMs.push_back({i / 3, 0.25 * i, (i % 3) * 250});
    std::vector<Sample> markers = every(1, 30);
    markers[3].value = ft::kNoValue;
    markers[8].value = ft::kDeviceErrorK;
    markers[12].error = true;
    std::vector<Sample> backwards = every(1, 30);
    std::swap(backwards[10], backwards[20]);
    std::vector<Sample> untimed = every(1, 30);
    untimed[2].at = ft::kInvalidTime - kT0;
    std::vector<Sample> msBackwards = withMs;
    std::swap(msBackwards[1].ms, msBackwards[2].ms);
    struct Case {
        const char* what;
        std::vector<Sample> samples;
        std::vector<ExportRow> rows;
        std::vector<Sample> later;  // added after the first batch
    };
    const Case cases[] = {
        {"every second, rows beyond both ends", every(1, 30), rows(-5, 40), {}},
        {"a gap of 12 seconds", gaps, rows(0, 45), {}},
        {"every 3 s in rows of every second", every(3, 15), rows(0, 50), {}},
        {"rows every 7 s over a line of every second",
         every(1, 60),
         [] {
             std::vector<ExportRow> r;
             for (std::int32_t t = 0; t < 60; t += 7)
                 r.push_back({kT0 + t, ft::kInvalidTime});
             return r;
         }(),
         {}},
        {"two samples in one second", shared, rows(0, 40), {}},
        {"milliseconds, rows by second and by millisecond", withMs, rows(-1, 11, {0, 250, 500, 600}), {}},
        {"rows without milliseconds over a line with them", withMs, rows(-1, 11), {}},
        {"markers and an error entry", markers, rows(0, 30), {}},
        {"times that go backwards", backwards, rows(0, 30), {}},
        {"a sample without time", untimed, rows(0, 30), {}},
        {"milliseconds that go backwards", msBackwards, rows(0, 11, {0, 250, 500}), {}},
        {"samples added in order after the first batch", every(1, 10), rows(0, 30), every(1, 15, 10)},
        {"a sample added that goes back after the first batch",
         every(1, 20),
         rows(0, 30),
         {{22, 1}, {21, 2}, {23, 3}}},
    };
    for (const Case& c : cases) {
        for (const std::size_t batch : {std::size_t{1}, std::size_t{4}, std::size_t{256}}) {
            SCOPED_TRACE(::testing::Message() << c.what << ", batches of " << batch);
            TDLine& l = line(c.samples);
            const auto [got, expected] = walkedAndLookedUp(l, c.rows, batch, c.later);
            int found = 0;
            for (std::size_t k = 0; k < c.rows.size(); ++k) {
                EXPECT_EQ(got[k].found, expected[k].found) << "row " << k;
                if (got[k].found && expected[k].found) {
                    EXPECT_EQ(got[k].value, expected[k].value) << "row " << k;
                }
                found += expected[k].found ? 1 : 0;
            }
            EXPECT_GT(found, 0);
            rig.lines.FreeListe();
        }
    }
}

}  // namespace
}  // namespace reports::exports
