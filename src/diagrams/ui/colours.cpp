/*
 * Turns a stored colour into a QColor: the high byte decides between a direct conversion and a
 * palette role. For example, 0xFF00000F gives index 15, the Button role; an index without a case
 * gives the window background.
 */
#include "diagrams/ui/colours.h"

#include "foundation/util/colorref.h"

namespace diagrams::ui {

QColor toQColor(std::uint32_t colour, const QPalette& palette) {
    if ((colour & 0xFF000000) != kSystemColour)
        return foundation::util::fromColorRef(colour);
    switch (colour & 0xFF) {
        case 15:
            return palette.color(QPalette::Button);
        case 16:
            return palette.color(QPalette::Dark);
        case 20:
            return palette.color(QPalette::Light);
        case 2:
            return palette.color(QPalette::Highlight);
        case 9:
            return palette.color(QPalette::HighlightedText);
        default:
            return palette.color(QPalette::Window);
    }
}

}  // namespace diagrams::ui
