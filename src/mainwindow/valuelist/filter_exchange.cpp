/*
 * Turns a value list filter into a time range and a list of files, and carries it between program
 * instances in an INI file. writeValueListExchange() and readValueListExchange() must agree on
 * sections, keys and defaults. valueListCommandLine() names the file for the started program, and
 * exchangeFileOfArgument() finds it again from such an argument.
 */
#include "mainwindow/valuelist/filter_exchange.h"

#include "events/eventlog/event_print_jobs.h"
#include "events/eventlog/exchange_file.h"
#include "foundation/app/transmit_data.h"
#include "foundation/settings/ini.h"
#include "foundation/settings/program_folder.h"
#include "foundation/time/rlm.h"
#include "foundation/util/file_lookup.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace mainwindow::valuelist {

namespace {

// Shared by the writer and the reader, so a key changed here changes for both.
const QString kExchangeSettings = QStringLiteral("Settings");
const QString kExchangeLines = QStringLiteral("Lines");
const QString kExchangeCount = QStringLiteral("Count");

}  // namespace

FilterRange filterRange(int kind, double first, double last) {
    foundation::time::TRlm& clock = foundation::time::rlm();
    FilterRange range;
    if (kind == kFilterOneDay) {
        // Rounding down drops the time of day: 45000.75 becomes 45000, the start of that day.
        // Adding 86399 (24 * 3600 - 1) gives its last second. last is not used for this kind.
        range.from = clock.ConvertDateTimeValueToSecs(std::floor(first));
        range.to = range.from + 86399;
        return range;
    }
    range.from = clock.ConvertDateTimeValueToSecs(first);
    range.to = clock.ConvertDateTimeValueToSecs(last);
    // Limits entered the wrong way round are exchanged, so from is never after to.
    if (range.from > range.to)
        std::swap(range.from, range.to);
    return range;
}

// The range limits only the files jobFileList() finds; the current file is listed whatever the
// range.
QStringList candidateFiles(std::int32_t from, std::int32_t to, const QString& currentFile,
                           const QString& dataFolder) {
    // The current file comes first even when no document has a name yet; the second copy skips
    // names of files that do not exist.
    return QStringList{currentFile} + events::eventlog::jobFileList(from, to, QString(), dataFolder);
}

void writeValueListExchange(const QString& file, const ValueListExchange& exchange) {
    using namespace foundation::settings;
    namespace el = events::eventlog;
    el::writeExchangeRange(file, exchange.from, exchange.to);
    fWriteIniBoolean(file, kExchangeSettings, QStringLiteral("Limits"), exchange.limits);
    // An empty channel is stored as the agreed "none" text, which the reader turns back into an
    // empty one.
    el::writeExchangeChannel(file, exchange.senderChannel.isEmpty() ? QLatin1String(el::kNoExchangeChannel)
                                                                    : exchange.senderChannel);
    el::writeExchangeFiles(file, exchange.files);
    // Clears the entries of an earlier exchange: after five lines, a new list of two would
    // otherwise leave the keys 2 to 4 behind.
    fEraseIniSection(file, kExchangeLines);
    fWriteIniLongInt(file, kExchangeLines, kExchangeCount,
                     static_cast<std::int32_t>(exchange.lineHandles.size()));
    for (std::size_t i = 0; i < exchange.lineHandles.size(); ++i)
        fWriteIniLongInt(file, kExchangeLines, QString::number(i), exchange.lineHandles[i]);
}

ValueListExchange readValueListExchange(const QString& file) {
    using namespace foundation::settings;
    namespace el = events::eventlog;
    ValueListExchange exchange;
    const el::ExchangeRange range = el::readExchangeRange(file);
    exchange.from = range.from;
    exchange.to = range.to;
    exchange.limits = fReadIniBoolean(file, kExchangeSettings, QStringLiteral("Limits"), false);
    // Only a channel of this program is a receiver; "-1" or anything else names none.
    const QString channel = el::readExchangeChannel(file);
    // Otherwise senderChannel stays empty, the same value the writer takes to mean no receiver.
    if (platform::isChannelName(channel, foundation::app::kInstanceChannelPrefix))
        exchange.senderChannel = channel;
    exchange.files = el::readExchangeFiles(file);
    // A missing count reads as 0, and zero or less gives no lines. A missing entry becomes -1, so
    // the handles after it keep their positions.
    const std::int32_t lines = fReadIniLongInt(file, kExchangeLines, kExchangeCount, 0);
    for (std::int32_t i = 0; i < lines; ++i)
        exchange.lineHandles.push_back(fReadIniLongInt(file, kExchangeLines, QString::number(i), -1));
    return exchange;
}

QString exchangeFileOfArgument(const QString& argument) {
    if (argument.isEmpty())
        return {};
    // Only the program folder is looked in, whatever folder the argument names.
    const QString folder = foundation::settings::programmPfad();
    // The folder and the last suffix of the argument are dropped: "C:/tmp/list.v2.dat" looks for
    // "list.v2.ini".
    const QString found = foundation::util::findFileNoCase(
        folder, QFileInfo(argument).completeBaseName() + QStringLiteral(".ini"));
    // A folder of that name or no match at all gives an empty string.
    return QFileInfo(found).isFile() ? found : QString();
}

// Both paths are quoted so that spaces in them do not split the arguments.
QString valueListCommandLine(const QString& program, const QString& exchangeFile) {
    return QLatin1Char('"') + program + QStringLiteral("\" /Y \"") + exchangeFile + QLatin1Char('"');
}

}  // namespace mainwindow::valuelist
