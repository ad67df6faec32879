#include "demo_network.h"

#include "demo_tables.h"
#include "devconfig/can_display_rules.h"
#include "devconfig/rate_rules.h"
#include "foundation/util/ansi.h"

#include "ixonsim/network.h"
#include "logger/images/can_display_mediator.h"
#include "logger/images/image_factory.h"
#include "logger/protocol/image_blocks.h"
#include "logger/setup/darudezo.h"
#include "logger/setup/unit_table.h"
#include "logger/tables/ixon_entry.h"
#include "logger/tables/systemtabelle.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <vector>

namespace demodoc {

namespace {

constexpr int kEightChannelType = 10;
constexpr int kCanDisplayType = 30;

bool fail(QString* error, const QString& text) {
    if (error)
        *error = text;
    return false;
}

// The fixture's entry of channel n of a device, empty when it has none.
QJsonObject channelEntry(const QJsonObject& device, int n) {
    for (const QJsonValue& c : device.value(QStringLiteral("channels")).toArray())
        if (c.toObject().value(QStringLiteral("channel")).toInt() == n)
            return c.toObject();
    return {};
}

// A pair of words [low, high]; -3 (FFFDh) marks a side without limit.
std::pair<std::uint16_t, std::uint16_t> limitWords(const QJsonValue& value) {
    const QJsonArray pair = value.toArray();
    return {static_cast<std::uint16_t>(pair.at(0).toInt(-3)), static_cast<std::uint16_t>(pair.at(1).toInt(-3))};
}

constexpr std::uint8_t kAlarmOn = 0x01;
constexpr std::uint8_t kPreAlarmOn = 0x10;

// What the fixture says of a channel beyond the simulator's words: its name, sensor, unit, decimal
// places, alarm and pre-alarm limits (words of the display range).
void dressChannel(const QJsonObject& fixture, const QJsonObject& entry, logger::images::TIxon200& image,
                  int n, bool eightChannel) {
    logger::images::tIxon200Kanal& channel = *image.getKanal(n);
    if (entry.contains(QStringLiteral("name")))
        image.SetKanalBeschreibung(n, foundation::util::toAnsi(entry.value(QStringLiteral("name")).toString()));
    if (entry.contains(QStringLiteral("sensor"))) {
        const int sensor = entry.value(QStringLiteral("sensor")).toInt();
        channel.setSensorart_Benutzer(static_cast<std::uint8_t>(sensor));
        // The input range as choosing the sensor in the device dialog writes it.
        if (const std::optional<SensorInput> input = demoSensorInput(fixture, sensor)) {
            channel.setBereichMin(input->low);
            channel.setBereichMax(input->high);
        }
    }
    if (entry.contains(QStringLiteral("unit"))) {
        const QString unit = entry.value(QStringLiteral("unit")).toString();
        if (eightChannel)
            channel.setEinheitLang(foundation::util::toAnsi(unit));
        else if (const std::optional<std::uint16_t> code = demoUnitCode(fixture, unit))
            channel.setEinheit(*code);
    }
    if (entry.contains(QStringLiteral("decimals")))
        channel.setKommastelle(static_cast<std::uint8_t>(entry.value(QStringLiteral("decimals")).toInt()));
    // The alarm bits: in the relay mode byte, on the eight-channel logger in its alarm output byte.
    std::uint8_t flags = eightChannel ? channel.getAlarmAusgang() : channel.getRelModus();
    if (entry.contains(QStringLiteral("alarm"))) {
        const auto [low, high] = limitWords(entry.value(QStringLiteral("alarm")));
        channel.setAlarmMin(low);
        channel.setAlarmMax(high);
        flags |= kAlarmOn;
    }
    if (entry.contains(QStringLiteral("preAlarm"))) {
        const auto [low, high] = limitWords(entry.value(QStringLiteral("preAlarm")));
        channel.SetVorAlarmMin(low);
        channel.SetVorAlarmMax(high);
        flags |= kPreAlarmOn;
    }
    if (eightChannel)
        channel.setAlarmAusgang(flags);
    else
        channel.setRelModus(flags);
}

// Writes the image as the simulator's device holds it and puts the device into the demo's table.
// The device form carries the device's degree sign in the unit fields: written in the program's
// form, its CRC would never match the stored table's, and every start would read the device's
// configuration again.
bool storeImage(const QString& folder, const logger::images::TIxon200& image, std::int32_t canId, int type,
                std::int32_t table, QJsonObject& entry, QString* error) {
    const std::span<const std::uint8_t> programForm = image.getEEPromData();
    std::vector<std::uint8_t> bytes(programForm.begin(), programForm.end());
    logger::protocol::mapDegreeFields(image.kind(), bytes, true);
    const QString imageFile = QDir(folder).filePath(QStringLiteral("device%1.img").arg(canId));
    QFile file(imageFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) != qint64(bytes.size()))
        return fail(error, imageFile + QStringLiteral(": ") + file.errorString());
    entry.insert(QStringLiteral("image"), imageFile);
    logger::tables::TSystemtabelle& tables = logger::tables::SystemTables();
    tables.addCanID(table, canId, static_cast<std::uint8_t>(type));
    tables.SetEEPromData(canId, image);
    return true;
}

// A CAN display whose slots show the logger channels the fixture's "shows" names (at most four),
// each slot set from its channel as the display page sets it, so the display matches the loggers.
std::unique_ptr<logger::images::TIxon200> demoCanDisplay(const QJsonObject& entry, const QString& folder) {
    std::unique_ptr<logger::images::TIxon200> display =
        logger::images::createImageForTypeCode(static_cast<std::uint8_t>(kCanDisplayType));
    if (!display)
        return nullptr;
    const std::int32_t canId = entry.value(QStringLiteral("canId")).toInt();
    display->Setkennung(static_cast<std::uint16_t>(canId));
    display->SetIxonTyp(static_cast<std::uint8_t>(kCanDisplayType));
    // Settings the display's page accepts: full brightness, the first tone, a tone of each pitch.
    display->SetHelligkeit(static_cast<std::uint8_t>(devconfig::kBrightness.most));
    display->SetAlarmton(static_cast<std::uint8_t>(devconfig::kAlarmTone.least));
    for (int tone = devconfig::kAlarmTone.least; tone <= devconfig::kAlarmTone.most; ++tone)
        display->SetAlarmfrequenz(tone, static_cast<std::uint16_t>(500 * (tone + 1)));
    display->SetAlarmpause(static_cast<std::uint8_t>(devconfig::kAlarmPause.least));
    const logger::setup::TEinheitDat units(QDir(folder).filePath(QStringLiteral("VRGEINH.DAT")));
    const logger::images::TCanDisplayMediator mediator(units);
    logger::tables::TSystemtabelle& tables = logger::tables::SystemTables();
    int slot = 0;
    for (const QJsonValue& v : entry.value(QStringLiteral("shows")).toArray()) {
        const QJsonObject shown = v.toObject();
        const std::int32_t loggerId = shown.value(QStringLiteral("canId")).toInt();
        const int channel = shown.value(QStringLiteral("channel")).toInt();
        const std::shared_ptr<const logger::images::TIxon200> logger = tables.getEEPromData(loggerId);
        if (!logger || slot >= 4)
            continue;
        ++slot;
        display->SetAktKanaele(static_cast<std::uint8_t>(slot));
        display->setCDAnzeigeModus(slot, 1);  // shows the channel's value (its mean)
        const QString label = foundation::util::fromAnsi(logger->getKanalBeschreibung(channel));
        devconfig::BelegeMitKanalInfo(*display, slot, {loggerId, *logger, channel, label}, mediator);
    }
    return display;
}

}  // namespace

bool prepareDemoNetwork(const QString& fixture, const QString& folder, std::int32_t cycleSeconds,
                        DemoNetwork& out, QString* error) {
    QFile source(fixture);
    if (!source.open(QIODevice::ReadOnly))
        return fail(error, fixture + QStringLiteral(": ") + source.errorString());
    QJsonObject json = QJsonDocument::fromJson(source.readAll()).object();
    QString why;
    const std::optional<ixonsim::Network> network = ixonsim::Network::load(fixture, &why);
    if (!network)
        return fail(error, why);

    // The set-up registers itself with the system tables as the keeper of the channels.
    logger::setup::DArudezo& setup = logger::setup::MeasurementSetup();
    logger::tables::TSystemtabelle& tables = logger::tables::SystemTables();
    const int index = tables.Add(QStringLiteral("Demo"));
    const std::int32_t handle = tables.GetHandle(index);
    QJsonArray devices = json.value(QStringLiteral("devices")).toArray();
    std::vector<int> displays;
    for (int i = 0; i < devices.size(); ++i) {
        QJsonObject entry = devices[i].toObject();
        const std::int32_t canId = entry.value(QStringLiteral("canId")).toInt();
        const auto found = network->devices.find(canId);
        if (found == network->devices.end())
            continue;
        // The central actuator has no image; it stands in the table so alarms reach it.
        if (found->second.type == logger::tables::kCentralActuatorType) {
            tables.addCanID(handle, canId, logger::tables::kCentralActuatorType);
            continue;
        }
        if (found->second.image.isEmpty())
            continue;  // no image: not a logger of the demo
        if (found->second.type == kCanDisplayType) {
            displays.push_back(i);  // its slots show logger channels: made once the loggers are
            continue;
        }
        const ixonsim::Device& device = found->second;
        std::unique_ptr<logger::images::TIxon200> image =
            logger::images::createImageForTypeCode(static_cast<std::uint8_t>(device.type));
        if (!image)
            continue;
        image->SetEEPromData(std::vector<std::uint8_t>(device.image.begin(), device.image.end()));
        image->Setkennung(static_cast<std::uint16_t>(canId));
        image->SetIxonTyp(static_cast<std::uint8_t>(device.type));
        if (entry.contains(QStringLiteral("firmware")))  // pre-alarms need the newer firmware's layout
            image->Setsw_version(static_cast<std::uint8_t>(entry.value(QStringLiteral("firmware")).toInt()));
        for (int n = 1; n <= image->getChannelCount(); ++n) {
            logger::images::tIxon200Kanal* channel = image->getKanal(n);
            if (!channel || channel->getLoggingModus() == 0)
                continue;
            channel->setDarstellungsgroesse_min(kRangeMin);
            channel->setDarstellungsgroesse_max(kRangeMax);
            channel->setSpeicherRate(static_cast<std::uint32_t>(cycleSeconds) * 1000u);
            // The simulator's image leaves the sample rate 0, which no rate spinner reaches.
            devconfig::raiseToMinimum(
                *channel, devconfig::minimumRate(channel->getSpeicherart(), channel->getWertebereich()),
                false);
            dressChannel(json, channelEntry(entry, n), *image, n, device.type == kEightChannelType);
        }
        // The simulator holds the image as a device holds it: with the device's degree sign in the unit
        // fields. Written in the program's form, its CRC would never match the stored table's, and
        // every start would read the device's configuration again.
        if (!storeImage(folder, *image, canId, device.type, handle, entry, error))
            return false;
        devices[i] = entry;
    }
    for (const int i : displays) {
        QJsonObject entry = devices[i].toObject();
        const std::int32_t canId = entry.value(QStringLiteral("canId")).toInt();
        std::unique_ptr<logger::images::TIxon200> display = demoCanDisplay(entry, folder);
        if (!display)
            continue;
        if (!storeImage(folder, *display, canId, kCanDisplayType, handle, entry, error))
            return false;
        devices[i] = entry;
    }
    json.insert(QStringLiteral("devices"), devices);
    out.simulatorFixture = QDir(folder).filePath(QStringLiteral("network.json"));
    QFile copy(out.simulatorFixture);
    if (!copy.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        copy.write(QJsonDocument(json).toJson()) < 0)
        return fail(error, out.simulatorFixture + QStringLiteral(": ") + copy.errorString());

    // The channels of the loggers and a data line for each.
    tables.IterateEntrys();
    setup.createLines();
    return true;
}

}  // namespace demodoc
