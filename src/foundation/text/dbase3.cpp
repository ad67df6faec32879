#include "foundation/text/dbase3.h"

#include "foundation/text/catalogue_fallback.h"
#include "foundation/text/cp850.h"
#include "foundation/util/file_lookup.h"
#include "foundation/util/le_bytes.h"
#include "foundation/util/log_device.h"

#include <QDebug>
#include <QFileInfo>

#include <algorithm>
#include <limits>

namespace foundation::text {

using foundation::util::getLE;
using foundation::util::putLE;

namespace {
constexpr std::uint8_t kDescriptorEnd = 0x0D;
constexpr std::uint8_t kEndOfFile = 0x1A;
}  // namespace

TDBase3Plus::~TDBase3Plus() {
    Close();
}

void TDBase3Plus::SetFileName(const QString& name) {
    if (!name.isEmpty()) {
        fileName_ = DbfFileName(name);
    }
}

QString TDBase3Plus::DbfFileName(const QString& name) {
    const QFileInfo info(name);
    QString file = info.fileName();
    const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
    if (dot > 0) {
        file.truncate(dot);
    }
    return foundation::util::findFileNoCase(info.path(), file + QStringLiteral(".DBF"));
}

bool TDBase3Plus::Open() {
    Close();
    if (fileName_.isEmpty()) {
        return false;
    }
    file_.setFileName(fileName_);
    if (!file_.exists() && !CreateFile()) {
        return false;
    }
    // The running program only reads the catalogue; an installation that write-protects it must
    // still show its texts.
    if (!file_.open(QIODevice::ReadWrite | QIODevice::ExistingOnly) &&
        !file_.open(QIODevice::ReadOnly | QIODevice::ExistingOnly)) {
        return false;
    }
    if (!readStructure()) {
        qWarning().noquote() << "language database" << fileName_ << "is no usable dBase III table";
        file_.close();
        fields_.clear();
        return false;
    }
    boundRecordCount();
    Seek(0);
    return true;
}

void TDBase3Plus::boundRecordCount() {
    const qint64 whole = std::min<qint64>(std::max<qint64>(file_.size() - headerLength_, 0) / recordLength_,
                                          std::numeric_limits<std::int32_t>::max());
    const auto declared = getLE<std::uint32_t>(header_, 4);
    if (declared <= whole) {
        return;
    }
    putLE<std::int32_t>(header_, 4, static_cast<std::int32_t>(whole));
    // Every lookup opens the table again: the damage is told once per file. The catalogue's own
    // lookup cannot serve here (this is its database), so the line is the built-in text.
    if (countReportedFor_ != fileName_) {
        countReportedFor_ = fileName_;
        util::TLogDevice& log = util::LogDevice();
        log.WriteLn(catalogueFallbackText(0, QStringLiteral("StResSprachDBZaehlerFalsch")));
        log.WriteLn(
            QStringLiteral("%1 (%2 > %3)").arg(fileName_, QString::number(declared), QString::number(whole)));
    }
}

bool TDBase3Plus::readStructure() {
    fields_.clear();
    if (file_.read(reinterpret_cast<char*>(header_.data()), kHeaderSize) != kHeaderSize) {
        return false;
    }
    headerLength_ = getLE<std::uint16_t>(header_, 8);
    recordLength_ = getLE<std::uint16_t>(header_, 10);
    int offset = 1;  // byte 0 of a record is the deletion flag
    for (;;) {
        std::array<std::uint8_t, kDescriptorSize> d{};
        const qint64 got = file_.read(reinterpret_cast<char*>(d.data()), kDescriptorSize);
        if (got < 1 || d[0] == kDescriptorEnd) {
            break;
        }
        if (got < kDescriptorSize) {
            break;
        }
        if (fields_.size() == kMaxFields) {
            return false;  // more fields than the slots can take
        }
        fields_.push_back({offset, d[16]});
        offset += d[16];
    }
    const int descriptorsEnd = kHeaderSize + kDescriptorSize * static_cast<int>(fields_.size());
    return !fields_.empty() && recordLength_ >= offset && headerLength_ > descriptorsEnd;
}

void TDBase3Plus::Close() {
    if (file_.isOpen()) {
        file_.close();
    }
    fields_.clear();
}

std::int32_t TDBase3Plus::RecordCount() const {
    return isOpen() ? getLE<std::int32_t>(header_, 4) : 0;
}

void TDBase3Plus::clearSlots() {
    for (auto& s : slots_) {
        s.clear();
    }
}

void TDBase3Plus::Seek(std::int32_t n) {
    if (!isOpen()) {
        return;
    }
    current_ = n;
    QByteArray record;
    if (n >= 0 && file_.seek(headerLength_ + qint64(n) * recordLength_)) {
        record = file_.read(recordLength_);
    }
    clearSlots();
    if (record.size() == recordLength_) {
        for (std::size_t i = 0; i < fields_.size(); ++i) {
            QByteArrayView bytes(record.constData() + fields_[i].offset, fields_[i].width);
            qsizetype len = bytes.size();
            // Blanks and control characters at the end are padding.
            while (len > 0 && static_cast<std::uint8_t>(bytes[len - 1]) < 33) {
                --len;
            }
            slots_[i + 1] = fromCp850(bytes.first(len));
        }
    }
    if (OnSeek) {
        OnSeek();
    }
}

void TDBase3Plus::Write(std::int32_t n) {
    if (!isOpen() || n < 0) {
        return;
    }
    current_ = n;
    QByteArray record(recordLength_, ' ');
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        const QByteArray bytes = toCp850(slots_[i + 1]).left(fields_[i].width);
        record.replace(fields_[i].offset, bytes.size(), bytes);
    }
    if (!file_.seek(headerLength_ + qint64(n) * recordLength_) || file_.write(record) != record.size()) {
        qWarning().noquote() << "language database" << fileName_ << "record" << n << "not written";
    }
}

void TDBase3Plus::NewRecord() {
    if (!isOpen()) {
        return;
    }
    clearSlots();
    const std::int32_t count = RecordCount() + 1;
    putLE<std::int32_t>(header_, 4, count);
    if (!file_.seek(0) ||
        file_.write(reinterpret_cast<const char*>(header_.data()), kHeaderSize) != kHeaderSize) {
        qWarning().noquote() << "language database" << fileName_ << "header not written";
        return;
    }
    Write(count - 1);
    const char eof = static_cast<char>(kEndOfFile);
    file_.write(&eof, 1);  // keeps the table readable by other dBase programs
    file_.flush();
    Seek(count - 1);
}

QString TDBase3Plus::Field(int i) const {
    return i >= 1 && i <= kMaxFields ? slots_[i] : QString();
}

void TDBase3Plus::SetField(int i, const QString& text) {
    if (i >= 1 && i <= kMaxFields) {
        slots_[i] = text.left(255);
    }
}

}  // namespace foundation::text
