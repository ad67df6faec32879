/*
 * Reads and writes the shared parts of an exchange ini file, one writer and one reader for each
 * part. Both sides use the same section and key names, so a key changed in a writer has to change
 * in its reader too. No state is kept between calls; the path passed in decides which file is
 * used.
 */
#include "events/eventlog/exchange_file.h"

#include "foundation/settings/ini.h"

#include <algorithm>

namespace events::eventlog {

namespace {
namespace exchange_ini = foundation::settings;
const QString kExchangeSettingsSection = QStringLiteral("Settings");
const QString kExchangeFilesSection = QStringLiteral("Files");
}  // namespace

void writeExchangeRange(const QString& file, std::int32_t from, std::int32_t to) {
    // Ordering happens only here: a call with 500 and 200 stores Von=200 and Bis=500, and the
    // reader returns the two values as they stand.
    exchange_ini::fWriteIniLongInt(file, kExchangeSettingsSection, QStringLiteral("Von"), std::min(from, to));
    exchange_ini::fWriteIniLongInt(file, kExchangeSettingsSection, QStringLiteral("Bis"), std::max(from, to));
}

ExchangeRange readExchangeRange(const QString& file) {
    ExchangeRange range;
    // A missing key reads as 0, so a range of 0 to 0 can also mean that none was written.
    range.from = exchange_ini::fReadIniLongInt(file, kExchangeSettingsSection, QStringLiteral("Von"), 0);
    range.to = exchange_ini::fReadIniLongInt(file, kExchangeSettingsSection, QStringLiteral("Bis"), 0);
    return range;
}

void writeExchangeChannel(const QString& file, const QString& channel) {
    exchange_ini::fWriteIniString(file, kExchangeSettingsSection, QStringLiteral("WNDHandle"), channel);
}

QString readExchangeChannel(const QString& file) {
    return exchange_ini::fReadIniString(file, kExchangeSettingsSection, QStringLiteral("WNDHandle"),
                                        QLatin1String(kNoExchangeChannel));
}

void writeExchangeFiles(const QString& file, const QStringList& files) {
    exchange_ini::fEraseIniSection(file, kExchangeFilesSection);
    exchange_ini::fWriteIniLongInt(file, kExchangeFilesSection, QStringLiteral("Count"),
                                   std::int32_t(files.size()));
    for (qsizetype i = 0; i < files.size(); ++i)
        exchange_ini::fWriteIniString(file, kExchangeFilesSection, QString::number(i), files[i]);
}

QStringList readExchangeFiles(const QString& file) {
    QStringList files;
    const std::int32_t count =
        exchange_ini::fReadIniLongInt(file, kExchangeFilesSection, QStringLiteral("Count"), 0);
    // The keys are the plain indexes: Count=2 reads "0" and "1". A missing or negative Count
    // leaves the list empty.
    for (std::int32_t i = 0; i < count; ++i)
        files << exchange_ini::fReadIniString(file, kExchangeFilesSection, QString::number(i), QString());
    return files;
}

}  // namespace events::eventlog
