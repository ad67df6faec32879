#pragma once
// `DrawRPDunmoreGW`: the shaded bands beyond a line's lower and upper limit on the single-channel
// limit-band diagram. On screen every row of a band is one line in not-xor mode (colour 0xC8E1E1),
// so drawing twice removes it; on paper the rows are drawn in that colour, or one hatched box when
// the print document is not in line mode. Main thread only.

class QPainter;

namespace measuring::line {
class TDLine;
}

namespace diagrams::ui {

void DrawRPDunmoreGW(QPainter* canvas, const measuring::line::TDLine& line, int left, int top, int right,
                     int bottom, double ymin, double ymax, double yscale, bool toPrinter);

}  // namespace diagrams::ui
