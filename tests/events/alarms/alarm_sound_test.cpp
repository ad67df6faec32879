// The alarm sound loops its player until it is stopped, and without file or working player nothing
// plays and nothing is reported. A shell script stands in for aplay and notes every start.

#include "events/alarms/alarm_sound.h"

#include "platform/qt_test_app.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

using namespace events::alarms;

namespace {

class Sound : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::coreApp();
        ASSERT_TRUE(dir.isValid());
        wave = dir.filePath("FEHLER1.WAV");
        QFile f(wave);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("RIFF");
    }

    // A player that notes its arguments, then runs body.
    QString player(const QByteArray& body) {
        const QString path = dir.filePath("player.sh");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\necho \"$@\" >> \"" + dir.filePath("runs").toUtf8() + "\"\n" + body + "\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    QStringList runs() const {
        QFile f(dir.filePath("runs"));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    // Lets the event loop run for a while, to see that nothing more happens.
    static void settle(int ms) {
        QElapsedTimer t;
        t.start();
        testsupport::pumpUntil([&] { return t.elapsed() >= ms; });
    }

    QTemporaryDir dir;
    QString wave;
};

}  // namespace

TEST_F(Sound, LoopsThePlayerUntilStopped) {
    AplaySound sound(player("sleep 0.2"));
    sound.start(wave);
    ASSERT_TRUE(testsupport::pumpUntil([&] { return runs().size() >= 2; }));
    EXPECT_TRUE(sound.playing());
    EXPECT_EQ(runs().first(), "-q " + wave);
    sound.start(wave);  // already playing: not started again
    sound.stop();
    EXPECT_FALSE(sound.playing());
    const int started = int(runs().size());
    settle(500);
    EXPECT_EQ(int(runs().size()), started);
}

TEST_F(Sound, WithoutFileOrWorkingPlayerNothingPlays) {
    {
        AplaySound sound(player("sleep 0.2"));
        sound.start(dir.filePath("missing.wav"));
        EXPECT_FALSE(sound.playing());
        settle(100);
        EXPECT_TRUE(runs().isEmpty());
    }
    {
        AplaySound sound(dir.filePath("no-such-player"));
        sound.start(wave);
        EXPECT_TRUE(testsupport::pumpUntil([&] { return !sound.playing(); }));
    }
    {
        // A player that fails (no sound device) is not started again.
        AplaySound sound(player("sleep 0.2; exit 1"));
        sound.start(wave);
        EXPECT_TRUE(testsupport::pumpUntil([&] { return !sound.playing(); }));
        settle(300);
        EXPECT_EQ(runs().size(), 1);
    }
}
