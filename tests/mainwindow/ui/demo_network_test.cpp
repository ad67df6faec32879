// The demo's logger network as the demo builder makes it from data/demo/network.json and as the
// simulator then holds it: every logger's image gives the stored table's CRC (so the configuration
// is not read again at every start), the CAN display shows channels of both loggers and matches
// them, every field of every image is one the device dialog accepts, every logging channel's memory
// holds hours of samples before now, every line of a logging channel takes values, and the demo's
// sensors scale.

#include "demo_network.h"
#include "demo_tables.h"
#include "devconfig/stored_ranges.h"
#include "foundation/time/markers.h"
#include "ixonsim/network.h"
#include "logger/images/can_display_mediator.h"
#include "logger/images/ixon200.h"
#include "logger/images/sensor_list.h"
#include "logger/protocol/image_blocks.h"
#include "logger/setup/darudezo.h"
#include "logger/setup/unit_table.h"
#include "logger/tables/systemtabelle.h"
#include "mainwindow/ui/program_wiring_fixture.h"
#include "measuring/line/channel_memory.h"
#include "measuring/list/multi_line.h"
#include "support/test_paths_qt.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <optional>
#include <set>

namespace mainwindow::ui {
namespace {

class DemoNetwork : public WiredProgramTest {
protected:
    // The demo's sensor and unit tables are the installation's: there before the program reads them.
    void beforeTheProgram() override {
        QFile source(testpaths::qSource("/data/demo/network.json"));
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        fixture = QJsonDocument::fromJson(source.readAll()).object();
        QString error;
        ASSERT_TRUE(demodoc::writeDemoTables(fixture, folder(), &error)) << error.toStdString();
    }
    void SetUp() override {
        WiredProgramTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        QString error;
        made = QDateTime::currentDateTime();
        ASSERT_TRUE(demodoc::prepareDemoNetwork(testpaths::qSource("/data/demo/network.json"), folder(), 2,
                                                network, &error))
            << error.toStdString();
        simulated = ixonsim::Network::load(network.simulatorFixture, &error);
        ASSERT_TRUE(simulated.has_value()) << error.toStdString();
    }
    void TearDown() override {
        measuring::list::MultiLine().FreeListe();
        logger::tables::SystemTables().Neu();
        logger::setup::MeasurementSetup().Neu();
        WiredProgramTest::TearDown();
    }
    std::shared_ptr<const logger::images::TIxon200> stored(std::int32_t canId) const {
        return logger::tables::SystemTables().getEEPromData(canId);
    }

    QJsonObject fixture;
    QDateTime made;
    demodoc::DemoNetwork network;
    std::optional<ixonsim::Network> simulated;
};

TEST_F(DemoNetwork, EveryDeviceAnswersTheCrcOfItsStoredImage) {
    int checked = 0;
    for (const auto& [canId, device] : simulated->devices) {
        SCOPED_TRACE(canId);
        const auto image = stored(canId);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(device.imageCrc(), logger::protocol::imageCrc(*image));
        ++checked;
    }
    EXPECT_EQ(checked, 3) << "two loggers and the CAN display";
}

TEST_F(DemoNetwork, TheCanDisplayShowsChannelsOfBothLoggersAndMatchesThem) {
    const auto display = stored(30);
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->GetIxonTyp(), 30);
    std::set<std::int32_t> shown;
    for (int n = 1; n <= display->GetAktKanaele(); ++n)
        shown.insert(display->GetCDCanKennung(n));
    EXPECT_EQ(shown, (std::set<std::int32_t>{1, 291}));
    const logger::setup::TEinheitDat units(QDir(folder()).filePath(QStringLiteral("VRGEINH.DAT")));
    const logger::images::TCanDisplayMediator mediator(units);
    for (const std::int32_t logger : {1, 291})
        EXPECT_TRUE(mediator.IsEqual(*display, stored(logger).get())) << logger;
    EXPECT_TRUE(logger::tables::SystemTables().PruefeAlleCandisplays());
}

// Every field of every image the demo's document holds is one the device dialog accepts: the CAN
// display's brightness, tone and pause, each logging channel's rates and its input range, which is the
// 0-20 mA of its demo sensor, as choosing the sensor writes it.
TEST_F(DemoNetwork, EveryStoredImageHoldsOnlyValuesTheDeviceDialogAccepts) {
    for (const auto& [canId, device] : simulated->devices) {
        SCOPED_TRACE(canId);
        const auto image = stored(canId);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(devconfig::fieldsOutOfRange(*image).join(QStringLiteral("; ")).toStdString(), "");
        for (int n = 1; n <= image->getChannelCount(); ++n) {
            const logger::images::tIxon200Kanal* k = image->getKanal(n);
            if (k->getLoggingModus() == 0)
                continue;
            EXPECT_EQ(k->getBereichMin(), 0.0f) << "channel " << n;
            EXPECT_EQ(k->getBereichMax(), 20.0f) << "channel " << n;
        }
    }
}

// Each logging channel's memory: hours of samples up to the builder's start, one a minute, within the
// channel's display range.
TEST_F(DemoNetwork, EveryLoggingChannelHoldsHoursOfSamplesBeforeTheStart) {
    const auto parse = [](const QString& text) {
        const QDateTime t = QDateTime::fromString(text, QStringLiteral("dd.MM.yyyy hh:mm:ss"));
        return t.isValid() ? static_cast<std::int32_t>(t.toSecsSinceEpoch()) : foundation::time::kInvalidTime;
    };
    int channels = 0;
    for (const auto& [canId, device] : simulated->devices) {
        for (const auto& [channel, memory] : device.memory) {
            SCOPED_TRACE(testing::Message() << canId << "/" << channel);
            const auto image = stored(canId);
            const logger::images::tIxon200Kanal* k = image->getKanal(channel);
            ASSERT_NE(k, nullptr);
            const measuring::line::ChannelMemoryFormat format{k->getSpeicherModus(), k->getDarstellungsgroesse_min(),
                                                              k->getDarstellungsgroesse_max()};
            const auto samples = measuring::line::decodeChannelMemory(memory, format, {}, parse);
            ASSERT_EQ(samples.size(), 180u);
            const qint64 now = made.toSecsSinceEpoch();
            EXPECT_NEAR(double(samples.front().time), double(now - 3 * 3600), 5.0);
            EXPECT_NEAR(double(samples.back().time), double(now - 60), 5.0);
            for (const auto& s : samples) {
                EXPECT_GE(s.values.value, k->getDarstellungsgroesse_min());
                EXPECT_LE(s.values.value, k->getDarstellungsgroesse_max());
                EXPECT_LE(s.values.minimum, s.values.value);
                EXPECT_GE(s.values.maximum, s.values.value);
            }
            ++channels;
        }
    }
    EXPECT_EQ(channels, 3);
}

// The storage mode of every logging channel keeps its value, minimum and maximum, so none of its
// three lines stays without samples.
TEST_F(DemoNetwork, EveryLineOfALoggingChannelTakesValues) {
    for (const auto& [canId, device] : simulated->devices) {
        for (int channel = 1; channel <= device.channelCount(); ++channel) {
            if (device.loggingMode(channel) == 0)
                continue;
            for (const int series : {channel, channel + 100, channel + 200}) {
                const auto* line = measuring::list::MultiLine().FindALineByDeviceAndChannel(canId, series);
                ASSERT_NE(line, nullptr) << canId << "/" << series;
                EXPECT_TRUE(line->IstKanalAktiviert(1)) << canId << "/" << series;
            }
        }
    }
}

// The demo's sensors map their 0-20 mA input onto a real physical range, and the unit table has both
// temperature units, so "°C <> °F" can go there and back.
TEST_F(DemoNetwork, TheSensorsScaleAndBothTemperatureUnitsAreKnown) {
    const logger::images::tIxonSensoren sensors(QDir(folder()).filePath(QStringLiteral("DefSens.Dat")));
    ASSERT_EQ(sensors.getMaxSensoren(), 3);
    for (int i = 0; i < sensors.getMaxSensoren(); ++i) {
        logger::images::SensorRecord r;
        sensors.GetSensor(i, r);
        SCOPED_TRACE(r.name().toStdString());
        EXPECT_LT(r.electricalMin(), r.electricalMax());
        EXPECT_LT(r.physicalMin(), r.physicalMax());
    }
    const logger::setup::TEinheitDat units(QDir(folder()).filePath(QStringLiteral("VRGEINH.DAT")));
    EXPECT_GE(units.RtWelches(QStringLiteral("°C")), 0);
    EXPECT_GE(units.RtWelches(QStringLiteral("°F")), 0);
}

}  // namespace
}  // namespace mainwindow::ui
