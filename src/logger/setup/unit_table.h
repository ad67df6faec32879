#pragma once
// The unit table "VRGEINH.DAT" in the program folder: physical units with their index, the
// two-character unit code of the two-channel logger and a command text. It translates between unit
// indexes, unit names and the unit codes stored in logger images. The unit editor changes it; every
// change rewrites the whole file at once, through a temporary file.

#include "logger/images/unit_names.h"

#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace logger::images {
class TCanDisplayMediator;
}

namespace logger::setup {

inline constexpr std::size_t kEinheitRecordSize = 20;

struct EinheitRecord {
    std::array<std::uint8_t, kEinheitRecordSize> bytes{};

    std::int32_t index() const;
    void setIndex(std::int32_t v);
    QString name() const;  // String[6] at 5
    void setName(const QString& v);
    QString code() const;  // String[2] at 12
    void setCode(const QString& v);
    QString command() const;  // String[4] at 15
    void setCommand(const QString& v);
};

class TEinheitDat : public images::UnitNames {
public:
    explicit TEinheitDat(QString path);

    int MaxRecs() const { return static_cast<int>(records_.size()); }
    // Record at a 1-based position; a zero record outside the table.
    void rtRecNo(int position, EinheitRecord& out) const;
    // 1-based position of the first record with that unit index, or -1.
    int rtRecNoByIndex(std::int32_t unitIndex, EinheitRecord& out) const;
    QString RTEinheitDat(std::int32_t unitIndex) const;  // empty when unknown
    QString ReturnByOrder(int position) const;

    // Name of the unit whose two-character code equals the given code (its two bytes in memory order),
    // blanks and NULs left out on both sides; empty when none.
    QString RtLong(std::uint16_t code) const override;
    // Name of the unit whose name equals the eight-channel logger's six-character unit, blanks and NULs
    // left out on both sides; empty when none.
    QString RtLongLong(QByteArrayView code) const override;
    // Two-character code of the unit of that name (blanks left out); two blanks when none.
    QString RtKurz(const QString& name) const override;
    // Unit index of the unit of that name, ignoring letter case and blanks; -1 when none.
    std::int32_t RtWelches(const QString& name) const;
    std::int32_t NewMaxIndex() const;

    // Edits: position 0 or below does nothing, beyond the end appends, otherwise replaces; then the
    // file is rewritten. A table whose file could not be read whole is never rewritten. On failure the
    // table stays as it was, the result is false and lastError() says why.
    bool SaveToFilePos(const EinheitRecord& record, int position);
    bool deleteRecNo(int position);
    bool SaveWholeList();
    QString lastError() const { return error_; }

private:
    bool commit(std::vector<EinheitRecord> changed);

    QString path_;
    std::vector<EinheitRecord> records_;
    bool readWhole_ = true;
    QString error_;
};

// The program's table over "VRGEINH.DAT" in the program folder, read on first use and read again
// (in place) when the program folder has changed since.
TEinheitDat& Einheit();
// The program's CAN display mediator, over the program's unit table of the program folder now.
images::TCanDisplayMediator& CanDisplayMediator();

}  // namespace logger::setup
