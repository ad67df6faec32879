/*
 * Carries a report run from the stored definition to finished results. Construction loads the
 * definition and names the data files its periods touch; once those are loaded, PrepareMKTReports
 * reads the definition again, cuts the periods into intervals and makes the calculators, and
 * Execute runs them. The accessors then answer by index: lines_ and calcs_ run parallel, as do
 * periods_ and intervals_.
 */
#include "reports/mkt/mkt_executor.h"

#include "foundation/time/markers.h"
#include "foundation/time/periods.h"
#include "foundation/time/rlm.h"

#include <QLocale>

#include <algorithm>
#include <charconv>

namespace reports::mkt {

namespace ft = foundation::time;

namespace {

// One second short of a full day or week, because an interval's end is included; the next interval
// starts at length + 1.
constexpr std::int32_t kDayLength = 86399;
constexpr std::int32_t kWeekLength = 604799;

bool weekly(std::uint8_t meanType) {
    return meanType == kWeekMean || meanType == kWeekMinMax;
}

// The start of the day, or of the week (Monday), that holds t.
std::int32_t intervalStart(std::int32_t t, bool week) {
    std::int32_t start = 0;
    std::int32_t end = 0;
    ft::ErmittleDateiname(week ? ft::kPeriodWeek : ft::kPeriodDay, t, start, end);
    return start;
}

QString dateOrDashes(std::int32_t t) {
    return t == ft::kInvalidTime ? QStringLiteral("---") : ft::rlm().returnDateString4DigitYear(t);
}

}  // namespace

QString shortestNumberText(double value) {
    char buffer[64];
    // to_chars writes a point in any locale, so the separator is tested first and swapped last:
    // 83.144 becomes "83,144" where the locale uses a comma.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    if (!text.contains(QLatin1Char('.'))) {
        text += QLatin1Char('.');
    }
    return text.replace(QLatin1Char('.'), QLocale().decimalPoint());
}

TMKTExecutor::TMKTExecutor(TMKTSaveClass& definition, MktJob job) : definition_(definition), job_(std::move(job)) {
    // The parameter has been moved from, so only job_ is valid here. Without a report name
    // periods_ stays empty and PrepareFiles names at most the current file.
    if (!job_.reportName.isEmpty()) {
        definition_.SetMKTName(job_.reportName);
        definition_.LoadMKTConfig();
        periods_ = definition_.GetTimeList();
    }
    PrepareFiles();
}

bool TMKTExecutor::GetFirstAndLastDate(std::int32_t& first, std::int32_t& last) const {
    first = ft::kInvalidTime;
    last = ft::kInvalidTime;
    for (const TTimeRecord& p : periods_) {
        // A period stored back to front still counts: {100, 200} and {500, 400} give 100 and 500.
        const std::int32_t start = std::min(p.start, p.end);
        const std::int32_t end = std::max(p.start, p.end);
        first = first == ft::kInvalidTime ? start : std::min(first, start);
        last = last == ft::kInvalidTime ? end : std::max(last, end);
    }
    return first != ft::kInvalidTime && last != ft::kInvalidTime;
}

void TMKTExecutor::PrepareFiles() {
    files_.clear();
    std::int32_t first = 0;
    std::int32_t last = 0;
    if (GetFirstAndLastDate(first, last)) {
        QStringList names;
        for (int kind : {ft::kPeriodDay, ft::kPeriodWeek, ft::kPeriodMonth}) {
            // From the file that holds the first date, file by file, to the one that holds the last.
            std::int32_t t = first;
            while (true) {
                std::int32_t start = 0;
                std::int32_t end = 0;
                names << ft::ErmittleDateiname(kind, t, start, end);
                // The file's end is included, so the next file starts at end + 1. An invalid end
                // stops the walk, as there is no time to go on from; the name just added stays.
                if (end == ft::kInvalidTime || end >= last) {
                    break;
                }
                t = end + 1;
            }
        }
        names.sort();
        names.removeDuplicates();
        files_ = names;
    }
    const QString current = BlankName(job_.current);
    if (!current.isEmpty()) {
        // Removed before it is put in front, so the current file is listed once even when a period
        // needs it too.
        files_.removeAll(current);
        files_.prepend(current);
    }
}

std::vector<measuring::line::TDLineView> TMKTExecutor::GetLineList() {
    definition_.LoadMKTConfig();
    return definition_.GetLineList();
}

// Needs parameters_ and periods_ set. Periods are widened to whole days or weeks: with day means,
// day 1 10:00 to day 3 08:00 gives three intervals, from the start of day 1 to the end of day 3.
void TMKTExecutor::BelegeAuswertelisten() {
    const bool week = weekly(parameters_.meanType);
    const std::int32_t length = week ? kWeekLength : kDayLength;
    intervals_.clear();
    for (const TTimeRecord& p : periods_) {
        TTimeList list;
        const std::int32_t start = intervalStart(p.start, week);
        // Summed in 64 bits, since a time near the 32-bit limit would overflow when the length is
        // added.
        const std::int64_t end = std::int64_t{intervalStart(p.end, week)} + length;
        for (std::int64_t t = start; t < end; t += std::int64_t{length} + 1) {
            list.push_back({static_cast<std::int32_t>(t), static_cast<std::int32_t>(t + length)});
        }
        // Pushed even when the list is empty (a period that ends in an earlier interval than it
        // starts), so that intervals_ keeps the indexes of periods_.
        intervals_.push_back(std::move(list));
    }
}

bool TMKTExecutor::PrepareMKTReports() {
    // Loaded again: now the lines of the loaded data files are found.
    definition_.LoadMKTConfig();
    // Settings and periods must be taken before BelegeAuswertelisten, which reads both members.
    parameters_ = definition_.parameters();
    periods_ = definition_.GetTimeList();
    BelegeAuswertelisten();
    lines_ = definition_.GetLineList();
    calcs_.clear();
    for (const measuring::line::TDLineView& line : lines_) {
        auto calc = std::make_unique<TMKTCalc>(parameters_, periods_, intervals_);
        calc->SetLine(line);
        calc->setCreateValidationTextFiles(job_.validationFiles);
        calcs_.push_back(std::move(calc));
    }
    return !lines_.empty() && !periods_.empty();
}

void TMKTExecutor::Execute() {
    for (auto& calc : calcs_) {
        calc->Run();
    }
}

// The calculator stays owned by calcs_; the pointer ends with the next PrepareMKTReports, which
// clears them.
const TMKTCalc* TMKTExecutor::GetMKTResult(int i) const {
    return i >= 0 && i < static_cast<int>(calcs_.size()) ? calcs_[i].get() : nullptr;
}

std::optional<measuring::line::TDLineView> TMKTExecutor::GetALine(int i) const {
    if (i >= 0 && i < static_cast<int>(lines_.size())) {
        return lines_[i];
    }
    return std::nullopt;
}

QString TMKTExecutor::GetAuswertezeitraum(int period) const {
    if (period < 0 || period >= static_cast<int>(periods_.size())) {
        return {};
    }
    return ft::rlm().returnDateString4DigitYear(periods_[period].start) + QStringLiteral(" -> ") +
           ft::rlm().returnDateString4DigitYear(periods_[period].end);
}

QString TMKTExecutor::GetTatsaechlicherZeitraum(int line, int period) const {
    const TMKTCalc* calc = GetMKTResult(line);
    // GetCount is used as the last valid index, not as a number of periods, hence the `>`.
    if (calc == nullptr || period < 0 || period > calc->GetCount()) {
        return QStringLiteral("- - - - - - -");
    }
    return dateOrDashes(calc->GetTatStart(period)) + QStringLiteral(" -> ") + dateOrDashes(calc->GetTatEnde(period));
}

QString TMKTExecutor::GetDeltaH() const {
    // Read from the definition, while the calculators got parameters_; the printed constants match
    // the results only if the definition is not changed after PrepareMKTReports.
    return shortestNumberText(definition_.GetDeltaH()) + QStringLiteral(" kJ/mole");
}

QString TMKTExecutor::GetR() const {
    return shortestNumberText(definition_.GetR()) + QStringLiteral(" kJ/mole*K");
}

}  // namespace reports::mkt
