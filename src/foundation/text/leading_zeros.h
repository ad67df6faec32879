#pragma once
// Leading zeros in front of a number written as text.

#include <QString>

namespace foundation::text {

// "0" in front of a text until the text has width characters.
inline QString FLeadZero(const QString& text, int width) {
    return text.size() >= width ? text : QString(width - text.size(), '0') + text;
}

// "0" in front of a text shorter than 2 characters.
inline QString Leadzero(const QString& text) {
    return FLeadZero(text, 2);
}

}  // namespace foundation::text
