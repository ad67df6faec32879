#pragma once
// Leading and trailing blanks of a text.

#include <QString>

namespace foundation::text {

// Remove leading, trailing or both kinds of blanks (only " ", no other white space).
QString DelFirstBlanks(const QString& text);
QString DelLastBlanks(const QString& text);
QString DelFirstAndLastBlanks(const QString& text);

}  // namespace foundation::text
