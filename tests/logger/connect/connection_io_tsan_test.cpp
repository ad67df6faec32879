// Bytes through the I/O thread: a serial connection on a socat pseudo-terminal and a TCP connection
// through ser2net, both to the byte-echo peer.

#include <unistd.h>

#include <QScopeGuard>

#include <atomic>
#include <chrono>
#include <thread>

#include "foundation/text/lang.h"
#include "logger/connect/connect_fixture.h"
#include "logger/connect/tcp_connector.h"
#include "support/child_process.h"

namespace connecttest {
namespace {

// 1 KiB holding every byte value four times: 0x00, 0x03 (ETX), 0x0D (CR) and 0xFF among them.
const QByteArray kKiB = allByteValues(4);

TEST_F(ConnectTest, SerialLineCarriesEveryByteValueAndFiresEachTriggerOnce) {
    rig::PtyPeer peer(scratch_, rig::toolPath("echopeer"));
    openSerial(peer.path());
    ASSERT_TRUE(manager_->getOpen()) << manager_->lastErrorText().toStdString();
    EXPECT_NE(manager_->GetCRTrig(), 0);
    EXPECT_NE(manager_->GetEOFTrig(), 0);

    EXPECT_EQ(manager_->PutBlock(asBytes(kKiB)), kKiB.size());
    ASSERT_TRUE(engine_->awaitBytes(int(kKiB.size())));
    EXPECT_EQ(engine_->received(), kKiB);
    // Each trigger came right after its own byte had become readable.
    EXPECT_EQ(engine_->crTriggers(), 4);
    EXPECT_EQ(engine_->etxTriggers(), 4);
    EXPECT_EQ(engine_->strayTriggers(), 0);
}

TEST_F(ConnectTest, TcpThroughSerialPortServerCarriesEveryByteValue) {
    rig::PtyPeer peer(scratch_, rig::toolPath("echopeer"));
    rig::Ser2Net server(scratch_, peer.path());
    openTcp(QStringLiteral("127.0.0.1,%1").arg(server.port()));
    ASSERT_TRUE(manager_->getOpen()) << manager_->lastErrorText().toStdString();
    EXPECT_EQ(manager_->GetCRTrig(), 0) << "the TCP kind has no data triggers";

    EXPECT_EQ(manager_->PutBlock(asBytes(kKiB)), kKiB.size());
    ASSERT_TRUE(engine_->awaitBytes(int(kKiB.size())));
    EXPECT_EQ(engine_->received(), kKiB);
}

TEST_F(ConnectTest, TcpBlockIsCutAfter1024Bytes) {
    rig::PtyPeer peer(scratch_, rig::toolPath("echopeer"));
    rig::Ser2Net server(scratch_, peer.path());
    openTcp(QStringLiteral("127.0.0.1,%1").arg(server.port()));
    const QByteArray block = allByteValues(5);
    EXPECT_EQ(manager_->PutBlock(asBytes(block)), 1024);
    ASSERT_TRUE(engine_->awaitBytes(1024));
    EXPECT_EQ(engine_->received(), block.left(1024));
}

TEST_F(ConnectTest, SharedTcpConnectionStaysOpenUntilItsLastReferenceGoes) {
    rig::PtyPeer peer(scratch_, rig::toolPath("echopeer"));
    rig::Ser2Net server(scratch_, peer.path());
    bool created = false;
    const std::int32_t first = manager_->AddTcpIp(QStringLiteral("localhost,%1").arg(server.port()), created);
    EXPECT_TRUE(created);
    const std::int32_t second =
        manager_->AddTcpIp(QStringLiteral("127.0.0.1,%1").arg(server.port()), created);
    EXPECT_FALSE(created) << "a name and its address are one server";
    ASSERT_EQ(first, second);
    const std::shared_ptr<TBasisConnection> connection = manager_->GetConnectionClass(first);
    EXPECT_EQ(connection->GetReferenceCount(), 2);
    manager_->SetOpen(true);
    ASSERT_TRUE(connection->getIsConnected()) << manager_->lastErrorText().toStdString();

    bool removed = true;
    EXPECT_TRUE(manager_->DeleteMe(first, removed));
    EXPECT_FALSE(removed);
    EXPECT_TRUE(connection->getIsConnected());
    EXPECT_TRUE(manager_->DeleteMe(first, removed));
    EXPECT_TRUE(removed);
    EXPECT_FALSE(connection->getIsConnected());
    EXPECT_EQ(manager_->GetConnectionCount(), 0);
}

TEST_F(ConnectTest, RefusedServerPortFailsWithTheOpeningReport) {
    const std::uint16_t port = rig::refusedPort();
    bool created = false;
    const std::int32_t handle = manager_->AddTcpIp(QStringLiteral("127.0.0.1,%1").arg(port), created);
    // The refusal ends the open at once: the five-second connect time-out runs on a clock that does
    // not move, so an open that waited for it would only end when the safety net moves the clock.
    platform::ManualTickClock clock;
    platform::setTickClock(&clock);
    const auto realClock = qScopeGuard([] { platform::setTickClock(nullptr); });
    std::atomic<bool> opened{false};
    bool neededTheClock = false;
    std::thread safetyNet([&] {
        if (!testsupport::eventually([&] { return opened.load(); })) {
            neededTheClock = true;
            clock.advance(1'000'000);
        }
    });
    manager_->SetSingleOpen(handle, true);
    opened = true;
    safetyNet.join();
    EXPECT_FALSE(neededTheClock) << "the open waited for its time-out";
    EXPECT_FALSE(manager_->GetSingleOpen(handle));
    // The TCP connect error carries no text of its own: the report is the first line alone.
    const QString report = connectText(kTextErrorOnOpeningOne) + QStringLiteral("\r\n");
    EXPECT_EQ(manager_->lastErrorText(), report);
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0], report);
}

TEST_F(ConnectTest, ServerThatNeverAcceptsTimesOutAfterFiveSecondsWith10060) {
    rig::StalledListener listener;
    TTCPIPConnector connector(manager_->io());
    std::vector<std::int32_t> codes;
    connector.SetOnWSError([&](std::int32_t code) { codes.push_back(code); });
    connector.SetHost("127.0.0.1");
    connector.SetPort(QString::number(listener.port()));

    // The five seconds run on a clock moved by hand, so a slow machine cannot end the wait early or
    // late. The clock stands at tick 0 until the wait has begun.
    platform::ManualTickClock clock;
    platform::setTickClock(&clock);
    const auto realClock = qScopeGuard([] { platform::setTickClock(nullptr); });
    std::atomic<bool> finished{false};
    std::thread opener([&] {
        connector.SetOpen(true);
        finished = true;
    });
    ASSERT_TRUE(testsupport::eventually([&] { return clock.waitCount() == 1 || finished; }));
    EXPECT_TRUE(connector.getOpen()) << "connecting has begun";
    const std::int64_t fiveSeconds = platform::secondsToTicks(5);
    EXPECT_EQ(clock.advanceAndSettle(fiveSeconds), 1) << "given up before five seconds had passed";
    EXPECT_TRUE(connector.getOpen()) << "still connecting";
    // One tick beyond them ends the wait.
    EXPECT_EQ(clock.advanceAndSettle(1), 0) << "the wait did not end on the clock";
    clock.advance(1'000'000);  // ends a wait that missed its deadline, so that the test fails, not hangs
    opener.join();
    EXPECT_FALSE(connector.getOpen());
    EXPECT_EQ(manager_->io().call([&] { return codes; }), std::vector<std::int32_t>{10060});
}

TEST_F(ConnectTest, ServerPortTextsAndChangesWhileOpen) {
    TTCPIPConnector connector(manager_->io());
    for (const char* text : {"abc", "", "70000", "-1"}) {
        connector.SetPort(text);
        EXPECT_EQ(connector.port(), 8000) << text;
    }
    rig::PtyPeer peer(scratch_, rig::toolPath("echopeer"));
    rig::Ser2Net server(scratch_, peer.path());
    connector.SetHost("127.0.0.1");
    connector.SetPort(QString::number(server.port()));
    connector.SetOpen(true);
    ASSERT_TRUE(connector.getOpen());
    connector.SetPort("8123");
    EXPECT_EQ(connector.port(), server.port()) << "ignored while the data socket is active";
    connector.SetOpen(false);
    EXPECT_FALSE(connector.getOpen());
    connector.SetPort("8123");
    EXPECT_EQ(connector.port(), 8123);
}

// A request goes out whole at once and is never held back by Nagle's algorithm, after every opening.
TEST_F(ConnectTest, TcpDataSocketSendsWithoutDelayEachTimeItOpens) {
    TTCPIPConnector connector(manager_->io());
    EXPECT_FALSE(connector.sendsWithoutDelay()) << "no socket yet";
    rig::PtyPeer peer(scratch_, rig::toolPath("echopeer"));
    rig::Ser2Net server(scratch_, peer.path());
    connector.SetHost("127.0.0.1");
    connector.SetPort(QString::number(server.port()));
    for (int opening = 1; opening <= 2; ++opening) {
        connector.SetOpen(true);
        ASSERT_TRUE(connector.getOpen()) << opening;
        EXPECT_TRUE(connector.sendsWithoutDelay()) << opening;
        connector.SetOpen(false);
    }
}

TEST_F(ConnectTest, SendAfterServerRestartReopensAndResetsTheServerPortOnce) {
    rig::PtyPeer peer(scratch_, rig::toolPath("echopeer"));
    rig::Ser2Net server(scratch_, peer.path());
    const std::int32_t handle = openTcp(QStringLiteral("127.0.0.1,%1").arg(server.port()));
    const std::shared_ptr<TBasisConnection> connection = manager_->GetConnectionClass(handle);
    ASSERT_TRUE(connection->getIsConnected());

    server.stop();
    // The dropped connection is noticed on the I/O thread.
    platform::WaitPoint never;
    const platform::TickTimer limit(platform::secondsToTicks(5));
    platform::waitFor(
        never, [&] { return connection->tcpErrorSeen(); }, platform::Deadline::at(limit));
    ASSERT_TRUE(connection->tcpErrorSeen());
    server.start();

    const QByteArray hello("hello\r\x03\xff", 8);
    // The short reset wait of 9 ticks, then the reconnect, which the server answers within its wait:
    // on a clock moved by hand, 9 ticks do not end the reset wait, the tenth does, and the clock
    // need not move again.
    platform::ManualTickClock clock;
    platform::setTickClock(&clock);
    const auto realClock = qScopeGuard([] { platform::setTickClock(nullptr); });
    std::atomic<bool> sent{false};
    int waitsAfterNine = -1;
    bool neededTheClock = false;
    std::thread mover([&] {
        if (testsupport::eventually([&] { return clock.waitCount() == 1 || sent.load(); }) && !sent)
            waitsAfterNine = clock.advanceAndSettle(9);
        clock.advance(1);
        if (!testsupport::eventually([&] { return sent.load(); })) {
            neededTheClock = true;
            clock.advance(1'000'000);
        }
    });
    EXPECT_EQ(manager_->PutBlock(asBytes(hello)), hello.size());
    sent = true;
    mover.join();
    platform::setTickClock(nullptr);
    EXPECT_EQ(waitsAfterNine, 1) << "the reset wait goes on after 9 ticks";
    EXPECT_FALSE(neededTheClock) << "the reconnect waited for its time-out";
    ASSERT_TRUE(engine_->awaitBytes(int(hello.size())));
    EXPECT_EQ(engine_->received(), hello);
    // The stand-in counts a connection once its own thread has accepted it, which on a loaded machine
    // may come after the send returned.
    EXPECT_TRUE(testsupport::eventually([&] { return resetStandIn_.connections() >= 1; }));
    EXPECT_EQ(resetStandIn_.connections(), 1);
}

// A server that goes away, closing the connection in order or resetting it, is noticed on the I/O
// thread. The line stays the program's until it is closed, so that a server that comes back is
// reached again without the user: each send tries once more to reopen, writes nothing while the
// server is away, and gets through once it is back.
TEST_F(ConnectTest, ServerThatGoesAwayIsNoticedAndEverySendTriesToReopenUntilItIsBack) {
    struct Case {
        const char* name;
        bool reset;
    };
    const Case cases[] = {{"orderly close", false}, {"connection reset", true}};
    const QByteArray hello("hello\r\x03\xff", 8);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeManager();
        rig::PtyPeer peer(scratch_, rig::toolPath("echopeer"));
        rig::Ser2Net server(scratch_, peer.path());
        const std::int32_t handle = openTcp(QStringLiteral("127.0.0.1,%1").arg(server.port()));
        const std::shared_ptr<TBasisConnection> connection = manager_->GetConnectionClass(handle);
        ASSERT_TRUE(connection->getIsConnected());

        if (c.reset) {
            // The kernel resets a connection whose owner dies with bytes it never read.
            server.freeze();
            EXPECT_EQ(manager_->PutBlock(asBytes(hello)), hello.size());
            server.killAtOnce();
        } else {
            server.stop();
        }
        platform::WaitPoint never;
        const platform::TickTimer limit(platform::secondsToTicks(5));
        platform::waitFor(
            never, [&] { return connection->tcpErrorSeen(); }, platform::Deadline::at(limit));
        ASSERT_TRUE(connection->tcpErrorSeen());
        EXPECT_TRUE(manager_->GetSingleOpen(handle));

        for (int send = 1; send <= 2; ++send)
            EXPECT_EQ(manager_->PutBlock(asBytes(hello)), 0) << "send " << send << " with the server away";
        EXPECT_TRUE(manager_->GetSingleOpen(handle));

        server.start();
        EXPECT_EQ(manager_->PutBlock(asBytes(hello)), hello.size());
        ASSERT_TRUE(engine_->awaitBytes(int(hello.size())));
        EXPECT_EQ(engine_->received(), hello);
        // Back once a send goes through the connection that the last one opened.
        EXPECT_EQ(manager_->PutBlock(asBytes(hello)), hello.size());
        ASSERT_TRUE(engine_->awaitBytes(2 * int(hello.size())));
        EXPECT_FALSE(connection->lineLost());
        // Said from the I/O thread: the words reach the log a moment later.
        EXPECT_TRUE(waitUntil([&] { return saidLost() >= 1 && saidBack() >= 1; }));
        EXPECT_EQ(saidLost(), 1) << "the loss is said once";
        EXPECT_EQ(saidBack(), 1) << "the return is said once";
        // Closed before its server goes: a line the program closes is no loss.
        manager_->SetSingleOpen(handle, false);
        clearShown();
    }
}

// A serial device that goes away under the open port (the pty ends, as when a USB serial adapter is
// pulled or the peer behind socat ends) and comes back at the same path: the dead port is given back
// at once, sends write nothing while it is away and each of them (at most once in the pause) looks for
// the device again; once it is back the bytes flow without the user. The loss and the return are said
// once each, also while several sends fail and after a second absence.
TEST_F(ConnectTest, SerialPortThatGoesAwayIsOpenedAgainWhenItComesBackAtTheSamePath) {
    const QByteArray hello("hello\r\x03\xff", 8);
    rig::PtyPeer peer(scratch_, rig::toolPath("echopeer"));
    const std::int32_t handle = openSerial(peer.path());
    const std::shared_ptr<TBasisConnection> connection = manager_->GetConnectionClass(handle);
    ASSERT_TRUE(connection->getIsConnected()) << manager_->lastErrorText().toStdString();
    EXPECT_EQ(engine_->exchange(hello), hello);

    for (int absence = 1; absence <= 2; ++absence) {
        SCOPED_TRACE(absence);
        peer.stop();
        EXPECT_TRUE(waitUntil([&] { return connection->lineLost(); })) << "the hang-up is noticed";
        EXPECT_FALSE(connection->serialSetUp().has_value()) << "the dead port is closed";
        for (int send = 1; send <= 3; ++send)
            EXPECT_EQ(manager_->PutBlock(asBytes(hello)), 0) << "send " << send << " with the device away";
        EXPECT_TRUE(manager_->GetSingleOpen(handle)) << "the line stays the program's";

        const int before = int(engine_->received().size());
        peer.start();
        ASSERT_TRUE(waitUntil([&] { return manager_->PutBlock(asBytes(hello)) == hello.size(); }))
            << "the device is reopened";
        ASSERT_TRUE(engine_->awaitBytes(before + int(hello.size())));
        EXPECT_EQ(engine_->received().mid(before), hello);
        EXPECT_FALSE(connection->lineLost());
        EXPECT_TRUE(waitUntil([&] { return saidLost() >= absence && saidBack() >= absence; }));
        EXPECT_EQ(saidLost(), absence);
        EXPECT_EQ(saidBack(), absence);
    }
    EXPECT_NE(manager_->GetCRTrig(), 0) << "the triggers live on";
    manager_->SetSingleOpen(handle, false);
}

TEST_F(ConnectTest, PortSetUpFollowsTheSettingsCaptions) {
    // The captions of the settings dialog, with and without "&"; unknown texts keep the port's default
    // (8 data bits, 1 stop bit, no parity). A pty of this kernel refuses other line settings itself,
    // so the check reads the set-up as applied to the opened port.
    struct Case {
        const char* dataBits;
        const char* parity;
        QSerialPort::DataBits expectedBits;
        QSerialPort::Parity expectedParity;
    };
    for (const Case& c : {Case{"&7 Bits", "&Even", QSerialPort::Data7, QSerialPort::EvenParity},
                          {"7 Bits", "Odd", QSerialPort::Data7, QSerialPort::OddParity},
                          {"&X Bits", "Mark", QSerialPort::Data8, QSerialPort::NoParity},
                          {"7 bits", "", QSerialPort::Data8, QSerialPort::NoParity}}) {
        rig::PtyPair pair(scratch_);
        foundation::settings::WriteIniString("COMSETTINGS", "Databits", c.dataBits);
        foundation::settings::WriteIniString("COMSETTINGS", "Parity", c.parity);
        foundation::settings::WriteIniString("COMSETTINGS", "Baudrate", "19200");
        const std::int32_t handle = openSerial(pair.a());
        ASSERT_TRUE(manager_->GetSingleOpen(handle)) << manager_->lastErrorText().toStdString();
        const std::optional<SerialSettings> setUp = manager_->GetConnectionClass(handle)->serialSetUp();
        ASSERT_TRUE(setUp.has_value());
        EXPECT_EQ(setUp->dataBits, c.expectedBits) << c.dataBits;
        EXPECT_EQ(setUp->parity, c.expectedParity) << c.parity;
        EXPECT_EQ(setUp->stopBits, QSerialPort::OneStop);
        EXPECT_EQ(setUp->baudRate, 19200);
        manager_->SetSingleOpen(handle, false);
        EXPECT_FALSE(manager_->GetConnectionClass(handle)->serialSetUp().has_value());
    }
}

// A port that does not open is named with the reason, in the program's words.
TEST_F(ConnectTest, SerialPortThatCannotOpenIsReportedWithItsText) {
    const std::string missing = scratch_.path() + "/no-such-tty";
    struct Case {
        std::string com;
        QString text;
    };
    for (const Case& c :
         {Case{missing, connectText(kTextCouldntOpenCom)
                            .arg(QString::fromStdString(missing),
                                 foundation::text::GetText(0, QStringLiteral("StResPortNotFound")))},
          Case{"Cx", connectText(kTextSerialSetUpError)}}) {
        setCom(c.com);
        bool created = false;
        const std::int32_t handle = manager_->AddStandardSerial(created);
        manager_->SetSingleOpen(handle, true);
        EXPECT_FALSE(manager_->GetSingleOpen(handle));
        EXPECT_EQ(manager_->lastErrorText(),
                  connectText(kTextErrorOnOpeningOne) + QStringLiteral("\r\n") + c.text)
            << c.com;
    }
}

TEST_F(ConnectTest, AttachingTheActiveConnectionAgainKeepsWaitingBytes) {
    rig::PtyPair pair(scratch_);
    const std::int32_t handle = openSerial(pair.a());
    ASSERT_TRUE(manager_->GetSingleOpen(handle));
    // An engine that is told about the bytes but leaves them waiting.
    std::atomic<int> announced{0};
    platform::WaitPoint arrived;
    manager_->SetComTriggerAvail([&](TBasisConnection&, int count) {
        announced = count;
        arrived.wake();
    });
    const int fd = rig::openRawTty(pair.b());
    ASSERT_EQ(write(fd, "ab", 2), 2);
    close(fd);
    const platform::TickTimer limit(platform::secondsToTicks(5));
    ASSERT_TRUE(platform::waitFor(
        arrived, [&] { return announced.load() == 2; }, platform::Deadline::at(limit)));

    const std::shared_ptr<TBasisConnection> connection = manager_->GetConnectionClass(handle);
    manager_->Attach(handle, false);
    EXPECT_EQ(connection->GetChar(), 'a') << "attaching the active connection again flushes nothing";
    manager_->DettachActive(false);
    manager_->Attach(handle, false);
    EXPECT_EQ(connection->GetChar(), 0) << "a new attachment starts with empty buffers";
    manager_->SetComTriggerAvail({});
}

}  // namespace
}  // namespace connecttest
