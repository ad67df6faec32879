/*
 * Finds the direction line by channel number, one above the speed line on the same device (speed
 * 3, direction 4), and passes both to the line-level wind report.
 */
#include "measuring/list/report_lines.h"

#include "measuring/line/dline.h"
#include "measuring/list/multi_line.h"

namespace measuring::list {

line::TDLine* ReturnPartnerKanal(const line::TDLine& line, const tMultiLine& lines) {
    if (!line::isWindSpeedKanal(line)) {
        return nullptr;
    }
    return lines.FindALineByDeviceAndChannel(line.getGeraet(), line.getKanalNumber() + 1);
}

line::WindReport BerechneNormalReportWind(const line::TDLine& speedLine, const tMultiLine& lines,
                                          std::int32_t start, std::int32_t end) {
    // May be null when the list has no such line; it is passed on unchecked.
    const line::TDLine* direction =
        lines.FindALineByDeviceAndChannel(speedLine.getGeraet(), speedLine.getKanalNumber() + 1);
    return line::BerechneNormalReportWind(speedLine, direction, start, end);
}

}  // namespace measuring::list
