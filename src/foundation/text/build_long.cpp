/*
 * Hashes a name in unsigned arithmetic, where overflow wraps by definition; "a" (97) shifts by 1,
 * multiplies by 97 and gives 2147483551.
 */
#include "foundation/text/build_long.h"

#include "foundation/util/ansi.h"

namespace foundation::text {

std::int32_t BuildLong(const QString& name, const QString& suffix) {
    const QByteArray bytes = util::toAnsi(QString(name + suffix).left(255));
    std::uint32_t h = 0xFFFFFFFFu;
    for (const char ch : bytes) {
        const auto c = static_cast<std::uint8_t>(ch);
        h = (h >> (c % 8)) * c;
    }
    return static_cast<std::int32_t>(h);
}

}  // namespace foundation::text
