#pragma once
// The view the event filter dialog asks the store for, taken from the dialog's values, and the
// channel-list text of the exact-channel variant. Pure functions.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace events::eventlog {

// Filter types of the dialog.
enum FilterType : int { kFilterRange = 0, kFilterOneDay = 1, kFilterAll = 2 };

struct FilterDialogValues {
    int filterType = kFilterRange;
    QDateTime first;
    QDateTime last;
    bool withUnacknowledged = true;
    QString prefix;          // the channel-prefix edit
    QStringList chosen;      // the chosen channels (exact-channel variant)
    bool isQuellis = false;  // exact channels
    bool isDunmore = false;  // channel prefix
};

struct EventView {
    std::int32_t from = 0;
    std::int32_t to = 0;
    QString channel;
    bool withUnacknowledged = true;
    bool operator==(const EventView&) const = default;
};

// Type 1: the first picker's day from 00:00:00 to 23:59:59; type 2: no time, no time + 1 (no time
// condition); type 0: both pickers as entered (the store orders them).
EventView viewFromDialog(const FilterDialogValues& values);

// Texts joined by ";"; a text with a blank, a control character, ";" or a double quote is quoted
// with double quotes, inner quotes doubled.
QString delimitedChannels(const QStringList& channels);

// "selchannels.txt": one channel per line. Reading a missing or unreadable file gives an empty
// choice; writing answers false on failure.
QStringList readSelectedChannels(const QString& file);
bool writeSelectedChannels(const QString& file, const QStringList& channels);

}  // namespace events::eventlog
