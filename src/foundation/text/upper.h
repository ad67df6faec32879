#pragma once
// Upper case of stored names.

#include "foundation/util/ansi.h"

#include <QString>

namespace foundation::text {

// Upper case as the program's stored names are upper-cased ("ß" stays "ß"): util::upperAnsi.
inline QString Upper(const QString& text) {
    return util::upperAnsi(text);
}

}  // namespace foundation::text
