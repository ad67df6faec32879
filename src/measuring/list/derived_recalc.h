#pragma once
// Computing a sum or mean line again from its stored definition, after its source line got more data
// (a memory read-out, loading): its samples are deleted and computed anew from the source line's
// current samples, with a progress bar over the source line's sample count. A derived line whose
// source line is not in the list stays as it is; a mean line over an explicit list of intervals is
// not computed again (the list is not kept).
//
// Main thread.

namespace measuring::line {
class TDLine;
}

namespace measuring::list {

class tMultiLine;

// `TDLine.RecalcSummeOderMittel`: first as a mean line, then as a sum line.
void RecalcSummeOderMittel(line::TDLine& line, const tMultiLine& lines);
void RecalcHalvorMittel(line::TDLine& line, const tMultiLine& lines);
void ReCalcSumme(line::TDLine& line, const tMultiLine& lines);

}  // namespace measuring::list
