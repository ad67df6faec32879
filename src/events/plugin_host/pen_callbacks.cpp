/*
 * Converts between the 8-bit texts of the plug-ins and the host's QString. PenTranslate looks a
 * key up and copies the text into the caller's buffer. PenFormat sends a template through
 * formatTemplate, with begin time and message taken from the shared alarm data, and hands back a
 * pointer to a buffer of the calling thread.
 */
#include "events/plugin_host/pen_callbacks.h"

#include "events/alarms/plugin_alarm_data.h"
#include "events/plugin_api/notify_api.h"
#include "foundation/text/date_words.h"
#include "foundation/text/lang.h"
#include "foundation/util/ansi.h"

#include <QByteArray>
#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <cstring>

namespace events::plugin_host {

void PenTranslate(std::int32_t maxLength, char* dest, const char* key) {
    if (!dest)
        return;
    // Terminated before the key is tested, so a null key leaves an empty text.
    dest[0] = '\0';
    if (!key)
        return;
    const QByteArray keyBytes(key, qsizetype(strnlen(key, NOTIFY_TEXT_CAPACITY)));
    QString text = foundation::text::GetText(0, foundation::util::fromAnsi(keyBytes));
    if (text.isEmpty())
        text = foundation::text::kNoStrResFound;
    const QByteArray bytes = foundation::util::toAnsi(text);
    // A maximum of -1 becomes 0 and 1000 becomes 255, so the terminating zero lands at index 255
    // at the latest.
    const qsizetype most = std::clamp<qsizetype>(maxLength, 0, NOTIFY_TEXT_CAPACITY);
    const qsizetype count = std::min(most, bytes.size());
    std::memcpy(dest, bytes.constData(), std::size_t(count));
    dest[count] = '\0';
}

QString myReplace(const QString& text, const QString& what, const QString& replacement) {
    if (what.isEmpty())
        return text;
    QString out;
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(what, from); at >= 0; at = text.indexOf(what, from)) {
        out += text.mid(from, at - from);
        out += replacement;
        from = at + what.size();
    }
    out += text.mid(from);
    return out;
}

QString formatTemplate(const QString& text, const QString& begin, const QString& message,
                       std::int32_t maxLength) {
    QString out = text;
    while (!out.isEmpty() && out.back() <= QChar(' '))
        out.chop(1);
    out = myReplace(out, QStringLiteral("%d%"), begin);
    // The message goes in last, so a "%d%" inside the message text stays as it is.
    out = myReplace(out, QStringLiteral("%s%"), message);
    const qsizetype length = std::max<std::int32_t>(maxLength, 0);
    if (out.size() > length)
        out.truncate(length);
    // With a maximum of 5, "abcdefg" becomes "abcde" and "abc" gets two blanks.
    return out.leftJustified(length, QLatin1Char(' '));
}

QString dayCountText(double dayCount) {
    const QDateTime base(QDate(1899, 12, 30), QTime(0, 0));
    // The half rounds to the nearest millisecond before the cast cuts off the fraction. A day
    // count of 1.5 gives 129600000 ms, noon on 31 December 1899.
    const qint64 ms = qint64(dayCount * 86400000.0 + (dayCount >= 0 ? 0.5 : -0.5));
    return foundation::text::regionalLocale().toString(base.addMSecs(ms), QLocale::ShortFormat);
}

void PenFormat(std::int32_t maxLength, char** text) {
    if (!text)
        return;
    // Outlives the call because the plug-in reads it afterwards; one buffer per thread keeps
    // parallel runs from overwriting each other's text.
    thread_local QByteArray formatted;
    const QString templ = *text ? foundation::util::fromAnsi(QByteArrayView(*text)) : QString();
    alarms::pl_lock();
    const QString begin = dayCountText(alarms::plugInAlarmData().begin);
    const QString message = alarms::plugInAlarmData().message;
    alarms::pl_unlock();
    formatted = foundation::util::toAnsi(formatTemplate(templ, begin, message, maxLength));
    *text = formatted.data();
}

}  // namespace events::plugin_host
