/*
 * Writes table cells into a file, either as separated text (TASCII) or as BIFF records (TBIFF2 and
 * the later formats). WriteData() picks the typed method by kind; these end in a writeCell() that
 * hands one finished piece to put(). The first error is kept, and from then on put() ignores data.
 * finish() writes the tail and puts the file in place, or drops it after an error; it takes effect
 * once, and the destructors call it too.
 */
#include "mainwindow/valuelist/cell_writers.h"

#include "foundation/util/ansi.h"
#include "foundation/util/le_bytes.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <cstring>

namespace mainwindow::valuelist {

namespace {

// Row and column go into 16-bit fields, so they are checked before the cast: -1 would otherwise be
// stored as 65535.
bool cellRecordHolds(int row, int column) {
    return row >= 0 && row <= kMaxCellRecordIndex && column >= 0 && column <= kMaxCellRecordIndex;
}

// Appends the value with its lowest byte first, whatever the machine's order: 0x0010 as 16 bits
// gives the bytes 10 00.
template <typename T>
void appendLE(QByteArray& bytes, T value) {
    std::array<std::uint8_t, sizeof(T)> field{};
    foundation::util::putLE<T>(field, 0, value);
    bytes.append(reinterpret_cast<const char*>(field.data()), static_cast<qsizetype>(field.size()));
}

QByteArray labelBytes(const QString& text) {
    // Cut after the conversion, because the limit counts bytes and not characters.
    return foundation::util::toAnsi(text).left(kMaxLabelBytes);
}

}  // namespace

// --- TBaseSave ---

TBaseSave::TBaseSave(const QString& fileName) : fileName_(fileName), file_(fileName) {
    // Nothing of an export is worth keeping when the program breaks off: a file is only replaced
    // when finished, so an earlier file of the same name is never left half overwritten.
    if (!file_.open(QIODevice::WriteOnly))
        fail(file_.errorString());
}

// Does nothing more when a derived destructor has already finished the file.
TBaseSave::~TBaseSave() {
    finish();
}

// value must point to the type its kind names: int16_t, double, QString or uint8_t. A blank does
// not read it, so null will do there. An unknown kind writes nothing and returns false.
bool TBaseSave::WriteData(std::uint16_t kind, int row, int column, const void* value) {
    switch (kind) {
        case cell_kind::kBlank:
            return WriteBlank(row, column);
        case cell_kind::kInteger:
            return WriteInteger(row, column, *static_cast<const std::int16_t*>(value));
        case cell_kind::kNumber:
            return WriteDouble(row, column, *static_cast<const double*>(value));
        case cell_kind::kText:
            return WriteLabel(row, column, *static_cast<const QString*>(value));
        case cell_kind::kBoolean:
            return WriteBoolean(row, column, *static_cast<const std::uint8_t*>(value) != 0);
        default:
            return false;
    }
}

bool TBaseSave::finish() {
    if (finished_)
        return !failed_;
    // The tail must come before finished_ is set, since put() drops everything afterwards. Writing
    // it can itself fail, so failed_ is tested again below.
    if (!failed_)
        writeTail();
    finished_ = true;
    if (!failed_) {
        if (!file_.commit())
            fail(file_.errorString());
    } else {
        // After cancelWriting(), commit() throws the temporary file away and leaves an existing
        // file of that name alone. A file that never opened has nothing to commit.
        file_.cancelWriting();
        if (file_.isOpen())
            file_.commit();
    }
    return !failed_;
}

void TBaseSave::put(const QByteArray& bytes) {
    put(bytes.constData(), bytes.size());
}

void TBaseSave::put(const char* data, qsizetype length) {
    if (failed_ || finished_)
        return;
    if (file_.write(data, length) != length)
        fail(file_.errorString());
}

void TBaseSave::fail(const QString& reason) {
    // Later errors are mostly results of the first, so only the first reason is kept.
    if (failed_)
        return;
    failed_ = true;
    error_ = QStringLiteral("%1: %2").arg(fileName_, reason);
}

// --- TASCII ---

TASCII::TASCII(const QString& fileName) : TBaseSave(fileName) {}

// Finishes here because virtual calls from the base destructor no longer reach this class.
TASCII::~TASCII() {
    finish();
}

// Puts one cell and its separator, with a line break before it when the row changes. While row_ is
// -1 there is no break, so the file does not start with an empty line. Cells in rows 0, 0 and 1
// give two cells, CR LF, then the third; the last cell of a row has a separator too.
bool TASCII::writeCell(int row, const QByteArray& text) {
    // Only a cell that is written moves the current row, so a skipped cell never swallows the line
    // break of the row it belonged to.
    const bool newLine = row_ != -1 && row != row_;
    row_ = row;
    // Room for the line break, the longest text and the separator; the text is cut to
    // kMaxLabelBytes below to fit.
    std::array<char, 2 + kMaxLabelBytes + 1> cell{};
    std::size_t length = 0;
    if (newLine) {
        cell[length++] = '\r';
        cell[length++] = '\n';
    }
    const std::size_t textLength =
        std::min<std::size_t>(static_cast<std::size_t>(text.size()), kMaxLabelBytes);
    std::memcpy(cell.data() + length, text.constData(), textLength);
    length += textLength;
    cell[length++] = Separator;
    put(cell.data(), static_cast<qsizetype>(length));
    // True means the cell was accepted; a write error shows in the result of finish().
    return true;
}

bool TASCII::WriteBlank(int row, int /*column*/) {
    return writeCell(row, QByteArray());
}

bool TASCII::WriteInteger(int row, int /*column*/, std::int16_t value) {
    return writeCell(row, QByteArray::number(value));
}

bool TASCII::WriteDouble(int row, int /*column*/, double value) {
    // The callers turn numbers into texts themselves; this is the plain default form.
    QLocale locale;
    // Group separators are left out, but the decimal sign follows the default locale: 1234.5 may
    // come out as 1234,5.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return writeCell(row, foundation::util::toAnsi(locale.toString(value, 'g', 15)));
}

bool TASCII::WriteLabel(int row, int /*column*/, const QString& text) {
    return writeCell(row, labelBytes(text));
}

// Text exports have no boolean form. Nothing is written and row_ stays, so the next cell still
// gets its line break.
bool TASCII::WriteBoolean(int /*row*/, int /*column*/, bool /*value*/) {
    return false;
}

// --- TBIFF2 and the later formats ---

TBIFF2::TBIFF2(const QString& fileName) : TBaseSave(fileName) {}

// Must finish here: in the base destructor this class's writeTail() can no longer be called, and
// the closing record would be lost.
TBIFF2::~TBIFF2() {
    finish();
}

QByteArray TBIFF2::bofBody() const {
    QByteArray body;
    appendLE<std::uint16_t>(body, 0x0000);  // version
    appendLE<std::uint16_t>(body, 0x0010);  // worksheet
    return body;
}

QByteArray TBIFF2::dimensionsBody() const {
    QByteArray body;
    appendLE<std::int16_t>(body, firstRow_);
    appendLE<std::int16_t>(body, lastRow_);
    appendLE<std::int16_t>(body, firstColumn_);
    appendLE<std::int16_t>(body, lastColumn_);
    return body;
}

// Extends the TBIFF2 body from 4 to 6 bytes; the dimensions body below grows from 8 to 10 the same
// way.
QByteArray TBIFF3::bofBody() const {
    QByteArray body = TBIFF2::bofBody();
    appendLE<std::uint16_t>(body, 0x0000);  // build
    return body;
}

QByteArray TBIFF3::dimensionsBody() const {
    QByteArray body = TBIFF2::dimensionsBody();
    appendLE<std::uint16_t>(body, 0x0000);  // reserved
    return body;
}

void TBIFF2::WriteRecordHeader(std::uint16_t type, std::uint16_t length) {
    QByteArray head;
    appendLE<std::uint16_t>(head, type);
    appendLE<std::uint16_t>(head, length);
    put(head);
}

void TBIFF2::WriteBOF() {
    // The body is built first because its size goes into the header before it.
    const QByteArray body = bofBody();
    WriteRecordHeader(BIFFBOF(), static_cast<std::uint16_t>(body.size()));
    put(body);
}

void TBIFF2::WriteDimensions() {
    const QByteArray body = dimensionsBody();
    WriteRecordHeader(BIFFDIM(), static_cast<std::uint16_t>(body.size()));
    put(body);
}

void TBIFF2::writeTail() {
    WriteRecordHeader(0x000A, 0);
}

bool TBIFF2::writeCell(std::uint16_t type, int row, int column, const void* tail, std::size_t tailLength) {
    if (!cellRecordHolds(row, column))
        return false;
    // One record is put in one piece: header, row, column, the three attribute bytes (zero), then
    // what the kind adds.
    std::array<std::uint8_t, 4 + 7 + 1 + kMaxLabelBytes> record{};
    // The length field leaves out its own 4-byte header. An integer has a tail of 2, so length is
    // 9 and 13 bytes are put; the tail starts at 4 + 7 = 11.
    const std::size_t length = 7 + tailLength;
    foundation::util::putLE<std::uint16_t>(record, 0, type);
    foundation::util::putLE<std::uint16_t>(record, 2, static_cast<std::uint16_t>(length));
    foundation::util::putLE<std::uint16_t>(record, 4, static_cast<std::uint16_t>(row));
    foundation::util::putLE<std::uint16_t>(record, 6, static_cast<std::uint16_t>(column));
    if (tailLength > 0)
        std::memcpy(record.data() + 11, tail, tailLength);
    put(reinterpret_cast<const char*>(record.data()), static_cast<qsizetype>(4 + length));
    return true;
}

bool TBIFF2::WriteBlank(int row, int column) {
    return writeCell(0x0001, row, column, nullptr, 0);
}

bool TBIFF2::WriteInteger(int row, int column, std::int16_t value) {
    // Readers take the INTEGER record's value as unsigned: a negative value goes as a NUMBER.
    if (value < 0)
        return WriteDouble(row, column, value);
    // The value is 0 to 32767 here, so the cast keeps it. A -1 stored this way would be read as
    // 65535.
    const auto word = static_cast<std::uint16_t>(value);
    std::array<std::uint8_t, 2> body{};
    foundation::util::putLE<std::uint16_t>(body, 0, word);
    return writeCell(0x0002, row, column, body.data(), body.size());
}

bool TBIFF2::WriteDouble(int row, int column, double value) {
    std::array<std::uint8_t, 8> body{};
    foundation::util::putLE<double>(body, 0, value);
    return writeCell(0x0003, row, column, body.data(), body.size());
}

bool TBIFF2::WriteLabel(int row, int column, const QString& text) {
    const QByteArray bytes = labelBytes(text);
    std::array<std::uint8_t, 1 + kMaxLabelBytes> body{};
    // The length takes one byte, so kMaxLabelBytes must not exceed 255. The label "abc" gives a 3
    // and three characters, a tail of 4 bytes.
    body[0] = static_cast<std::uint8_t>(bytes.size());
    std::memcpy(body.data() + 1, bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return writeCell(0x0004, row, column, body.data(), 1 + static_cast<std::size_t>(bytes.size()));
}

bool TBIFF2::WriteBoolean(int row, int column, bool value) {
    const std::array<std::uint8_t, 2> body{static_cast<std::uint8_t>(value ? 1 : 0),
                                           0};  // a boolean, not an error
    return writeCell(0x0005, row, column, body.data(), body.size());
}

}  // namespace mainwindow::valuelist
