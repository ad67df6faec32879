#pragma once
// What the simulated logger network holds: its devices by CAN id, each with its EEPROM image (device
// form), the value source of every channel, and the network-wide state that the telegrams change
// (actuators, alarm supervision, the devices' clock).
//
// A network comes from a JSON fixture:
//   { "devices": [
//       { "canId": 1, "type": 1, "image": "two_channel.img",
//         "channels": [ { "channel": 1, "loggingMode": 1, "storageMode": 7,
//                         "min": 1000, "max": 3000, "value": 2000, "step": 10,
//                         "memory": "0102..." | "memoryBlocks": 3 } ] } ] }
// "image" (optional, relative to the fixture's folder) holds the raw image bytes; without it the
// device starts from an image of zeros of its type's size. Logging and storage modes given for a
// channel are written into the image, which stays what the device answers from. Each measurement
// reply carries min/max/value plus step times the number of replies that channel has given. A
// channel's memory is given as hex data bytes ("memory") or as a number of blocks of made-up bytes
// ("memoryBlocks": byte i of channel c is (i + 31 c) mod 251), or as samples of the hours before
// the simulator's start ("memoryHours", one every "memoryInterval" seconds, 60 when not given): one
// segment of the channel's words in its storage mode, ending one interval before the start.

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace ixonsim {

// Device type codes.
inline constexpr int kCentralActuator = 6;
inline constexpr int kGroupActuator = 7;
inline constexpr int kEightChannelLogger = 10;
inline constexpr int kCanDisplay = 30;

// Image size of a type; 0 for the central actuator, which has none.
int imageSizeOfType(int type);
// Measuring channels of a type: 2 for the two-channel loggers (every type not named above), 8 for
// the eight-channel logger, 0 for the others.
int channelCountOfType(int type);

struct ValueSource {
    std::uint16_t min = 0;
    std::uint16_t max = 0;
    std::uint16_t value = 0;
    int step = 0;
    int replies = 0;  // measurement replies given so far
};

struct Device {
    std::int32_t canId = 0;
    int type = 1;
    QByteArray image;
    std::vector<ValueSource> sources;  // index channel - 1
    bool pumpRunning = false;
    // Channel memories: the data bytes each channel has stored (channel 1 .. channelCount()).
    std::map<int, QByteArray> memory;
    int selectedChannel = 1;  // chosen by "?" + channel for the next "?T"

    int channelCount() const { return channelCountOfType(type); }
    // Bytes of one channel memory block (data and CRC): the image's transfer block length, 128 when
    // it has none (or less than 3).
    int memoryBlockLength() const;
    // The device's image CRC: CRC-16 over the prefix of its kind (601, 816, 499 or 39 bytes).
    std::uint16_t imageCrc() const;
    bool eightChannel() const { return type == kEightChannelLogger; }
    // Logging and storage mode of channel 1 .. channelCount(), read from / written into the image.
    std::uint8_t loggingMode(int channel) const;
    std::uint8_t storageMode(int channel) const;
    void setLoggingMode(int channel, std::uint8_t mode);
    void setStorageMode(int channel, std::uint8_t mode);

private:
    int channelRecord(int channel) const;  // image offset of the channel's record, -1 if none
};

struct DeviceClock {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;  // year as sent (byte)
};

struct Network {
    std::map<std::int32_t, Device> devices;

    // Actuators: 0 reset, 1 alarm, 2 muted, 3 undetermined; per alarm group for group actuators.
    int centralState = 3;
    std::map<int, int> groupStates;
    std::int32_t supervisionMs = 0;
    std::optional<std::int64_t> supervisionSetUs;
    std::optional<std::int64_t> lastHeartbeatUs;
    bool centralOwnAlarm = false;  // raised by the central actuator itself (no heartbeat in time)
    std::optional<DeviceClock> clock;
    std::int64_t clockSetAtUs = 0;

    Device* find(std::int32_t canId);

    // Loads a fixture; on failure returns nothing and says why in error.
    static std::optional<Network> fromJson(const QJsonObject& fixture, const QString& baseFolder,
                                           QString* error);
    static std::optional<Network> load(const QString& path, QString* error);
};

}  // namespace ixonsim
