#include "measuring/lineselect/line_columns.h"

namespace measuring::lineselect {

const std::array<LineColumn, kColumnCount>& lineColumns() {
    static const std::array<LineColumn, kColumnCount> columns{{
        // Wide enough for a device and channel with a room name ("IX01/Kühlraum") and the heading
        // "Einheit"; a layout the user stores keeps its own widths.
        {120, 1000, "StResVNTKanal", 3},       // device and channel
        {120, 1001, "StResVNTSensor", 4},      // sensor
        {55, 1002, "StResVNTDim", 8},          // unit
        {250, 1003, "StResVNTDesc", 2048},     // description or name
        {90, 1004, "StResVNTGXXMXX", 65536},   // CAN identifier and channel list text
    }};
    return columns;
}

QString columnText(const line::TDLine& line, int column) {
    if (column < 0 || column >= kColumnCount)
        return {};
    return line.getErstelletext(lineColumns()[static_cast<std::size_t>(column)].mask);
}

QString cellText(const line::TDLine& line, int column) {
    QString text = columnText(line, column);
    if (text.isEmpty())
        text = QStringLiteral(" ");
    return text;
}

}  // namespace measuring::lineselect
