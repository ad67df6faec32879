#pragma once
// Names that come from users, documents or devices and become file names inside one folder.

#include <QChar>
#include <QString>

namespace foundation::util {

// A character that a file name must not hold or that would lead out of its folder: control
// characters (also the C1 range) and / \ : * ? " < > |.
bool unsafeInFileName(QChar c);

// A name that can be a file name in its folder as it is: not empty, no unsafe character and no "..".
bool isSafeFileName(const QString& name);

}  // namespace foundation::util
