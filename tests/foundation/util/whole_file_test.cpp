// Files written whole or not at all on a full disk, and the one notice of the failing state and of its
// end (the disk is simulated by the process's file size limit).

#include "foundation/util/save_monitor.h"
#include "foundation/util/whole_file.h"
#include "support/full_disk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

using foundation::util::appendWhole;
using foundation::util::SaveState;
using foundation::util::WholeFile;

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class WholeFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        foundation::util::setSaveStateListener([this](const SaveState& s) { states.push_back(s); });
    }
    void TearDown() override {
        foundation::util::setSaveStateListener({});
        // A state left failing would hide the next test's first failure.
        if (foundation::util::savingFails()) {
            for (const SaveState& s : states)
                if (s.failing)
                    appendWhole(s.path, {});
        }
    }
    QString path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

    static bool replace(const QString& file, const QByteArray& bytes) {
        WholeFile out(file);
        return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit();
    }

    QTemporaryDir dir_;
    std::vector<SaveState> states;
};

// On a full disk the old file stays byte for byte, with no temporary file beside it; room for only a
// part of the new file is no better than none. Once there is room, the new file replaces it whole.
TEST_F(WholeFileTest, AReplacedFileIsTheOldOrTheNewOneNeverACutOne) {
    const QByteArray old(465, 'o');
    const QByteArray fresh(600, 'n');
    for (const rlim_t room : {rlim_t(0), rlim_t(110)}) {
        SCOPED_TRACE(room);
        ASSERT_TRUE(replace(path("VRG7.INI"), old));
        {
            testsupport::FullDisk full(room);
            ASSERT_TRUE(full.ok());
            WholeFile out(path("VRG7.INI"));
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(fresh);  // taken into Qt's buffer: the failure shows only when it is written out
            EXPECT_FALSE(out.commit());
            EXPECT_FALSE(out.failure().isEmpty());
        }
        EXPECT_EQ(readAll(path("VRG7.INI")), old);
        EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{"VRG7.INI"});
        EXPECT_TRUE(replace(path("VRG7.INI"), fresh));
        EXPECT_EQ(readAll(path("VRG7.INI")), fresh);
    }
}

// A row that does not fit whole is cut back: the file ends after the last whole row, and the next row
// starts a line of its own.
TEST_F(WholeFileTest, AnAppendedRowThatDoesNotFitLeavesNoHalfRow) {
    const QString log = path("Logfile.txt");
    ASSERT_TRUE(appendWhole(log, "first row\r\n"));
    QString why;
    {
        testsupport::FullDisk full(15);  // room for 4 more bytes of this file
        ASSERT_TRUE(full.ok());
        EXPECT_FALSE(appendWhole(log, "17.16.12.2026 23:36:24;19.23\r\n", &why));
    }
    EXPECT_FALSE(why.isEmpty());
    EXPECT_EQ(readAll(log), "first row\r\n");
    ASSERT_TRUE(appendWhole(log, "third row\r\n"));
    EXPECT_EQ(readAll(log), "first row\r\nthird row\r\n");
}

// However many writes fail, the user hears once that saving fails (with the file and the reason) and
// once that it works again; a file that never failed (a small stamp that still fits) ends nothing.
TEST_F(WholeFileTest, TheUserHearsOnceThatSavingFailsAndOnceThatItWorksAgain) {
    ASSERT_TRUE(replace(path("stamp"), "s"));
    {
        testsupport::FullDisk full;
        ASSERT_TRUE(full.ok());
        for (int cycle = 0; cycle < 5; ++cycle) {
            EXPECT_FALSE(replace(path("doc.VRG"), QByteArray(100, 'd')));
            EXPECT_FALSE(appendWhole(path("export.TXT"), "row\r\n"));
        }
    }
    EXPECT_TRUE(replace(path("stamp"), "t"));
    ASSERT_EQ(states.size(), 1u);
    EXPECT_TRUE(states[0].failing);
    EXPECT_EQ(states[0].path, path("doc.VRG"));
    EXPECT_FALSE(states[0].reason.isEmpty());
    for (int cycle = 0; cycle < 3; ++cycle)
        EXPECT_TRUE(appendWhole(path("export.TXT"), "row\r\n"));
    ASSERT_EQ(states.size(), 2u);
    EXPECT_FALSE(states[1].failing);
    EXPECT_EQ(states[1].path, path("export.TXT"));
    EXPECT_FALSE(foundation::util::savingFails());
}

}  // namespace
