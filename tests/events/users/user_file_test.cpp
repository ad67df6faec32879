// The user file: current and older files written byte by byte from the layout, the load rules, the
// passwords of older files, and files that must never be replaced.

#include "events/users/user_file.h"

#include "events/users/accounts_fixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cstring>

using namespace events;
using namespace events::users;
using namespace events::users::test;

namespace {

// Builds user files in memory from fixed-size records, lets the accounts load them, and compares
// what is loaded and later saved byte by byte. The byte helpers fill one record, and a file is a
// header record followed by one record per account; an older file has no header. A file must be
// written before start(), which loads it. The saved password field holds a salted hash and cannot
// be predicted, so it is checked apart from the bytes around it.
constexpr int kRecord = 769;

// Writes a length byte and then the text, leaving the bytes behind it as they were. The text must
// fit its field: up to 255 bytes for key and name, 246 for the password.
void putString(QByteArray& record, int offset, const QByteArray& text) {
    record[offset] = char(text.size());
    std::memcpy(record.data() + offset + 1, text.constData(), size_t(text.size()));
}

// Lowest byte first, whatever the machine's own order: 0xFAC541AA is stored as AA 41 C5 FA.
void putInt(QByteArray& record, int offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        record[offset + i] = char((value >> (8 * i)) & 0xFF);
}

// The older reversible field: each upper-cased password character XOR the name's character there.
QByteArray scramble(const QByteArray& upperPassword, const QByteArray& name) {
    QByteArray out = upperPassword;
    // The name must not be empty because of the modulo. "KURZ12" with "Kurz" starts with K^K = 0,
    // so a scrambled field may hold zero bytes and only its length byte tells where it ends.
    for (int i = 0; i < out.size(); ++i)
        out[i] = char(out[i] ^ name[i % name.size()]);
    return out;
}

// One record as the layout table gives it. Bytes behind the texts are not zero, as in files that
// were written over older contents.
QByteArray userRecord(const QByteArray& key, const QByteArray& name, const QByteArray& password,
                      std::uint32_t tag, std::int32_t lastChange, std::uint8_t counter, std::uint8_t role) {
    // Key at 0, name at 256, password at 512, tag at 759, time of the last change at 763, counter
    // at 767 and role at 768, which adds up to 769 bytes.
    QByteArray r(kRecord, char(0x5A));
    putString(r, 0, key);
    putString(r, 256, name);
    putString(r, 512, scramble(password, name));
    putInt(r, 759, tag);
    putInt(r, 763, std::uint32_t(lastChange));
    r[767] = char(counter);
    r[768] = char(role);
    return r;
}

// The header is as long as an account record and uses the key and name places for its text, so
// account i starts at (i + 1) * kRecord.
QByteArray header() {
    QByteArray r(kRecord, char(0));
    putString(r, 0, "Varnel User");
    putString(r, 256, "Varnel User");
    return r;
}

class UserFile : public AccountsTest {};

}  // namespace

TEST_F(UserFile, CurrentFileLoadsEveryAccountAndSavesHashesWithTheOtherFieldsKept) {
    const std::int32_t changed = kStartTime - 5 * kDay;
    const QByteArray records[] = {
        userRecord("ADMIN", "Admin", "TOPSECRET", kUserValidityTag, changed, 4, 0),
        userRecord("MEIER", "Meier",
                   QByteArray("STRA\xdf"
                              "E1"),
                   kUserValidityTag, changed, 2, 1),
        // The key is rebuilt from the name when it differs.
        userRecord("old", "Kurz", "KURZ12", kUserValidityTag, changed, 4, 2),
        // Never listed.
        userRecord("SERVICE", "Service", "HIDDEN99", kUserValidityTag, changed, 10, 0),
    };
    writeFile(usrFile(), header() + records[0] + records[1] + records[2] + records[3]);

    tUserVerwaltung& a = start();
    // The count includes the unlisted account; DoForAll below leaves it out.
    ASSERT_EQ(a.userCount(), 4);
    QStringList listed;
    a.DoForAll([&](const QString& name) { listed << name; });
    EXPECT_EQ(listed, QStringList({"Admin", "Meier", "Kurz"}));
    EXPECT_EQ(a.records()[1].role(), kRoleMainUser);

    // Old passwords in any letter case; the name as the account was made.
    EXPECT_EQ(a.ValidateUser("Admin", "topSecret"), result::kDone);
    EXPECT_EQ(a.ValidateUser("Meier", "straße1"), result::kWarnedLogon);
    // The account is found in spite of the letter case, but its name is part of the hash, so the
    // answer is a wrong password and not an unknown user.
    EXPECT_EQ(a.ValidateUser("meier", "straße1"), result::kWrongPassword);
    EXPECT_EQ(a.ValidateUser("Kurz", "kurz12"), result::kDone);
    EXPECT_EQ(a.ValidateUser("Service", "hidden99"), result::kDone);
    EXPECT_EQ(readFile(usrFile()), header() + records[0] + records[1] + records[2] + records[3])
        << "logons change nothing on disk";

    ASSERT_TRUE(a.SaveToFile());
    const QByteArray saved = readFile(usrFile());
    ASSERT_EQ(saved.size(), 5 * kRecord);
    EXPECT_EQ(saved.left(kRecord), header());
    // Bytes 0 to 511 and 759 to 768 must match exactly; the password field between them is checked
    // for its form and its padding.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        QByteArray expected = records[i];
        if (i == 1)
            expected[767] = char(3);  // the warned logon counted on
        // Only the length byte and four characters change; the 0x5A filling behind them has to
        // survive the rebuilt key.
        if (i == 2)
            putString(expected, 0, "KURZ");
        const QByteArray got = saved.mid((i + 1) * kRecord, kRecord);
        // The length is read as unsigned because a plain char may turn negative above 127.
        const QByteArray field = got.mid(513, std::uint8_t(got[512]));
        EXPECT_TRUE(isTaggedHash(field)) << field.toStdString();
        EXPECT_EQ(got.mid(512 + 1 + field.size(), 246 - field.size()), QByteArray(246 - field.size(), '\0'))
            << "nothing of the old field stays behind the hash";
        EXPECT_EQ(got.left(512), expected.left(512));
        EXPECT_EQ(got.mid(759), expected.mid(759));
    }
}

TEST_F(UserFile, OlderFileTakesRolesFromTheAdministratorFlagAndGetsTagAndHeader) {
    const std::int32_t changed = kStartTime - 2 * kDay;
    // Here the last byte is a flag: 1 and 7 both make an administrator and 0 a main user. The
    // third record also lacks tag and date.
    const QByteArray records[] = {
        userRecord("CHEF", "Chef", "CHEFPASS", kUserValidityTag, changed, 4, 1),
        userRecord("HANS", "Hans", "HANSPASS", kUserValidityTag, changed, 4, 0),
        userRecord("ALT", "Alt", "ALTPASS1", 0, 0, 4, 7),
    };
    writeFile(usrFile(), records[0] + records[1] + records[2]);

    tUserVerwaltung& a = start();
    ASSERT_EQ(a.userCount(), 3);
    const std::vector<TUserRecord> r = a.records();
    EXPECT_EQ(r[0].role(), kRoleAdministrator);
    EXPECT_EQ(r[1].role(), kRoleMainUser);
    EXPECT_EQ(r[2].role(), kRoleAdministrator);
    EXPECT_EQ(r[2].tag(), kUserValidityTag);
    // The missing date becomes the load time; left at 0, the password would count as decades old
    // and expired.
    EXPECT_EQ(r[2].lastChange(), kStartTime);
    EXPECT_EQ(r[0].lastChange(), changed);
    EXPECT_EQ(a.ValidateUser("Hans", "HansPass"), result::kDone);
    EXPECT_EQ(a.ValidateUser("Alt", "altpass1"), result::kDone);

    ASSERT_TRUE(a.SaveToFile());
    const QByteArray saved = readFile(usrFile());
    ASSERT_EQ(saved.size(), 4 * kRecord);
    EXPECT_EQ(saved.left(kRecord), header());
    // The meaning turns round on saving: flag 1 becomes role 0, and flag 0 becomes role 1.
    EXPECT_EQ(std::uint8_t(saved[kRecord + 768]), 0);
    EXPECT_EQ(std::uint8_t(saved[2 * kRecord + 768]), 1);
    EXPECT_EQ(saved.mid(3 * kRecord + 759, 4), QByteArray("\xAA\x41\xC5\xFA", 4));
}

TEST_F(UserFile, AFileThatCannotBeReadWholeIsNeverReplaced) {
    const QByteArray cut =
        header() + userRecord("ADMIN", "Admin", "TOPSECRET", kUserValidityTag, 0, 4, 0).left(700);
    // The file is 769 + 700 bytes long and breaks off inside the password field, so date, counter
    // and role of the account are missing.
    writeFile(usrFile(), cut);

    tUserVerwaltung& a = start();
    EXPECT_TRUE(a.userFileUnreadable());
    EXPECT_FALSE(a.lastError().isEmpty());
    EXPECT_EQ(a.userCount(), 0) << "no master account in place of the lost ones";
    // The added account gives the save something to write, yet the cut bytes must stay on disk.
    a.AddUser("Neu", "neues1", "neues1", kRoleAdministrator, false);
    EXPECT_FALSE(a.SaveToFile());
    EXPECT_EQ(readFile(usrFile()), cut);

    // A folder of that name cannot be opened as a file either.
    accounts.reset();
    QFile::remove(usrFile());
    ASSERT_TRUE(QDir().mkdir(usrFile()));
    EXPECT_TRUE(start().userFileUnreadable());
    EXPECT_EQ(accounts->userCount(), 0);
    EXPECT_TRUE(QFileInfo(usrFile()).isDir());
}

TEST_F(UserFile, WithoutAFileTheMasterAccountIsMadeNowAndExpiresLikeAnyOther) {
    tUserVerwaltung& a = start();
    ASSERT_EQ(a.userCount(), 1);
    const TUserRecord master = a.records()[0];
    EXPECT_EQ(master.name(), "Brannor");
    EXPECT_EQ(master.key(), "BRANNOR");
    EXPECT_EQ(master.role(), kRoleAdministrator);
    EXPECT_EQ(master.logonCounter(), kCounterNormal);
    EXPECT_EQ(master.lastChange(), now);
    EXPECT_TRUE(isTaggedHash(master.password()));
    // start() alone has written the file, since no SaveToFile was called; it holds the header and
    // the master's record as it is in memory.
    EXPECT_EQ(readFile(usrFile()),
              header() + QByteArray(reinterpret_cast<const char*>(master.bytes().data()), kRecord));

    EXPECT_EQ(a.ValidateUser("Brannor", "pelam"), result::kDone) << "a new installation logs on plainly";
    now += 91 * 86400;
    EXPECT_EQ(a.ValidateUser("Brannor", "pelam"), result::kPasswordExpired);
    // An expired administrator is told so but stays logged on.
    EXPECT_TRUE(a.loggedOn());
    EXPECT_EQ(a.activeUser(), "Brannor");
    EXPECT_EQ(a.ChangeUserPasswort("Brannor", "Neu-Geheim", "Neu-Geheim"), result::kDone);
    EXPECT_EQ(a.ValidateUser("Brannor", "neu-geheim"), result::kDone);
    EXPECT_EQ(a.ValidateUser("Brannor", "pelam"), result::kWrongPassword);
}
