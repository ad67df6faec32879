/*
 * Turns the filter dialog's values into a time range and a channel text, and keeps the chosen
 * channels in a text file. The channel text comes from delimitedChannels in the exact-channel
 * variant and from the prefix in the other one. The functions share no state.
 */
#include "events/eventlog/filter_view.h"

#include "events/store/event_record.h"
#include "foundation/time/rlm.h"
#include "foundation/util/whole_file.h"

#include <QFile>
#include <QTextStream>

namespace events::eventlog {
namespace {

std::int32_t secsOf(const QDateTime& at) {
    const QDate d = at.date();
    const QTime t = at.time();
    return foundation::time::rlm().ConvertDateTimeToSecs(d.month(), d.day(), t.second(), t.minute(), t.hour(),
                                                         d.year());
}

}  // namespace

EventView viewFromDialog(const FilterDialogValues& values) {
    EventView view;
    switch (values.filterType) {
        case kFilterOneDay:
            view.from = secsOf(QDateTime(values.first.date(), QTime(0, 0)));
            // The end is inclusive: 86399 is 24 * 3600 - 1, the last second of the day.
            view.to = view.from + 86399;
            break;
        case kFilterAll:
            view.from = kNoTime;
            view.to = kNoTime + 1;
            break;
        // A type outside the enum is treated as a range too.
        default:
            view.from = secsOf(values.first);
            view.to = secsOf(values.last);
            break;
    }
    view.withUnacknowledged = values.withUnacknowledged;
    // Exact channels win when both flags are set; with neither, the channel stays empty.
    if (values.isQuellis)
        view.channel = delimitedChannels(values.chosen);
    else if (values.isDunmore)
        view.channel = values.prefix;
    return view;
}

QString delimitedChannels(const QStringList& channels) {
    QStringList parts;
    for (const QString& channel : channels) {
        bool quote = false;
        for (QChar c : channel)
            quote = quote || c <= QChar(' ') || c == QLatin1Char(';') || c == QLatin1Char('"');
        if (quote) {
            QString inner = channel;
            // Inner quotes are doubled before the outer ones are added, otherwise those would be
            // doubled as well. The texts A 1 and B become "A 1";B.
            inner.replace(QLatin1String("\""), QLatin1String("\"\""));
            parts << QLatin1Char('"') + inner + QLatin1Char('"');
        } else {
            parts << channel;
        }
    }
    return parts.join(QLatin1Char(';'));
}

QStringList readSelectedChannels(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList lines;
    QTextStream in(&f);
    while (!in.atEnd())
        lines << in.readLine();
    // An error in the middle of reading drops the lines already read, so a partial choice is never
    // returned.
    if (f.error() != QFile::NoError)
        return {};
    return lines;
}

bool writeSelectedChannels(const QString& file, const QStringList& channels) {
    foundation::util::WholeFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream out(&f);
    for (const QString& channel : channels)
        out << channel << '\n';
    // The stream buffers its text, which has to reach the file before the commit.
    out.flush();
    return f.commit();
}

}  // namespace events::eventlog
