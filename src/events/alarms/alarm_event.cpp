/*
 * Turns an alert into its stored event, puts its value and limits into words and completes the
 * event when the alarm ends. alarmEvent leaves the end and the acknowledgment open as kNoTime, and
 * closeAlarmEvent fills them in later. alarmValuesText builds its line out of alarmValueText
 * pieces, while isSameAlarmEvent compares two records by their list text. The functions keep no
 * state between calls.
 */
#include "events/alarms/alarm_event.h"

#include "events/store/basis_adapter.h"
#include "foundation/text/lang.h"

#include <QLocale>

namespace events::alarms {

bool isSameAlarmEvent(const EventRecord& held, const EventRecord& written) {
    // The list line without its first column, the handle.
    const auto withoutHandle = [](const EventRecord& e) {
        const QString line = unquitLine(e);
        // The cut starts at the first tab. A line without a tab gives indexOf -1, and mid(-1)
        // returns it whole, so the entire text is then compared.
        return line.mid(line.indexOf(QLatin1Char('\t')));
    };
    return withoutHandle(held) == withoutHandle(written);
}

EventRecord alarmEvent(const foundation::app::AlertRecord& record) {
    EventRecord e;
    e.set(field::Time, record.begin);
    e.setText(field::Channel, record.channelText);
    e.setText(field::ShortText, record.shortText);
    e.setText(field::Description, record.description);
    e.set(field::Kind, record.kind);
    e.set(field::EndTime, kNoTime);
    e.set(field::CarriedOver, std::uint8_t{0});
    e.set(field::SampleKind, record.markerKind);
    e.set(field::Validity, kValidityTag);
    e.set(field::PreAlarm, record.preAlarm);
    // The kind decides which field holds the open acknowledgment: FailureAckTime for a system
    // failure, AlarmAckTime for the other kinds.
    switch (record.kind) {
        case kLimitViolation:
            e.set(field::Value, record.value);
            e.set(field::LowerLimit, record.lower);
            e.set(field::UpperLimit, record.upper);
            e.set(field::Decimals, record.decimals);
            e.set(field::AlarmAckTime, kNoTime);
            break;
        case kSystemFailure:
            e.set(field::FailureTime, record.failureTime);
            e.set(field::RestartTime, record.restartTime);
            e.set(field::FailureAckTime, kNoTime);
            break;
        default:
            e.set(field::AlarmAckTime, kNoTime);
            break;
    }
    return e;
}

QString alarmValueText(double value, int decimals) {
    if (value == kNoLimit)
        return QStringLiteral("-");
    // asprintf writes a point whatever the locale, so the separator is exchanged afterwards:
    // 21.456 with 1 decimal becomes "21.5 ", or "21,5 " on a system with a decimal comma.
    QString text = QString::asprintf("%.*f", decimals, value);
    const QString point = QLocale::system().decimalPoint();
    if (point != QLatin1String("."))
        text.replace(QLatin1Char('.'), point);
    return text + QLatin1Char(' ');
}

QString alarmValuesText(const foundation::app::AlertRecord& record, const QString& unit) {
    // A limit that is not set reads "-", without a unit ("-°C" would read as a value).
    const auto unitOf = [u = unit.left(6)](double value) { return value == kNoLimit ? QString() : u; };
    const QString texts[] = {alarmValueText(record.value, record.decimals), unitOf(record.value),
                             alarmValueText(record.lower, record.decimals), unitOf(record.lower),
                             alarmValueText(record.upper, record.decimals), unitOf(record.upper)};
    // The catalogue text takes its six texts as "%s" in order; a value ends with a blank, so "%s%s"
    // reads "21.5 °C".
    QString out = foundation::text::GetText(1212, QStringLiteral("StResAlertMsgMessage"));
    qsizetype from = 0;
    for (const QString& t : texts) {
        const qsizetype at = out.indexOf(QLatin1String("%s"), from);
        if (at < 0)
            break;
        out.replace(at, 2, t);
        // The search goes on behind the inserted text, so a "%s" inside a unit is not taken for
        // the next placeholder. With fewer than six placeholders the remaining texts are dropped.
        from = at + t.size();
    }
    return out;
}

void closeAlarmEvent(EventRecord& event, std::int32_t lastFired, bool acknowledgedHere, std::int32_t now,
                     const QString& user, const QString& text) {
    // This comes before the acknowledgment test, so an alarm acknowledged elsewhere still gets its
    // end time.
    if (lastFired != kNoTime)
        event.set(field::EndTime, lastFired);
    if (!acknowledgedHere)
        return;
    event.setAcknowledgment(now, user);
    event.setText(field::UserText, text.left(255));
    event.set(field::CarriedOver, std::uint8_t{0});
}

}  // namespace events::alarms
