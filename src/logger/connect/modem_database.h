#pragma once
// The modem database "awModem.Ini" in the program folder: one INI section per modem entry, named by
// the entry's name, one key per field (modem_entry.h) and "DialTimeout" for the dial time-out in
// seconds. Keys this program does not know stay as they are.
//
// TModemDatabase works on a copy in memory: the file is read when the copy is loaded and written back
// whole (through a temporary file and a rename) only by save(). Names are compared without regard to
// case, as section names are.

#include <QString>
#include <QStringList>

#include <optional>

#include "foundation/settings/ini_document.h"
#include "logger/connect/modem_entry.h"

namespace logger::connect {

class TModemDatabase {
public:
    // Program folder + "awModem.Ini".
    static QString defaultFile();

    // Loads the file into the copy; false (and an empty copy) when it cannot be read.
    bool load(const QString& file);
    // Writes the copy over the file; throws foundation::settings::IniWriteError when it cannot.
    void save(const QString& file) const;

    // Entry names, sorted without regard to case.
    QStringList names() const;
    bool contains(const QString& name) const;
    std::optional<ModemEntry> read(const QString& name) const;
    // Adds an entry; the name must be new (the entry dialog checks it). Throws IniWriteError for a
    // name an INI section cannot hold.
    void add(const ModemEntry& entry);
    // Replaces the entry stored as oldName (which may be renamed), keeping its unknown keys.
    void update(const QString& oldName, const ModemEntry& entry);
    void remove(const QString& name);

private:
    void writeFields(const ModemEntry& entry);
    foundation::settings::IniDocument doc_;
};

// The entry of that name from the database file; nothing when the file or the entry is missing.
std::optional<ModemEntry> loadModemEntry(const QString& file, const QString& name);

}  // namespace logger::connect
