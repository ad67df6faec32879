/*
 * Drives a listening InstanceChannel through its local socket, both with frames built by hand and
 * through InstanceChannel::send. Hand-built bytes go from frame() to exchange(), which talks to
 * the socket on a second thread while the main thread pumps events, since the channel is served by
 * the main thread's loop. Receiver holds the listening channel and a log of what reached its
 * handler, so a test can compare the answer with what was really handed on.
 */
#include "platform/instance_channel.h"

#include "platform/qt_test_app.h"

#include <QFile>
#include <QLocalSocket>
#include <QThread>
#include <QtEndian>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace platform {
namespace {

using testsupport::coreApp;
using testsupport::pumpUntil;

const QString kPrefix = QStringLiteral("VRGTEST");

// One message written out by hand from the wire form.
QByteArray frame(std::int32_t kind, const QByteArray& sender, const QByteArray& data,
                 std::uint32_t claimedLength = UINT32_MAX, const char* magic = "VRGC") {
    // The header takes 4 + 1 + 4 + 2 + 4 = 15 bytes, with numbers in little-endian order; sender
    // and data follow without separators. A 12-byte sender with 6 data bytes therefore gives a
    // frame of 33 bytes. Exactly four bytes of magic are copied, so a shorter string must not be
    // passed.
    QByteArray f(magic, 4);
    f.append('\x01');
    char field[4];
    qToLittleEndian<std::int32_t>(kind, field);
    f.append(field, 4);
    qToLittleEndian<std::uint16_t>(static_cast<std::uint16_t>(sender.size()), field);
    f.append(field, 2);
    // UINT32_MAX stands for the real size of the data; any other value is written as it is, so
    // that a frame can announce more than it carries.
    qToLittleEndian<std::uint32_t>(claimedLength == UINT32_MAX ? data.size() : claimedLength, field);
    f.append(field, 4);
    return f + sender + data;
}

// Writes bytes to the channel from another thread, as another process would, and returns the
// answer byte (-1 when the channel closed without one).
int exchange(const QString& channelName, const QByteArray& bytes) {
    // -2 means the client is still busy. It has to differ from -1, the result without an answer,
    // because the pump below ends on the first other value.
    std::atomic<int> answer{-2};
    std::thread client([&] {
        QLocalSocket socket;
        socket.connectToServer(channelFolder() + '/' + channelName);
        int result = -1;
        if (socket.waitForConnected(5000)) {
            socket.write(bytes);
            socket.waitForBytesWritten(5000);
            // The client thread has no event loop, so the blocking wait calls move the data. A
            // time-out or a closed connection ends the loop, the read then gets nothing and the
            // result stays -1.
            while (socket.bytesAvailable() < 1 && socket.waitForReadyRead(5000)) {
            }
            char byte = 0;
            // The cast keeps a byte such as 0xFF at 255; as a signed char it would become -1 and
            // look like a missing answer.
            if (socket.read(&byte, 1) == 1)
                result = static_cast<std::uint8_t>(byte);
        }
        answer = result;
    });
    // Pumping comes before the join: the main thread must serve the channel while the client waits
    // for its answer. -3 tells a pump that ran out of time from the client's own results.
    const bool finished = pumpUntil([&] { return answer != -2; });
    client.join();
    return finished ? answer.load() : -3;
}

// The handler keeps a pointer to this object, so a Receiver must stay where it was made.
struct Receiver {
    InstanceChannel channel{kPrefix};
    std::vector<ChannelMessage> received;
    Receiver() {
        coreApp();
        EXPECT_TRUE(channel.listen()) << channel.errorString().toStdString();
        channel.setHandler([this](const ChannelMessage& m) { received.push_back(m); });
    }
};

TEST(InstanceChannel, NamesCarryTheProgramsPrefixAndNothingElse) {
    struct Case {
        const char* name;
        bool valid;
    } cases[] = {
        {"VRGTEST-4711-1", true}, {"VRGTEST-a_b.c", true}, {"VRGTEST-", false},
        {"VRGTEST4711", false},   {"OTHER-4711-1", false}, {"VRGTEST-../x", false},
        {"VRGTEST-a b", false},   {"vrgtest-4711", false}, {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isChannelName(c.name, kPrefix), c.valid) << c.name;
    }
    // Prefix, dash and 100 letters make 108 characters, so the length is the point of this case.
    EXPECT_FALSE(isChannelName(kPrefix + '-' + QString(100, 'x'), kPrefix)) << "too long";
}

TEST(InstanceChannel, TheSocketIsForTheUserOnly) {
    Receiver r;
    EXPECT_TRUE(isChannelName(r.channel.name(), kPrefix));
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    // The mask leaves out the owner's bits; a single group or other bit that is set fails the
    // comparison.
    EXPECT_EQ(QFile::permissions(channelFolder() + '/' + r.channel.name()) & others, QFile::Permissions());
}

TEST(InstanceChannel, ReceiverAnswersEachMessageAfterItsHandler) {
    Receiver r;
    // The explicit size keeps the closing zero byte, which a construction from the literal alone
    // would lose; the comparison of the data below covers it.
    const QByteArray data("Lesen\0", 6);
    EXPECT_EQ(exchange(r.channel.name(), frame(1, "VRGTEST-99-1", data)), int(ChannelReply::Handled));
    ASSERT_EQ(r.received.size(), 1u);
    EXPECT_EQ(r.received[0].kind, 1);
    EXPECT_EQ(r.received[0].data, data);
    EXPECT_EQ(r.received[0].sender, "VRGTEST-99-1");
}

TEST(InstanceChannel, ReceiverRefusesStrangersOversizeAndGarbage) {
    Receiver r;
    const QByteArray text("x\0", 2);
    struct Case {
        const char* what;
        QByteArray bytes;
        ChannelReply reply;
    } cases[] = {
        {"sender outside the prefix", frame(1, "OTHER-1", text), ChannelReply::RefusedSender},
        {"sender name with a path", frame(1, "VRGTEST-/tmp/x", text), ChannelReply::RefusedSender},
        {"sender name too long", frame(1, QByteArray(200, 'V'), text), ChannelReply::RefusedSender},
        // only the header is sent: the receiver must not wait for 64 KiB + 1 bytes
        {"data over the limit", frame(1, "VRGTEST-1", {}, kMaxChannelData + 1), ChannelReply::TooLong},
        {"not a channel message", frame(1, "VRGTEST-1", text, UINT32_MAX, "HTTP"), ChannelReply::Malformed},
        {"more bytes than announced", frame(1, "VRGTEST-1", text) + "zz", ChannelReply::Malformed},
    };
    // All cases go to the same receiver, each over a new connection, so a refusal that upset the
    // channel would also show in the cases after it. In the last case the header announces 2 data
    // bytes and 4 follow.
    for (const Case& c : cases) {
        EXPECT_EQ(exchange(r.channel.name(), c.bytes), int(c.reply)) << c.what;
    }
    EXPECT_TRUE(r.received.empty());
    EXPECT_EQ(exchange(r.channel.name(), frame(8, "VRGTEST-1", text)), int(ChannelReply::Handled))
        << "the channel still serves after refusals";
    EXPECT_EQ(r.received.size(), 1u);
}

TEST(InstanceChannel, SenderChecksNamesAndSizeBeforeItConnects) {
    Receiver r;
    const QString me = kPrefix + "-me";
    // Each call has one thing wrong and the rest in order, so the result points to that one check.
    EXPECT_EQ(InstanceChannel::send("OTHER-1", me, 1, "x", kPrefix), SendResult::BadName);
    EXPECT_EQ(InstanceChannel::send(r.channel.name(), "OTHER-1", 1, "x", kPrefix), SendResult::BadName);
    EXPECT_EQ(InstanceChannel::send(r.channel.name(), me, 1, QByteArray(kMaxChannelData + 1, 'x'), kPrefix),
              SendResult::TooLong);
    // This name passes the checks, so the send gets as far as looking for a receiver.
    EXPECT_EQ(InstanceChannel::send(kPrefix + "-nobody-here", me, 1, "x", kPrefix), SendResult::NoReceiver);
    EXPECT_TRUE(r.received.empty());
}

TEST(InstanceChannel, ASendToAChannelOfTheSameThreadRunsItsHandlerAtOnce) {
    Receiver r;
    EXPECT_EQ(InstanceChannel::send(r.channel.name(), kPrefix + "-me", 30, QByteArray("\0", 1), kPrefix),
              SendResult::Delivered);
    // No events are pumped between the send and this check, so the handler must have run inside
    // send().
    ASSERT_EQ(r.received.size(), 1u);
    EXPECT_EQ(r.received[0].kind, 30);
    EXPECT_EQ(r.received[0].data.size(), 1);
}

TEST(InstanceChannel, ASendFromAnotherThreadWaitsForTheHandler) {
    Receiver r;
    std::atomic<int> result{-1};
    std::atomic<bool> handled{false};
    std::atomic<bool> returnedBeforeHandler{false};
    r.channel.setHandler([&](const ChannelMessage&) {
        QThread::msleep(100);  // slow on purpose: a sender that does not wait returns meanwhile
        handled = true;
    });
    std::thread sender([&] {
        const auto res = InstanceChannel::send(r.channel.name(), kPrefix + "-worker", 2, "a", kPrefix);
        // Read straight after send() returns and stored before result, which ends the main
        // thread's pump. A send that came back during the handler's 100 ms would find handled
        // still false.
        returnedBeforeHandler = !handled;
        result = static_cast<int>(res);
    });
    ASSERT_TRUE(pumpUntil([&] { return result != -1; }));
    sender.join();
    EXPECT_EQ(result, int(SendResult::Delivered));
    EXPECT_FALSE(returnedBeforeHandler);
}

}  // namespace
}  // namespace platform
