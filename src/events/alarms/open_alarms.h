#pragma once
// The alarms the active-alarm client still waits for, as the unacknowledged-alarms list and the close
// question show them. The client's list is what closing waits for; the event store lists only the
// alarms of the open document, and the alarms of a line without alarm windows have nothing else to
// show them. So the list adds every active alarm that the store's lines do not show (its document was
// closed), and the close question names every active alarm.

#include "foundation/app/alert_record.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace events::alarms {

class tAlertClient;

struct OpenAlarmLine {
    std::int32_t alertHandle;
    QString line;  // in the layout of the store's lines, with "-" for the event handle
};

// The client's active alarms, oldest first, that no line of storeLines (the store's unacknowledged
// alarms, FillStringsWithUnquit) shows.
std::vector<OpenAlarmLine> alarmsTheStoreDoesNotShow(const tAlertClient& client, const QStringList& storeLines);

// One line per active alarm for a message: time, channel (and description), kind. At most `limit`
// lines; a last line says how many more there are.
QStringList openAlarmNames(const tAlertClient& client, int limit = 10);

}  // namespace events::alarms
