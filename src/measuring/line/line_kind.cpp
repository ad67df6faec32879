/*
 * Builds the device tag: 7 gives "IX07", 123 gives "IX123".
 */
#include "measuring/line/line_kind.h"

namespace measuring::line {

QString deviceTag(std::int16_t device) {
    return QStringLiteral("IX%1").arg(device, 2, 10, QLatin1Char('0'));
}

}  // namespace measuring::line
