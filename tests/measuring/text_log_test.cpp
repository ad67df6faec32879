// The text log: the buffered channel, the file, two writing threads and a file that cannot be written.
#include "measuring/text_log.h"

#include "foundation/util/file_sync.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace measuring;

namespace {

class TextLog : public ::testing::Test {
protected:
    QTemporaryDir dir;
    TextLogFile file{dir.path()};

    TextLog() { LogAssign(file); }
    ~TextLog() override { LogClose(); }

    QStringList lines() {
        QFile f(file.path());
        if (!f.open(QIODevice::ReadOnly)) {
            return {};
        }
        QStringList out = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
        out.removeLast();  // after the last line end
        return out;
    }
};

TEST_F(TextLog, TheChannelSplitsAtLineEndsAndAtItsBuffer) {
    LogFile().Write(QStringLiteral("A\r\nB"));
    LogFile().WriteLn();
    EXPECT_EQ(lines(), (QStringList{"A", "B"}));
    LogFile().WriteLn();  // a line end alone appends nothing
    EXPECT_EQ(lines().size(), 2);
    LogFile().Write(QString(300, QLatin1Char('x')));
    LogFile().Flush();
    EXPECT_EQ(lines(), (QStringList{"A", "B", QString(128, 'x'), QString(128, 'x'), QString(44, 'x')}));
}

TEST_F(TextLog, TheFirstLineCreatesTheFile) {
    EXPECT_FALSE(QFile::exists(file.path()));
    file.LogfileAdd(QStringLiteral("Prüfsummenfehler"));
    QFile f(file.path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("Pr\xFC"
                                      "fsummenfehler\r\n"));
}

// Each line is on the disk when its writer goes on (a start's lines, the faults before a power cut):
// the file is synced holding the line, and the folder after the first line made the file.
TEST_F(TextLog, EachLineIsSyncedBeforeItsWriterGoesOn) {
    using foundation::util::SyncKind;
    std::vector<std::pair<SyncKind, QStringList>> syncs;
    const auto previous = foundation::util::setSyncObserver(
        [&](SyncKind kind, const QString&) { syncs.emplace_back(kind, lines()); });
    file.LogfileAdd(QStringLiteral("Programmstart"));
    file.LogfileAdd(QStringLiteral("Zeitüberschreitung"));
    foundation::util::setSyncObserver(previous);
    const QStringList first{"Programmstart"};
    const QStringList both{"Programmstart", QString::fromUtf8("Zeitüberschreitung")};
    EXPECT_EQ(syncs, (std::vector<std::pair<SyncKind, QStringList>>{
                         {SyncKind::File, first}, {SyncKind::Folder, first}, {SyncKind::File, both}}));
}

// A cut inside a line's write left half a line, or bytes the disk never got (read back as NULs): the
// start cuts the log back to its last whole line, and the next line stands on its own.
TEST_F(TextLog, AStartCutsATornLastLineBack) {
    for (const QByteArray& torn : {QByteArray("Zeit\xFC" "ber"), QByteArray("Zeit") + QByteArray(5, '\0')}) {
        {
            QFile f(file.path());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("Programmstart\r\n" + torn);
        }
        file.cutTornEnd();
        file.LogfileAdd(QStringLiteral("Timeout."));
        EXPECT_EQ(lines(), (QStringList{"Programmstart", "Timeout."}));
    }
}

TEST(TextLogFailure, AFileThatCannotBeWrittenGoesToTheLogWindow) {
    QTemporaryDir dir;
    TextLogFile file(dir.filePath(QStringLiteral("missing/folder")));
    QStringList shown;
    foundation::util::LogDevice().Assign([&](const QString& line) { shown << line; });
    EXPECT_NO_THROW(file.LogfileAdd(QStringLiteral("Timeout.")));
    foundation::util::LogDevice().Close();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(file.path()));
}

}  // namespace
