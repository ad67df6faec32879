#include "reports/print/cell_writers.h"

#include "foundation/util/ansi.h"
#include "foundation/util/le_bytes.h"
#include "foundation/util/number_texts.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <span>

namespace reports::print {

namespace {

bool cellRecordHolds(int row, int column) {
    return row >= 0 && row <= kMaxCellRecordIndex && column >= 0 && column <= kMaxCellRecordIndex;
}

template <typename T>
void appendLE(QByteArray& bytes, T value) {
    std::array<std::uint8_t, sizeof(T)> field{};
    foundation::util::putLE<T>(field, 0, value);
    bytes.append(reinterpret_cast<const char*>(field.data()), static_cast<qsizetype>(field.size()));
}

// A number in plain decimal notation when that takes at most 15 significant digits and 9 decimals:
// the digits of m = value * 10^k for the smallest such k, the decimal point before the last k.
// Answers the bytes written into text, 0 when the number has no such form.
std::size_t plainDecimal(double value, char decimalPoint, std::span<char, kMaxLabelBytes> text) {
    constexpr std::array<double, 10> kPowers{1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    if (!std::isfinite(value)) {
        return 0;
    }
    for (std::size_t k = 0; k < kPowers.size(); ++k) {
        const double scaled = std::abs(value) * kPowers[k];
        if (scaled >= 1e15) {
            return 0;
        }
        // m / 10^k is exact arithmetic rounded once: equal to the value only when the decimal
        // m * 10^-k reads back as it.
        const auto m = static_cast<std::int64_t>(std::llround(scaled));
        if (static_cast<double>(m) / kPowers[k] != std::abs(value)) {
            continue;
        }
        std::array<char, 24> digits;  // only the bytes written are read
        const std::size_t count = static_cast<std::size_t>(
            std::to_chars(digits.data(), digits.data() + digits.size(), m).ptr - digits.data());
        std::size_t n = 0;
        if (std::signbit(value)) {
            text[n++] = '-';
        }
        const std::size_t whole = count > k ? count - k : 0;
        n = static_cast<std::size_t>(std::copy_n(digits.data(), whole, text.data() + n) - text.data());
        if (k == 0) {
            return n;
        }
        if (whole == 0) {
            text[n++] = '0';
        }
        text[n++] = decimalPoint;
        n = static_cast<std::size_t>(std::fill_n(text.data() + n, k - (count - whole), '0') - text.data());
        return static_cast<std::size_t>(std::copy_n(digits.data() + whole, count - whole, text.data() + n) -
                                        text.data());
    }
    return 0;
}

__extension__ typedef unsigned __int128 WideUnsigned;

// The fixed text's digits without the decimal point: magnitude * 10^decimals rounded to the nearest
// integer, computed exactly from the number's binary digits (magnitude = mantissa / 2^shift).
// nullopt on an exact half, which the text rounds away from zero and "%.*f" to even.
std::optional<std::uint64_t> fixedDigits(double magnitude, int decimals) {
    static constexpr std::array<std::uint64_t, 10> kPowers{1,      10,      100,      1000,      10000,
                                                           100000, 1000000, 10000000, 100000000, 1000000000};
    // Read from the number's bits (a cell at a time, so not through frexp and ldexp): a normal
    // number is (2^52 + fraction bits) * 2^(biased exponent - 1075).
    const auto bits = std::bit_cast<std::uint64_t>(magnitude);
    const int biased = static_cast<int>(bits >> 52) & 0x7FF;
    const int shift = 1075 - biased;  // above 0: the magnitude is below 2^53
    if (shift >= 100) {
        return 0;  // below 2^-17, zero and the numbers below the normal ones among them
    }
    const std::uint64_t mantissa = (bits & ((std::uint64_t(1) << 52) - 1)) | (std::uint64_t(1) << 52);
    const WideUnsigned scaled = WideUnsigned(mantissa) * kPowers[static_cast<std::size_t>(decimals)];  // < 2^83
    const WideUnsigned whole = scaled >> shift;
    const WideUnsigned rest = scaled - (whole << shift);
    const WideUnsigned half = WideUnsigned(1) << (shift - 1);
    if (rest == half) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(whole) + (rest > half ? 1 : 0);
}

// The Windows-1252 bytes of a label, cut to what a LABEL holds, into label; answers their number.
std::size_t labelBytes(const QString& text, std::span<char, kMaxLabelBytes> label) {
    return foundation::util::toAnsiInto(text, label);
}

}  // namespace

// --- TBaseSave ---

TBaseSave::TBaseSave(const QString& fileName) : fileName_(fileName), file_(fileName) {
    // Nothing of an export is worth keeping when the program breaks off: a file is only replaced
    // when finished, so an earlier file of the same name is never left half overwritten.
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        fail(file_.errorString());
    output_.resize(kOutputGather);
}

TBaseSave::~TBaseSave() {
    finish();
}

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

bool TBaseSave::WriteFixed(int row, int column, double value, int decimals) {
    // fixedText's exponent form from 1e15 on, and NAN/INF, are texts.
    if (decimals < 0 || decimals > kMaxFixedDecimals || !std::isfinite(value) || std::fabs(value) >= 1e15)
        return WriteLabel(row, column, foundation::util::fixedText(value, decimals));
    return writeFixedNumber(row, column, value, decimals);
}

bool TBaseSave::writeFixedNumber(int row, int column, double value, int decimals) {
    return WriteLabel(row, column, foundation::util::fixedText(value, decimals));
}

bool TBaseSave::WriteTimeStamp(int row, int column, const foundation::time::TimeStamp& stamp) {
    return writeTimeStamp(row, column, stamp);
}

bool TBaseSave::writeTimeStamp(int row, int column, const foundation::time::TimeStamp& stamp) {
    std::array<char, foundation::time::kStampTextChars> text;  // only the bytes written are read
    const std::size_t length = foundation::time::writeStampText(stamp, text);
    return WriteLabel(row, column, QString::fromLatin1(text.data(), static_cast<qsizetype>(length)));
}

bool TBaseSave::finish() {
    if (finished_)
        return !failed_;
    if (!failed_) {
        writeTail();
        flushOutput();
    }
    finished_ = true;
    if (!failed_) {
        if (!file_.commit())
            fail(file_.failure());
    } else {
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
    const auto size = static_cast<std::size_t>(length);
    if (size > kOutputGather) {
        flushOutput();
        if (!failed_ && !finished_ && file_.write(data, length) != length)
            fail(file_.errorString());
        return;
    }
    if (char* out = room(size)) {
        std::memcpy(out, data, size);
        keep(size);
    }
}

char* TBaseSave::room(std::size_t length) {
    if (failed_ || finished_)
        return nullptr;
    if (used_ + length > kOutputGather)
        flushOutput();
    return failed_ ? nullptr : output_.data() + used_;
}

void TBaseSave::flushOutput() {
    if (used_ == 0 || failed_)
        return;
    const auto length = static_cast<qint64>(used_);
    if (file_.write(output_.data(), length) != length)
        fail(file_.errorString());
    used_ = 0;
}

void TBaseSave::fail(const QString& reason) {
    if (failed_)
        return;
    failed_ = true;
    error_ = QStringLiteral("%1: %2").arg(fileName_, reason);
}

// --- TASCII ---

TASCII::TASCII(const QString& fileName) : TBaseSave(fileName) {
    const QString point = QLocale().decimalPoint();
    onePointCharacter_ = point.size() == 1;
    decimalPoint_ = onePointCharacter_ ? static_cast<char>(foundation::util::toAnsiByte(point.front())) : '.';
}

TASCII::~TASCII() {
    finish();
}

template <typename Form>
bool TASCII::writeCell(int row, Form form) {
    // Only a cell that is written moves the current row, so a skipped cell never swallows the line
    // break of the row it belonged to.
    const bool newLine = row_ != -1 && row != row_;
    row_ = row;
    char* cell = room(2 + kMaxLabelBytes + 1);
    if (cell == nullptr)
        return true;
    std::size_t length = 0;
    if (newLine) {
        cell[length++] = '\r';
        cell[length++] = '\n';
    }
    length += form(std::span<char, kMaxLabelBytes>(cell + length, kMaxLabelBytes));
    cell[length++] = Separator;
    keep(length);
    return true;
}

bool TASCII::WriteBlank(int row, int /*column*/) {
    return writeCell(row, [](std::span<char, kMaxLabelBytes>) { return std::size_t{0}; });
}

bool TASCII::WriteInteger(int row, int /*column*/, std::int16_t value) {
    return writeCell(row, [value](std::span<char, kMaxLabelBytes> text) {
        return static_cast<std::size_t>(std::to_chars(text.data(), text.data() + text.size(), value).ptr -
                                        text.data());
    });
}

bool TASCII::WriteDouble(int row, int /*column*/, double value) {
    // Plain decimal notation where it takes at most 15 significant digits and 9 decimals, else the
    // shortest text that reads back as the same number; the locale's decimal separator, no group
    // separators.
    return writeCell(row, [this, value](std::span<char, kMaxLabelBytes> text) {
        if (const std::size_t plain = plainDecimal(value, decimalPoint_, text)) {
            return plain;
        }
        char* const end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
        std::replace(text.data(), end, '.', decimalPoint_);
        return static_cast<std::size_t>(end - text.data());
    });
}

bool TASCII::writeFixedNumber(int row, int column, double value, int decimals) {
    // Numbers below 1e9 with up to 9 decimals, as measured values are, are formed here; the others,
    // and exact halves, through the text.
    const std::optional<std::uint64_t> digits = onePointCharacter_ && decimals <= 9 && std::fabs(value) < 1e9
                                                    ? fixedDigits(std::fabs(value), decimals)
                                                    : std::nullopt;
    if (!digits)
        return TBaseSave::writeFixedNumber(row, column, value, decimals);
    // A negative number keeps its sign also when it shows as zero; a zero (of either sign) has none.
    return writeCell(row, [this, negative = value < 0, n = *digits, decimals](std::span<char, kMaxLabelBytes> text) {
        std::array<char, 24> figures;  // only the bytes written are read
        const auto count = static_cast<std::size_t>(
            std::to_chars(figures.data(), figures.data() + figures.size(), n).ptr - figures.data());
        const auto fraction = static_cast<std::size_t>(decimals);
        std::size_t length = 0;
        if (negative)
            text[length++] = '-';
        if (count > fraction) {
            length = static_cast<std::size_t>(std::copy_n(figures.data(), count - fraction, text.data() + length) -
                                              text.data());
        } else {
            text[length++] = '0';
        }
        if (fraction == 0)
            return length;
        text[length++] = decimalPoint_;
        const std::size_t shown = std::min(count, fraction);
        length = static_cast<std::size_t>(std::fill_n(text.data() + length, fraction - shown, '0') - text.data());
        return static_cast<std::size_t>(
            std::copy_n(figures.data() + (count - shown), shown, text.data() + length) - text.data());
    });
}

bool TASCII::writeTimeStamp(int row, int /*column*/, const foundation::time::TimeStamp& stamp) {
    return writeCell(row, [this, &stamp](std::span<char, kMaxLabelBytes> text) {
        return stamps_.write(stamp, text.first<foundation::time::kStampTextChars>());
    });
}

bool TASCII::WriteLabel(int row, int /*column*/, const QString& text) {
    return writeCell(row, [&text](std::span<char, kMaxLabelBytes> label) { return labelBytes(text, label); });
}

bool TASCII::WriteBoolean(int /*row*/, int /*column*/, bool /*value*/) {
    return false;
}

// --- TBIFF2 and the later formats ---

TBIFF2::TBIFF2(const QString& fileName) : TBaseSave(fileName) {}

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
    // One record is formed in the output in one piece: header, row, column, the three attribute
    // bytes (zero), then what the kind adds.
    const std::size_t length = 7 + tailLength;
    char* const out = room(4 + length);
    if (out == nullptr)
        return true;
    const std::span<std::uint8_t> record(reinterpret_cast<std::uint8_t*>(out), 4 + length);
    foundation::util::putLE<std::uint16_t>(record, 0, type);
    foundation::util::putLE<std::uint16_t>(record, 2, static_cast<std::uint16_t>(length));
    foundation::util::putLE<std::uint16_t>(record, 4, static_cast<std::uint16_t>(row));
    foundation::util::putLE<std::uint16_t>(record, 6, static_cast<std::uint16_t>(column));
    std::fill_n(record.data() + 8, 3, std::uint8_t{0});
    if (tailLength > 0)
        std::memcpy(record.data() + 11, tail, tailLength);
    keep(4 + length);
    return true;
}

bool TBIFF2::WriteBlank(int row, int column) {
    return writeCell(0x0001, row, column, nullptr, 0);
}

bool TBIFF2::WriteInteger(int row, int column, std::int16_t value) {
    // Readers take the INTEGER record's value as unsigned: a negative value goes as a NUMBER.
    if (value < 0)
        return WriteDouble(row, column, value);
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
    std::array<char, 1 + kMaxLabelBytes> body{};
    const std::size_t length =
        labelBytes(text, std::span<char, kMaxLabelBytes>(body.data() + 1, kMaxLabelBytes));
    body[0] = static_cast<char>(length);
    return writeCell(0x0004, row, column, body.data(), 1 + length);
}

bool TBIFF2::WriteBoolean(int row, int column, bool value) {
    const std::array<std::uint8_t, 2> body{static_cast<std::uint8_t>(value ? 1 : 0),
                                           0};  // a boolean, not an error
    return writeCell(0x0005, row, column, body.data(), body.size());
}

}  // namespace reports::print
