#pragma once
// The MKT report as a form report: the "MKTReport" layout (head with its child band, a master band
// per line, a detail band per period, the signature fields at the end) and `MktReportBinding`, which
// walks the data sets "frDSLines" and "frDSMKT" over an executor's results and answers the report's
// variables (`MKTReportGetValue`).
//
// The thread of the MKT job (the job copy's main thread).

#include "reports/mkt/mkt_executor.h"
#include "reports/print/form/form_report.h"

#include <QString>

#include <memory>
#include <optional>

namespace reports::mkt {

inline const QString kMktReportName = QStringLiteral("MKTReport");
// The longest data folder text the report head shows.
inline constexpr int kMktReportPathLength = 55;

std::unique_ptr<print::form::FormReport> makeMktReportLayout();

class MktReportBinding {
public:
    // Binds the report's data sets and variables to the executor; dataFolder is shown shortened.
    MktReportBinding(print::form::FormReport& report, const TMKTExecutor& executor, QString dataFolder);

    // The value of a report variable (any letter case); none for names the report answers itself.
    std::optional<QString> MKTReportGetValue(const QString& name) const;

    int currentLine() const { return line_; }
    int currentPeriod() const { return period_; }

private:
    const TMKTExecutor& executor_;
    QString dataFolder_;
    int line_ = 0;
    int period_ = 0;
};

// The catalogue text of a mean type (AUSWERTETYP).
QString meanTypeText(std::uint8_t meanType);

}  // namespace reports::mkt
