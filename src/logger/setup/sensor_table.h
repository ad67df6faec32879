#pragma once
// The sensor table "VRGFUEHL.DAT" in the program folder (read only): names of sensor numbers in three
// languages, and the built-in names of the sensor numbers of derived lines.

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace logger::setup {

inline constexpr std::size_t kFuehlerRecordSize = 85;

struct FuehlerRecord {
    std::array<std::uint8_t, kFuehlerRecordSize> bytes{};

    std::int32_t number() const;
    QString germanName() const;   // String[15] at 5
    QString frenchName() const;   // String[15] at 21
    QString englishName() const;  // String[15] at 37
    std::uint8_t decimals() const { return bytes[68]; }
};

class TFuehlerDat {
public:
    // The table of the file at path; a missing or unreadable file gives an empty table, a cut-off
    // last record is left out. A file that exists but could not be read whole is reported through
    // lastError().
    explicit TFuehlerDat(const QString& path);

    int MaxRecs() const { return static_cast<int>(records_.size()); }
    // The record at a 1-based position; 85 zero bytes outside the table.
    void RTFuehlerDatRec(int position, FuehlerRecord& out) const;
    // 1-based position of the first record with that number, or -1; out holds the last record read
    // (untouched in an empty table). -1 of a table whose file could not be read whole may only mean
    // that the record was lost: lastError() says so.
    int rtRecNoByIndex(std::int32_t number, FuehlerRecord& out) const;
    // The name of a sensor number in the catalogue's current language, at most 15 characters.
    QString RTFuehlerDat(std::int32_t number) const;
    // Why the table may lack records of its file; empty when the file was read whole (or is missing).
    QString lastError() const { return error_; }

private:
    QString nameInLanguage(const FuehlerRecord& record) const;

    std::vector<FuehlerRecord> records_;
    QString error_;
};

// The program's table over "VRGFUEHL.DAT" in the program folder, read on first use.
TFuehlerDat& fuehler();

}  // namespace logger::setup
