#pragma once
// The phone book "phone.ini" in the program folder: named phone numbers. Each entry is an INI section
// of its own ("Entry<n>") with the keys "Name" and "PhoneNr", so that a name may hold any character
// ("=", "[", ";" too). Names are unique without regard to case.
//
// Every change is written at once, through a temporary file and a rename. Keys this program does not
// know stay as they are.
//
// Callers receive an entry as the 64-byte phone book record: the name at offset 0 and the number at
// offset 32, each a length byte and 31 Windows-1252 characters.

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

#include "foundation/settings/ini_document.h"

namespace logger::connect {

inline constexpr int kPhoneFieldCapacity = 31;
inline constexpr std::size_t kPhoneRecordSize = 64;
using PhoneRecord = std::array<std::uint8_t, kPhoneRecordSize>;

struct PhoneEntry {
    QString name;
    QString number;
};

PhoneRecord makePhoneRecord(const PhoneEntry& entry);
PhoneEntry readPhoneRecord(const PhoneRecord& record);

class TPhoneBook {
public:
    // Program folder + "phone.ini".
    static QString defaultFile();

    explicit TPhoneBook(QString file = defaultFile());

    // Names sorted without regard to case.
    QStringList names() const;
    bool contains(const QString& name) const;
    std::optional<PhoneEntry> find(const QString& name) const;
    // Each throws foundation::settings::IniWriteError when the file cannot be written.
    void add(const PhoneEntry& entry);
    // Replaces the entry stored under oldName (it may be renamed).
    void update(const QString& oldName, const PhoneEntry& entry);
    void remove(const QString& name);

private:
    // The section holding name, if any.
    static std::optional<QString> sectionOf(const foundation::settings::IniDocument& doc,
                                            const QString& name);
    QString file_;
};

}  // namespace logger::connect
