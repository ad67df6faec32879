#pragma once
// A text split at its first separator.

#include <QChar>
#include <QString>

namespace foundation::text {

// head = text before the first separator, tail = after it; without separator head is the text.
inline void seperateToStrings(QChar separator, const QString& text, QString& head, QString& tail) {
    const qsizetype at = text.indexOf(separator);
    head = at < 0 ? text : text.left(at);
    tail = at < 0 ? QString() : text.mid(at + 1);
}

}  // namespace foundation::text
