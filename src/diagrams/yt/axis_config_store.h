#pragma once
// `IniRecordStore`: the named axis configurations of Y/t diagrams in "DiaNew.ini", one 896-byte axis
// parameter record per configuration. The file keeps the layout other installations read and write:
//
//   [Defaults]  _Entries=<number of configurations>
//   [Index]     <name>=#            one key per configuration, in the order of storing
//   [<name>]    <key>=<text>        one key per non-empty field of the record
//
// Each key stands for the record's short text at a fixed offset (table in the .cpp). The keys of value
// axes 1 and 2 are shifted against what the fields hold ("Y1_Format" holds axis 2's lower bound);
// stored files rely on it, so it stays. An empty field has no key; a missing key and "#" read as
// empty. Names are cut to 20 characters; at most 999 configurations.
//
// Writes throw foundation::settings::IniWriteError when the file cannot be written. Main thread.

#include "foundation/settings/ini_file.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace diagrams {

class IniRecordStore {
public:
    static constexpr int kMaxEntries = 999;
    static constexpr int kNameLength = 20;

    explicit IniRecordStore(QString path);

    // Creates the file with its two sections when it is missing.
    void open();
    // The stored names in the order of storing.
    QStringList names() const;
    // The record stored under the name (its first 20 characters); none when there is no such entry.
    std::optional<QByteArray> read(const QString& name) const;
    // Stores the record under the name at its offset 0; an entry of that name is replaced. False
    // (nothing stored) when the store already holds its most configurations.
    bool store(const QByteArray& record);
    // Removes the entry of the name (cut to 20); false when there was none.
    bool remove(const QString& name);

    // Whether a profile file keeps the name as given: not empty, no "[", "]", "=" or line break, no
    // blanks at either end.
    static bool acceptableName(const QString& name);
    // The record's name (offset 0).
    static QString recordName(const QByteArray& record);
    static QByteArray withName(QByteArray record, const QString& name);

private:
    foundation::settings::IniFile file_;
};

}  // namespace diagrams
