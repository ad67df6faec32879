/*
 * Keeps formulas in a file of equally long binary records, with numbers in little-endian order and
 * texts as short strings at fixed offsets. The store holds no records between calls: an operation
 * reads the whole file, works on the list in memory and, if it changes something, writes the whole
 * list back. Records are addressed by their position, counted from 1, which is separate from the
 * number stored inside a record. SaveFormula joins the parts: the name decides whether a record is
 * replaced or a newly numbered one is appended.
 */
#include "measuring/formula/formula_store.h"

#include "foundation/settings/program_folder.h"
#include "foundation/util/ansi.h"
#include "foundation/util/file_lookup.h"
#include "foundation/util/le_bytes.h"
#include "logger/record_file.h"

#include <QFile>

#include <algorithm>
#include <span>

namespace measuring::formula {

namespace {

using foundation::util::getLE;
using foundation::util::putLE;

// Byte offsets within a record, packed without gaps. The name takes 11 bytes from 5 to 15, so the
// formula starts at 16; its 51 bytes end at 66 and the description follows at 67. Changing an
// offset or a length makes existing files unreadable.
constexpr std::size_t kNumber = 1;
constexpr std::size_t kName = 5;
constexpr std::size_t kFormula = 16;
constexpr std::size_t kDescription = 67;
constexpr std::size_t kUnit = 118;
constexpr std::size_t kUpper = 122;
constexpr std::size_t kLower = 130;
constexpr std::size_t kSuppression = 138;
constexpr std::size_t kNameLength = 10;
constexpr std::size_t kTextLength = 50;

// The extra byte is the length byte in front of the characters.
std::span<std::uint8_t> field(TFormelRecord& r, std::size_t offset, std::size_t capacity) {
    return std::span(r.bytes).subspan(offset, capacity + 1);
}
std::span<const std::uint8_t> field(const TFormelRecord& r, std::size_t offset, std::size_t capacity) {
    return std::span(r.bytes).subspan(offset, capacity + 1);
}

// The key by which names are compared: ten characters, case ignored. Temperature1 and TEMPERATURE2
// both become TEMPERATUR and so mean the same record.
QString storeName(const QString& name) {
    return foundation::util::upperAnsi(name.left(static_cast<qsizetype>(kNameLength)));
}

TFormelRecord emptyRecord() {
    TFormelRecord r;
    r.setUnit(-1);
    return r;
}

}  // namespace

// The number starts at the odd offset 1, so fields are read and written bytewise through getLE and
// putLE, not through a pointer to their type.
std::int32_t TFormelRecord::number() const {
    return getLE<std::int32_t>(bytes, kNumber);
}
void TFormelRecord::setNumber(std::int32_t v) {
    putLE(std::span(bytes), kNumber, v);
}
QString TFormelRecord::name() const {
    return foundation::util::readShortString(field(*this, kName, kNameLength));
}
void TFormelRecord::setName(const QString& v) {
    foundation::util::writeShortString(field(*this, kName, kNameLength), v);
}
QString TFormelRecord::formula() const {
    return foundation::util::readShortString(field(*this, kFormula, kTextLength));
}
void TFormelRecord::setFormula(const QString& v) {
    foundation::util::writeShortString(field(*this, kFormula, kTextLength), v);
}
QString TFormelRecord::description() const {
    return foundation::util::readShortString(field(*this, kDescription, kTextLength));
}
void TFormelRecord::setDescription(const QString& v) {
    foundation::util::writeShortString(field(*this, kDescription, kTextLength), v);
}
std::int32_t TFormelRecord::unit() const {
    return getLE<std::int32_t>(bytes, kUnit);
}
void TFormelRecord::setUnit(std::int32_t v) {
    putLE(std::span(bytes), kUnit, v);
}
double TFormelRecord::upperLimit() const {
    return getLE<double>(bytes, kUpper);
}
void TFormelRecord::setUpperLimit(double v) {
    putLE(std::span(bytes), kUpper, v);
}
double TFormelRecord::lowerLimit() const {
    return getLE<double>(bytes, kLower);
}
void TFormelRecord::setLowerLimit(double v) {
    putLE(std::span(bytes), kLower, v);
}
std::int32_t TFormelRecord::suppression() const {
    return getLE<std::int32_t>(bytes, kSuppression);
}
void TFormelRecord::setSuppression(std::int32_t v) {
    putLE(std::span(bytes), kSuppression, v);
}

TFormelDat::TFormelDat(QString folder) : folder_(std::move(folder)) {}

QString TFormelDat::fileName() const {
    // Worked out at each call, so an empty folder_ follows the current program folder.
    const QString folder = folder_.isEmpty() ? foundation::settings::programmPfad() : folder_;
    return foundation::util::findFileNoCase(folder, QString::fromLatin1(kFileName));
}

// Reads every whole record; a missing store is created empty first.
bool TFormelDat::readAll(std::vector<TFormelRecord>& records) {
    records.clear();
    QFile file(fileName());
    if (!file.open(QIODevice::ReadOnly)) {
        count_ = 0;
        QFile created(fileName());
        if (!created.exists()) {
            created.open(QIODevice::WriteOnly);
        }
        return created.exists();
    }
    const QByteArray data = file.readAll();
    // An incomplete record at the end is left out: a file of two and a half records gives two.
    for (qsizetype at = 0; at + static_cast<qsizetype>(kFormelRecordSize) <= data.size();
         at += static_cast<qsizetype>(kFormelRecordSize)) {
        TFormelRecord r;
        std::copy_n(data.constData() + at, kFormelRecordSize, r.bytes.begin());
        records.push_back(r);
    }
    count_ = static_cast<int>(records.size());
    return file.error() == QFileDevice::NoError;
}

bool TFormelDat::writeAll(const std::vector<TFormelRecord>& records) {
    // After a failure count_ keeps its old value and error_ tells the reason; a success clears
    // error_.
    if (!logger::writeRecordFile(fileName(), records)) {
        error_ = QStringLiteral("%1: not written").arg(fileName());
        return false;
    }
    error_.clear();
    count_ = static_cast<int>(records.size());
    return true;
}

int TFormelDat::MaxRecs() {
    // Reads the file again for the current count, which includes records marked as deleted.
    std::vector<TFormelRecord> records;
    readAll(records);
    return count_;
}

bool TFormelDat::rtFormelByRecNumber(int number, TFormelRecord& out) {
    // Set first, so that the caller gets a defined record with unit -1 even when the result is
    // false.
    out = emptyRecord();
    std::vector<TFormelRecord> records;
    if (!readAll(records) || number < 1 || number > static_cast<int>(records.size())) {
        return false;
    }
    out = records[static_cast<std::size_t>(number - 1)];
    return true;
}

int TFormelDat::RtFormelByName(const QString& name, TFormelRecord& out) {
    std::vector<TFormelRecord> records;
    readAll(records);
    // Returns the position of the first match. Records marked as deleted are compared too. Without
    // a match the result is -1 and out stays as it was.
    const QString wanted = storeName(name);
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (storeName(records[i].name()) == wanted) {
            out = records[i];
            return static_cast<int>(i + 1);
        }
    }
    return -1;
}

std::int32_t TFormelDat::NewMaxIndex() {
    std::vector<TFormelRecord> records;
    if (!readAll(records)) {
        return 0;
    }
    // Gaps are not filled: the numbers 1, 2 and 7 give 8, and an empty store gives 1. That leaves
    // 0 free to report a failed read.
    std::int32_t highest = 0;
    for (const TFormelRecord& r : records) {
        highest = std::max(highest, r.number());
    }
    return highest + 1;
}

bool TFormelDat::SaveToFilePos(const TFormelRecord& record, int number) {
    std::vector<TFormelRecord> records;
    readAll(records);
    // A position outside the list means append; SaveFormula relies on this when it passes the -1
    // of an unknown name.
    if (number < 1 || number > static_cast<int>(records.size())) {
        records.push_back(record);
    } else {
        records[static_cast<std::size_t>(number - 1)] = record;
    }
    return writeAll(records);
}

bool TFormelDat::deleteRecNo(int number) {
    std::vector<TFormelRecord> records;
    readAll(records);
    // A number out of range marks nothing, but the records already marked are still removed.
    if (number >= 1 && number <= static_cast<int>(records.size())) {
        records[static_cast<std::size_t>(number - 1)].setDeleted(true);
    }
    // Later records move up: when record 2 of 4 goes, the old record 3 is found at position 2, so
    // positions held by a caller no longer fit.
    std::erase_if(records, [](const TFormelRecord& r) { return r.deleted(); });
    return writeAll(records);
}

bool TFormelDat::Pack() {
    std::vector<TFormelRecord> records;
    readAll(records);
    // Positions shift here just as in deleteRecNo.
    std::erase_if(records, [](const TFormelRecord& r) { return r.deleted(); });
    return writeAll(records);
}

TFormelDat::SaveResult TFormelDat::SaveFormula(const TFormelRecord& fields,
                                               const std::function<bool(const QString&)>& askOverwrite) {
    TFormelRecord existing;
    const int at = RtFormelByName(fields.name(), existing);
    TFormelRecord record = fields;
    if (at > 0) {
        // Without a callback an existing formula is overwritten without asking.
        if (askOverwrite && !askOverwrite(fields.name())) {
            return SaveResult::Declined;
        }
        // The replaced record keeps its number, its deleted mark and its reserved bytes; the other
        // fields come from the caller.
        record.setDeleted(existing.deleted());
        record.setNumber(existing.number());
        std::copy_n(existing.bytes.begin() + TFormelRecord::kReserved, TFormelRecord::kReservedSize,
                    record.bytes.begin() + TFormelRecord::kReserved);
    } else {
        const std::int32_t number = NewMaxIndex();
        if (number == 0) {
            error_ = QStringLiteral("%1: not readable").arg(fileName());
            return SaveResult::Failed;
        }
        record.setDeleted(false);
        record.setNumber(number);
        // A new record does not take over whatever the caller's record holds in the reserved
        // bytes.
        std::fill_n(record.bytes.begin() + TFormelRecord::kReserved, TFormelRecord::kReservedSize, 0);
    }
    return SaveToFilePos(record, at) ? SaveResult::Saved : SaveResult::Failed;
}

TFormelDat& FormelDat() {
    // One store for all callers, constructed at the first call.
    static TFormelDat store;
    return store;
}

}  // namespace measuring::formula
