#pragma once
// The user file (program folder, executable name, ".USR"): 769-byte little-endian records, strings
// length-prefixed in fields of fixed capacity.
//
//     offset  width  field
//          0    256  key: String[255], the user name in upper case
//        256    256  user name: String[255], as entered when the account was made
//        512    247  password: String[246] (a tagged hash, password_hash.h)
//        759      4  validity tag: int32 0xFAC541AA
//        763      4  last password change: int32 system time
//        767      1  logon counter: 4 normal, 0-3 logons since an account that must change its
//                    password was made, 10 an account that is never listed and never demoted
//        768      1  role: 0 administrator, 1 main user, 2 user
//
// The first record of a current file is a header: "Varnel User" at offsets 0 and 256. A file without
// it is an older file, whose records keep a boolean at offset 768 (not 0 = administrator). Bytes that
// no field interprets travel unchanged.

#include <QByteArray>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace events::users {

inline constexpr std::size_t kUserRecordSize = 769;
inline constexpr std::uint32_t kUserValidityTag = 0xFAC541AA;
inline constexpr char kUserFileHeader[] = "Varnel User";

namespace user_field {
inline constexpr std::size_t kKey = 0;
inline constexpr std::size_t kName = 256;
inline constexpr std::size_t kPassword = 512;
inline constexpr std::size_t kTag = 759;
inline constexpr std::size_t kLastChange = 763;
inline constexpr std::size_t kLogonCounter = 767;
inline constexpr std::size_t kRole = 768;
inline constexpr std::size_t kTextField = 256;      // String[255]
inline constexpr std::size_t kPasswordField = 247;  // String[246]
}  // namespace user_field

// Roles and the logon counter values with a meaning of their own.
inline constexpr std::uint8_t kRoleAdministrator = 0;
inline constexpr std::uint8_t kRoleMainUser = 1;
inline constexpr std::uint8_t kRoleUser = 2;
inline constexpr std::uint8_t kCounterNormal = 4;
inline constexpr std::uint8_t kCounterHidden = 10;

class TUserRecord {
public:
    using Bytes = std::array<std::uint8_t, kUserRecordSize>;

    TUserRecord() : bytes_{} {}
    explicit TUserRecord(const Bytes& bytes) : bytes_(bytes) {}

    const Bytes& bytes() const { return bytes_; }

    QString key() const;
    void setKey(const QString& key);
    QString name() const;
    void setName(const QString& name);
    // The name's stored bytes, without the length byte (what older fields were scrambled with).
    QByteArray nameBytes() const;
    // The password field's characters, without the length byte.
    QByteArray password() const;
    // Clears the whole field, so that nothing of an earlier password stays behind the new text.
    void setPassword(const QByteArray& field);
    std::uint32_t tag() const;
    void setTag(std::uint32_t tag);
    std::int32_t lastChange() const;
    void setLastChange(std::int32_t time);
    std::uint8_t logonCounter() const { return bytes_[user_field::kLogonCounter]; }
    void setLogonCounter(std::uint8_t counter) { bytes_[user_field::kLogonCounter] = counter; }
    std::uint8_t role() const { return bytes_[user_field::kRole]; }
    void setRole(std::uint8_t role) { bytes_[user_field::kRole] = role; }

private:
    Bytes bytes_;
};

// The header record: "Varnel User" at offsets 0 and 256, every other byte 0.
TUserRecord userFileHeader();
bool isUserFileHeader(const TUserRecord& record);

struct UserFileContents {
    bool exists = false;
    // The whole file was read; false when it exists but could not be opened or read, or its length
    // is no whole number of records.
    bool readable = true;
    // The file started with the header.
    bool current = false;
    std::vector<TUserRecord> records;
    QString error;
};

// Reads the file and applies the load rules: the header is dropped; an older file's records get
// role 0 or 1 from their administrator boolean; a record without the validity tag gets it and the
// last change now; a key that differs from the upper-cased name is rebuilt from it. A missing file
// gives no records and no error.
UserFileContents readUserFile(const QString& path, std::int32_t now);

// Writes the header and the records in order to a temporary file and renames it into place, so the
// old file stays whole when anything fails. False with the reason in error.
bool writeUserFile(const QString& path, const std::vector<TUserRecord>& records, QString* error);

}  // namespace events::users
