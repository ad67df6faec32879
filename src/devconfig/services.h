#pragma once
// What the configuration dialog opens of the windows and steps built elsewhere in this library:
// programming a device and its configuration files, the service menu, the calibration words, the user
// sensors, the units editor, the device choice and the device information. Each is a slot that the
// part owning it fills; a slot left empty keeps its button or entry disabled, and a question that
// would run it answers as if it had not succeeded.

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

namespace logger::images {
class TIxon200;
}
namespace logger::tables {
class tIxonArray;
}

namespace devconfig {

// What loading a configuration file works on: the dialog's working image (its kind must match the
// file's; it is the old side of the audit trail), device, connection, table and network.
struct LoadRequest {
    const logger::images::TIxon200& working;
    std::int32_t canId;
    std::int32_t connectionHandle;
    std::int32_t tableHandle;
    logger::tables::tIxonArray& network;
};

struct DeviceConfigOpeners {
    // `SendAndSaveConfig`: programs the working image into the device of the CAN id and, after the
    // device accepted it, stores it in the system table; true on success.
    std::function<bool(logger::images::TIxon200& workingImage, std::int32_t canId,
                       std::int32_t connectionHandle, logger::tables::tIxonArray& network)>
        program;
    // Configuration files of the working image (save, and load followed by programming); load answers
    // the CAN id the device has after a loaded image was programmed, none when nothing changed.
    std::function<void(const logger::images::TIxon200& workingImage)> saveFile;
    std::function<std::optional<std::int32_t>(const LoadRequest& request)> loadFile;
    // The service menu, modal, on the network through the connection.
    std::function<void(std::int32_t connectionHandle, logger::tables::tIxonArray& network)> serviceMenu;
    // The calibration words dialog for a channel: the new C12 and C76 on OK.
    std::function<std::optional<std::pair<std::uint16_t, std::uint16_t>>(int channel, std::uint16_t c12,
                                                                         std::uint16_t c76)>
        calibrationWords;
    std::function<void()> userSensors;
    std::function<void()> unitEditor;
    // The device choice on the network: the chosen CAN id on OK.
    std::function<std::optional<std::int32_t>(logger::tables::tIxonArray& network)> chooseDevice;
    std::function<void(const logger::images::TIxon200& image)> moreInfo;

    // The slots above, for the start-up check of the wiring (foundation/app/slot_walk.h).
    template <class Walk>
    void listSlots(Walk& walk) const {
        walk.need("program", program);
        walk.need("saveFile", saveFile);
        walk.need("loadFile", loadFile);
        walk.need("serviceMenu", serviceMenu);
        walk.need("calibrationWords", calibrationWords);
        walk.need("userSensors", userSensors);
        walk.need("unitEditor", unitEditor);
        walk.need("chooseDevice", chooseDevice);
        walk.need("moreInfo", moreInfo);
    }
};

// The program's openers, filled by the wiring of the parts that own them.
DeviceConfigOpeners& deviceConfigOpeners();

}  // namespace devconfig
