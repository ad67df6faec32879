// Image write and read over the real routes: the program's serial connection on a pseudo-terminal
// with the simulator behind it, and its TCP connection through ser2net. Short ticks (5 ms; tick
// counts as they are), so the one-tick pauses of the block transfers cost little.
#include "foundation/settings/ini.h"
#include "foundation/settings/program_dir_fixture.h"
#include "logger/connect/connection_manager.h"
#include "logger/images/image_factory.h"
#include "logger/protocol/dect_settings.h"
#include "logger/protocol/transfer.h"
#include "platform/idle_tick_clock.h"
#include "platform/qt_test_app.h"
#include "platform/tick_clock.h"
#include "sim_process_support.h"
#include "support/tcp_rig.h"
#include "wire_bytes.h"

#include <gtest/gtest.h>

namespace logger::protocol {
namespace {

using images::ImageKind;
using ixonsim::testing::Route;
using ixonsim::testing::SimulatorProcess;
using testing::bytesOf;

// The ids and type codes must agree with the device list in the test below. Id 291 does not fit
// into one byte, so it also exercises the higher part of the id on the wire.
const char* kImageRouteNetwork = R"({"devices": [
    {"canId": 1, "type": 1}, {"canId": 291, "type": 10}, {"canId": 40, "type": 30}, {"canId": 50, "type": 7}]})";

// Runs the program's own connection manager and engine against a simulator process, once per
// route. `SetUp` prepares settings and clock, but the connection is made only in `open`, because
// the route's port or path is known only once the simulator runs. The engine uses the manager
// through a plain pointer, so it is declared after it and goes first.
class ImageRoutes : public ProgramDirTest, public ::testing::WithParamInterface<Route> {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        testsupport::coreApp();
        LoadDectSettings();
        platform::setTickClock(&shortTicks);
    }
    void TearDown() override {
        // The engine is still null when a test stops before `open`, for instance because the
        // simulator did not start. Otherwise the line is closed while the manager still exists.
        if (engine)
            engine->SetOpen(false);
        engine.reset();
        manager.reset();
        // The clock is a member of this fixture, so the global pointer to it has to be withdrawn
        // before the fixture is destroyed.
        platform::setTickClock(nullptr);
        ProgramDirTest::TearDown();
    }
    void open(const SimulatorProcess& sim) {
        using foundation::settings::WriteIniBoolean;
        using foundation::settings::WriteIniString;
        // The route is chosen through the program's settings alone, which are written before the
        // manager and the engine are made.
        if (GetParam() == Route::Ser2net) {
            WriteIniBoolean("COMSETTINGS", "TCPIP", true);
            WriteIniString("COMSETTINGS", "HOST", "127.0.0.1");
            WriteIniString("COMSETTINGS", "PORT", QString::number(sim.port()));
        } else {
            WriteIniString("COMSETTINGS", "Com", sim.ptyPath());
        }
        manager = std::make_unique<connect::TConnectionManager>();
        manager->setServerResetPort(resetStandIn.port());
        engine = std::make_unique<TTransfer>();
        engine->useConnectionManager(manager.get());
        engine->SetOpen(true);
        ASSERT_TRUE(engine->getOpen()) << manager->lastErrorText().toStdString();
    }

    testsupport::IdleTickClock shortTicks{std::chrono::milliseconds(5)};
    rig::ConnectionCounter resetStandIn;
    std::unique_ptr<connect::TConnectionManager> manager;
    std::unique_ptr<TTransfer> engine;
};

TEST_P(ImageRoutes, ImagesWrittenAndReadBackAreTheSame) {
    SimulatorProcess sim(GetParam(), {kImageRouteNetwork, {}, {"--baud", "57600", "--turnaround-ms", "2"}});
    ASSERT_TRUE(sim.ok()) << sim.error().toStdString();
    open(sim);
    struct Device {
        std::int32_t canId;
        std::uint8_t type;
        ImageKind kind;
    };
    // The one-block group actuator runs on both routes. The images of several blocks run only over
    // the pseudo-terminal.
    std::vector<Device> devices = {{50, 7, ImageKind::GroupActuator}};
    if (GetParam() == Route::SocatPty) {
        devices.push_back({1, 1, ImageKind::Ixon200});
        devices.push_back({291, 10, ImageKind::Ixon208});
        devices.push_back({40, 30, ImageKind::CanDisplay});
    }
    for (const Device& d : devices) {
        SCOPED_TRACE(d.canId);
        auto image = images::createImage(d.kind);
        auto data = image->getEEPromData();
        // The bytes stay within 0x20 to 0x9F, so neither form of the degree sign (0xB0, 0xDF)
        // turns up by accident. The id shifts the pattern: the first byte is 0x52 for id 50 and
        // 0x43 for id 291.
        for (std::size_t i = 0; i < data.size(); ++i)
            data[i] = std::uint8_t(0x20 + (i * 5 + std::size_t(d.canId)) % 0x80);
        if (d.kind == ImageKind::Ixon200)
            data[381] = kProgramDegree;  // "°" of channel 1's unit
        packImage(*image, engine->blockBuffer());
        ASSERT_TRUE(engine->IxonSendE2(d.canId, *image));
        // Without clearing, the blocks packed for the write would still be there, and a read that
        // delivered nothing could pass the comparison.
        engine->blockBuffer().clear();
        ASSERT_TRUE(engine->IxonQueryE2(d.canId, d.type));
        const auto back = unpackImage(d.kind, engine->blockBuffer());
        ASSERT_TRUE(back);
        EXPECT_EQ(bytesOf(back->getEEPromData()).toHex(), bytesOf(image->getEEPromData()).toHex());
        std::uint16_t crc = 0;
        // The read-back alone compares the program with itself; here the device gives its own CRC
        // of what it holds.
        EXPECT_EQ(engine->queryImageCrc(d.canId, imageCrc(*image), crc), TTransfer::CrcAnswer::Same);
    }
}

INSTANTIATE_TEST_SUITE_P(Routes, ImageRoutes, ::testing::Values(Route::SocatPty, Route::Ser2net),
                         [](const ::testing::TestParamInfo<Route>& p) {
                             // The text becomes the end of the test's name, where GoogleTest
                             // allows no spaces or punctuation.
                             return p.param == Route::SocatPty ? "SocatPty" : "Ser2net";
                         });

}  // namespace
}  // namespace logger::protocol
