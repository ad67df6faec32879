#pragma once
// The ".hed" file of the stored column layouts, little-endian:
//
//   4  signature, unsigned 32-bit 0x0A79FD89 (bytes 89 FD 79 0A)
//   4  record count, signed 32-bit
//   per record:  4 name length n, n name bytes (Windows-1252, no terminator),
//                4 layout length m, m layout bytes
//
// Records are written from the last of the list to the first; reading appends them in file order.
// The reader trusts no count or length: each is bounded by the bytes that are left, so a damaged or
// hostile file costs no more memory than its own size, and a cut file keeps the records before the cut.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace measuring::lineselect {

inline constexpr std::uint32_t kHedSignature = 0x0A79FD89;

// `THeaderSaveRec`: a layout and the name it is stored under.
struct THeaderSaveRec {
    QString name;
    QByteArray layout;
};

// The records in file order; none for another signature; those before the damage of a cut file.
std::vector<THeaderSaveRec> readHedBytes(const QByteArray& bytes);
// The file bytes of the records, the last record first.
QByteArray hedBytes(const std::vector<THeaderSaveRec>& records);

}  // namespace measuring::lineselect
