#pragma once
// The layouts of the two flow reports, filled from the report variables (flow_variables.h) over the
// data set "frdsdata" (one record per slot of the evaluation):
// - `frReport1`, the sum report: per slot the availability, minimum, maximum, mean and sum, then the
//   slot count and the totals with their units;
// - `frReport2`, the standard report: per slot the mean of each of up to 8 lines, then each line's
//   minimum and maximum with their times, mean, discrete sum and sum of the means.
// Both carry the head picture at the top right of the page header, the address, the date, the
// period, and "Report: <name>" with "page/pages" in the page footer.

#include "reports/print/form/form_report.h"

#include <QString>

#include <memory>

namespace reports::flow {

inline constexpr const char* kFlowDataSet = "frdsdata";
inline constexpr const char* kHeadPictureName = "Picture1";

std::unique_ptr<print::form::FormReport> makeSumReportLayout();
std::unique_ptr<print::form::FormReport> makeStandardReportLayout();

// `frReport1BeforePrint` for the head picture: it is drawn from file when that file exists; otherwise
// the picture is left out.
void setHeadPicture(print::form::FormReport& report, const QString& file);

}  // namespace reports::flow
