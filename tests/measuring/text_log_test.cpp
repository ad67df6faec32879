// The text log: the buffered channel, the file, two writing threads and a file that cannot be written.
#include "measuring/text_log.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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
