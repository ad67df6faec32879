/*
 * Typed reading and writing of INI values on top of IniFile and IniDocument. Single values are
 * read through an IniSnapshot, which swallows failures and falls back to the caller's default,
 * while writes go to IniFile and let its exceptions through. The functions without a file argument
 * forward to those with one, passing returnIniFile(). A string list owns a whole section, which is
 * erased and rewritten as a COUNT and numbered items within one update. The list loaders use
 * load() directly, so the snapshot's catch does not cover them.
 */
#include "foundation/settings/ini.h"

#include "foundation/settings/ini_file.h"
#include "foundation/settings/ini_values.h"
#include "foundation/settings/program_folder.h"
#include "foundation/util/ansi.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace foundation::settings {
namespace {

constexpr qsizetype kMaxString = 255;

}  // namespace

// ---- one reading of an INI file

IniSnapshot::IniSnapshot(const QString& file) : doc_(std::make_shared<const IniDocument>()) {
    // doc_ already points to an empty document at this point. If the reading throws, it stays that
    // way, so value() can use the pointer without testing it.
    try {
        doc_ = IniFile(file).snapshot();
    } catch (...) {
        // reads never raise: the file reads as an empty one
    }
}

std::optional<QString> IniSnapshot::value(const QString& section, const QString& key) const {
    try {
        return doc_->value(section, key);
    } catch (...) {
        return std::nullopt;  // reads never raise
    }
}

// The default answers two cases: the key is missing, or its text is there but parse rejects it. A
// caller cannot tell the two apart.
template <typename T, typename Parse>
T IniSnapshot::readTyped(const QString& section, const QString& key, T def, Parse parse) const {
    const auto text = value(section, key);
    if (!text) {
        return def;
    }
    return parse(*text).value_or(def);
}

std::int16_t IniSnapshot::readInteger(const QString& section, const QString& key, std::int16_t def) const {
    return readTyped(section, key, def, parseIniInteger);
}

std::int32_t IniSnapshot::readLongInt(const QString& section, const QString& key, std::int32_t def) const {
    return readTyped(section, key, def, parseIniLong);
}

bool IniSnapshot::readBoolean(const QString& section, const QString& key, bool def) const {
    // Any number other than 0 counts as true, so a stored 2 reads as true. A text that is no
    // number gives the default, not false.
    return readTyped(section, key, def, [](const QString& t) -> std::optional<bool> {
        const auto v = parseIniLong(t);
        return v ? std::optional<bool>(*v != 0) : std::nullopt;
    });
}

double IniSnapshot::readFloat(const QString& section, const QString& key, double def) const {
    return readTyped(section, key, def, parseIniFloat);
}

QString IniSnapshot::readString(const QString& section, const QString& key, const QString& def) const {
    // The cut comes after the default is chosen, so a default longer than 255 characters is
    // shortened as well.
    return value(section, key).value_or(def).left(kMaxString);
}

// ---- any INI file

std::int16_t fReadIniInteger(const QString& file, const QString& section, const QString& key,
                             std::int16_t def) {
    return IniSnapshot(file).readInteger(section, key, def);
}

void fWriteIniInteger(const QString& file, const QString& section, const QString& key, std::int16_t value) {
    IniFile(file).writeString(section, key, QString::number(value));
}

std::int32_t fReadIniLongInt(const QString& file, const QString& section, const QString& key,
                             std::int32_t def) {
    return IniSnapshot(file).readLongInt(section, key, def);
}

void fWriteIniLongInt(const QString& file, const QString& section, const QString& key, std::int32_t value) {
    IniFile(file).writeString(section, key, QString::number(value));
}

bool fReadIniBoolean(const QString& file, const QString& section, const QString& key, bool def) {
    return IniSnapshot(file).readBoolean(section, key, def);
}

void fWriteIniBoolean(const QString& file, const QString& section, const QString& key, bool value) {
    // Written as a digit because readBoolean parses a number; a word such as "true" would not fit
    // that format.
    IniFile(file).writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

double fReadIniFloat(const QString& file, const QString& section, const QString& key, double def) {
    return IniSnapshot(file).readFloat(section, key, def);
}

void fWriteIniFloat(const QString& file, const QString& section, const QString& key, double value) {
    IniFile(file).writeString(section, key, formatIniFloat(value));
}

QString fReadIniString(const QString& file, const QString& section, const QString& key, const QString& def) {
    return IniSnapshot(file).readString(section, key, def);
}

void fWriteIniString(const QString& file, const QString& section, const QString& key, const QString& value) {
    IniFile(file).writeString(section, key, value);
}

void fEraseIniSection(const QString& file, const QString& section) {
    IniFile(file).eraseSection(section);
}

void gWriteIniString(const QString& file, const QString& section, const QString& key, const QString& value) {
    // Only what follows returnpath(file) is kept, so the value goes to the program folder whatever
    // folder the caller named.
    const QString name = StandardEndung(file.mid(returnpath(file).size()), QStringLiteral(".ini"));
    // programmPfad() ends with "/", so a slash left at the front of the name is dropped to avoid a
    // double one.
    fWriteIniString(programmPfad() + (name.startsWith(u'/') ? name.mid(1) : name), section, key, value);
}

// ---- the program INI file

std::int16_t ReadIniInteger(const QString& section, const QString& key, std::int16_t def) {
    // The file name is fetched on each call and not kept here, so these forwarders follow whatever
    // returnIniFile() answers at that moment.
    return fReadIniInteger(returnIniFile(), section, key, def);
}

void WriteIniInteger(const QString& section, const QString& key, std::int16_t value) {
    fWriteIniInteger(returnIniFile(), section, key, value);
}

std::int32_t ReadIniLongInt(const QString& section, const QString& key, std::int32_t def) {
    return fReadIniLongInt(returnIniFile(), section, key, def);
}

void WriteIniLongInt(const QString& section, const QString& key, std::int32_t value) {
    fWriteIniLongInt(returnIniFile(), section, key, value);
}

bool ReadIniBoolean(const QString& section, const QString& key, bool def) {
    return fReadIniBoolean(returnIniFile(), section, key, def);
}

void WriteIniBoolean(const QString& section, const QString& key, bool value) {
    fWriteIniBoolean(returnIniFile(), section, key, value);
}

double ReadIniFloat(const QString& section, const QString& key, double def) {
    return fReadIniFloat(returnIniFile(), section, key, def);
}

void WriteIniFloat(const QString& section, const QString& key, double value) {
    fWriteIniFloat(returnIniFile(), section, key, value);
}

// Reads as ReadIniFloat does ("." or ","); only the writing differs.
double MyReadIniFloat(const QString& section, const QString& key, double def) {
    return ReadIniFloat(section, key, def);
}

void MyWriteIniFloat(const QString& section, const QString& key, double value) {
    WriteIniString(section, key, formatIniFloatComma(value));
}

QString ReadIniString(const QString& section, const QString& key, const QString& def) {
    return fReadIniString(returnIniFile(), section, key, def);
}

void WriteIniString(const QString& section, const QString& key, const QString& value) {
    fWriteIniString(returnIniFile(), section, key, value);
}

void EraseIniSection(const QString& section) {
    fEraseIniSection(returnIniFile(), section);
}

// ---- string lists

QString bst(int n) {
    // saveIniList builds its keys with this, giving "H1" for 1, and loadIniList checks the keys it
    // finds against it. A change here would make lists already stored unreadable.
    return QStringLiteral("H") + QString::number(n);
}

void IniSaveStrings(const QString& section, const QStringList& lines) {
    IniFile(returnIniFile()).update([&](IniDocument& doc) {
        // Without erasing first, saving two lines over an earlier list of five would leave ITEM2
        // to ITEM4 behind in the section.
        doc.eraseSection(section);
        doc.setValue(section, QStringLiteral("COUNT"), QString::number(lines.size()));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            doc.setValue(section, QStringLiteral("ITEM") + QString::number(i), lines[i].left(kMaxString));
        }
    });
}

void IniLoadStrings(const QString& section, QStringList& lines, bool upperCase) {
    const IniDocument doc = IniFile(returnIniFile()).load();
    // The 16-bit count limits the loop to 32767 rounds even when COUNT is damaged. A missing,
    // unreadable or negative COUNT loads nothing.
    const std::int16_t count =
        parseIniInteger(doc.value(section, QStringLiteral("COUNT")).value_or(QString())).value_or(0);
    for (int i = 0; i < count; ++i) {
        // A missing item becomes an empty line, so the items after it keep their positions;
        // loadIniList leaves such gaps out instead.
        QString line = doc.value(section, QStringLiteral("ITEM") + QString::number(i)).value_or(QString());
        line.truncate(kMaxString);
        // Lines are appended and the list is not cleared, so a caller who wants only the stored
        // lines must pass an empty list.
        lines << (upperCase ? foundation::util::upperAnsi(line) : line);
    }
}

void saveIniList(const QStringList& lines, const QString& iniFile, const QString& section) {
    IniFile(iniFile).update([&](IniDocument& doc) {
        doc.eraseSection(section);
        doc.setValue(section, QStringLiteral("COUNT"), QString::number(lines.size()));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // Numbering starts at 1 here, while IniSaveStrings starts at 0, so the two formats
            // cannot be exchanged. Lines are written in full; the limit of 255 characters is
            // applied on loading.
            doc.setValue(section, bst(static_cast<int>(i + 1)), lines[i]);
        }
    });
}

void loadIniList(QStringList& lines, const QString& iniFile, const QString& section) {
    const IniDocument doc = IniFile(iniFile).load();
    const std::int32_t count =
        parseIniLong(doc.value(section, QStringLiteral("COUNT")).value_or(QString())).value_or(0);
    // Walk the section's keys rather than 1..COUNT: a damaged COUNT of two billion must not loop that
    // often, and only items that exist can be non-empty.
    std::vector<std::pair<std::int32_t, QString>> items;
    for (const QString& key : doc.keys(section)) {
        // Passes over COUNT and other foreign keys; a lone "H" has no number and is too short.
        if (key.size() < 2 || key.front().toUpper() != u'H')
            continue;
        const auto n = parseIniLong(key.mid(1));
        // Numbers outside 1 to COUNT are left out. Comparing with bst() admits "h1" but turns away
        // spellings such as "H01", which saveIniList never writes and which could otherwise stand
        // in for item 1.
        if (!n || *n < 1 || *n > count || bst(*n).compare(key, Qt::CaseInsensitive) != 0)
            continue;
        QString value = doc.value(section, key).value_or(QString()).left(kMaxString);
        // Empty lines are dropped, so a list saved with some comes back shorter than its COUNT.
        if (!value.isEmpty())
            items.emplace_back(*n, value);
    }
    // Sorting by number puts item 2 before item 10, whatever order the keys came in. It must be
    // stable: entries with the same number keep the order of the keys, and the loop below relies
    // on that to take the first.
    std::stable_sort(items.begin(), items.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (qsizetype i = 0; i < static_cast<qsizetype>(items.size()); ++i) {
        // Compares with the neighbour in items, not with the last line added, so a third or fourth
        // repetition is skipped too.
        if (i > 0 && items[i].first == items[i - 1].first)
            continue;  // a repeated key: the first counts
        lines << items[i].second;
    }
}

}  // namespace foundation::settings
