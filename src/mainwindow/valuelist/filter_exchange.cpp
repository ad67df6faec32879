#include "mainwindow/valuelist/filter_exchange.h"

#include "events/eventlog/event_print_jobs.h"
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

const QString kExchangeSettings = QStringLiteral("Settings");
const QString kExchangeFiles = QStringLiteral("Files");
const QString kExchangeLines = QStringLiteral("Lines");
const QString kExchangeCount = QStringLiteral("Count");

}  // namespace

FilterRange filterRange(int kind, double first, double last) {
    foundation::time::TRlm& clock = foundation::time::rlm();
    FilterRange range;
    if (kind == kFilterOneDay) {
        range.from = clock.ConvertDateTimeValueToSecs(std::floor(first));
        range.to = range.from + 86399;
        return range;
    }
    range.from = clock.ConvertDateTimeValueToSecs(first);
    range.to = clock.ConvertDateTimeValueToSecs(last);
    if (range.from > range.to)
        std::swap(range.from, range.to);
    return range;
}

QStringList candidateFiles(std::int32_t from, std::int32_t to, const QString& currentFile,
                           const QString& dataFolder) {
    // The current file comes first even when no document has a name yet; the second copy skips
    // names of files that do not exist.
    return QStringList{currentFile} + events::eventlog::jobFileList(from, to, QString(), dataFolder);
}

void writeValueListExchange(const QString& file, const ValueListExchange& exchange) {
    using namespace foundation::settings;
    fWriteIniLongInt(file, kExchangeSettings, QStringLiteral("Von"), std::min(exchange.from, exchange.to));
    fWriteIniLongInt(file, kExchangeSettings, QStringLiteral("Bis"), std::max(exchange.from, exchange.to));
    fWriteIniBoolean(file, kExchangeSettings, QStringLiteral("Limits"), exchange.limits);
    fWriteIniString(file, kExchangeSettings, QStringLiteral("WNDHandle"),
                    exchange.senderChannel.isEmpty() ? QStringLiteral("-1") : exchange.senderChannel);
    fEraseIniSection(file, kExchangeFiles);
    fWriteIniLongInt(file, kExchangeFiles, kExchangeCount, static_cast<std::int32_t>(exchange.files.size()));
    for (qsizetype i = 0; i < exchange.files.size(); ++i)
        fWriteIniString(file, kExchangeFiles, QString::number(i), exchange.files[i]);
    fEraseIniSection(file, kExchangeLines);
    fWriteIniLongInt(file, kExchangeLines, kExchangeCount,
                     static_cast<std::int32_t>(exchange.lineHandles.size()));
    for (std::size_t i = 0; i < exchange.lineHandles.size(); ++i)
        fWriteIniLongInt(file, kExchangeLines, QString::number(i), exchange.lineHandles[i]);
}

ValueListExchange readValueListExchange(const QString& file) {
    using namespace foundation::settings;
    ValueListExchange exchange;
    exchange.from = fReadIniLongInt(file, kExchangeSettings, QStringLiteral("Von"), 0);
    exchange.to = fReadIniLongInt(file, kExchangeSettings, QStringLiteral("Bis"), 0);
    exchange.limits = fReadIniBoolean(file, kExchangeSettings, QStringLiteral("Limits"), false);
    // Only a channel of this program is a receiver; "-1" or anything else names none.
    const QString channel =
        fReadIniString(file, kExchangeSettings, QStringLiteral("WNDHandle"), QStringLiteral("-1"));
    if (platform::isChannelName(channel, foundation::app::kInstanceChannelPrefix))
        exchange.senderChannel = channel;
    const std::int32_t files = fReadIniLongInt(file, kExchangeFiles, kExchangeCount, 0);
    for (std::int32_t i = 0; i < files; ++i)
        exchange.files << fReadIniString(file, kExchangeFiles, QString::number(i), QString());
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
    const QString found = foundation::util::findFileNoCase(
        folder, QFileInfo(argument).completeBaseName() + QStringLiteral(".ini"));
    return QFileInfo(found).isFile() ? found : QString();
}

QString valueListCommandLine(const QString& program, const QString& exchangeFile) {
    return QLatin1Char('"') + program + QStringLiteral("\" /Y \"") + exchangeFile + QLatin1Char('"');
}

}  // namespace mainwindow::valuelist
