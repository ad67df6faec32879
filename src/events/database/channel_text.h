#pragma once
// Channel texts as the ASCII column EVGXXMXX and the channel filters hold them: the German umlauts
// spelled out ("ü" -> "ue"), then every byte that ASCII cannot hold as "?". The event record itself
// keeps the original bytes.

#include "events/store/event_record.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace events::database {

// Windows-1252 bytes: 0xC4 "AE", 0xD6 "OE", 0xDC "UE", 0xDF "ss", 0xE4 "ae", 0xF6 "oe", 0xFC "ue"; every
// other byte >= 0x80 "?"; case is kept.
QByteArray asciiChannel(const QByteArray& ansi);
// The same for a text (converted to Windows-1252 first).
QByteArray asciiChannel(const QString& text);

// The value of EVGXXMXX for a record: its channel spelled out for kinds 1 and 2, else empty.
QByteArray columnChannel(const EventRecord& record);

// ASCII letters a-z upper-cased (what the server's UPPER does to an ASCII text).
QByteArray upperAscii(QByteArray text);

// The items of a channel list of the exact-channel filter: separated by ";" and, outside double
// quotation marks, by blanks and control characters; an item in quotation marks may hold them, a
// doubled quotation mark inside stands for one. Empty items are dropped.
QStringList channelListItems(const QString& text);

}  // namespace events::database
