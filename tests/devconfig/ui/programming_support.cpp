/*
 * Builds a small network of two loggers, a CAN display for each and an actuator, and runs
 * programming against a simulator process that holds the same images. SetUp() fills the tables;
 * startSimulator() then hands their current state to the simulator and creates the connection
 * manager, engine and connection handle. tools() and deviceBytes() use that engine and announced()
 * reads the simulator's log, so all three need startSimulator() first. Questions and messages of a
 * run are collected in asked and told.
 */
#include "programming_support.h"

#include "config_ui_support.h"
#include "foundation/settings/ini.h"
#include "foundation/util/ansi.h"
#include "logger/images/can_display.h"
#include "logger/images/image_factory.h"
#include "logger/protocol/dect_settings.h"
#include "logger/protocol/image_blocks.h"
#include "logger/tables/ixon_array.h"
#include "logger/tables/network_services.h"

#include <QFile>

#include <algorithm>

namespace devconfig::uitest {

using logger::images::TIxon200;

void ProgrammingTest::SetUp() {
    ProgramDirTest::SetUp();
    ensureApplication();
    logger::protocol::LoadDectSettings();
    // The clock is global to the process, so TearDown() has to put the standard one back.
    platform::setTickClock(&shortTicks);
    mediator = std::make_unique<logger::images::TCanDisplayMediator>(t.units());

    auto two = fixture::deviceImage(1, 61, kLogger2, &t.sensors(), &t.units());
    for (int n : {1, 2}) {
        two->getKanal(n)->setLoggingModus(1);
        two->getKanal(n)->setSpeicherModus(7);
    }
    two->getKanal(1)->setAbtastRate(10000);
    auto eight = fixture::deviceImage(10, 31, kLogger8, &t.sensors(), &t.units());
    eight->getKanal(3)->setLoggingModus(1);
    eight->getKanal(3)->setSpeicherModus(6);
    net.addDevice(*two, QStringLiteral("Kühlhaus"));
    net.addDevice(*eight, QStringLiteral("Halle 8"));
    const auto display = [&](std::int32_t id, const TIxon200& logger, int channel, const char* name) {
        logger::images::TCanDisplay d;
        d.SetIxonTyp(30);
        d.Setkennung(std::uint16_t(id));
        d.SetAktKanaele(1);
        d.SetCDCanKennung(1, logger.getkennung());
        d.SetCDKanal(1, std::uint8_t(channel));
        // The display must already name its logger and channel here, because the mediator adapts
        // it to the logger's image on that basis.
        mediator->PasseCandisplayan(d, logger);
        net.addDevice(d, QString::fromUtf8(name));
    };
    display(kDisplayOf2, *two, 1, "Anzeige Kühlhaus");
    display(kDisplayOf8, *eight, 3, "Anzeige Halle");
    net.addDevice(*fixture::deviceImage(7, 1, kActuator), QStringLiteral("Gruppe"));
    // No engine exists until startSimulator() registers one.
    logger::tables::networkServices().engine = nullptr;
}

void ProgrammingTest::TearDown() {
    // The line is closed while engine and manager still exist. The global services hold a plain
    // pointer to the engine, so they are cleared before it goes; the engine in turn uses the
    // manager and is destroyed ahead of it.
    if (engine && connection != -1 && engine->GetSingleOpen(connection))
        engine->SetSingleOpen(connection, false);
    logger::tables::networkServices() = {};
    engine.reset();
    manager.reset();
    sim.reset();
    platform::setTickClock(nullptr);
    ProgramDirTest::TearDown();
}

void ProgrammingTest::startSimulator(ixonsim::testing::Route route) {
    QString devices;
    for (const std::int32_t id : {kLogger2, kLogger8, kDisplayOf2, kDisplayOf8, kActuator}) {
        // The simulator gets the images as they are in the tables now. A later change to the
        // tables reaches the device only by being programmed.
        const auto image = net.tables.getEEPromData(id);
        const QString file = folder() + QString::number(id) + QStringLiteral(".img");
        writeFile(file, bytesOf(*image));
        if (!devices.isEmpty())
            devices += ',';
        devices += QStringLiteral(R"({"canId": %1, "type": %2, "image": "%3"})")
                       .arg(id)
                       .arg(image->GetIxonTyp())
                       .arg(file);
    }
    const QByteArray json = (QStringLiteral(R"({"devices": [)") + devices + QStringLiteral("]}")).toUtf8();
    sim = std::make_unique<ixonsim::testing::SimulatorProcess>(
        route, ixonsim::testing::SimulatorSetup{json, {}, {"--baud", "57600", "--turnaround-ms", "2"}});
    ASSERT_TRUE(sim->ok()) << sim->error().toStdString();
    using foundation::settings::WriteIniBoolean;
    using foundation::settings::WriteIniString;
    if (route == ixonsim::testing::Route::Ser2net) {
        WriteIniBoolean("COMSETTINGS", "TCPIP", true);
        WriteIniString("COMSETTINGS", "HOST", "127.0.0.1");
        WriteIniString("COMSETTINGS", "PORT", QString::number(sim->port()));
    } else {
        WriteIniString("COMSETTINGS", "Com", sim->ptyPath());
    }
    // Manager and handle are created after the connection settings have been written, so that they
    // find the simulator's port or terminal.
    manager = std::make_unique<logger::connect::TConnectionManager>();
    manager->setServerResetPort(resetStandIn.port());
    engine = std::make_unique<logger::protocol::TTransfer>();
    engine->useConnectionManager(manager.get());
    connection = engine->CreateStandardConnectionHandle();
    logger::tables::networkServices().engine = engine.get();
}

ProgrammingTools ProgrammingTest::tools() {
    return ProgrammingTools{*engine, window, *mediator,
                            ProgrammingPrompts{[this](const QString& text, BoxKind) {
                                                   asked << text;
                                                   // Without a prepared answer each question is
                                                   // answered yes; prepared ones are used up in order,
                                                   // one per question.
                                                   if (answers.empty())
                                                       return true;
                                                   const bool yes = answers.front();
                                                   answers.pop_front();
                                                   return yes;
                                               },
                                               [this](const QString& text, BoxKind, int) { told << text; }}};
}

std::unique_ptr<TIxon200> ProgrammingTest::stored(std::int32_t canId) const {
    const auto image = net.tables.getEEPromData(canId);
    // Tests get a copy, so changing it leaves the tables alone; an unknown id gives null.
    return image ? logger::images::copyImage(*image) : nullptr;
}

QByteArray ProgrammingTest::deviceBytes(std::int32_t canId) {
    // A connection the test already opened stays open; otherwise it is opened for this read only.
    const bool wasOpen = engine->GetSingleOpen(connection);
    if (!wasOpen)
        engine->SetSingleOpen(connection, true);
    const auto image = net.tables.getEEPromData(canId);
    QByteArray bytes;
    // Blocks left from an earlier transfer must not mix with this read. If the query or the
    // unpacking fails, the result is empty.
    engine->blockBuffer().clear();
    if (engine->IxonQueryE2(canId, image->GetIxonTyp())) {
        if (const auto back = logger::protocol::unpackImage(image->kind(), engine->blockBuffer()))
            bytes = bytesOf(*back);
    }
    if (!wasOpen)
        engine->SetSingleOpen(connection, false);
    return bytes;
}

QByteArray ProgrammingTest::bytesOf(const TIxon200& image) {
    const auto data = image.getEEPromData();
    return QByteArray(reinterpret_cast<const char*>(data.data()), qsizetype(data.size()));
}

std::vector<std::int32_t> ProgrammingTest::announced() const {
    std::vector<std::int32_t> ids;
    // A frame without a CAN id is listed as -1, so it still counts in the sequence.
    for (const auto& frame : ixonsim::framesOf(sim->log(), true, QStringLiteral("%E")))
        ids.push_back(frame.canId.value_or(-1));
    return ids;
}

std::vector<std::int32_t> ProgrammingTest::announcedDevices() const {
    std::vector<std::int32_t> ids = announced();
    // Only neighbouring repeats are merged: 1, 1, 5, 1 becomes 1, 5, 1, which keeps a return to an
    // earlier device visible.
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

QStringList ProgrammingTest::changeLines() const {
    QStringList lines;
    for (const auto& e : events.events)
        lines << foundation::util::readShortString(std::span(e).subspan(639, 253));
    return lines;
}

}  // namespace devconfig::uitest
