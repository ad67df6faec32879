#pragma once
// Layout of the language database "LSWITCH.DBF": nine character fields, one record per text, one
// column per language. Used by the catalogue, which reads it, and by the build, which writes it.

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace foundation::text {

// The six language columns; language n is text column kLanguageColumn + n.
enum ALanguage : std::uint8_t { lGerman = 0, lEnglish, lFrench, lPortugal, lFuenf, lsechs };
inline constexpr int kLanguageCount = 6;

// Field numbers (1-based, as the table slots are numbered).
inline constexpr int kCompNameField = 1;   // full name: name + suffix as hashed
inline constexpr int kCompIndexField = 2;  // key as signed decimal text
inline constexpr int kStrIndexField = 3;   // key of the German text
inline constexpr int kLanguageField = 4;   // German; language n at 4 + n
inline constexpr int kLanguageFieldCount = 9;

inline constexpr std::uint16_t kLanguageHeaderLength = 321;
inline constexpr std::uint16_t kLanguageRecordLength = 1819;

// The nine columns of one record; element i holds field i + 1.
using LanguageRecord = std::array<QString, kLanguageFieldCount>;

// The whole file for these records, in this order: header (date of last change fixed at
// 1996-08-05, so that the same records always give the same bytes), the nine field descriptors,
// the records, the end-of-file byte. No records give the 322-byte empty table.
QByteArray languageDatabaseImage(const std::vector<LanguageRecord>& records);

// Record of a text: name and key columns filled from the name, STRINDEX from the German text.
LanguageRecord makeLanguageRecord(const QString& fullName, const std::array<QString, kLanguageCount>& texts);

}  // namespace foundation::text
