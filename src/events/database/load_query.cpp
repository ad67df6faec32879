/*
 * Builds the SELECT for one view as lines of fixed text, while its values go into a list in the
 * order of their question marks. A time range or the unacknowledged test opens the WHERE clause,
 * channel tests narrow it and a last OR widens it again. The loader binds the list by position, so
 * a marker and its value must be added together and in step.
 */
#include "events/database/load_query.h"

#include "events/database/channel_text.h"

#include <utility>

namespace events::database {
namespace {
constexpr qsizetype kColumnWidth = 40;
}

std::optional<LoadQuery> buildLoadQuery(const LoadView& view, bool exactChannels) {
    std::int32_t from = view.from;
    std::int32_t to = view.to;
    // Bounds given as 900 and 300 become 300 to 900; left reversed, the two comparisons below
    // would match no row.
    if (from > to)
        std::swap(from, to);
    if (from == kNoTime && to == kNoTime && !view.unacknowledgedOnly)
        return std::nullopt;

    LoadQuery q;
    QByteArrayList lines{"  SELECT EVENTIDX",    "       , EVENTTIME", "       , EVENTHANDLE",
                         "       , EVENTUNQUIT", "       , EVGXXMXX",  "       , EVDATA",
                         "FROM EVENTTABLE"};
    bool where = false;
    if (from != kNoTime) {
        lines << " WHERE "
              << " (EVENTTIME >= ? AND EVENTTIME <= ?)";
        q.parameters.emplace_back(std::int64_t{from});
        q.parameters.emplace_back(std::int64_t{to});
        where = true;
    } else if (view.unacknowledgedOnly) {
        lines << " WHERE"
              << " (EVENTUNQUIT = 1) ";
        where = true;
    }
    if (!view.unacknowledgedOnly && !view.channel.isEmpty()) {
        const QStringList items = exactChannels ? channelListItems(view.channel) : QStringList{view.channel};
        // A list without any name adds nothing, since an empty pair of brackets would be invalid
        // SQL.
        if (!items.isEmpty()) {
            lines << (where ? " AND (" : " WHERE (");
            where = true;
            for (qsizetype i = 0; i < items.size(); ++i) {
                // The column holds 40 characters; a longer text could match nothing anyway.
                const QByteArray value = asciiChannel(items.at(i)).left(kColumnWidth);
                if (exactChannels) {
                    lines << (i + 1 < items.size() ? " (EVGXXMXX = ?)  OR " : " (EVGXXMXX = ?) ");
                    q.parameters.emplace_back(value);
                } else {
                    lines << "  (UPPER(EVGXXMXX) STARTING WITH ?) ";
                    q.parameters.emplace_back(upperAscii(value));
                }
            }
            lines << ")";
        }
    }
    // AND binds tighter than OR, so this also brings in alarms outside the time range and the
    // channels. Without a WHERE the query already selects every row, and an OR would have nothing
    // to follow.
    if (view.withUnacknowledged && where)
        lines << " OR "
              << " (EVENTUNQUIT = 1) ";
    lines << " ORDER BY EVENTTIME";
    q.sql = lines.join('\n');
    return q;
}

}  // namespace events::database
