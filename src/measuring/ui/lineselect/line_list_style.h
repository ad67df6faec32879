#pragma once
// The look of a line selection list's tree: its check boxes (`CheckImageKind`) and its column
// headings (`ColumnHeaderStyle`). A proxy of the program's style that the tree and its header use; it
// draws the chosen kinds itself and leaves everything else to the program's style. Main thread only.

#include <QProxyStyle>

#include <cstdint>

namespace measuring::lineselect {

// Modern: the program style's own check boxes. Flat: a white box with a thin frame and a plain tick.
enum class CheckImage : std::uint8_t { Modern, Flat };
// FlatButtons: headings in the button colour with a thin line between them, sunk while pressed.
// Buttons: the program style's raised buttons.
enum class HeaderStyle : std::uint8_t { FlatButtons, Buttons };

class LineListStyle : public QProxyStyle {
    Q_OBJECT
public:
    LineListStyle();

    CheckImage checkImage = CheckImage::Modern;
    HeaderStyle headerStyle = HeaderStyle::FlatButtons;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
};

}  // namespace measuring::lineselect
