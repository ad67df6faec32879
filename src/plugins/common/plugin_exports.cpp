/*
 * Writes the answers of the exports into memory that the host owns, checking the host's pointer
 * first.
 */
#include "plugins/common/plugin_exports.h"

#include "foundation/util/ansi.h"

#include <algorithm>
#include <cstring>

namespace plugins::common {

void writeVersion(int32_t* version) {
    if (version != nullptr) {
        *version = NOTIFY_API_VERSION;
    }
}

void writeMenuName(const char* name, int32_t* size, char* buffer) {
    const auto length = static_cast<int32_t>(std::strlen(name));
    if (size != nullptr) {
        *size = length + 1;
    }
    // A host can ask with a null buffer first: the name "SMS" gives size 4, and the buffer of the
    // second call must hold these 4 bytes.
    if (buffer != nullptr) {
        std::memcpy(buffer, name, static_cast<std::size_t>(length) + 1);
    }
}

void writeResult(const QString& text, char** result) {
    if (result == nullptr || *result == nullptr) {
        return;
    }
    const QByteArray bytes = foundation::util::toAnsi(text);
    // Cutting bytes cannot split a character, as Windows-1252 has one byte for each.
    const auto n = std::min<qsizetype>(bytes.size(), NOTIFY_RESULT_CAPACITY - 1);
    std::memcpy(*result, bytes.constData(), static_cast<std::size_t>(n));
    (*result)[n] = '\0';
}

void writeSuccess(bool value, uint8_t* success) {
    if (success != nullptr) {
        *success = value ? 1 : 0;
    }
}

}  // namespace plugins::common
