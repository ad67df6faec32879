/*
 * Turns a count of seconds into date text and the wall clock into such a count, doing the
 * arithmetic in UTC so that daylight-saving changes never shift a result.
 */
#include "events/store/time_text.h"

#include <QDateTime>

namespace events {
namespace {

// System times count seconds from 1 January 2060 00:00:00 local time.
QDateTime epoch() {
    return QDateTime(QDate(2060, 1, 1), QTime(0, 0), Qt::UTC);
}

}  // namespace

QString eventTimeText(std::int32_t systemTime) {
    return epoch().addSecs(systemTime).toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
}

std::int32_t currentSystemTime() {
    const QDateTime local = QDateTime::currentDateTime();
    // Relabels the local clock reading as UTC to match epoch(), so secsTo adds no zone offset;
    // before 2060 the result is negative.
    const QDateTime asWritten(local.date(), local.time(), Qt::UTC);
    return static_cast<std::int32_t>(epoch().secsTo(asWritten));
}

}  // namespace events
