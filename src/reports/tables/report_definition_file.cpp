/*
 * Translates a report definition to bytes and back. Writing appends the fields one after another;
 * reading takes them in the same order through a reader that remembers its position and its first
 * failure. Since nothing in the bytes marks where a field begins, a change to the order or width
 * in one direction must be made in the other as well. Decoding checks for failure once at the end,
 * because after a short read the reader yields zeros and empty strings.
 */
#include "reports/tables/report_definition_file.h"

#include "foundation/util/ansi.h"

#include <cstring>

namespace reports::tables {
namespace {

constexpr int kMaxStringLength = 255;

void putString(QByteArray& out, const QString& text) {
    // Cutting comes before the length is written, so the length fits its one byte: 300 characters
    // are stored as 255 and 255 bytes.
    const QByteArray bytes = foundation::util::toAnsi(text).left(kMaxStringLength);
    out.append(static_cast<char>(bytes.size()));
    out.append(bytes);
}

// Copies the value as it lies in memory, so the width of T is the width in the file and the byte
// order is the machine's. Callers cast sizes to 32 bits for this reason.
template <typename T>
void putValue(QByteArray& out, T value) {
    char raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    out.append(raw, sizeof(T));
}

// Reads from the bytes and never past their end; any short read makes ok false for good.
class FieldReader {
public:
    explicit FieldReader(QByteArrayView bytes) : bytes_(bytes) {}

    bool ok() const { return ok_; }
    qsizetype left() const { return bytes_.size() - at_; }

    QString string() {
        // A failed read returns 0 here, so ok_ has to be tested as well to tell it from an empty
        // string.
        const auto length = static_cast<qsizetype>(byte());
        if (!ok_ || length > left()) {
            ok_ = false;
            return {};
        }
        const QString text = foundation::util::fromAnsi(bytes_.sliced(at_, length));
        at_ += length;
        return text;
    }
    std::uint8_t byte() { return value<std::uint8_t>(); }
    template <typename T>
    T value() {
        T v{};
        if (!ok_ || left() < static_cast<qsizetype>(sizeof(T))) {
            ok_ = false;
            return v;
        }
        // Copied rather than cast, because strings of varying length leave later numbers at
        // unaligned positions.
        std::memcpy(&v, bytes_.data() + at_, sizeof(T));
        at_ += sizeof(T);
        return v;
    }
    // A count of items of at least minimumSize bytes each that the bytes left can hold; -1 otherwise.
    std::int32_t count(qsizetype minimumSize) {
        const auto n = value<std::int32_t>();
        // Dividing avoids the overflow that multiplying a huge n could cause. With 10 bytes left
        // and items of 4, at most 2 are accepted. The -1 returned on failure makes the caller's
        // loop run zero times.
        if (!ok_ || n < 0 || n > left() / minimumSize) {
            ok_ = false;
            return -1;
        }
        return n;
    }

private:
    QByteArrayView bytes_;
    qsizetype at_ = 0;
    bool ok_ = true;
};

}  // namespace

QByteArray encodeDefinition(const TSelbrookReportClass& d) {
    QByteArray out;
    putString(out, d.Kopf1());
    putString(out, d.Kopf2());
    putString(out, d.Formel());
    putValue(out, static_cast<std::int32_t>(d.Kanaele().size()));
    for (std::int32_t handle : d.Kanaele()) {
        putValue(out, handle);
    }
    putString(out, d.Picturefile());
    putValue(out, static_cast<std::int32_t>(d.Adresse().size()));
    for (const QString& line : d.Adresse()) {
        putString(out, line);
    }
    putValue(out, d.StartDate());
    putValue(out, d.EndDate());
    putValue(out, d.ReportTyp());
    putValue(out, d.ColumnType());
    putValue(out, d.Summenreport());
    putValue(out, d.ColDims());
    putValue(out, d.SumDims());
    return out;
}

bool decodeDefinition(QByteArrayView bytes, TSelbrookReportClass& d) {
    FieldReader in(bytes);
    d.clearKanaele();
    d.clearAdresse();
    d.SetKopf1(in.string());
    d.SetKopf2(in.string());
    d.SetFormel(in.string());
    const std::int32_t handles = in.count(sizeof(std::int32_t));
    for (std::int32_t i = 0; i < handles; ++i) {
        // AddKanal skips a handle already listed, so the result may hold fewer handles than the
        // count said.
        d.AddKanal(in.value<std::int32_t>());
    }
    d.SetPicturefile(in.string());
    // The minimum is 1 because an empty line still takes its length byte. Lines can be longer, so
    // the loop also tests ok() and stops at the first one cut short.
    const std::int32_t lines = in.count(1);
    QStringList address;
    for (std::int32_t i = 0; i < lines && in.ok(); ++i) {
        address << in.string();
    }
    d.SetAdresse(address);
    d.SetStartDate(in.value<double>());
    d.SetEndDate(in.value<double>());
    d.SetReportTyp(in.byte());
    d.SetColumnType(in.byte());
    d.SetSummenreport(in.byte());
    const std::uint8_t colDims = in.byte();
    const std::uint8_t sumDims = in.byte();
    // SetColDims also sets the sum unit, so the stored sum unit must be applied after it or it
    // would be lost.
    d.SetColDims(colDims);
    d.SetSumDims(sumDims);
    return in.ok();
}

}  // namespace reports::tables
