#pragma once
// How a line of a text instrument picks its value out of a text line of the instrument's memory
// output. Two layouts: the label layout, where the channel's label (" 001:", " 01:", or with "!" for
// ":") is followed by the value up to the next blank; and module tables, whose header row names each
// column ("DDCC:", device and channel) and whose rows are ";"-separated fields. A text line keeps the
// found text instead of a value.
//
// Positions are 1-based in the buffer as the engine hands it over, over its whole length: the read-out
// blanks the time with 0xFF bytes and the hundredths with zero bytes before the scan, and the value
// behind them must still be found.
//
// Thread: the read-out (main thread), between two text lines of the engine.

#include <QByteArray>

#include <cstdint>

namespace measuring::line {

class TDLine;

// `TDLine.ScanOver`: ScanStart and ScanEnd of the line's value in the label layout (0 when the label
// is missing or the value would begin beyond the buffer).
void ScanOver(TDLine& line, const QByteArray& buffer);
// `TDLine.ExtractAndAddmesswert`: scans and hands the value to the line's online entry; a text that is
// no number hands 1.7e308; a text line keeps the text (cleared on an error). Lines with a negative
// channel number have no label and are left alone.
void ExtractAndAddmesswert(TDLine& line, const QByteArray& buffer);

// `TDLine.ScanPlaceTabForModul`: the line's column in the module table's header (0: not found).
void ScanPlaceTabForModul(TDLine& line, const QByteArray& header, std::int16_t module);
// `TDLine.ScanOverTabForModul`: the field of the line's column in a row becomes the pending sample; an
// empty field gives no sample for the row, a field that is no number the sample 1.7e308.
void ScanOverTabForModul(TDLine& line, const QByteArray& row);

}  // namespace measuring::line
