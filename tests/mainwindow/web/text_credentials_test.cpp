// The text documents' user name and password: the installation's pair by default, any letter case,
// the password kept only as a hash, a clear password replaced by its hash.

#include "mainwindow/web/text_credentials.h"

#include "events/users/password_hash.h"
#include "foundation/settings/ini.h"
#include "foundation/settings/program_dir_fixture.h"
#include "foundation/settings/program_folder.h"

#include <gtest/gtest.h>

namespace {

using namespace mainwindow::web;

// Runs each test in its own program folder with a low iteration count for new hashes, so that
// load() can hash a password quickly.
class TextCredentialsTest : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        events::users::setIterationsForNewHashes(1000);
    }
    void TearDown() override {
        // The count is set through a free function and outlives the fixture, so it is handed back
        // before the base class clears up, in reverse order of SetUp().
        events::users::setIterationsForNewHashes(0);
        ProgramDirTest::TearDown();
    }
    static QString stored() {
        // The empty default makes a missing entry read as an empty string, which the first test
        // uses to show that nothing was written.
        return foundation::settings::ReadIniString(QStringLiteral("WEBEXT"), QStringLiteral("ASCIIPASSWORD"),
                                                   QString());
    }
};

TEST_F(TextCredentialsTest, TheDefaultPairPassesInAnyLetterCaseAndNothingElseDoes) {
    const auto credentials = TextCredentials::load();
    EXPECT_EQ(stored(), QString());  // nothing written for the default
    const QString user = QStringLiteral("bildarchivum zep morlawind");
    const QString password = QStringLiteral("regenmesserin");
    struct Case {
        QString user;
        QString password;
        bool passes;
    };
    const Case cases[] = {
        {user, password, true},
        {user.toUpper(), password.toUpper(), true},
        {QStringLiteral("Bildarchivum Zep Morlawind"), QStringLiteral("RegenMesserin"), true},
        {user, password, true},  // again, through the remembered digest
        {user, QStringLiteral("regenmesseri"), false},
        {user, QString(), false},
        {QStringLiteral("bildarchivum"), password, false},  // right password, wrong name
        {QString(), QString(), false},
    };
    // All rows go through the same object, in this order. The repeated pair therefore meets
    // whatever the earlier rows left in it, and the refusals come after successful logins.
    for (const Case& c : cases)
        EXPECT_EQ(credentials->proofArt(c.user, c.password), c.passes)
            << c.user.toStdString() << "/" << c.password.toStdString();
}

TEST_F(TextCredentialsTest, AClearPasswordIsReplacedByItsHashAtTheNextStart) {
    namespace fs = foundation::settings;
    fs::WriteIniString(QStringLiteral("WEBEXT"), QStringLiteral("ASCIIUSER"), QStringLiteral("Leser"));
    fs::WriteIniString(QStringLiteral("WEBEXT"), QStringLiteral("ASCIIPASSWORD"), QStringLiteral("Geheim7"));
    const auto first = TextCredentials::load();
    // Read after load(), so the hash found here was written by the load itself, before any login.
    const QString hash = stored();
    EXPECT_TRUE(events::users::isTaggedHash(hash.toUtf8())) << hash.toStdString();
    // The first letter is left out so that both "Geheim7" and "geheim7" would be caught.
    EXPECT_FALSE(hash.contains(QStringLiteral("eheim")));
    // Searches the whole file, so a clear copy left under any other key would fail too.
    EXPECT_FALSE(readFile(foundation::settings::returnIniFile()).contains("Geheim7"));
    EXPECT_TRUE(first->proofArt(QStringLiteral("leser"), QStringLiteral("GEHEIM7")));
    // With an own pair in the settings, the default password no longer opens anything.
    EXPECT_FALSE(first->proofArt(QStringLiteral("leser"), QStringLiteral("regenmesserin")));

    // This load starts from the stored hash. Were it taken for a clear password, it would be
    // hashed once more and the login below would fail.
    const auto second = TextCredentials::load();
    EXPECT_EQ(stored(), hash);  // a hash stays as it is
    EXPECT_TRUE(second->proofArt(QStringLiteral("LESER"), QStringLiteral("geheim7")));
}

}  // namespace
