/*
 * Turns the samples of one line into a mean kinetic temperature per period and formats it for the
 * report. Run asks MT for the temperature of each interval, lets meanKineticKelvin combine them
 * and stores value, unit and actual span in results_ under the period's index, where the getters
 * read them. SetLine has to come before Run, since without a line no interval gives a temperature.
 * If asked for, Run also gathers the interval values as text and writes them to a file named after
 * the mean type and the line.
 */
#include "reports/mkt/mkt_calc.h"

#include "foundation/settings/folders.h"
#include "foundation/time/markers.h"
#include "foundation/time/rlm.h"
#include "foundation/util/ansi.h"
#include "foundation/util/file_names.h"
#include "foundation/util/qja_file_stream.h"
#include "measuring/line/report_values.h"

#include <QDir>

#include <cmath>
#include <exception>
#include <mutex>

namespace reports::mkt {

namespace ft = foundation::time;

namespace {

// A value as the validation file and the report write it: the line's decimals, "." and no blanks.
QString plainNumber(measuring::line::TDLineView line, double value) {
    // The comma is turned into a point first and the blanks go last, so a text such as "1 234,5"
    // ends as "1234.5". In a validation line a comma can then only be the separator between two
    // numbers.
    return line.MyFormat(value).replace(QLatin1Char(','), QLatin1Char('.')).remove(QLatin1Char(' '));
}

}  // namespace

std::optional<double> meanKineticKelvin(const std::vector<double>& kelvins, double deltaH, double r) {
    if (kelvins.empty() || deltaH == 0 || r == 0) {
        return std::nullopt;
    }
    // For one temperature logarithm and exponential cancel and it comes back unchanged. With 290
    // and 310 K and deltaH / r = 10000 the result is about 304.4 K, above the plain mean of 300,
    // because warm intervals weigh more.
    double sum = 0;
    for (double t : kelvins) {
        sum += std::exp(-deltaH / (r * t));
    }
    const double mkt = (deltaH / r) / -std::log(sum / static_cast<double>(kelvins.size()));
    // An infinite or undefined quotient becomes "none" here, so callers need to test just the
    // optional.
    return std::isfinite(mkt) ? std::optional<double>(mkt) : std::nullopt;
}

// The period and interval lists are kept as references, so they must outlive this object. results_
// gets its size here once; the interval list must not grow before Run, which indexes both alike.
TMKTCalc::TMKTCalc(const MktParameters& parameters, const TTimeList& periods, const std::vector<TTimeList>& intervals)
    : parameters_(parameters), periods_(periods), intervals_(intervals), results_(intervals.size()) {}

std::optional<double> TMKTCalc::MT(const TTimeRecord& interval, bool first, bool last, MktPeriodResult& period,
                                   QStringList* validation) const {
    if (!line_) {
        return std::nullopt;
    }
    measuring::line::MktInterval how;
    // Extending incomplete intervals and checking for gaps exclude each other, hence the negation.
    // Start and end are checked just at the outer intervals of the period.
    how.checkGaps = !parameters_.extendIncompleteIntervals;
    how.checkStart = first;
    how.checkEnd = last;
    how.meanType = parameters_.meanType;
    measuring::line::MktValues values;
    // The span found so far goes in and comes back below, so it is carried from interval to
    // interval through the period's result. It is copied back even when this interval gives no
    // temperature.
    values.firstTime = period.actualStart;
    values.lastTime = period.actualEnd;
    {
        // The lock covers the reading of the samples alone; formatting the text afterwards runs
        // without it.
        const std::lock_guard lock(line_->Lock());
        measuring::line::berechneTInK(line_->line(), interval.start, interval.end, how, values);
    }
    period.actualStart = values.firstTime;
    period.actualEnd = values.lastTime;
    if (values.found == 0) {
        return std::nullopt;
    }
    if (validation != nullptr) {
        // The two min/max types write both values, for example "4.5,21.0", the others write the
        // single mean.
        const bool minMax = parameters_.meanType == kDayMinMax || parameters_.meanType == kWeekMinMax;
        *validation << (minMax ? plainNumber(*line_, values.minimumOrMean) + QLatin1Char(',') +
                                     plainNumber(*line_, values.maximum)
                               : plainNumber(*line_, values.minimumOrMean));
    }
    return values.kelvin;
}

void TMKTCalc::Run() {
    QStringList validation;
    for (std::size_t i = 0; i < intervals_.size(); ++i) {
        MktPeriodResult& result = results_[i];
        // Clearing the result first lets Run be called again without a span or value left from the
        // run before.
        result = MktPeriodResult{};
        result.actualStart = ft::kInvalidTime;
        result.actualEnd = ft::kInvalidTime;
        if (validationFiles_ && i < periods_.size()) {
            validation << ft::rlm().ReturnDateTimeString(periods_[i].start) + QStringLiteral(" -> ") +
                              ft::rlm().ReturnDateTimeString(periods_[i].end);
        }
        std::vector<double> kelvins;
        const TTimeList& intervals = intervals_[i];
        for (std::size_t k = 0; k < intervals.size(); ++k) {
            // A period with one interval passes true for both first and last. Intervals without a
            // temperature are left out and so do not count in the mean.
            if (auto t = MT(intervals[k], k == 0, k + 1 == intervals.size(), result,
                            validationFiles_ ? &validation : nullptr)) {
                kelvins.push_back(*t);
            }
        }
        const std::optional<double> mkt = meanKineticKelvin(kelvins, parameters_.deltaH, parameters_.r);
        // The unit belongs to the period even without a value: the report writes it after "---" too.
        result.unit = parameters_.inKelvin ? QStringLiteral(" K")
                      : line_              ? line_->getErstelletext(8)
                                           : QString();
        // The calculation is in kelvin throughout; the change to the line's own unit comes last
        // and is left out when kelvin is wanted.
        if (!mkt) {
            result.value = ft::kNoValue;
        } else if (parameters_.inKelvin) {
            result.value = *mkt;
        } else {
            result.value = line_ ? line_->MKTinLineDim(*mkt) : *mkt;
        }
    }
    if (validationFiles_ && line_) {
        // One file per run holding every period, each under its heading; a failed write is not fatal.
        try {
            foundation::util::TQJAFileStream stream(validationFileName(), false, false);
            const QByteArray bytes = foundation::util::toAnsi(validation.join(QStringLiteral("\r\n")) +
                                                              QStringLiteral("\r\n"));
            // Only a completely written file is committed; a short write is cancelled. The results
            // are already stored by then and do not depend on the file.
            if (stream.Write(bytes.constData(), bytes.size()) == bytes.size()) {
                stream.Commit();
            } else {
                stream.Cancel();
            }
        } catch (const std::exception&) {
        }
    }
}

QString TMKTCalc::GetMKTAsString(int period) const {
    // at() throws std::out_of_range for a period that does not exist, negative numbers included.
    const MktPeriodResult& result = results_.at(period);
    // The unit is kept as it is, a leading blank included (" K" gives two blanks before the K).
    const QString number =
        line_ && !ft::compWrongData(result.value) ? plainNumber(*line_, result.value) : QStringLiteral("---");
    return number + QLatin1Char(' ') + result.unit;
}

QString TMKTCalc::validationFileName() const {
    QString name = QString::number(parameters_.meanType + 1) + QLatin1Char('_') +
                   (line_ ? line_->getErstelletext(3087) : QString());
    // The extension is added after this, so its point survives: mean type 0 and the line text
    // "Tank 1.2" give "1_Tank_1_2.mkt".
    name.replace(QLatin1Char(' '), QLatin1Char('_')).replace(QLatin1Char('.'), QLatin1Char('_'));
    // A line text may hold characters a file name cannot ("/", ":", control characters).
    for (QChar& c : name) {
        if (foundation::util::unsafeInFileName(c)) {
            c = QLatin1Char('_');
        }
    }
    return QDir(foundation::settings::welcherPfad(kMktFolderKind, true)).filePath(name + QStringLiteral(".mkt"));
}

}  // namespace reports::mkt
