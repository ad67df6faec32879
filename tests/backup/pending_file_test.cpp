// The queue file "Pending.Dat": records as laid out, written whole or erased, read to the last whole
// record.
#include "backup/pending_file.h"

#include "backup_test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace backup {
namespace {

using backup_test::readBytes;
using backup_test::writeBytes;

// A String[255] field written out by hand: length byte, Windows-1252 bytes, zeros.
QByteArray shortString(const QByteArray& ansi) {
    QByteArray field(256, '\0');
    field[0] = static_cast<char>(ansi.size());
    field.replace(1, ansi.size(), ansi);
    return field;
}

class PendingFile : public ::testing::Test {
protected:
    QString file() const { return folder.file(QStringLiteral("Pending.Dat")); }
    backup_test::ProgramFolder folder;
};

TEST_F(PendingFile, TwoJobsAreWrittenAsTheLayoutSays) {
    // "Müß" holds the Windows-1252 bytes FC DF; the second job failed with code 7 and its text.
    const std::vector<TBackupJob> jobs = {
        {QStringLiteral("/data/A.vrg"), kToDo, QString()},
        {QStringLiteral("/data/Müß.vrg"), 7, QStringLiteral("Datei fehlt (2)")},
    };
    QByteArray expected;
    expected += shortString("/data/A.vrg");
    expected += '\0';
    expected += shortString(QByteArray());
    expected += shortString("/data/M\xFC\xDF.vrg");
    expected += '\x07';
    expected += shortString("Datei fehlt (2)");
    ASSERT_EQ(expected.size(), 2 * 513);

    writePendingFile(file(), jobs);
    EXPECT_EQ(readBytes(file()), expected);

    const PendingContents back = readPendingFile(file());
    EXPECT_EQ(back.jobs, jobs);
    EXPECT_EQ(back.ignoredBytes, 0);
}

TEST_F(PendingFile, AnEmptyQueueLeavesNoFile) {
    writePendingFile(file(), {{QStringLiteral("/x"), kToDo, QString()}});
    ASSERT_TRUE(QFile::exists(file()));
    writePendingFile(file(), {});
    EXPECT_FALSE(QFile::exists(file()));
    EXPECT_NO_THROW(writePendingFile(file(), {}));  // nothing to erase is no error
    EXPECT_TRUE(readPendingFile(file()).jobs.empty());
}

TEST_F(PendingFile, APartialRecordAtTheEndIsLeftOutAndCounted) {
    writePendingFile(
        file(), {{QStringLiteral("/a"), kToDo, QString()}, {QStringLiteral("/b"), 8, QStringLiteral("x")}});
    QByteArray bytes = readBytes(file());
    bytes += bytes.left(100);  // a third record cut off after 100 bytes
    writeBytes(file(), bytes);

    const PendingContents contents = readPendingFile(file());
    ASSERT_EQ(contents.jobs.size(), 2u);
    EXPECT_EQ(contents.jobs[1].fileName, QStringLiteral("/b"));
    EXPECT_EQ(contents.ignoredBytes, 100);
}

TEST_F(PendingFile, LongNamesAndTextsKeepTheirFirst255Characters) {
    const QString name = QStringLiteral("/d/") + QString(300, QLatin1Char('n'));
    const QString text = QString(400, QLatin1Char('t'));
    writePendingFile(file(), {{name, 12, text}});
    const TBackupJob back = readPendingFile(file()).jobs.at(0);
    EXPECT_EQ(back.fileName, name.left(255));
    EXPECT_EQ(back.text, text.left(255));
    EXPECT_EQ(readBytes(file()).size(), 513);
}

TEST_F(PendingFile, AQueueFileThatCannotBeWrittenIsAnError) {
    // A folder in the file's place cannot be replaced by the file.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Pending.Dat")));
    EXPECT_THROW(writePendingFile(file(), {{QStringLiteral("/a"), kToDo, QString()}}), PendingFileError);
}

}  // namespace
}  // namespace backup
