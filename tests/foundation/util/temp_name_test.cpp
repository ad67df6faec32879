// What atomic saves left behind after a kill: only the target's own temporary names go, and only
// when no save can still be writing them.
#include "foundation/util/temp_name.h"

#include "support/left_save_temporary.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <gtest/gtest.h>

namespace foundation::util {
namespace {

void makeFile(const QString& path, bool old) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write("x");
    f.flush();
    if (old) {
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    }
}

TEST(LeftSaveTemporaries, OnlyTheTargetsOwnOldTemporariesAreRemoved) {
    QTemporaryDir dir;
    const QString target = dir.filePath("Halle.EVT");
    // A temporary file named the way the saves name theirs, left an hour ago.
    QTemporaryFile left(target + ".XXXXXX");
    left.setAutoRemove(false);
    ASSERT_TRUE(left.open());
    left.close();
    {
        QFile f(left.fileName());
        ASSERT_TRUE(f.open(QIODevice::Append));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    }
    struct Case {
        const char* name;
        bool old;
        bool stays;
    };
    const Case cases[] = {
        {"Halle.EVT.AbCdEf", true, false},  {"Halle.EVT", true, true},
        {"Halle.EVT.GhIjKl", false, true},  // young: a save may be writing it
        {"Halle.EVT.Ab1dEf", true, true},   {"Halle.EVT.AbCdEfg", true, true},
        {"Other.EVT.AbCdEf", true, true},   {"halle.EVT.AbCdEf", true, true},
        {"Halle.EVTXAbCdEf", true, true},
    };
    for (const Case& c : cases)
        makeFile(dir.filePath(c.name), c.old);
    ASSERT_TRUE(QDir(dir.path()).mkdir("Halle.EVT.QwErTy"));

    EXPECT_EQ(removeLeftSaveTemporaries(target), 2);
    EXPECT_FALSE(QFile::exists(left.fileName()));
    for (const Case& c : cases)
        EXPECT_EQ(QFile::exists(dir.filePath(c.name)), c.stays) << c.name;
    EXPECT_TRUE(QDir(dir.filePath("Halle.EVT.QwErTy")).exists());
}

// The sweep of a whole folder at start: every whole-file writer's own temporaries go, whatever file
// they were for (settings, stamps, documents, event files); files that only look alike stay: a young
// one (a save may be writing it), names without the target's extension, other endings, hidden files.
TEST(LeftSaveTemporaries, TheFolderSweepRemovesEveryTargetsOldTemporariesAndNothingElse) {
    QTemporaryDir dir;
    QStringList left;
    for (const char* target : {"VRG7.INI", "FM4run.ini", "WatchDog.txt", "26_12_17.VRG", "26_12_17.EVT"}) {
        makeFile(dir.filePath(target), true);
        left << testsupport::leaveSaveTemporary(dir.filePath(target), "a new version");
        ASSERT_FALSE(left.back().isEmpty()) << target;
    }
    makeFile(dir.filePath("Halle.EVT.AbCdEf"), false);
    const QStringList staying{"Halle.EVT.AbCdEf", "Readme.AbCdEf", "VRG7.INI.Ab1dEf", "VRG7.INI.AbCdEfg",
                              ".VRG7.INI.lock", ".hidden.ini.AbCdEf"};
    for (const QString& name : staying.mid(1))
        makeFile(dir.filePath(name), true);

    EXPECT_EQ(removeLeftSaveTemporariesIn(dir.path()), 5);
    for (const QString& temporary : left)
        EXPECT_FALSE(QFile::exists(temporary)) << temporary.toStdString();
    QStringList expected = staying + QStringList{"VRG7.INI", "FM4run.ini", "WatchDog.txt", "26_12_17.VRG",
                                                 "26_12_17.EVT"};
    expected.sort();
    QStringList found = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    found.sort();
    EXPECT_EQ(found, expected);
}

}  // namespace
}  // namespace foundation::util
