#pragma once
// The partner line a wind report needs: the direction line beside a wind speed line.
//
// The thread that builds the report.

#include "measuring/line/report_values.h"

namespace measuring::list {

class tMultiLine;

// `TDLine.ReturnPartnerKanal`: for a wind speed line the line of the same device with the next
// channel number; none for any other line or when the list holds no such line.
line::TDLine* ReturnPartnerKanal(const line::TDLine& line, const tMultiLine& lines);

// The wind values of a speed line over an interval; the direction line is the line of the same
// device with the next channel number.
line::WindReport BerechneNormalReportWind(const line::TDLine& speedLine, const tMultiLine& lines,
                                          std::int32_t start, std::int32_t end);

}  // namespace measuring::list
