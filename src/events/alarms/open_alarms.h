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
#include <functional>
#include <vector>

namespace events::alarms {

class tAlertClient;

struct OpenAlarmLine {
    std::int32_t alertHandle;
    // The store's line that shows the alarm (same alarm, same time and values), or -1: then `line`,
    // in the layout of the store's lines with "-" for the event handle, shows it. The store may hold
    // the event under another handle than the alarm's window (it was read back from its file), so an
    // acknowledgment of that line has to reach the alarm as well.
    int storeLine;
    QString line;
};

// Every active alarm of the client, oldest first, with the line of storeLines (the store's
// unacknowledged alarms, FillStringsWithUnquit) that shows it, or a line of its own.
std::vector<OpenAlarmLine> openAlarmLines(const tAlertClient& client, const QStringList& storeLines);

// The width of a text as a message shows it: its characters by default, the pixels of the message's
// font in a window.
using TextWidth = std::function<int(const QString&)>;

// One line per active alarm for a message: time, channel, description, kind, each column starting at
// the same width in every line (a column no alarm fills is left out). At most `limit` lines; a last
// line says how many more there are.
QStringList openAlarmNames(const tAlertClient& client, int limit = 10, const TextWidth& width = {});

}  // namespace events::alarms
