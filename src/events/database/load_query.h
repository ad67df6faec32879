#pragma once
// The statement that loads one view of the event database: the events of a time range, optionally
// narrowed to channels, optionally widened by every unacknowledged alarm, in EVENTTIME order. The
// text is joined from fixed pieces only; times and channel texts are parameters.

#include "events/store/event_record.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace events::database {

struct LoadView {
    std::int32_t from = kNoTime;
    std::int32_t to = kNoTime;
    QString channel;
    bool withUnacknowledged = true;
    bool unacknowledgedOnly = false;
};

struct LoadQuery {
    QByteArray sql;
    std::vector<std::variant<std::int64_t, QByteArray>> parameters;
};

// Columns: EVENTIDX, EVENTTIME, EVENTHANDLE, EVENTUNQUIT, EVGXXMXX, EVDATA. Nothing (no statement)
// when both bounds are no time and the view is not the unacknowledged alarms. exactChannels: the
// channel text is a list of whole channel names (option isQuellis), else a prefix in any case.
std::optional<LoadQuery> buildLoadQuery(const LoadView& view, bool exactChannels);

}  // namespace events::database
