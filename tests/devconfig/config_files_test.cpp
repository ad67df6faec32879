// Device configuration files and the service password that guards loading them.
#include "devconfig/config_files.h"
#include "devconfig/service_password.h"
#include "events/users/password_hash.h"
#include "foundation/settings/ini.h"
#include "logger/images/image_factory.h"

#include "../foundation/settings/program_dir_fixture.h"
#include "support/test_paths_qt.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

namespace devconfig {
namespace {

using logger::images::ImageKind;

class ConfigFiles : public ProgramDirTest {};

TEST_F(ConfigFiles, ASaveIsExactlyTheImageAndReadsBackAsItsKind) {
    // One type for each of the four file sizes in the table of the next test: 721, 1176, 499 and
    // 79 bytes.
    for (const std::uint8_t type : {1, 10, 30, 7}) {
        SCOPED_TRACE(int(type));
        auto image = logger::images::createImageForTypeCode(type);
        image->SetIxonTyp(type);
        auto data = image->getEEPromData();
        // Starts after byte 3, which holds the type, because overwriting it would change the kind
        // found on reading back. The values wrap at 256, so byte 40 gets 280 - 256 = 24. The data
        // is a view into the image, and the pattern therefore ends up in what is saved.
        for (std::size_t i = 4; i < data.size(); ++i)
            data[i] = std::uint8_t(i * 7);
        const QString path = folder() + QStringLiteral("geraet.ixc");  // any letter case
        // An empty text means that the file was written; otherwise the text is the error.
        ASSERT_EQ(writeConfigurationFile(*image, path), QString());
        const QByteArray written = readFile(path);
        EXPECT_EQ(written, QByteArray(reinterpret_cast<const char*>(data.data()), qsizetype(data.size())));
        const ConfigurationFileImage back = readConfigurationFile(path);
        // Stops this test when no image came back, since the next line dereferences it.
        ASSERT_TRUE(back.image) << back.error.toStdString();
        EXPECT_EQ(back.image->kind(), image->kind());
    }
}

// A file is taken when its size and its type byte name the same kind. 1176 bytes fit type 10 but
// not type 1, and 720 or 80 bytes miss a valid size by one.
TEST_F(ConfigFiles, FilesWhoseSizeOrTypeNamesNoKindAreRefused) {
    struct Case {
        const char* name;
        int size;
        std::uint8_t type;
        bool taken;
    };
    const Case cases[] = {
        {"720 bytes", 720, 1, false},
        {"721 bytes of an eight-channel type", 721, 10, false},
        {"721 bytes of a display type", 721, 30, false},
        {"721 bytes, type 0", 721, 0, true},
        {"721 bytes, type 4", 721, 4, true},
        {"1176 bytes, type 10", 1176, 10, true},
        {"1176 bytes, type 1", 1176, 1, false},
        {"499 bytes, type 30", 499, 30, true},
        {"79 bytes, type 7", 79, 7, true},
        {"80 bytes", 80, 7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes(c.size, '\0');
        // The type is read from offset 3. The rest stays zero, so nothing but size and type can
        // decide the outcome.
        bytes[3] = char(c.type);
        const QString path = folder() + QStringLiteral("probe.IXC");
        writeFile(path, bytes);
        const ConfigurationFileImage file = readConfigurationFile(path);
        EXPECT_EQ(bool(file.image), c.taken);
        // Together with the line above: a refused file has an error text and no image, an accepted
        // one has an image and no error text.
        EXPECT_EQ(file.error.isEmpty(), c.taken);
    }
}

TEST_F(ConfigFiles, TheFolderIsKindElevenAndRemembered) {
    EXPECT_EQ(QDir(configurationFolder()).dirName(), QStringLiteral("Ixon"));
    EXPECT_TRUE(QDir(configurationFolder()).exists());
    QDir().mkpath(folder() + QStringLiteral("woanders"));
    // The argument is the path of a file, and its folder is what gets remembered. The file itself
    // need not exist; just the folder is created here.
    rememberConfigurationFolder(folder() + QStringLiteral("woanders/a.IXC"));
    EXPECT_EQ(QDir(configurationFolder()).dirName(), QStringLiteral("woanders"));
}

class ServicePassword : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        // A low iteration count keeps hashing quick in these tests. The value is program-wide, so
        // TearDown sets it back to 0 for the tests that follow.
        events::users::setIterationsForNewHashes(1000);
    }
    void TearDown() override {
        events::users::setIterationsForNewHashes(0);
        ProgramDirTest::TearDown();
    }
};

TEST_F(ServicePassword, OnlyTheShippedWordInItsOwnLetterCaseIsAccepted) {
    struct Case {
        const char* typed;
        bool accepted;
    };
    // The refused entries differ from the accepted one in letter case, a blank at either end, a
    // missing last letter or an added first character, so trimming, case folding or comparing a
    // part would be noticed.
    const Case cases[] = {
        {"Tamrok", true},   {"tamrok", false}, {"TAMROK", false}, {"Tamrok ", false},
        {" Tamrok", false}, {"", false},       {"Tamro", false},  {"0Tamrok", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isServicePassword(QString::fromLatin1(c.typed)), c.accepted) << c.typed;
    // Nothing was written: the default lives only in the program.
    EXPECT_EQ(foundation::settings::ReadIniString("Password", "ServicePassword", "-"), QStringLiteral("-"));
}

TEST_F(ServicePassword, AClearWordInTheSettingIsReplacedByItsHashAndAcceptsExactlyThatWord) {
    foundation::settings::WriteIniString("Password", "ServicePassword", "Neu-42/x");
    // This check accepts the word and also rewrites the setting, so the stored text is read after
    // it and not before.
    EXPECT_TRUE(isServicePassword(QStringLiteral("Neu-42/x")));
    const QString stored = foundation::settings::ReadIniString("Password", "ServicePassword", {});
    EXPECT_TRUE(events::users::isTaggedHash(stored.toLatin1())) << stored.toStdString();
    EXPECT_FALSE(stored.contains(QStringLiteral("Neu-42")));
    // The setting now holds the hash, so this second check takes a different path from the first
    // and must give the same answer.
    EXPECT_TRUE(isServicePassword(QStringLiteral("Neu-42/x")));
    EXPECT_FALSE(isServicePassword(QStringLiteral("NEU-42/X")));
    // A word in the setting replaces the built-in one; the two are not accepted side by side.
    EXPECT_FALSE(isServicePassword(QStringLiteral("Tamrok")));
}

TEST(ServicePasswordSources, NoShippedFileHoldsTheClearWord) {
    for (const char* top : {"src", "data"}) {
        QDirIterator it(testpaths::qSource("/") + QLatin1String(top), QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            // A file that cannot be opened would read as empty and pass the search, so it ends the
            // test instead.
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
            // The content is put into lower case first, so the word is found in any spelling. The
            // tests folder, where the word does occur, is not among the folders searched.
            EXPECT_FALSE(f.readAll().toLower().contains("tamrok")) << f.fileName().toStdString();
        }
    }
}

}  // namespace
}  // namespace devconfig
