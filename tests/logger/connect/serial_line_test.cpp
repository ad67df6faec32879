// The serial port of a connection on a socat pseudo-terminal pair.
#include "logger/connect/serial_line.h"

#include "platform/qt_test_app.h"
#include "support/pty_rig.h"

#include <QCoreApplication>
#include <QObject>

#include <chrono>
#include <thread>

#include <sys/ioctl.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace logger::connect {
namespace {

// Bytes that come after a reply (a noisy line) are read away by the engine's flush while the port has
// been told of them but has not fetched them yet: the port then finds nothing to read. That is no
// failure of the line: the port is not reported failed, stays open and reads what comes next.
TEST(SerialLine, BytesFlushedBeforeThePortFetchesThemAreNoFailure) {
    testsupport::coreApp();
    rig::ScratchDir scratch;
    rig::PtyPair pair(scratch);
    int failures = 0;
    QByteArray announced;
    SerialLine* port = nullptr;
    SerialLine line({[&](int) {
                         while (port->charReady())
                             announced += char(port->getChar());
                     },
                     {},
                     [&] { ++failures; }});
    port = &line;
    line.open(SerialSettings{QString::fromStdString(pair.a()), 9600, {}, {}, {}});
    line.addTriggers();
    const int peer = rig::openRawTty(pair.b());
    ASSERT_GE(peer, 0);
    QObject context;
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(::write(peer, "noise", 5), 5);
        // The bytes wait in the system; the event loop has not run, so the port has not fetched them.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        int pending = 0;
        while ((::ioctl(line.port().handle(), FIONREAD, &pending) != 0 || pending < 5) &&
               std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_EQ(pending, 5);
        // The flush comes from the event loop, in the turn in which the port hears of the bytes.
        QMetaObject::invokeMethod(&context, [&] { line.flushIn(); }, Qt::QueuedConnection);
        for (int turn = 0; turn < 5; ++turn)
            QCoreApplication::processEvents();
        EXPECT_EQ(failures, 0);
        EXPECT_FALSE(line.failed());
        EXPECT_TRUE(line.port().isOpen());
    }
    announced.clear();
    ASSERT_EQ(::write(peer, "ok\r", 3), 3);
    EXPECT_TRUE(testsupport::pumpUntil([&] { return announced.contains("ok\r"); }, 10000)) << "reading goes on";
    ::close(peer);
}

}  // namespace
}  // namespace logger::connect
