#pragma once
// The rows of the measurement set-up's printout, worked out without a print document: the file
// information, the measuring cycle and one block per active channel. The drawing code
// (ui/setup_printout_drawing.h) turns the column steps into positions with the document's average
// character width and writes the rows.

#include <QString>

#include <cstdint>
#include <vector>

namespace logger {
class LineList;
}
namespace logger::images {
class tIxonSensoren;
}

namespace logger::setup {

class DArudezo;
class TEinheitDat;
class TFuehlerDat;

// The type of a row: plain 9 point, the small 6-point header rows of the channel list, and the
// small italic hint.
enum class PrintoutFont { Plain, Small, SmallItalic };

struct PrintoutCell {
    int column = 0;  // index into the section's columns
    QString text;    // nothing is written for an empty text
    PrintoutFont font = PrintoutFont::Plain;
};

struct PrintoutRow {
    std::vector<PrintoutCell> cells;
    int spaceAfter = 0;  // print units below the row
};

struct PrintoutSection {
    QString heading;
    // Column 0 lies at the left edge; column i + 1 lies columnSteps[i] average characters right of
    // column i.
    std::vector<std::uint8_t> columnSteps;
    std::vector<PrintoutRow> rows;
};

// Where the printout looks things up.
struct PrintoutSources {
    const TEinheitDat& units;
    const TFuehlerDat& sensors;
    const images::tIxonSensoren& sensorList;
    LineList* lines = nullptr;  // without a line list no channel is printed
    std::int32_t cycleSeconds = 0;
};

PrintoutSection fileInfoSection(const DArudezo& setup);
PrintoutSection cycleSection(std::int32_t cycleSeconds);
// One block per channel record, in list order, whose data line exists and is switched on.
PrintoutSection channelSection(const DArudezo& setup, const PrintoutSources& sources);

// A limit as "<value> <unit>" with the line's decimal places; "-" for the no-value marker.
QString limitText(double limit, int decimals, const QString& unit);

}  // namespace logger::setup
