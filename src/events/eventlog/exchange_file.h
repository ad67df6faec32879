#pragma once
// What the exchange files between two copies of the program share ("PrintEvents.Ini" of the event
// print jobs, "mwListen.Ini" of the filtered value list): the range in [Settings] Von and Bis, the
// first copy's instance channel in [Settings] WNDHandle and the data files in [Files] (Count, then
// 0 .. Count-1). Each file adds keys of its own between and after these, so each part is written
// on its own, in the file's order. Writers throw IniWriteError when the file cannot be written.

#include <QString>
#include <QStringList>

#include <cstdint>

namespace events::eventlog {

// Von is the smaller of the two, Bis the larger.
void writeExchangeRange(const QString& file, std::int32_t from, std::int32_t to);
struct ExchangeRange {
    std::int32_t from = 0;
    std::int32_t to = 0;
};
ExchangeRange readExchangeRange(const QString& file);

// The channel as given; "-1" is what a file without one reads as.
void writeExchangeChannel(const QString& file, const QString& channel);
QString readExchangeChannel(const QString& file);
inline const char* const kNoExchangeChannel = "-1";

// [Files] is erased first, so nothing of an earlier, longer list remains. Reading gives Count entries,
// a missing one as an empty text.
void writeExchangeFiles(const QString& file, const QStringList& files);
QStringList readExchangeFiles(const QString& file);

}  // namespace events::eventlog
