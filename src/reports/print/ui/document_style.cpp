/*
 * Stores the font and pen values and reports real changes only: a new DocumentFont has size 10, so
 * setSize(10) stays silent and setSize(12) raises OnChange once. The field is set before the
 * event, so a handler that reads it gets the new value.
 */
#include "reports/print/ui/document_style.h"

namespace reports::print {
namespace {

template <typename T>
bool assign(T& field, const T& value) {
    if (field == value) {
        return false;
    }
    field = value;
    return true;
}

}  // namespace

void DocumentFont::changed() {
    // Calling an empty std::function would throw, and OnChange is empty until an owner sets it.
    if (OnChange) {
        OnChange();
    }
}

void DocumentFont::setName(const QString& name) {
    if (assign(name_, name))
        changed();
}

void DocumentFont::setSize(int points) {
    if (assign(size_, points))
        changed();
}

void DocumentFont::setStyle(std::uint8_t style) {
    if (assign(style_, style))
        changed();
}

void DocumentFont::setColor(ColorRef color) {
    if (assign(color_, color))
        changed();
}

void DocumentPen::changed() {
    if (OnChange) {
        OnChange();
    }
}

void DocumentPen::setWidth(int width) {
    if (assign(width_, width))
        changed();
}

void DocumentPen::setStyle(PenStyle style) {
    if (assign(style_, style))
        changed();
}

void DocumentPen::setColor(ColorRef color) {
    if (assign(color_, color))
        changed();
}

void DocumentPen::setMode(PenMode mode) {
    if (assign(mode_, mode))
        changed();
}

}  // namespace reports::print
