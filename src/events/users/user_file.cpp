/*
 * Converts between the user file on disk and a vector of 769-byte records. A record keeps its raw
 * bytes and the accessors read and write fields in place, which is how uninterpreted bytes survive
 * a load and a save. Reading takes the whole file or nothing, then repairs the records in memory
 * only; the repairs reach the disk when the caller writes the records back. Writing always puts
 * the header first, so a file saved here is read as a current one next time.
 */
#include "events/users/user_file.h"

#include "foundation/util/ansi.h"
#include "foundation/util/le_bytes.h"
#include "foundation/util/whole_file.h"

#include <QFile>
#include <QFileInfo>

#include <span>

namespace events::users {
namespace {

using foundation::util::getLE;
using foundation::util::putLE;

std::span<const std::uint8_t> fieldOf(const TUserRecord::Bytes& bytes, std::size_t offset,
                                      std::size_t width) {
    return std::span<const std::uint8_t>(bytes).subspan(offset, width);
}

// The characters of a stored String[N], the length byte clamped to the capacity.
QByteArray rawText(const TUserRecord::Bytes& bytes, std::size_t offset, std::size_t width) {
    // A damaged length byte cannot lead past the field: in the 247-byte password field a stored
    // 250 gives 246 characters.
    const std::size_t length = std::min<std::size_t>(bytes[offset], width - 1);
    return QByteArray(reinterpret_cast<const char*>(bytes.data() + offset + 1), qsizetype(length));
}

}  // namespace

QString TUserRecord::key() const {
    return foundation::util::readShortString(fieldOf(bytes_, user_field::kKey, user_field::kTextField));
}

void TUserRecord::setKey(const QString& key) {
    foundation::util::writeShortString(std::span(bytes_).subspan(user_field::kKey, user_field::kTextField),
                                       key);
}

QString TUserRecord::name() const {
    return foundation::util::readShortString(fieldOf(bytes_, user_field::kName, user_field::kTextField));
}

void TUserRecord::setName(const QString& name) {
    foundation::util::writeShortString(std::span(bytes_).subspan(user_field::kName, user_field::kTextField),
                                       name);
}

QByteArray TUserRecord::nameBytes() const {
    return rawText(bytes_, user_field::kName, user_field::kTextField);
}

QByteArray TUserRecord::password() const {
    return rawText(bytes_, user_field::kPassword, user_field::kPasswordField);
}

void TUserRecord::setPassword(const QByteArray& field) {
    auto target = std::span(bytes_).subspan(user_field::kPassword, user_field::kPasswordField);
    std::fill(target.begin(), target.end(), std::uint8_t{0});
    // The first byte of the field holds the length, so at most 246 bytes of text are kept and
    // longer input is cut.
    const auto length = std::min<std::size_t>(std::size_t(field.size()), user_field::kPasswordField - 1);
    target[0] = static_cast<std::uint8_t>(length);
    std::copy_n(reinterpret_cast<const std::uint8_t*>(field.constData()), length, target.begin() + 1);
}

std::uint32_t TUserRecord::tag() const {
    return getLE<std::uint32_t>(bytes_, user_field::kTag);
}

void TUserRecord::setTag(std::uint32_t tag) {
    putLE<std::uint32_t>(bytes_, user_field::kTag, tag);
}

std::int32_t TUserRecord::lastChange() const {
    return getLE<std::int32_t>(bytes_, user_field::kLastChange);
}

void TUserRecord::setLastChange(std::int32_t time) {
    putLE<std::int32_t>(bytes_, user_field::kLastChange, time);
}

TUserRecord userFileHeader() {
    TUserRecord header;
    header.setKey(QString::fromLatin1(kUserFileHeader));
    header.setName(QString::fromLatin1(kUserFileHeader));
    return header;
}

// The comparison is case-sensitive, and that keeps an account apart from the header: a user named
// "Varnel User" has the key "VARNEL USER".
bool isUserFileHeader(const TUserRecord& record) {
    return record.key() == QLatin1String(kUserFileHeader);
}

UserFileContents readUserFile(const QString& path, std::int32_t now) {
    UserFileContents out;
    QFile file(path);
    out.exists = file.exists();
    if (!out.exists)
        return out;
    // Every failure drops the records gathered so far and clears readable, so the caller can tell
    // a damaged file from a missing or empty one and must not overwrite it.
    const auto fail = [&](const QString& why) {
        out.readable = false;
        out.records.clear();
        out.error = why;
        return out;
    };
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return fail(file.errorString());
    // 1538 bytes are two records; 1540 leave a remainder of 2 and reject the whole file. A file of
    // 0 bytes passes and gives no records.
    if (data.size() != file.size() || data.size() % qsizetype(kUserRecordSize) != 0)
        return fail(QStringLiteral("%1 bytes are no whole number of %2-byte records")
                        .arg(data.size())
                        .arg(kUserRecordSize));

    for (qsizetype at = 0; at < data.size(); at += qsizetype(kUserRecordSize)) {
        TUserRecord::Bytes bytes;
        std::copy_n(reinterpret_cast<const std::uint8_t*>(data.constData() + at), kUserRecordSize,
                    bytes.begin());
        out.records.emplace_back(bytes);
    }
    // The header must be recognised and removed before the loop below, which would otherwise treat
    // it as an account and could not know how to read the role byte.
    if (!out.records.empty() && isUserFileHeader(out.records.front())) {
        out.current = true;
        out.records.erase(out.records.begin());
    }
    for (TUserRecord& r : out.records) {
        // In an older file the byte is a boolean: 1 becomes role 0 and 0 becomes role 1. Run on a
        // current file this would swap administrators and main users, hence the check for the
        // header.
        if (!out.current)
            r.setRole(r.role() != 0 ? kRoleAdministrator : kRoleMainUser);
        // The last change is set together with the tag, so that the password's expiry period
        // counts from this load and not from whatever the untagged record held.
        if (r.tag() != kUserValidityTag) {
            r.setTag(kUserValidityTag);
            r.setLastChange(now);
        }
        // The accounts are looked up by key alone, so a key that does not match its name would
        // make the account impossible to find.
        const QString key = foundation::util::upperAnsi(r.name());
        if (r.key() != key)
            r.setKey(key);
    }
    return out;
}

bool writeUserFile(const QString& path, const std::vector<TUserRecord>& records, QString* error) {
    foundation::util::WholeFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const auto put = [&](const TUserRecord& r) {
        file.write(reinterpret_cast<const char*>(r.bytes().data()), qint64(kUserRecordSize));
    };
    // Must come first: without it the next load would take the roles for booleans.
    put(userFileHeader());
    for (const TUserRecord& r : records)
        put(r);
    // What put() has written counts only once this succeeds.
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

}  // namespace events::users
