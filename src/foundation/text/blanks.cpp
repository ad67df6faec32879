/*
 * Strips plain spaces by moving an index past them and copying the rest, so an empty or all-blank
 * text comes back empty.
 */
#include "foundation/text/blanks.h"

namespace foundation::text {

QString DelFirstBlanks(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    return text.mid(i);
}

QString DelLastBlanks(const QString& text) {
    qsizetype n = text.size();
    while (n > 0 && text[n - 1] == ' ')
        --n;
    return text.left(n);
}

QString DelFirstAndLastBlanks(const QString& text) {
    return DelLastBlanks(DelFirstBlanks(text));
}

}  // namespace foundation::text
