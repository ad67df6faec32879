/*
 * Builds the simulated network the configuration dialog tests share and opens dialogs on its
 * devices. The constructor fills the network once for each test, and a test can add a further
 * device with an image altered to its needs. A dialog edits a working image of its own, so tests
 * compare that image with the bytes still stored in the network's tables to see what an edit did.
 */
#include "config_dialog_support.h"

#include "logger/tables/ixon_array.h"

namespace devconfig::uitest {

ConfigDialogTest::ConfigDialogTest() {
    ensureApplication();
    // Ids count up with the type code: type 1 at software 61 gets 11 + 1 - 1 = 11 and type 4 gets
    // 14, while the software 60 devices run from 21 to 24.
    for (std::uint8_t type = 1; type <= 4; ++type) {
        addDevice(kTwoChannelNew + type - 1, type, 61, QStringLiteral("Zweikanal %1 neu").arg(type));
        addDevice(kTwoChannelOld + type - 1, type, 60, QStringLiteral("Zweikanal %1 alt").arg(type));
    }
    addDevice(kEightChannelOld, 10, 30, QStringLiteral("Achtkanal alt"));
    addDevice(kEightChannelNew, 10, 31, QStringLiteral("Achtkanal neu"));
    addDevice(kCanDisplay, 30, 13, QStringLiteral("Display"));
    addDevice(kGroupActuator, 7, 1, QStringLiteral("Gruppenaktor"));
    net.addDeviceWithoutImage(kNoImage, 1, QStringLiteral("Ohne Abbild"));
}

void ConfigDialogTest::addDevice(std::int32_t canId, std::uint8_t type, std::uint8_t software,
                                 const QString& name) {
    auto image =
        fixture::deviceImage(type, software, static_cast<std::uint16_t>(canId), &t.sensors(), &t.units());
    image->SetGeraetebeschreibung(QByteArray("Ofen"));
    net.addDevice(*image, name);
}

std::unique_ptr<ui::TfrmIxonConfig> ConfigDialogTest::open(std::int32_t canId) {
    // The openers are handed over here, so a test that needs one sets it before calling open.
    auto dialog = std::make_unique<ui::TfrmIxonConfig>(
        ui::ConfigContext{net.tables, t.sensors(), t.units(), nullptr, openers});
    // Id, network and table handle are all set before the dialog is shown.
    dialog->setCanId(canId);
    dialog->setNetwork(net.network().get());
    dialog->setTableHandle(net.handle);
    dialog->show();
    return dialog;
}

std::unique_ptr<ui::TfrmIxonConfig> ConfigDialogTest::openChanged(
    std::int32_t canId, std::uint8_t type, std::uint8_t software,
    const std::function<void(logger::images::TIxon200&)>& change) {
    auto image =
        fixture::deviceImage(type, software, static_cast<std::uint16_t>(canId), &t.sensors(), &t.units());
    // The change runs before the image goes to the network, so the dialog finds it as stored data
    // and not as an edit; configChanged still starts out false.
    change(*image);
    net.addDevice(*image, QStringLiteral("Gerät %1").arg(canId));
    return open(canId);
}

std::vector<std::uint8_t> ConfigDialogTest::bytesOf(const logger::images::TIxon200& image) {
    const auto data = image.getEEPromData();
    return {data.begin(), data.end()};
}

std::vector<std::uint8_t> ConfigDialogTest::storedBytes(std::int32_t canId) const {
    // The table's result is dereferenced directly, so the id must belong to a device with a stored
    // image; kNoImage does not qualify.
    return bytesOf(*net.tables.getEEPromData(canId));
}

}  // namespace devconfig::uitest
