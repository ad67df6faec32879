#pragma once
// The configuration dialog on one network of fixture devices: loggers of both kinds and
// generations, a CAN display, a group actuator and a device without a stored image.

#include "../devconfig_fixture_support.h"
#include "config_ui_support.h"
#include "devconfig/ui/ixon_config.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace devconfig::uitest {

// CAN ids of the fixture's devices.
enum DeviceId : std::int32_t {
    kTwoChannelNew = 11,  // types 1 to 4 at software 61: ids 11 to 14
    kTwoChannelOld = 21,  // types 1 to 4 at software 60: ids 21 to 24
    kEightChannelOld = 30,
    kEightChannelNew = 31,
    kCanDisplay = 40,
    kGroupActuator = 50,
    kNoImage = 60,
};

class ConfigDialogTest : public ::testing::Test {
protected:
    ConfigDialogTest();
    void SetUp() override { ensureApplication(); }

    // Adds a device of the type code and software version with the Pt 100 on its channels.
    void addDevice(std::int32_t canId, std::uint8_t type, std::uint8_t software, const QString& name);
    // A dialog on the device, shown.
    std::unique_ptr<ui::TfrmIxonConfig> open(std::int32_t canId);
    // A dialog on a new device of the type code and software version, its image changed first.
    std::unique_ptr<ui::TfrmIxonConfig> openChanged(
        std::int32_t canId, std::uint8_t type, std::uint8_t software,
        const std::function<void(logger::images::TIxon200&)>& change);
    // The stored image of a device, as bytes.
    std::vector<std::uint8_t> storedBytes(std::int32_t canId) const;
    static std::vector<std::uint8_t> bytesOf(const logger::images::TIxon200& image);

    template <typename T>
    static T* child(QWidget* parent, const char* name) {
        T* w = parent->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    fixture::ConfigTables t;
    fixture::NetworkFixture net;
    DeviceConfigOpeners openers;
};

}  // namespace devconfig::uitest
