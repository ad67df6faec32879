#pragma once
// The alarm record: what a data line (or the main window, for a system failure) hands through the
// notification hub to the active-alarm client. It exists in memory only. The hub allocates it
// zero-filled with a new alert handle (tGlobalNotifyObject::getAlertEventRecord); whoever holds the
// unique_ptr owns it, and a record that no alarm client takes is freed by the hub.
//
// Texts keep the capacities of the system's short strings (in brackets); the writer cuts them.

#include <QString>

#include <cstdint>
#include <functional>

namespace foundation::app {

// One call of the raising line's alarm answer (codes of the data line: 0 accepted, 1 ended, 2 query,
// 3 register auto-acknowledge, 4 query alarm window, 5 central actuator query, 6 query event logging,
// 7/8 register/remove destruction notification; 9-12 the pre-alarm forms of 0-3).
struct AlertAnswerArgs {
    std::int32_t code = 0;
    std::int32_t a = 0;             // alarm group (code 5) or observer key (codes 7, 8)
    const void* network = nullptr;  // the logger network of code 5
    std::function<void()> handler;  // auto-acknowledge (3, 12) or destruction observer (7)
};
using AlertAnswer = std::function<std::int32_t(const AlertAnswerArgs&)>;

struct AlertRecord {
    std::int32_t handle = 0;  // alert handle, set by the hub
    std::int32_t begin = 0;   // begin time (system failure: the restart)
    std::int32_t time = 0;    // time of the first violating sample (system failure: the failure)
    double value = 0;
    double lower = 0;     // lower limit (pre-alarm: lower pre-limit)
    double upper = 0;     // upper limit (pre-alarm: upper pre-limit)
    QString channelText;  // [20]
    QString description;  // [50]
    std::uint8_t decimals = 0;
    std::int32_t unit = 0;         // unit index
    std::int32_t failureTime = 0;  // system failure only
    std::int32_t restartTime = 0;  // system failure only
    AlertAnswer answer;            // empty for the system failure
    QString shortText;             // [10]
    std::uint8_t kind = 0;         // 1 sensor break, 2 limit violation, 4 system failure
    std::int16_t device = 0;       // CAN identifier; -200 for the system failure
    QString spare;                 // [255], filled by nobody
    QString deviceChannel;         // [255] device "=" channel, e.g. "12=3"
    std::uint8_t markerKind = 0;   // sensor break: the sample's kind byte
    std::uint8_t preAlarm = 0;     // 1 = pre-alarm
    std::uint8_t alarmGroup = 0;   // 0 = none
};

}  // namespace foundation::app
