#include "logger/connect/modem_database.h"

#include <QFile>

#include <algorithm>
#include <utility>
#include <vector>

#include "foundation/settings/ini_file.h"
#include "foundation/settings/program_folder.h"

namespace logger::connect {

using foundation::settings::IniDocument;
using foundation::settings::IniFile;

namespace {

const QString kDialTimeoutKey = QStringLiteral("DialTimeout");

// Values are read with blanks around them removed and one pair of enclosing quotes stripped: a text
// that would lose something that way is written in quotes.
QString stored(const QString& text) {
    const bool quote =
        !text.isEmpty() && (text.front() == QLatin1Char(' ') || text.back() == QLatin1Char(' ') ||
                            text.front() == QLatin1Char('"') || text.front() == QLatin1Char('\''));
    return quote ? QLatin1Char('"') + text + QLatin1Char('"') : text;
}

}  // namespace

QString TModemDatabase::defaultFile() {
    return foundation::settings::programmPfad() + QStringLiteral("awModem.Ini");
}

bool TModemDatabase::load(const QString& file) {
    const IniFile ini(file);
    QFile f(ini.resolvedPath());
    if (!f.open(QIODevice::ReadOnly)) {
        doc_ = IniDocument();
        return false;
    }
    doc_ = IniDocument::parse(f.readAll());
    return true;
}

void TModemDatabase::save(const QString& file) const {
    IniFile(file).update([this](IniDocument& doc) { doc = doc_; });
}

QStringList TModemDatabase::names() const {
    QStringList names = doc_.sections();
    // A section without a name ("[]") is no modem: it could be chosen but selects nothing.
    names.removeIf([](const QString& name) { return name.trimmed().isEmpty(); });
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

bool TModemDatabase::contains(const QString& name) const {
    return !name.isEmpty() && doc_.hasSection(name);
}

std::optional<ModemEntry> TModemDatabase::read(const QString& name) const {
    if (!contains(name))
        return std::nullopt;
    ModemEntry entry;
    for (const ModemField& f : modemFields())
        entry.*f.member = doc_.value(name, QLatin1String(f.key)).value_or(QString());
    // The section's own spelling is the name, whatever its Name key says.
    const QStringList sections = doc_.sections();
    const auto it = std::find_if(sections.begin(), sections.end(),
                                 [&](const QString& s) { return s.compare(name, Qt::CaseInsensitive) == 0; });
    entry.name = *it;
    bool ok = false;
    const int timeout = doc_.value(name, kDialTimeoutKey).value_or(QString()).toInt(&ok);
    entry.dialTimeoutSeconds = ok && timeout > 0 ? timeout : kDefaultDialTimeoutSeconds;
    return entry;
}

void TModemDatabase::writeFields(const ModemEntry& entry) {
    for (const ModemField& f : modemFields())
        doc_.setValue(entry.name, QLatin1String(f.key), stored(entry.*f.member));
}

void TModemDatabase::add(const ModemEntry& entry) {
    writeFields(entry);
    doc_.setValue(entry.name, kDialTimeoutKey, QString::number(entry.dialTimeoutSeconds));
}

void TModemDatabase::update(const QString& oldName, const ModemEntry& entry) {
    if (oldName != entry.name) {
        // A new section name: the old section's keys (also the ones we do not know) move with it.
        std::vector<std::pair<QString, QString>> keys;
        for (const QString& key : doc_.keys(oldName))
            keys.emplace_back(key, doc_.value(oldName, key).value_or(QString()));
        doc_.eraseSection(oldName);
        for (const auto& [key, value] : keys)
            doc_.setValue(entry.name, key, stored(value));
    }
    writeFields(entry);
}

void TModemDatabase::remove(const QString& name) {
    doc_.eraseSection(name);
}

std::optional<ModemEntry> loadModemEntry(const QString& file, const QString& name) {
    TModemDatabase db;
    if (!db.load(file))
        return std::nullopt;
    return db.read(name);
}

}  // namespace logger::connect
