// Password hashes of the user file: the tagged form against a reference made with another PBKDF2
// implementation, the case rules, and the undoing of the older reversible scramble.

#include "events/users/password_hash.h"
#include "events/users/user_settings.h"

#include <gtest/gtest.h>

#include <QList>

using namespace events::users;

namespace {

// Checks the functions that make password hashes against the ones that recognise and verify them,
// so a change to either half shows up as a refused or wrongly accepted password. Hashing with a
// given salt and count is repeatable. Hashing without them draws a salt and takes the count from a
// process-wide setting, so a test that lowers that setting puts the default back before it
// verifies. Literals pass through a helper that stops at the first zero byte.
QByteArray latin(const char* text) {
    return QByteArray(text);
}

}  // namespace

// Made with Python's hashlib.pbkdf2_hmac("sha256", b"M\xfcller\0STRA\xdfE1", b"0123456789abcdef", 1000).
TEST(PasswordHash, MatchesAReferenceOfTheSameInput) {
    EXPECT_EQ(
        hashPassword(QStringLiteral("Müller"), QStringLiteral("straße1"), latin("0123456789abcdef"), 1000),
        latin("$pbkdf2-sha256$1000$MDEyMzQ1Njc4OWFiY2RlZg$tKspqDXd5JI0H2VYQJv/t8t1emR/K7jwXAeYRYOnTcU"));
}

TEST(PasswordHash, PasswordsIgnoreCaseNamesDoNot) {
    // verifyPassword is handed no salt and no count below, so it has to take both from this stored
    // text.
    const QByteArray stored =
        hashPassword(QStringLiteral("Müller"), QStringLiteral("geHeim7"), latin("salt"), 500);
    struct Case {
        const char* name;
        const char* password;
        bool accepted;
    };
    // Letter case is varied in one argument at a time: folding belongs to the password, while the
    // name enters the hash as written.
    const Case cases[] = {
        {"Müller", "geHeim7", true},  {"Müller", "GEHEIM7", true},  {"Müller", "geheim7", true},
        {"MÜLLER", "geHeim7", false}, {"müller", "geHeim7", false}, {"Müller", "geheim8", false},
        {"Müller", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.password);
        EXPECT_EQ(verifyPassword(stored, QString::fromUtf8(c.name), QString::fromUtf8(c.password)),
                  c.accepted);
    }
}

TEST(PasswordHash, NewHashesHaveTheirOwnSaltAndTheCurrentCount) {
    setIterationsForNewHashes(700);
    const QByteArray a = hashPassword(QStringLiteral("Anna"), QStringLiteral("sommer22"));
    const QByteArray b = hashPassword(QStringLiteral("Anna"), QStringLiteral("sommer22"));
    // The default returns before b is verified, so the check passes only if the count 700 is read
    // from the hash and not from the setting.
    setIterationsForNewHashes(kDefaultIterations);
    // Name, password and count are the same, which leaves the salt as the only possible
    // difference.
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.startsWith("$pbkdf2-sha256$700$"));
    EXPECT_TRUE(isTaggedHash(a));
    EXPECT_TRUE(verifyPassword(b, QStringLiteral("Anna"), QStringLiteral("SOMMER22")));
    EXPECT_LT(a.size(), kPasswordCapacity);
}

TEST(PasswordHash, OnlyWholeTaggedHashesCount) {
    const QByteArray good = hashPassword(QStringLiteral("A"), QStringLiteral("x"), latin("salt"), 10);
    // Entries that append the last '$' part of good carry a real digest, so it is the count, the
    // algorithm or the empty salt that must cause the refusal.
    const QByteArray broken[] = {
        latin(""),
        latin("plain"),
        latin("$pbkdf2-sha256$0$c2FsdA$") + good.split('$').last(),
        latin("$pbkdf2-sha256$-5$c2FsdA$") + good.split('$').last(),
        latin("$pbkdf2-sha1$10$c2FsdA$") + good.split('$').last(),
        latin("$pbkdf2-sha256$10$c2FsdA$c2hvcnQ"),
        latin("$pbkdf2-sha256$10$$") + good.split('$').last(),
        good + "$",
    };
    EXPECT_TRUE(isTaggedHash(good));
    for (const QByteArray& b : broken) {
        SCOPED_TRACE(b.toStdString());
        EXPECT_FALSE(isTaggedHash(b));
        EXPECT_FALSE(verifyPassword(b, QStringLiteral("A"), QStringLiteral("x")));
    }
}

TEST(PasswordHash, OlderScrambledFieldsBecomeHashesOfTheSamePassword) {
    // Each character of the upper-cased password XOR the name's character at that place, the name
    // repeated: "Bo" and "secret" give S^B E^o C^B R^o E^B T^o.
    const QByteArray name = latin("Bo");
    const QByteArray scrambled{"\x11\x2a\x01\x3d\x07\x3b", 6};
    EXPECT_EQ(unscrambleLegacy(scrambled, name), latin("SECRET"));
    // An empty name has no character to XOR with; the field has to come back unchanged instead of
    // taking an index modulo zero.
    EXPECT_EQ(unscrambleLegacy(latin("ABC"), QByteArrayView()), latin("ABC"));

    setIterationsForNewHashes(50);
    const QByteArray hash = hashLegacyField(scrambled, name);
    setIterationsForNewHashes(kDefaultIterations);
    EXPECT_TRUE(verifyPassword(hash, QStringLiteral("Bo"), QStringLiteral("Secret")));
    // The name's case still counts after the conversion.
    EXPECT_FALSE(verifyPassword(hash, QStringLiteral("BO"), QStringLiteral("secret")));
}

TEST(PasswordHash, TheBuiltInMasterHashIsThatOfTheInitialPassword) {
    const QByteArray master = masterPasswordHash();
    EXPECT_TRUE(isTaggedHash(master));
    EXPECT_TRUE(verifyPassword(master, QStringLiteral("Brannor"), QStringLiteral("pelam")));
    EXPECT_FALSE(verifyPassword(master, QStringLiteral("Brannor"), QStringLiteral("pelam1")));
}
