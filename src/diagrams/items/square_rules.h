#pragma once
// The status-square row and the text value panel without a painter: square places and colours, the
// panel's value text and the font sizes that let its texts fill the panel, measured through a
// text-width interface so the arithmetic runs without fonts.

#include <QLocale>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>
#include <optional>

namespace diagrams::items {

// One square's side, the row's height and the step from a mouse position to a square.
inline constexpr int kSquareSize = 30;
// Width of a row of n squares (neighbours share their border column); 30 without lines.
int squareRowWidth(int lineCount);
// The square under x; nullopt beyond the last one.
std::optional<int> squareAt(int x, int lineCount);
// Square i's rectangle, one column wider than the step.
QRect squareRect(int index);

// Text and background of a square (0x00BBGGRR); buttonFace: the background is the system button face.
struct SquareColours {
    std::uint32_t text = 0;
    std::uint32_t back = 0;
    bool buttonFace = false;
    bool operator==(const SquareColours&) const = default;
};
// No samples or state 0: black on button face; a marker value: black on grey whatever the state;
// states 1..4: white on the state's limit colour.
SquareColours squareColours(bool hasSamples, bool markerValue, std::uint8_t limitState);
// The limit colour of state 1..4; black for others.
std::uint32_t limitStateColour(std::uint8_t limitState);

// The Windows MulDiv: a * b / c rounded to the nearest, halves away from zero; -1 when c is 0.
int mulDiv(int a, int b, int c);

// The panel's value text (`SetZahl`): a marker gives "--- " and the unit, a value its decimals,
// two blanks and the unit; blanks at both ends removed, at most 255 characters.
QString panelValueText(double value, int decimals, const QString& unit, const QLocale& locale = QLocale::system());

// How wide a text is at a point size, plain or bold.
class TextWidths {
public:
    virtual ~TextWidths() = default;
    virtual int width(const QString& text, int pointSize, bool bold) const = 0;
};
struct PanelFontSizes {
    int title = 0;
    int value = 0;
    bool operator==(const PanelFontSizes&) const = default;
};
// `CalcTextWidths`: 8 and 18 per 65 pixels of height, each lowered while its text is wider than 90
// percent of the width (at most down to 1).
PanelFontSizes fitPanelFontSizes(QSize panel, const QString& title, const QString& value, const TextWidths& widths);
// The texts' rows: 8 and 28 per 65 pixels of height.
int panelTitleTop(int height);
int panelValueTop(int height);

}  // namespace diagrams::items
