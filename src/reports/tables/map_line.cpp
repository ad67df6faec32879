// tMapLine: binding a definition, the cursor, the overall values and the getters.
#include "reports/tables/map_line.h"

#include "foundation/time/rlm.h"
#include "foundation/util/number_texts.h"
#include "measuring/line/report_values.h"
#include "reports/tables/report_settings.h"

namespace ft = foundation::time;

namespace reports::tables {
namespace {

// A marker is a double that stands for "no value". It has to be tested before any sum, comparison
// or multiplication, or it would enter the result as if it were measured.
bool isTextMarker(double v) {
    return ft::compWrongData(v);
}

// "%.4f" with the locale's decimal separator; empty for a marker.
QString fourDecimals(double v) {
    return isTextMarker(v) ? QString() : foundation::util::fixedText(v, 4);
}

}  // namespace

// Only a reference to the line source is kept, so the source must outlive this object.
tMapLine::tMapLine(const ReportLineSource& lines) : lines_(lines) {
    ReloadDims();
}

void tMapLine::ReloadDims() {
    sumUnits_.clear();
    readSumUnits(sumUnits_, true);
}

// Sets the size of the overall vectors and thereby the range validColumn accepts. It can differ
// from GetColCount: a sum report that lists no line has one column here and 0 there.
int tMapLine::columns() const {
    if (mrc_ == nullptr) {
        return 0;
    }
    // A sum report evaluates its line into column 0 also when the definition lists no line.
    return mrc_->getIsSummenReport() ? std::max(1, mrc_->getKanalCount()) : mrc_->getKanalCount();
}

// Passing null unbinds the definition: there are then no columns, and validColumn refuses every
// index.
void tMapLine::SetMrc(TSelbrookReportClass* definition) {
    mrc_ = definition;
    slots_.clear();
    const auto n = static_cast<std::size_t>(columns());
    // Extremes start as markers, not as 0, because a line whose smallest value is 5 would
    // otherwise report 0 as its minimum.
    overallMin_.assign(n, ft::kNoValue);
    overallMax_.assign(n, ft::kNoValue);
    overallMinAt_.assign(n, ft::kInvalidTime);
    overallMaxAt_.assign(n, ft::kInvalidTime);
    overallSum_.assign(n, 0.0);
    recNo_ = -1;
    // current_ points into slots_, which was just cleared, so it must not survive this call.
    current_ = nullptr;
}

// Positions from -1 to GetCount() are kept in recNo_, but only real slots get a pointer. With
// three slots, Next from 2 gives 3: Eof is true and current_ is null. Call this again after slots_
// changes, since the old pointer may no longer be valid.
void tMapLine::moveTo(int n) {
    recNo_ = n;
    current_ = n >= 0 && n < GetCount() ? &slots_[static_cast<std::size_t>(n)] : nullptr;
}

// ---- overall values of a sum report

double tMapLine::GetSummeAlles() const {
    // Adds column 0 of each slot and applies the multiplier once at the end. Without any value the
    // result is 0, not the marker.
    double sum = 0;
    for (const tResultRec& slot : slots_) {
        if (!slot.Summe.empty() && !isTextMarker(slot.Summe[0])) {
            sum += slot.Summe[0];
        }
    }
    return mrc_ != nullptr ? sum * mrc_->getMultiplierSum() : sum;
}

double tMapLine::getMinAll() const {
    // The marker also means "nothing found yet", so the first real value is taken whatever its
    // size.
    double m = ft::kNoValue;
    for (const tResultRec& slot : slots_) {
        if (!slot.Minimum.empty() && !isTextMarker(slot.Minimum[0]) &&
            (isTextMarker(m) || slot.Minimum[0] < m)) {
            m = slot.Minimum[0];
        }
    }
    // The marker is returned unscaled, since a multiplied marker might no longer be recognised as
    // one.
    return isTextMarker(m) || mrc_ == nullptr ? m : m * mrc_->getMultiplierCols();
}

double tMapLine::GetMaxAll() const {
    double m = ft::kNoValue;
    for (const tResultRec& slot : slots_) {
        if (!slot.Maximum.empty() && !isTextMarker(slot.Maximum[0]) &&
            (isTextMarker(m) || slot.Maximum[0] > m)) {
            m = slot.Maximum[0];
        }
    }
    return isTextMarker(m) || mrc_ == nullptr ? m : m * mrc_->getMultiplierCols();
}

// The plain mean of the slot means, without weighting by samples: slots with means 2 and 4 give 3,
// however many samples each holds. Slots without a mean are not counted, and with none at all the
// result is 0.
double tMapLine::getMeanAlles() const {
    double sum = 0;
    int n = 0;
    for (const tResultRec& slot : slots_) {
        if (!slot.Mittel.empty() && !isTextMarker(slot.Mittel[0])) {
            sum += slot.Mittel[0];
            ++n;
        }
    }
    const double mean = n == 0 ? 0.0 : sum / n;
    return mrc_ != nullptr ? mean * mrc_->getMultiplierCols() : mean;
}

// ---- the current slot

QString tMapLine::GetFormAusgabe() const {
    return current_ != nullptr ? current_->Ausgabe : QString();
}

std::int32_t tMapLine::GetIntervallStart() const {
    return current_ != nullptr ? current_->Start : ft::kInvalidTime;
}

double tMapLine::getProzent() const {
    return current_ != nullptr && !current_->Prozent.empty() ? current_->Prozent[0] : ft::kNoValue;
}

QString tMapLine::getMinima() const {
    if (current_ == nullptr || current_->Minimum.empty() || isTextMarker(current_->Minimum[0])) {
        return {};
    }
    // mrc_ needs no null test here: slots are filled only while a definition is bound, and SetMrc
    // clears current_ whenever it changes the binding.
    return fourDecimals(current_->Minimum[0] * mrc_->getMultiplierCols());
}

QString tMapLine::getMaxima() const {
    if (current_ == nullptr || current_->Maximum.empty() || isTextMarker(current_->Maximum[0])) {
        return {};
    }
    return fourDecimals(current_->Maximum[0] * mrc_->getMultiplierCols());
}

QString tMapLine::getMittel() const {
    if (current_ == nullptr || current_->Mittel.empty() || isTextMarker(current_->Mittel[0])) {
        return {};
    }
    return fourDecimals(current_->Mittel[0] * mrc_->getMultiplierCols());
}

QString tMapLine::GetSumme() const {
    if (current_ == nullptr || current_->Summe.empty() || isTextMarker(current_->Summe[0])) {
        return {};
    }
    // Sums have a multiplier of their own, separate from the one used for minimum, maximum and
    // mean.
    return fourDecimals(current_->Summe[0] * mrc_->getMultiplierSum());
}

// Run removes slots without data, so after it this is the start of the first slot that has data,
// which can be later than the start of the period. Without slots the result is 0.
double tMapLine::getFirstDate() const {
    return slots_.empty() ? 0.0 : ft::rlm().ConvertSecsToDateTimeValue(slots_.front().Start);
}

double tMapLine::getLastDate() const {
    return slots_.empty() ? 0.0 : ft::rlm().ConvertSecsToDateTimeValue(slots_.back().Ende);
}

QString tMapLine::lineText(int i, double value) const {
    if (isTextMarker(value)) {
        return {};
    }
    const auto line = lineOf(i);
    // The line chooses its number of decimals; two are used when the column has no line.
    return foundation::util::fixedText(value, line ? line->getNkStellen() : 2);
}

QString tMapLine::getMittel_Liste(int i) const {
    // validColumn checks against the overall vectors, so the index into the slot relies on each
    // slot having at least as many entries as they do.
    if (current_ == nullptr || !validColumn(i)) {
        return {};
    }
    return lineText(i, current_->Mittel[static_cast<std::size_t>(i)]);
}

QString tMapLine::getSum_Liste(int i) const {
    if (current_ == nullptr || !validColumn(i)) {
        return {};
    }
    return lineText(i, current_->Summe[static_cast<std::size_t>(i)]);
}

// ---- the lines over the whole period

QString tMapLine::getMin_ListeAlles(int i) const {
    return validColumn(i) ? lineText(i, overallMin_[static_cast<std::size_t>(i)]) : QString();
}

QString tMapLine::getMax_ListeAlles(int i) const {
    return validColumn(i) ? lineText(i, overallMax_[static_cast<std::size_t>(i)]) : QString();
}

// The invalid time answers both a bad index and a column for which no extreme was taken; the text
// getters turn it into an empty string.
std::int32_t tMapLine::overallMinAt(int i) const {
    return validColumn(i) ? overallMinAt_[static_cast<std::size_t>(i)] : ft::kInvalidTime;
}

std::int32_t tMapLine::overallMaxAt(int i) const {
    return validColumn(i) ? overallMaxAt_[static_cast<std::size_t>(i)] : ft::kInvalidTime;
}

QString tMapLine::getMin_ListeAllesAt(int i) const {
    const std::int32_t at = overallMinAt(i);
    return at == ft::kInvalidTime ? QString() : ft::rlm().ReturnDateTimeString(at);
}

QString tMapLine::getMax_ListeAllesAt(int i) const {
    const std::int32_t at = overallMaxAt(i);
    return at == ft::kInvalidTime ? QString() : ft::rlm().ReturnDateTimeString(at);
}

// Reads the total gathered during the evaluation instead of walking the slots. It starts at 0, so
// a column without data shows a zero, while wind columns hold the marker and show nothing.
QString tMapLine::getDSumme(int i) const {
    return validColumn(i) ? lineText(i, overallSum_[static_cast<std::size_t>(i)]) : QString();
}

QString tMapLine::getSum_ListeAlles(int i) const {
    if (!validColumn(i)) {
        return {};
    }
    double sum = 0;
    // Tells a true total of 0 from no sum at all: a slot with sum 0 yields a zero text, markers
    // alone yield an empty one.
    bool any = false;
    for (const tResultRec& slot : slots_) {
        if (!isTextMarker(slot.Summe[static_cast<std::size_t>(i)])) {
            sum += slot.Summe[static_cast<std::size_t>(i)];
            any = true;
        }
    }
    return any ? lineText(i, sum) : QString();
}

// Averages the slot means with equal weight, as getMeanAlles does for column 0, but gives an empty
// text when no slot has a mean.
QString tMapLine::getMean_ListeAlles(int i) const {
    if (!validColumn(i)) {
        return {};
    }
    double sum = 0;
    int n = 0;
    for (const tResultRec& slot : slots_) {
        if (!isTextMarker(slot.Mittel[static_cast<std::size_t>(i)])) {
            sum += slot.Mittel[static_cast<std::size_t>(i)];
            ++n;
        }
    }
    return n > 0 ? lineText(i, sum / n) : QString();
}

// Adds the slot means without dividing. There is no check for missing values, so a column of
// markers gives the text of 0.
QString tMapLine::getMeanSumme(int i) const {
    if (!validColumn(i)) {
        return {};
    }
    double sum = 0;
    for (const tResultRec& slot : slots_) {
        if (!isTextMarker(slot.Mittel[static_cast<std::size_t>(i)])) {
            sum += slot.Mittel[static_cast<std::size_t>(i)];
        }
    }
    return lineText(i, sum);
}

QString tMapLine::GetDesc_Liste(int i) const {
    const auto line = lineOf(i);
    return line ? line->getErstelletext(3) : QString();
}

QString tMapLine::getDIM(int i) const {
    const auto line = lineOf(i);
    if (!line) {
        return {};
    }
    const QString unit = line->getErstelletext(8);
    // The comparison ignores case and outer spaces, so " km/h " matches too. Other units are
    // returned exactly as the line gives them.
    return unit.trimmed().toUpper() == QStringLiteral("KM/H") ? QStringLiteral("m/s") : unit;
}

// Depends on the units last read by ReloadDims; a column without a line is never a sum column.
bool tMapLine::getIsSumDim(int i) const {
    const auto line = lineOf(i);
    return line && measuring::line::isSummenberichtkanal(line->line(), sumUnits_);
}

}  // namespace reports::tables
