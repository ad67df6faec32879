#pragma once
// The formula store "CV15-FORMEL.DAT" in the program folder: formulas the user keeps for other
// measurements, one 182-byte record each (no header; whole records count). `TFormelDat` keeps nothing
// in memory: every operation reads the file afresh. Every change writes the whole store to a
// temporary file and renames it into place, so a crash or a failed write leaves the old or the new
// store, never none (deleting a record and dropping it from the file is one such write).
//
// Main thread only.

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace measuring::formula {

inline constexpr std::size_t kFormelRecordSize = 182;

// One stored formula. Offsets: 0 deleted flag, 1 formula number (int32), 5 name String[10],
// 16 formula String[50] (with its ";"), 67 description String[50], 118 unit index (int32, -1 none),
// 122 upper and 130 lower alarm limit (doubles, the no-value marker when not set), 138 alarm
// suppression (int32), 142 40 reserved bytes that travel unchanged.
struct TFormelRecord {
    static constexpr std::size_t kReserved = 142;
    static constexpr std::size_t kReservedSize = 40;

    std::array<std::uint8_t, kFormelRecordSize> bytes{};

    bool deleted() const { return bytes[0] != 0; }
    void setDeleted(bool v) { bytes[0] = v ? 1 : 0; }
    std::int32_t number() const;
    void setNumber(std::int32_t v);
    QString name() const;
    void setName(const QString& v);
    QString formula() const;
    void setFormula(const QString& v);
    QString description() const;
    void setDescription(const QString& v);
    std::int32_t unit() const;
    void setUnit(std::int32_t v);
    double upperLimit() const;
    void setUpperLimit(double v);
    double lowerLimit() const;
    void setLowerLimit(double v);
    std::int32_t suppression() const;
    void setSuppression(std::int32_t v);
};

class TFormelDat {
public:
    static constexpr const char* kFileName = "CV15-FORMEL.DAT";

    // folder: where the store lies; empty: the program folder, asked at every operation.
    explicit TFormelDat(QString folder = {});

    // The store's path (found without regard to case).
    QString fileName() const;
    // Makes sure the file exists (a missing one is created empty) and returns the record count.
    int MaxRecs();
    // Record number (from 1) into out; out is zero with unit -1 when the number is out of range or
    // the file cannot be read.
    bool rtFormelByRecNumber(int number, TFormelRecord& out);
    // The number of the first record whose name (upper-cased, 10 characters) equals the name, or -1.
    int RtFormelByName(const QString& name, TFormelRecord& out);
    // The highest formula number of all records, deleted ones included, plus 1; 1 for an empty store,
    // 0 when the file cannot be read.
    std::int32_t NewMaxIndex();
    // Writes the record at that number; -1 (or any number behind the last) appends it.
    bool SaveToFilePos(const TFormelRecord& record, int number);
    // Marks the record deleted and drops it from the store in the same write.
    bool deleteRecNo(int number);
    // Rewrites the store without its deleted records.
    bool Pack();

    enum class SaveResult { Saved, Declined, Failed };
    // Saves the formula under its name: an existing name (in any letter case) is overwritten in place,
    // keeping its number and reserved bytes, once askOverwrite(name) agreed; a new one gets
    // NewMaxIndex and is appended.
    SaveResult SaveFormula(const TFormelRecord& fields, const std::function<bool(const QString& name)>& askOverwrite);

    // Why the last change failed.
    QString lastError() const { return error_; }

private:
    bool readAll(std::vector<TFormelRecord>& records);
    bool writeAll(const std::vector<TFormelRecord>& records);

    QString folder_;
    int count_ = 0;
    QString error_;
};

// The program's store in the program folder.
TFormelDat& FormelDat();

}  // namespace measuring::formula
