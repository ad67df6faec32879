/*
 * One test for a single character serves both a caller looking at characters and the check of a
 * whole name.
 */
#include "foundation/util/file_names.h"

#include <algorithm>

namespace foundation::util {

bool unsafeInFileName(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x20 || u == 0x7F || (u >= 0x80 && u <= 0x9F))
        return true;
    return QStringLiteral("/\\:*?\"<>|").contains(c);
}

// ".." is refused anywhere, so "a..b" fails too.
bool isSafeFileName(const QString& name) {
    return !name.isEmpty() && !name.contains(QStringLiteral("..")) &&
           std::none_of(name.begin(), name.end(), unsafeInFileName);
}

}  // namespace foundation::util
