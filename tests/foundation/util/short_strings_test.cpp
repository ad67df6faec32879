/*
 * Checks small string helpers that add or remove a trailing character, turn written line breaks
 * into real ones and drop blanks or NULs, and the function that creates a temporary file with a
 * new name. The latter takes its folder from TMPDIR, so its tests point that variable at a folder
 * of their own for their duration.
 */
#include "foundation/util/short_strings.h"
#include "foundation/util/temp_name.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace util = foundation::util;

TEST(ShortStrings, TrailingCharacters) {
    struct Case {
        const char* text;
        const char* added;
        const char* deleted;
    };
    // The separator is '/', and at most one is added or removed: "a//" stays as it is or becomes
    // "a/", and an empty text gains one.
    const Case cases[] = {
        {"/tmp", "/tmp/", "/tmp"}, {"/tmp/", "/tmp/", "/tmp"}, {"", "/", ""}, {"/", "/", ""},
        {"a//", "a//", "a/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(util::AddBackslash(c.text), c.added) << c.text;
        EXPECT_EQ(util::DelBackslash(c.text), c.deleted) << c.text;
    }
    EXPECT_EQ(util::AddChar("ab", u'c'), "abc");
    EXPECT_EQ(util::AddChar("abc", u'c'), "abc");
    EXPECT_EQ(util::DelChar("abc", u'c'), "ab");
    EXPECT_EQ(util::DelChar("abc", u'x'), "abc");
    EXPECT_EQ(util::DelChar("", u'x'), "");
}

TEST(ShortStrings, LineBreaksBlanksAndNuls) {
    // In the raw string \n and \N are two characters each. Both become a single CR, while \x is
    // left alone.
    EXPECT_EQ(util::ErsetzeSlashN(R"(Zeile 1\nZeile 2\NEnde\x)"), "Zeile 1\rZeile 2\rEnde\\x");
    // LoescheLeer drops the NUL along with the blanks; LoescheNull drops the NUL only.
    const QString withNul = QStringLiteral("a b") + QChar(u'\0') + QStringLiteral("c ");
    EXPECT_EQ(util::LoescheLeer(withNul), "abc");
    EXPECT_EQ(util::LoescheNull(withNul), "a bc ");
}

namespace {
// Sets TMPDIR for the lifetime of the object and restores it afterwards. qgetenv gives an empty
// value for an unset variable as well, so had_ records which case it was.
class TempDirEnvironment {
public:
    explicit TempDirEnvironment(const QByteArray& folder)
        : old_(qgetenv("TMPDIR")), had_(qEnvironmentVariableIsSet("TMPDIR")) {
        qputenv("TMPDIR", folder);
    }
    ~TempDirEnvironment() {
        if (had_) {
            qputenv("TMPDIR", old_);
        } else {
            qunsetenv("TMPDIR");
        }
    }

private:
    QByteArray old_;
    bool had_;
};
}  // namespace

TEST(TempName, CreatesANewEmptyVrgFileInTheTemporaryFolder) {
    QTemporaryDir folder;
    // Declared after the folder and so destroyed first: TMPDIR is restored before the folder is
    // removed.
    TempDirEnvironment environment(QFile::encodeName(folder.path()));
    const QString first = util::erstellename();
    const QString second = util::erstellename();
    ASSERT_FALSE(first.isEmpty());
    EXPECT_NE(first, second);
    for (const QString& name : {first, second}) {
        const QFileInfo info(name);
        EXPECT_TRUE(info.exists()) << name.toStdString();
        EXPECT_EQ(info.size(), 0);
        EXPECT_TRUE(info.fileName().startsWith("VRG")) << name.toStdString();
        EXPECT_EQ(info.absolutePath(), QDir(folder.path()).absolutePath());
    }
}

TEST(TempName, EmptyNameWhenNoFileCanBeCreated) {
    QTemporaryDir folder;
    // TMPDIR names a folder that does not exist, so creating the file fails.
    TempDirEnvironment environment(QFile::encodeName(folder.filePath("missing")));
    EXPECT_EQ(util::erstellename(), QString());
}
