/*
 * Compares the client's active alarms with the store's lines, and lays them out as columns for a
 * message. Both functions walk the client's list by index and skip null records. The comparison is
 * by text: each record is turned into an event line and matched on all that follows the event
 * handle.
 */
#include "events/alarms/open_alarms.h"

#include "events/alarms/alarm_event.h"
#include "events/alarms/alert_client.h"
#include "events/store/basis_adapter.h"
#include "foundation/text/lang.h"
#include "foundation/time/rlm.h"

#include <QHash>

#include <algorithm>

namespace events::alarms {
namespace {

// A line without its first column (the event handle): what tells one alarm from another.
QString withoutHandle(const QString& line) {
    // The tab stays at the front of the result: "17\tA\tB" gives "\tA\tB", so openAlarmLines only
    // has to put "-" before it. A line without a tab gives a null string.
    const qsizetype tab = line.indexOf(QLatin1Char('\t'));
    return tab < 0 ? QString() : line.mid(tab);
}

QString kindName(const foundation::app::AlertRecord& r) {
    using foundation::text::GetText;
    // The kind is tested before the pre-alarm flag, so a sensor break with preAlarm set is still
    // named as a sensor break.
    if (r.kind == kSystemFailure)
        return GetText(1959, QStringLiteral("StResEvntSystemausfall"));
    if (r.kind == kSensorBreak)
        return GetText(1957, QStringLiteral("StResEvntFB"));
    if (r.preAlarm != 0)
        return GetText(0, QStringLiteral("StResAlertMsgPreAlarm"));
    return GetText(1956, QStringLiteral("StResEvntGW"));
}

}  // namespace

std::vector<OpenAlarmLine> openAlarmLines(const tAlertClient& client, const QStringList& storeLines) {
    QHash<QString, int> shown;
    for (int i = 0; i < storeLines.size(); ++i)
        shown.insert(withoutHandle(storeLines[i]), i);
    std::vector<OpenAlarmLine> out;
    for (int i = 0; i < client.getAlertCount(); ++i) {
        const foundation::app::AlertRecord* record = client.record(i);
        if (!record)
            continue;
        const QString rest = withoutHandle(unquitLine(alarmEvent(*record)));
        const auto at = shown.constFind(rest);
        if (at != shown.constEnd())
            out.push_back({record->handle, at.value(), QString()});
        else
            out.push_back({record->handle, -1, QStringLiteral("-") + rest});
    }
    return out;
}

QStringList openAlarmNames(const tAlertClient& client, int limit, const TextWidth& width) {
    const TextWidth measure = width ? width : [](const QString& text) { return int(text.size()); };
    std::vector<QStringList> rows;
    const int count = client.getAlertCount();
    int named = 0;
    for (int i = 0; i < count && named < limit; ++i) {
        const foundation::app::AlertRecord* record = client.record(i);
        if (!record)
            continue;
        rows.push_back({foundation::time::rlm().ReturnDateTimeString(record->begin), record->channelText,
                        record->description, kindName(*record)});
        ++named;
    }
    // Each column starts where the widest cell of the columns before it, and a gap after each, end.
    const QString gap = QStringLiteral("  ");
    const int gapWidth = measure(gap);
    // At least 1, because the padding below divides by it.
    const int spaceWidth = std::max(1, measure(QStringLiteral(" ")));
    QStringList names(qsizetype(rows.size()));
    int start = 0;
    for (int column = 0; column < 4; ++column) {
        int widest = -1;  // -1: no alarm fills the column
        for (const QStringList& row : rows)
            if (!row[column].isEmpty())
                widest = std::max(widest, measure(row[column]));
        // start is not moved on, so a column without text leaves no gap either.
        if (widest < 0)
            continue;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            QString& line = names[qsizetype(r)];
            if (start > 0) {
                const int missing = start - measure(line);
                line += QString((std::max(0, missing) + spaceWidth - 1) / spaceWidth, QLatin1Char(' '));
            }
            line += rows[r][column];
        }
        start += widest + gapWidth;
    }
    // With 13 records, none of them null, and a limit of 10, the last line is given 3.
    if (count > named)
        names << foundation::text::GetText(0, QStringLiteral("StResOpenAlarmsMore")).arg(count - named);
    return names;
}

}  // namespace events::alarms
