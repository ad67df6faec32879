/*
 * Works out places, colours and texts for a row of status squares and for a value panel. The
 * square functions share one step of kSquareSize, so hit testing and drawing agree. The panel
 * functions scale start sizes and text rows from the panel height through mulDiv with the same
 * base of 65, which keeps their proportions; the sizes then shrink until the texts fit the width.
 */
#include "diagrams/items/square_rules.h"

#include "diagrams/items/rose_geometry.h"
#include "foundation/colors/limit_colors.h"
#include "foundation/time/markers.h"

#include <cstdlib>

namespace diagrams::items {

namespace {

using foundation::colors::RGB;

}  // namespace

// The added column is the last square's right border: 3 lines give 91.
int squareRowWidth(int lineCount) { return lineCount > 0 ? lineCount * kSquareSize + 1 : kSquareSize; }

std::optional<int> squareAt(int x, int lineCount) {
    // Integer division truncates towards zero, so without this test x = -5 would hit square 0.
    if (x < 0)
        return std::nullopt;
    // A shared border column belongs to the square on its right: x = 30 gives index 1.
    const int index = x / kSquareSize;
    if (index >= lineCount)
        return std::nullopt;
    return index;
}

QRect squareRect(int index) { return {index * kSquareSize, 0, kSquareSize + 1, kSquareSize}; }

std::uint32_t limitStateColour(std::uint8_t limitState) {
    switch (limitState) {
    case 1: return RGB(255, 0, 0);
    case 2: return RGB(0, 0, 255);
    case 3: return foundation::colors::kUpperPreLimitColor;
    case 4: return RGB(36, 187, 219);
    default: return 0;
    }
}

SquareColours squareColours(bool hasSamples, bool markerValue, std::uint8_t limitState) {
    if (!hasSamples)
        return {0, 0, true};
    if (markerValue)
        return {0, RGB(128, 128, 128), false};
    // This range must match the cases in limitStateColour; a state added only there would still
    // show as button face.
    if (limitState >= 1 && limitState <= 4)
        return {RGB(255, 255, 255), limitStateColour(limitState), false};
    return {0, 0, true};
}

int mulDiv(int a, int b, int c) {
    if (c == 0)
        return -1;
    const long long p = static_cast<long long>(a) * b;
    // Adding half the divisor to the absolute product before dividing rounds halves away from
    // zero: -5 * 1 / 2 becomes (5 + 1) / 2 = 3, then -3.
    const long long half = std::llabs(c) / 2;
    const bool negative = (p < 0) != (c < 0);
    const long long q = (std::llabs(p) + half) / std::llabs(c);
    return static_cast<int>(negative ? -q : q);
}

QString panelValueText(double value, int decimals, const QString& unit, const QLocale& locale) {
    QString text;
    if (foundation::time::compWrongData(value))
        text = QStringLiteral("--- ") + unit;
    else
        text = locale.toString(value, 'f', decimals) + QStringLiteral("  ") + unit;
    // With an empty unit the trim also removes the separating blanks.
    return text.trimmed().left(255);
}

PanelFontSizes fitPanelFontSizes(QSize panel, const QString& title, const QString& value, const TextWidths& widths) {
    const int maxWidth = roundHalfEven(panel.width() / 100.0 * 90);
    const auto fit = [&](int size, const QString& text, bool bold) {
        // The loop never lowers a size below 1, but a start size of 0 from a very low panel is
        // returned as it is.
        while (size >= 2 && widths.width(text, size, bold) > maxWidth)
            --size;
        return size;
    };
    return {fit(mulDiv(8, panel.height(), 65), title, false), fit(mulDiv(18, panel.height(), 65), value, true)};
}

int panelTitleTop(int height) { return mulDiv(8, height, 65); }
int panelValueTop(int height) { return mulDiv(28, height, 65); }

}  // namespace diagrams::items
