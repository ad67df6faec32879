#pragma once
// `GetDIBInBands`: reads an uncompressed Windows bitmap file into a picture band by band. Only one
// band of stored rows is in memory at a time; each band is stretched to its share of the
// destination's height by dropping or repeating rows, never by blending. The head is checked against
// the file's size before any row is read. Main thread (the picture screens).

#include <QImage>
#include <QString>

#include <cstdint>

namespace diagrams::ui {

// draw false: only width and height (positive) are read, and whether the file can be drawn.
// draw true: the destination (whose size the caller set) is filled as well; it becomes an RGB32
// picture. False when the file is refused or cannot be read; reason then says why.
bool GetDIBInBands(const QString& fileName, QImage& destination, std::int64_t bandBytes, bool draw, int& width,
                   int& height, QString* reason = nullptr);

// The largest band buffer any call held (for measurements); resettable.
std::int64_t largestBandBuffer();
void resetLargestBandBuffer();

}  // namespace diagrams::ui
