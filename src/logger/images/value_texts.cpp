/*
 * Turns raw device words, durations and sensor numbers into values and shown texts. The text
 * functions call the number functions beside them and leave the formatting to fixedText; limits
 * and hysteresis share span(), the value of one word step. GetDisplayChannel builds on the index
 * search of getStandardChannel.
 */
#include "logger/images/value_texts.h"

#include "foundation/text/lang.h"
#include "foundation/time/markers.h"
#include "foundation/util/number_texts.h"
#include "logger/images/channel.h"

namespace logger::images {

using foundation::time::kNoValue;
using foundation::util::fixedText;

namespace {
// The arithmetic is done in long double from the single-precision bounds, then handed out as double.
long double span(float min, float max) {
    return (static_cast<long double>(max) - static_cast<long double>(min)) / 65520.0L;
}
}  // namespace

// The marker word is tested before the arithmetic, as it would otherwise come out as a value just
// beyond max. On 0..100 the word 32760 gives 50.
double BerechneFloatValue(std::uint16_t word, float min, float max) {
    if (word == kRawNotSet)
        return kNoValue;
    return static_cast<double>(static_cast<long double>(min) + span(min, max) * word);
}

QString ReturnFloatValueAsString(std::uint16_t word, float min, float max) {
    const double value = BerechneFloatValue(word, min, max);
    return value == kNoValue ? QStringLiteral("-") : fixedText(value);
}

// min stays out because a hysteresis is a distance, not a position: on -50..50 the word 6552 gives
// 10, not -40.
double BerechneFloatValueHysterese(std::uint16_t word, float min, float max) {
    return static_cast<double>(span(min, max) * word);
}

QString ReturnFloatValueHystereAsString(std::uint16_t word, float min, float max) {
    return fixedText(BerechneFloatValueHysterese(word, min, max));
}

// 5400000 ms splits into h = 1, m = 30, s = 0 and reads "1 h 30 min" in the short form. A full
// hour, 3600000, leaves minutes empty and reads "1 h " with a trailing blank.
QString ReturnZyklusZeitAsString(std::int32_t t, bool longForm) {
    const std::int32_t h = t / 3600000;
    const std::int32_t m = (t % 3600000) / 60000;
    const std::int32_t s = (t % 3600000 % 60000) / 1000;
    const QString hours = h != 0 ? QString::number(h) + QStringLiteral(" h") : QString();
    const QString minutes = m != 0 ? QString::number(m) + QStringLiteral(" min") : QString();
    if (longForm) {
        // Built from the back, so each larger part goes in front of what is there; a duration
        // below one second gives an empty text.
        QString text = s != 0 ? QString::number(s) + QStringLiteral(" sec") : QString();
        if (!minutes.isEmpty())
            text = minutes + QLatin1Char(' ') + text;
        if (!hours.isEmpty())
            text = hours + QLatin1Char(' ') + text;
        return text;
    }
    if (t >= 3600000)
        return hours + QLatin1Char(' ') + minutes;
    if (t >= 60000)
        return QStringLiteral(" ") + QString::number(t / 60000) + QStringLiteral(" min");
    if (t >= 1000)
        return QString::number(t / 1000) + QStringLiteral(" s");
    return QString::number(t) + QStringLiteral(" ms");
}

int getStandardChannel(std::int32_t sensorCode, const images::tIxonSensoren& list) {
    images::SensorRecord record;
    for (int i = 0; i < list.getMaxSensoren(); ++i) {
        list.GetSensor(i, record);
        if (record.number() == sensorCode)
            return i;
    }
    return -1;
}

QString GetDisplayChannel(std::int32_t sensorCode, const images::tIxonSensoren& list) {
    const int index = getStandardChannel(sensorCode, list);
    if (index < 0)
        return {};
    images::SensorRecord record;
    list.GetSensor(index, record);
    if (images::tIxonSensoren::isUserSensor(record.number()))
        return record.name();
    return foundation::text::GetText(0, record.name());
}

// 0xEF keeps all bits but 16, so 18 becomes 2.
std::uint8_t Ixon200Alarm(std::uint8_t relayMode) {
    return relayMode & 0xEF;
}

}  // namespace logger::images
