#pragma once
// The particle pumps of the loggers configured as particle counters, without a window: asking a
// pump's state, switching it, and for every successful switch the pump state in the device image,
// the pump start or stop marker in the device's lines (while measuring) and a user-action event
// (kind 3, Action 5 pump on / 6 pump off, the logged-on user). The pump control window and the
// hidden query at measurement start work through it.
//
// Threads: everything runs on the main thread except the before- and after-cycle callbacks, which
// the cycle thread runs: they set and clear an atomic busy flag, and while it is set no telegram goes
// out (the cycle owns the network then). An exchange waits in the engine's local event loop.

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace logger::protocol {
class TTransfer;
}
namespace logger::tables {
class TSystemtabelle;
class tIxonArray;
}  // namespace logger::tables

namespace measuring::pumps {

// Catalogue texts of the pump control.
inline constexpr int kPumpComBusy = 1789;       // "StResuPumpeComBelegt": the connection is busy
inline constexpr int kPumpSwitchFailed = 1790;  // "StResuPumpeFehler"
inline constexpr int kPumpQueryFailed = 1791;   // "StResuPumpeStatusFehler"
QString pumpText(int id);

// Event fields of a pump switch.
inline constexpr std::uint8_t kPumpEventKind = 3;
inline constexpr std::uint8_t kActionPumpOn = 5;
inline constexpr std::uint8_t kActionPumpOff = 6;

struct PumpDevice {
    std::uint16_t canId = 0;  // the device's id (`getkennung`), 16 bits unsigned
    QString description;      // `getGeraetebeschreibung`, 40 characters
};

class PumpControl {
public:
    // tables / engine: the program's system tables and protocol engine when none.
    explicit PumpControl(logger::tables::TSystemtabelle* tables = nullptr,
                         logger::protocol::TTransfer* engine = nullptr);
    ~PumpControl();
    PumpControl(const PumpControl&) = delete;
    PumpControl& operator=(const PumpControl&) = delete;

    // When a network without a number needs the modem: the phone book's choice (empty: none). Unset:
    // nothing is opened for such a network.
    std::function<QString(logger::tables::tIxonArray& network)> choosePhone;

    // The devices of the master list that drive a pump (not a central actuator, configured as a
    // particle counter), in list order.
    std::vector<PumpDevice> pumpDevices() const;

    // `IsSwitchedOn`: false when the state could not be read (the query message gets 1789 or 1791).
    bool IsSwitchedOn(std::int32_t canId, bool& on);
    // Asks the state and, on success, records it in the device image without a marker.
    bool queryState(std::int32_t canId, bool& on);
    // `SwitchEvent` without the row: switches, records image, markers and event on success.
    // workingText: empty on success, else text 1789 or 1790.
    bool Switch(std::int32_t canId, const QString& text, bool on, QString& workingText);
    // The hidden query at measurement start: every pump's state into its device image.
    void queryAll();

    // The first failure text of a series of queries / switches.
    QString queryMessage;
    QString switchMessage;

    // The cycle callbacks (cycle thread).
    void BeforeCycle() { busy_->store(true); }
    void AfterCycle() { busy_->store(false); }
    bool cycleBusy() const { return busy_->load(); }

private:
    struct Mapping {
        std::int32_t previous = -1;
        logger::tables::tIxonArray* ownConnection = nullptr;
    };
    Mapping MapInView(std::int32_t canId);
    void UnMapView(const Mapping& mapping);
    void writeEvent(const QString& text, bool on);

    logger::tables::TSystemtabelle& tables_;
    logger::protocol::TTransfer& engine_;
    // Shared with the registered callbacks, so a cycle inside one never reaches a freed control.
    std::shared_ptr<std::atomic<bool>> busy_ = std::make_shared<std::atomic<bool>>(false);
    std::int32_t cycleKey_;
};

}  // namespace measuring::pumps
