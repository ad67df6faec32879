#pragma once
// Small edits of short texts: path separators, trailing characters, blanks and NULs.

#include <QChar>
#include <QString>

namespace foundation::util {

// Appends c unless the text already ends with it (an empty text gets c).
QString AddChar(QString text, QChar c);
// Removes the last character when it is c.
QString DelChar(QString text, QChar c);
// The same with the path separator "/".
QString AddBackslash(QString path);
QString DelBackslash(QString path);

// Every two-character sequence "\n" or "\N" becomes a carriage return (character 13).
QString ErsetzeSlashN(QString text);
// Removes every blank and every NUL character.
QString LoescheLeer(QString text);
// Removes every NUL character.
QString LoescheNull(QString text);

}  // namespace foundation::util
