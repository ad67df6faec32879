#pragma once
// `TZAManager` and `tZentralAktor`: the central actuator of each logger network and an actuator per
// alarm group (group actuators, and the groups the loggers' own channel outputs serve). Alarms switch
// them ("&B"/"&G" on, "&R"/"&L" reset or mute); a switch asked for during a measurement cycle waits for
// the cycle's end; every cycle sends the heartbeat "&H" that keeps an actuator from raising the alarm
// by itself after its supervision time ("&Z").
//
// Threads: switching, the deferred sending after the cycle, the test and the supervision time run on
// the main thread; the before-cycle and on-cycle handlers (in-cycle flag, heartbeat) on the cycle
// thread. The list of actuators has a lock that is never held during an exchange; the fields the two
// threads share are atomic.

#include "logger/tables/network_services.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace logger::tables {

class TZAManager;

class eZentralAktorError : public std::runtime_error {
public:
    explicit eZentralAktorError(const QString& text) : std::runtime_error(text.toStdString()) {}
};

namespace aktor {
inline constexpr std::uint8_t kReset = 0;
inline constexpr std::uint8_t kAlarm = 1;
inline constexpr std::uint8_t kMute = 2;
inline constexpr std::uint8_t kUndetermined = 3;  // status; as a deferred command: none
}  // namespace aktor

class tZentralAktor {
public:
    tZentralAktor(const tIxonArray& network, TZAManager& manager, int group);

    // The switching entry: with force the command goes out at once; without, only when it changes
    // the status, and during a cycle only at its end.
    void SendRelaisBefehl(std::uint8_t command, bool force);
    void setAktorStatus(std::uint8_t status);
    std::uint8_t status() const { return status_.load(); }
    std::uint8_t deferredCommand() const { return deferred_.load(); }
    int GetAlarmGruppe() const { return group_.load(); }
    void SetAlarmgruppe(int group) { group_ = group; }
    const tIxonArray* network() const { return network_; }

    // Makes the network's connection the one the engine talks to; DettachMe gives the view back.
    bool AttachMe();
    void DettachMe();

    void sendAlarmzeit(std::int32_t seconds);
    void BeforeCycle();
    void OnCycle();
    void AfterCycle();

private:
    void send(std::uint8_t command);

    const tIxonArray* network_;
    TZAManager& manager_;
    std::atomic<std::uint8_t> status_{aktor::kUndetermined};
    std::atomic<bool> inCycle_{false};
    std::atomic<std::int32_t> viewHandle_{-1};
    std::atomic<std::uint8_t> deferred_{aktor::kUndetermined};
    std::atomic<int> group_;
};

class TZAManager : public ActuatorRegistry {
public:
    // Only the accessor aZentralAktor() creates the manager; any other creation throws.
    TZAManager();
    ~TZAManager() override;

    // How an actuator makes its network's connection the active one (the system tables' MapInView
    // with keepPrevious, giving the previously active handle) and gives it back (DeMapInView). Without
    // them nothing can be made active, so nothing is sent.
    struct ViewHooks {
        std::function<bool(const tIxonArray& network, std::int32_t& previousHandle)> mapInView;
        std::function<void(std::int32_t handle)> deMapInView;
    };
    void setViewHooks(ViewHooks hooks);

    void AddForIxonArray(tIxonArray& network) override;
    void DeleteForIxonArray(tIxonArray& network) override;
    void AddGruppenAktoren(tIxonArray& network) override;
    void DeleteGruppenAktoren(tIxonArray& network) override;

    void HangOn();
    void HangOff();
    bool hooked() const { return hooked_.load(); }

    void BeforeCycle();
    void OnCycle();
    void AfterCycle();
    void SendeFuerAlle(std::uint8_t command);
    void TesteGA(const tIxonArray& network);
    void sendAlarmzeitTeleFuerAlle(std::int32_t seconds);

    std::shared_ptr<tZentralAktor> ZAForCanID(std::int32_t canId) const;
    std::shared_ptr<tZentralAktor> ZAForIxonArray(const tIxonArray& network) const;
    std::shared_ptr<tZentralAktor> GAForGruppe(const tIxonArray& network, int group) const;
    std::vector<std::shared_ptr<tZentralAktor>> actuators() const;

    // The hooks of an actuator (internal).
    bool mapInView(const tIxonArray& network, std::int32_t& previousHandle) const;
    void deMapInView(std::int32_t handle) const;

    // Empties the manager (tests between cases).
    void clearForTesting();

private:
    int FindeZAForIxonArray(const tIxonArray& network) const;
    int FindGAForArrayAndGruppe(const tIxonArray& network, int group) const;
    void addGroup(const tIxonArray& network, int group);

    mutable std::mutex lock_;
    std::vector<std::shared_ptr<tZentralAktor>> actuators_;
    const std::int32_t cycleKey_;
    std::atomic<bool> hooked_{false};
    ViewHooks hooks_;
};

// The program's manager, created on first use; it registers itself as the networks' actuator
// registry when none is plugged in.
TZAManager& aZentralAktor();

}  // namespace logger::tables
