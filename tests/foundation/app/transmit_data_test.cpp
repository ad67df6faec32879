/*
 * Checks that text handed from a second program instance reaches the first one over the instance
 * channel. Each channel test opens the channel in this process, sets a handler and starts the
 * instance_sender program, whose exit code tells how the delivery went. Both sides must run at
 * once, so this process pumps its events while it waits for the sender. The last test needs no
 * channel and reads hand-made messages directly.
 */
#include "foundation/app/transmit_data.h"

#include "foundation/util/ansi.h"
#include "platform/qt_test_app.h"
#include "support/test_paths_qt.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <vector>

namespace foundation::app {
namespace {

using testsupport::coreApp;
using testsupport::pumpUntil;

const QString kSender = testpaths::qTools("/instance_sender/instance_sender");

// Runs the second instance with the arguments while this instance keeps handling its events.
int runSecondInstance(const QStringList& arguments) {
    // Gives the sender's exit code, or a negative number when the run itself failed: -1 not
    // started within 10 seconds, -2 killed after 60 seconds, -3 ended by a crash.
    QProcess process;
    process.start(kSender, arguments);
    if (!process.waitForStarted(10000))
        return -1;
    if (!pumpUntil([&] { return process.state() == QProcess::NotRunning; }, 60000)) {
        process.kill();
        // Reaps the killed process, so that QProcess is not destroyed while it still runs.
        process.waitForFinished();
        return -2;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -3;
}

TEST(TransmitData, ASecondInstanceDeliversItsTextAndReturnsAfterTheHandlerRan) {
    coreApp();
    auto channel = openInstanceChannel();
    ASSERT_NE(channel, nullptr);
    QTemporaryDir dir;
    const QString handledMark = dir.filePath("handled");

    std::vector<platform::ChannelMessage> received;
    channel->setHandler([&](const platform::ChannelMessage& message) {
        // Slow on purpose: a sender that does not wait for the handler returns before the mark exists.
        QThread::msleep(200);
        received.push_back(message);
        QFile mark(handledMark);
        mark.open(QIODevice::WriteOnly);
    });

    struct Case {
        int kind;
        QString text;
    } cases[] = {
        {1, QStringLiteral("Kanal 3 gelesen – 50 %")},
        {20, QStringLiteral(" ")},
        {8, QString()},
    };
    const QString sender = kInstanceChannelPrefix + "-job-1";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // The mark and the message of the previous case must go first, or they could stand in for
        // this one's.
        QFile::remove(handledMark);
        received.clear();
        EXPECT_EQ(runSecondInstance({channel->name(), sender, QString::number(c.kind), c.text,
                                     "--expect-file", handledMark}),
                  0);
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0].kind, c.kind);
        EXPECT_EQ(received[0].sender, sender);
        EXPECT_EQ(transmittedText(received[0]), c.text);
        // The empty text therefore still arrives as a message of one byte, the zero.
        EXPECT_EQ(received[0].data, util::toAnsi(c.text) + QByteArray(1, '\0')) << "text and its zero byte";
    }
}

TEST(TransmitData, NoReceiverOrAStrangeNameDeliversNothing) {
    coreApp();
    auto channel = openInstanceChannel();
    ASSERT_NE(channel, nullptr);
    int handled = 0;
    channel->setHandler([&](const platform::ChannelMessage&) { ++handled; });

    const QString sender = kInstanceChannelPrefix + "-job-2";
    // A well-formed name nobody listens on gives NoReceiver; a sender without the prefix, or a
    // channel name with a path in front, gives BadName.
    EXPECT_EQ(runSecondInstance({kInstanceChannelPrefix + "-0-0", sender, "1", "x"}),
              int(platform::SendResult::NoReceiver));
    EXPECT_EQ(runSecondInstance({channel->name(), "OTHER-1", "1", "x"}), int(platform::SendResult::BadName));
    EXPECT_EQ(runSecondInstance({"../" + channel->name(), sender, "1", "x"}),
              int(platform::SendResult::BadName));
    EXPECT_EQ(handled, 0);
}

TEST(TransmitData, ReceivedTextEndsAtTheFirstZeroByte) {
    platform::ChannelMessage message;
    // The length is given because the array would otherwise end at the zero: 4 bytes of text, the
    // zero and 4 bytes of rest make 9.
    message.data = QByteArray("M\xe4rz\0rest", 9);
    EXPECT_EQ(transmittedText(message), QStringLiteral("März"));
    message.data = QByteArray("ohne Ende");
    EXPECT_EQ(transmittedText(message), QStringLiteral("ohne Ende"));
}

}  // namespace
}  // namespace foundation::app
