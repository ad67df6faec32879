/*
 * Turns texts into numbers, with 0 for null or unreadable input; fractional numbers go through the
 * settings' own parser, whole ones through Qt's.
 */
#include "foundation/text/numbers_from_text.h"

#include "foundation/settings/ini_values.h"
#include "foundation/util/ansi.h"

#include <QByteArray>

#include <cstring>

namespace foundation::text {

double TextToFloat(const QString& text) {
    return settings::parseIniFloat(text).value_or(0);
}

double PCharToFloat(const char* text) {
    if (!text)
        return 0;
    return TextToFloat(util::fromAnsi(QByteArrayView(text, static_cast<qsizetype>(std::strlen(text)))));
}

std::int32_t PCharToInt(const char* text) {
    if (!text)
        return 0;
    bool ok = false;
    // Blanks around the number are dropped: " 42 " gives 42, "4.5" gives 0.
    const int value = QByteArray(text).trimmed().toInt(&ok);
    return ok ? value : 0;
}

}  // namespace foundation::text
