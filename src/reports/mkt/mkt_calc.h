#pragma once
// `TMKTCalc`: the mean kinetic temperature of one line for every period of an MKT run. Each period's
// day or week intervals give one temperature each (the interval mean, or the middle of its lowest and
// highest value, in kelvin); MKT = (deltaH / R) / (-ln(S / N)) with S the sum of e^(-deltaH / (R T))
// over the N intervals that gave a temperature.
//
// The thread of the MKT job; the line is read under its lock.

#include "measuring/line/line_view.h"
#include "reports/mkt/mkt_definition.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace reports::mkt {

// The actual time span of a period's evaluated samples and its result.
struct MktPeriodResult {
    double value = 1.7e308;  // no value
    QString unit;
    std::int32_t actualStart = -1;
    std::int32_t actualEnd = -1;
};

class TMKTCalc {
public:
    // intervals: for each period its intervals; periods: the periods themselves (validation headings).
    TMKTCalc(const MktParameters& parameters, const TTimeList& periods, const std::vector<TTimeList>& intervals);

    void SetLine(measuring::line::TDLineView line) { line_ = line; }
    std::optional<measuring::line::TDLineView> line() const { return line_; }
    void setCreateValidationTextFiles(bool on) { validationFiles_ = on; }

    // Computes every period; with validation files on, writes this line's file.
    void Run();
    // The interval temperature in kelvin (`MT`), none when the interval gives none. The actual span
    // grows by the samples seen; a validation line is added when asked for.
    std::optional<double> MT(const TTimeRecord& interval, bool first, bool last, MktPeriodResult& period,
                             QStringList* validation) const;

    double GetMKT(int period) const { return results_.at(period).value; }
    const QString& GetMKTDim(int period) const { return results_.at(period).unit; }
    std::int32_t GetTatStart(int period) const { return results_.at(period).actualStart; }
    std::int32_t GetTatEnde(int period) const { return results_.at(period).actualEnd; }
    int GetCount() const { return static_cast<int>(results_.size()) - 1; }
    // The MKT with the line's decimals, "." as separator, no blanks, then a blank and the unit as it
    // is; "---" in place of the number without a value.
    QString GetMKTAsString(int period) const;

    // "<mean type + 1>_<line text>.mkt" in the MKT folder, blanks and "." as "_".
    QString validationFileName() const;

private:
    MktParameters parameters_;
    const TTimeList& periods_;
    const std::vector<TTimeList>& intervals_;
    std::optional<measuring::line::TDLineView> line_;
    bool validationFiles_ = false;
    std::vector<MktPeriodResult> results_;
};

// The mean kinetic temperature in kelvin of interval temperatures; none without any, and none when
// the constants make no number (R or deltaH of 0).
std::optional<double> meanKineticKelvin(const std::vector<double>& kelvins, double deltaH, double r);

}  // namespace reports::mkt
