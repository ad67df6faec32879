#include "events/alarms/open_alarms.h"

#include "events/alarms/alarm_event.h"
#include "events/alarms/alert_client.h"
#include "events/store/basis_adapter.h"
#include "foundation/text/lang.h"
#include "foundation/time/rlm.h"

#include <QHash>

namespace events::alarms {
namespace {

// A line without its first column (the event handle): what tells one alarm from another.
QString withoutHandle(const QString& line) {
    const qsizetype tab = line.indexOf(QLatin1Char('\t'));
    return tab < 0 ? QString() : line.mid(tab);
}

QString kindName(const foundation::app::AlertRecord& r) {
    using foundation::text::GetText;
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

QStringList openAlarmNames(const tAlertClient& client, int limit) {
    QStringList names;
    const int count = client.getAlertCount();
    for (int i = 0; i < count && names.size() < limit; ++i) {
        const foundation::app::AlertRecord* record = client.record(i);
        if (!record)
            continue;
        QStringList parts{foundation::time::rlm().ReturnDateTimeString(record->begin)};
        if (!record->channelText.isEmpty())
            parts << record->channelText;
        if (!record->description.isEmpty())
            parts << record->description;
        parts << kindName(*record);
        names << parts.join(QStringLiteral("  "));
    }
    if (count > names.size())
        names << foundation::text::GetText(0, QStringLiteral("StResOpenAlarmsMore")).arg(count - names.size());
    return names;
}

}  // namespace events::alarms
