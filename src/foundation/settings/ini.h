#pragma once
// Typed settings in the program INI file (returnIniFile()) and, with the f... variants, in any INI
// file (job files, export and report definitions).
//
// Reads never raise: a missing file, section or key, or a value that is not of the type, gives the
// default. Writes throw IniWriteError (ini_document.h, a std::runtime_error) when the file cannot be
// written, for example when it is read-only; the caller decides.
//
// Stored forms: Integer is 16-bit and a read keeps the low 16 bits of the stored number (70000 reads
// as 4464); LongInt is 32-bit; Boolean is written "1"/"0" and any other whole number reads as true;
// floats are written with "." and read with "." or ","; the "My" floats are written with ","
// (files that travel between machines); strings are cut to 255 characters when read.

#include "foundation/settings/ini_document.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>

namespace foundation::settings {

// The typed reads of one reading of an INI file, for code that reads many keys at once (the
// program's start-up reads dozens): the rules and defaults of the single reads below, which are
// built on it. A missing or unreadable file reads as an empty one.
class IniSnapshot {
public:
    explicit IniSnapshot(const QString& file);

    std::int16_t readInteger(const QString& section, const QString& key, std::int16_t def) const;
    std::int32_t readLongInt(const QString& section, const QString& key, std::int32_t def) const;
    bool readBoolean(const QString& section, const QString& key, bool def) const;
    double readFloat(const QString& section, const QString& key, double def) const;
    QString readString(const QString& section, const QString& key, const QString& def) const;

private:
    template <typename T, typename Parse>
    T readTyped(const QString& section, const QString& key, T def, Parse parse) const;
    std::optional<QString> value(const QString& section, const QString& key) const;

    std::shared_ptr<const IniDocument> doc_;
};

std::int16_t ReadIniInteger(const QString& section, const QString& key, std::int16_t def);
void WriteIniInteger(const QString& section, const QString& key, std::int16_t value);
std::int32_t ReadIniLongInt(const QString& section, const QString& key, std::int32_t def);
void WriteIniLongInt(const QString& section, const QString& key, std::int32_t value);
bool ReadIniBoolean(const QString& section, const QString& key, bool def);
void WriteIniBoolean(const QString& section, const QString& key, bool value);
double ReadIniFloat(const QString& section, const QString& key, double def);
void WriteIniFloat(const QString& section, const QString& key, double value);
double MyReadIniFloat(const QString& section, const QString& key, double def);
void MyWriteIniFloat(const QString& section, const QString& key, double value);
QString ReadIniString(const QString& section, const QString& key, const QString& def);
void WriteIniString(const QString& section, const QString& key, const QString& value);
void EraseIniSection(const QString& section);

std::int16_t fReadIniInteger(const QString& file, const QString& section, const QString& key,
                             std::int16_t def);
void fWriteIniInteger(const QString& file, const QString& section, const QString& key, std::int16_t value);
std::int32_t fReadIniLongInt(const QString& file, const QString& section, const QString& key,
                             std::int32_t def);
void fWriteIniLongInt(const QString& file, const QString& section, const QString& key, std::int32_t value);
bool fReadIniBoolean(const QString& file, const QString& section, const QString& key, bool def);
void fWriteIniBoolean(const QString& file, const QString& section, const QString& key, bool value);
double fReadIniFloat(const QString& file, const QString& section, const QString& key, double def);
void fWriteIniFloat(const QString& file, const QString& section, const QString& key, double value);
QString fReadIniString(const QString& file, const QString& section, const QString& key, const QString& def);
void fWriteIniString(const QString& file, const QString& section, const QString& key, const QString& value);
void fEraseIniSection(const QString& file, const QString& section);

// Writes into the INI file in the program folder named after the file-name part of file with the
// extension ".ini" (gWriteIniString("/x/job7.txt", ...) writes <program folder>/job7.ini).
void gWriteIniString(const QString& file, const QString& section, const QString& key, const QString& value);

// String list in the program INI file: "COUNT" and "ITEM0".."ITEM<COUNT-1>" (each cut to 255
// characters). Saving replaces the whole section in one write. Loading appends COUNT lines (a missing
// item as an empty line), upper-cased with the Windows-1252 rule when asked.
void IniSaveStrings(const QString& section, const QStringList& lines);
void IniLoadStrings(const QString& section, QStringList& lines, bool upperCase);

// String list in any INI file: "COUNT" (32-bit) and "H1".."H<COUNT>". Loading appends only the items
// that are not empty.
void saveIniList(const QStringList& lines, const QString& iniFile, const QString& section);
void loadIniList(QStringList& lines, const QString& iniFile, const QString& section);
// The key of item n of such a list: "H" + n.
QString bst(int n);

}  // namespace foundation::settings
