/*
 * Looks a German text up in the built-in table, first by the hash of the name with a binary
 * search, which needs the table in ascending signed key order, then by id.
 */
#include "foundation/text/catalogue_fallback.h"

#include "foundation/text/build_long.h"

#include <algorithm>

namespace foundation::text {

QString catalogueFallbackText(int id, const QString& name) {
    const CatalogueFallbackEntry* begin = kCatalogueFallback;
    const CatalogueFallbackEntry* end = kCatalogueFallback + kCatalogueFallbackCount;
    const std::int32_t key = BuildLong(name, QString());
    const auto at = std::lower_bound(
        begin, end, key, [](const CatalogueFallbackEntry& e, std::int32_t k) { return e.key < k; });
    // An empty name hashes to -1, which a real entry could also have, so it must not match.
    if (at != end && at->key == key && !name.isEmpty()) {
        return QString::fromUtf16(at->text);
    }
    if (id > 0) {
        // Several names may share an id; the first in key order answers.
        const auto* byId =
            std::find_if(begin, end, [id](const CatalogueFallbackEntry& e) { return e.id == id; });
        if (byId != end) {
            return QString::fromUtf16(byId->text);
        }
    }
    return {};
}

}  // namespace foundation::text
