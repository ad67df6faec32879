/*
 * Keeps named numbers in an INI file and converts entries to and from a fixed-size record. No file
 * contents are held between calls: the reading methods load the file afresh, and the changing ones
 * work inside the callback they pass to IniFile::update. A name is looked up by comparing the
 * stored names, because the number in a section's title says nothing about its entry.
 */
#include "logger/connect/phone_book.h"

#include <algorithm>
#include <span>

#include "foundation/settings/ini_file.h"
#include "foundation/settings/program_folder.h"
#include "foundation/util/ansi.h"

namespace logger::connect {

using foundation::settings::IniDocument;
using foundation::settings::IniFile;

namespace {

const QString kName = QStringLiteral("Name");
const QString kNumber = QStringLiteral("PhoneNr");
const QString kSectionPrefix = QStringLiteral("Entry");

// Always in quotes: the reader strips one enclosing pair, so blanks and quotes at either end survive.
QString quoted(const QString& text) {
    return QLatin1Char('"') + text + QLatin1Char('"');
}

}  // namespace

PhoneRecord makePhoneRecord(const PhoneEntry& entry) {
    // Starts zeroed, so a byte that neither write below touches is 0.
    PhoneRecord r{};
    // The cut to 31 characters leaves room for the length byte in the 32-byte half; the number's
    // own length byte is at 32 and its text starts at 33.
    foundation::util::writeShortString(std::span(r).first(32), entry.name.left(kPhoneFieldCapacity));
    foundation::util::writeShortString(std::span(r).subspan(32, 32), entry.number.left(kPhoneFieldCapacity));
    return r;
}

PhoneEntry readPhoneRecord(const PhoneRecord& record) {
    const std::span<const std::uint8_t> r(record);
    return {foundation::util::readShortString(r.first(32)),
            foundation::util::readShortString(r.subspan(32, 32))};
}

QString TPhoneBook::defaultFile() {
    return foundation::settings::programmPfad() + QStringLiteral("phone.ini");
}

TPhoneBook::TPhoneBook(QString file) : file_(std::move(file)) {}

std::optional<QString> TPhoneBook::sectionOf(const IniDocument& doc, const QString& name) {
    for (const QString& section : doc.sections()) {
        // Sections without a name key are passed over, whatever their title. Should two names
        // differ only in case, the first section found wins.
        const std::optional<QString> stored = doc.value(section, kName);
        if (stored && stored->compare(name, Qt::CaseInsensitive) == 0)
            return section;
    }
    return std::nullopt;
}

QStringList TPhoneBook::names() const {
    const IniDocument doc = IniFile(file_).load();
    QStringList names;
    for (const QString& section : doc.sections()) {
        // Entries with an empty name are left out of the list.
        if (const std::optional<QString> name = doc.value(section, kName); name && !name->isEmpty())
            names.append(*name);
    }
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

bool TPhoneBook::contains(const QString& name) const {
    return sectionOf(IniFile(file_).load(), name).has_value();
}

std::optional<PhoneEntry> TPhoneBook::find(const QString& name) const {
    const IniDocument doc = IniFile(file_).load();
    const std::optional<QString> section = sectionOf(doc, name);
    if (!section)
        return std::nullopt;
    // Returns the name as stored, which may differ in case from the one asked for; a missing
    // number comes back empty.
    return PhoneEntry{doc.value(*section, kName).value_or(QString()),
                      doc.value(*section, kNumber).value_or(QString())};
}

void TPhoneBook::add(const PhoneEntry& entry) {
    IniFile(file_).update([&](IniDocument& doc) {
        // Takes the lowest free number: with Entry1 and Entry3 present the new section is Entry2.
        // The name is not checked here, so a caller that must keep names unique asks contains()
        // first.
        int n = 1;
        while (doc.hasSection(kSectionPrefix + QString::number(n)))
            ++n;
        const QString section = kSectionPrefix + QString::number(n);
        doc.setValue(section, kName, quoted(entry.name));
        doc.setValue(section, kNumber, quoted(entry.number));
    });
}

void TPhoneBook::update(const QString& oldName, const PhoneEntry& entry) {
    IniFile(file_).update([&](IniDocument& doc) {
        const std::optional<QString> section = sectionOf(doc, oldName);
        // An unknown old name changes nothing and is not reported; no entry is added in its place.
        if (!section)
            return;
        doc.setValue(*section, kName, quoted(entry.name));
        doc.setValue(*section, kNumber, quoted(entry.number));
    });
}

void TPhoneBook::remove(const QString& name) {
    IniFile(file_).update([&](IniDocument& doc) {
        // The whole section goes, including keys this code does not know, and add() may use its
        // number again.
        if (const std::optional<QString> section = sectionOf(doc, name))
            doc.eraseSection(*section);
    });
}

}  // namespace logger::connect
