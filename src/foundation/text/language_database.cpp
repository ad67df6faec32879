/*
 * Builds the language database as bytes in memory: languageDatabaseImage lays out header, field
 * descriptors and records from kFields, and makeLanguageRecord fills one record with its texts and
 * two keys. The order of kFields is the order of the record's columns, so it must agree with the
 * field numbers in the header file.
 */
#include "foundation/text/language_database.h"

#include "foundation/text/build_long.h"
#include "foundation/text/cp850.h"
#include "foundation/util/le_bytes.h"

#include <span>

namespace foundation::text {
namespace {

struct FieldDef {
    const char* name;  // code page 850 bytes
    std::uint8_t width;
};

// The widths and the deletion flag must add up to kLanguageRecordLength: 7 * 254 + 2 * 20 + 1 =
// 1819. The header length follows from the field count: 32 + 9 * 32 + 1 = 321.
constexpr std::array<FieldDef, kLanguageFieldCount> kFields = {{
    {"COMPNAME", 254},
    {"COMPINDEX", 20},
    {"STRINDEX", 20},
    {"DEUTSCH", 254},
    {"ENGLISH", 254},
    {"FRANZ", 254},
    {"VIERTE", 254},
    {"F\x9A"
     "NFTE",
     254},  // "FÜNFTE", the Ü as code page 850 byte
    {"SECHSTE", 254},
}};

}  // namespace

QByteArray languageDatabaseImage(const std::vector<LanguageRecord>& records) {
    using foundation::util::putLE;
    QByteArray out(kLanguageHeaderLength, '\0');
    // This view points into the buffer of out, so the header must be finished before records are
    // appended, which may move the buffer.
    auto bytes = std::span(reinterpret_cast<std::uint8_t*>(out.data()), out.size());
    bytes[0] = 3;
    bytes[1] = 0x60;  // 1996
    bytes[2] = 0x08;
    bytes[3] = 0x05;
    putLE<std::uint32_t>(bytes, 4, static_cast<std::uint32_t>(records.size()));
    putLE<std::uint16_t>(bytes, 8, kLanguageHeaderLength);
    putLE<std::uint16_t>(bytes, 10, kLanguageRecordLength);
    bytes[29] = 0x0F;
    for (std::size_t i = 0; i < kFields.size(); ++i) {
        auto d = bytes.subspan(32 + 32 * i, 32);
        for (std::size_t k = 0; kFields[i].name[k] != '\0'; ++k) {
            d[k] = static_cast<std::uint8_t>(kFields[i].name[k]);
        }
        d[11] = 'C';
        d[16] = kFields[i].width;
    }
    bytes[32 + 32 * kFields.size()] = 0x0D;

    for (const LanguageRecord& record : records) {
        QByteArray block(kLanguageRecordLength, ' ');
        int offset = 1;
        for (std::size_t i = 0; i < kFields.size(); ++i) {
            // Cut after the conversion, since the width counts code page bytes. Replacing as many
            // bytes as are inserted keeps the block at its full length.
            const QByteArray text = toCp850(record[i]).left(kFields[i].width);
            block.replace(offset, text.size(), text);
            offset += kFields[i].width;
        }
        out += block;
    }
    out += '\x1A';
    return out;
}

LanguageRecord makeLanguageRecord(const QString& fullName, const std::array<QString, kLanguageCount>& texts) {
    LanguageRecord r;
    r[kCompNameField - 1] = fullName;
    r[kCompIndexField - 1] = QString::number(BuildLong(fullName, QString()));
    r[kStrIndexField - 1] = QString::number(BuildLong(QString(), texts[lGerman]));
    for (int l = 0; l < kLanguageCount; ++l) {
        r[kLanguageField - 1 + l] = texts[l];
    }
    return r;
}

}  // namespace foundation::text
