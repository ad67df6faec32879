/*
 * Handles a dBase III table through an image of the whole file in memory. Open reuses or reloads
 * the image, readStructure derives the field layout from it, and Seek decodes one record into the
 * slots, which Field and SetField access. Changes to slots reach the disk only through Write. Each
 * write goes to the file first and then into the image, so both hold the same bytes.
 */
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

// Replaces the extension: "data/lang.txt" leads to "lang.DBF" in "data", looked up without regard
// to case. A dot at the very start is no extension and stays.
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
    Stamp stamp = stampOf(fileName_);
    // A size of -1 marks a missing file. It is created, and the stamp must be taken anew because
    // the first one describes no file.
    if (stamp.size < 0) {
        if (!CreateFile()) {
            return false;
        }
        stamp = stampOf(fileName_);
    }
    // The image survives Close, so opening an unchanged table again costs a look at the stamp
    // rather than a full read.
    if (!(imageTrusted_ && stamp == imageStamp_) && !takeImage(stamp)) {
        return false;
    }
    if (!readStructure()) {
        qWarning().noquote() << "language database" << fileName_ << "is no usable dBase III table";
        fields_.clear();
        return false;
    }
    open_ = true;
    // Needs readStructure before it: the check there that a record is at least as long as its
    // fields keeps the divisor above 0.
    boundRecordCount();
    Seek(0);
    return true;
}

TDBase3Plus::Stamp TDBase3Plus::stampOf(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) {
        return {path, -1, {}, {}};
    }
    // The time of the last status change moves with every write, also one that sets the time of
    // change back (a copy keeping the times of its source).
    return {path, info.size(), info.lastModified().toUTC(), info.metadataChangeTime().toUTC()};
}

bool TDBase3Plus::takeImage(const Stamp& stamp) {
    // Trust is withdrawn before the file is opened, so after a failure no older image can be
    // reused.
    imageTrusted_ = false;
    imageStamp_ = {};
    image_.clear();
    QFile file(stamp.path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    image_ = file.readAll();
    // The stamp dates from before the read, so a change made during it shows up as a different
    // stamp at the next Open. With a file changed 500 ms ago the bytes are used now but read again
    // next time.
    imageStamp_ = stamp;
    // A change within the file system's resolution of the time of change would keep the stamp: the
    // bytes are taken again until the stamp is old enough to tell.
    imageTrusted_ = image_.size() == stamp.size && stamp.changed.isValid() &&
                    stamp.changed.msecsTo(QDateTime::currentDateTimeUtc()) > 2000;
    return true;
}

void TDBase3Plus::keepStamp() {
    imageStamp_ = stampOf(fileName_);
    imageTrusted_ = false;  // changed just now: see takeImage
}

// The first write opens the file and later ones reuse the handle until Close; a table that is only
// read is never opened for writing.
bool TDBase3Plus::openForWriting() {
    if (file_.isOpen()) {
        return true;
    }
    file_.setFileName(fileName_);
    return file_.open(QIODevice::ReadWrite | QIODevice::ExistingOnly);
}

bool TDBase3Plus::writeAt(qint64 offset, const QByteArray& bytes) {
    if (!openForWriting() || !file_.seek(offset) || file_.write(bytes) != bytes.size() || !file_.flush()) {
        // After a failed write the file may hold part of the bytes, so the next Open has to read
        // it again.
        imageTrusted_ = false;
        imageStamp_ = {};
        return false;
    }
    if (image_.size() < offset) {
        image_.append(QByteArray(offset - image_.size(), '\0'));
    }
    // Overwrites what lies inside the image and appends the rest: 10 bytes at offset 96 of a
    // 100-byte image replace 4 and extend it to 106.
    image_.replace(offset, std::min<qint64>(bytes.size(), image_.size() - offset), bytes);
    keepStamp();
    return true;
}

// Limits the record count of the header to the records the file can hold. With 1000 bytes, a
// header of 200 and records of 50 there is room for 16, so a declared 20 becomes 16. Read as
// unsigned, a negative count looks huge and is cut as well.
void TDBase3Plus::boundRecordCount() {
    const qint64 whole = std::min<qint64>(std::max<qint64>(image_.size() - headerLength_, 0) / recordLength_,
                                          std::numeric_limits<std::int32_t>::max());
    const auto declared = getLE<std::uint32_t>(header_, 4);
    if (declared <= whole) {
        return;
    }
    // Corrects only the header in memory; the file keeps its number until NewRecord writes the
    // header.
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
    if (image_.size() < kHeaderSize) {
        return false;
    }
    std::copy_n(reinterpret_cast<const std::uint8_t*>(image_.constData()), kHeaderSize, header_.begin());
    headerLength_ = getLE<std::uint16_t>(header_, 8);
    recordLength_ = getLE<std::uint16_t>(header_, 10);
    int offset = 1;  // byte 0 of a record is the deletion flag
    for (qsizetype at = kHeaderSize;; at += kDescriptorSize) {
        const qsizetype got = std::min<qsizetype>(kDescriptorSize, image_.size() - at);
        if (got < 1 || static_cast<std::uint8_t>(image_[at]) == kDescriptorEnd) {
            break;
        }
        if (got < kDescriptorSize) {
            break;
        }
        if (fields_.size() == kMaxFields) {
            return false;  // more fields than the slots can take
        }
        const int width = static_cast<std::uint8_t>(image_[at + 16]);
        // Offsets add up from the widths: fields of 10 and 30 bytes start at 1 and 11, and the
        // record must have at least 41 bytes.
        fields_.push_back({offset, width});
        offset += width;
    }
    const int descriptorsEnd = kHeaderSize + kDescriptorSize * static_cast<int>(fields_.size());
    return !fields_.empty() && recordLength_ >= offset && headerLength_ > descriptorsEnd;
}

// Leaves the image and its stamp in place for the next Open.
void TDBase3Plus::Close() {
    if (file_.isOpen()) {
        file_.close();
    }
    open_ = false;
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

// Goes by the bytes present, not by the record count; a record that is cut off at the end of the
// file gives null. The 64-bit product avoids overflow for large n.
const char* TDBase3Plus::recordBytes(std::int32_t n) const {
    const qint64 at = headerLength_ + qint64(n) * recordLength_;
    return n >= 0 && at + recordLength_ <= image_.size() ? image_.constData() + at : nullptr;
}

QString TDBase3Plus::fieldText(const char* record, std::size_t field) const {
    QByteArrayView bytes(record + fields_[field].offset, fields_[field].width);
    qsizetype len = bytes.size();
    // Blanks and control characters at the end are padding.
    while (len > 0 && static_cast<std::uint8_t>(bytes[len - 1]) < 33) {
        --len;
    }
    return fromCp850(bytes.first(len));
}

// A number outside the table still becomes the current one, with all slots empty, and OnSeek is
// called all the same. Slot 1 holds the first field.
void TDBase3Plus::Seek(std::int32_t n) {
    if (!isOpen()) {
        return;
    }
    current_ = n;
    clearSlots();
    if (const char* record = recordBytes(n)) {
        for (std::size_t i = 0; i < fields_.size(); ++i) {
            slots_[i + 1] = fieldText(record, i);
        }
    }
    if (OnSeek) {
        OnSeek();
    }
}

// Leaves the current record and the slots as they are and does not call OnSeek.
QString TDBase3Plus::FieldOf(std::int32_t n, int i) const {
    const char* record = isOpen() ? recordBytes(n) : nullptr;
    if (record == nullptr || i < 1 || i > FieldCount()) {
        return {};
    }
    return fieldText(record, static_cast<std::size_t>(i - 1));
}

void TDBase3Plus::Write(std::int32_t n) {
    if (!isOpen() || n < 0) {
        return;
    }
    current_ = n;
    // Starting from blanks pads short texts and sets the deletion flag in byte 0 to "not deleted".
    // Longer texts are cut to the field width.
    QByteArray record(recordLength_, ' ');
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        const QByteArray bytes = toCp850(slots_[i + 1]).left(fields_[i].width);
        record.replace(fields_[i].offset, bytes.size(), bytes);
    }
    if (!writeAt(headerLength_ + qint64(n) * recordLength_, record)) {
        qWarning().noquote() << "language database" << fileName_ << "record" << n << "not written";
    }
}

// Appends an empty record and makes it current. With 5 records the count becomes 6, record 5 is
// written behind the old ones and the end mark follows it; the next new record overwrites that
// mark.
void TDBase3Plus::NewRecord() {
    if (!isOpen()) {
        return;
    }
    clearSlots();
    const std::int32_t count = RecordCount() + 1;
    putLE<std::int32_t>(header_, 4, count);
    if (!writeAt(0, QByteArray(reinterpret_cast<const char*>(header_.data()), kHeaderSize))) {
        qWarning().noquote() << "language database" << fileName_ << "header not written";
        return;
    }
    Write(count - 1);
    // Keeps the table readable by other dBase programs.
    writeAt(headerLength_ + qint64(count) * recordLength_, QByteArray(1, static_cast<char>(kEndOfFile)));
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
