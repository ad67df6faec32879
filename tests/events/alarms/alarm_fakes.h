#pragma once
// Stand-ins for what the alarm code reaches outside the events library: data lines that answer the
// alarm commands, the logger networks with their actuators, the alarm windows and the sound.

#include "events/alarms/alarm_sound.h"
#include "events/alarms/alert_windows.h"
#include "events/services.h"
#include "foundation/app/alert_record.h"
#include "foundation/time/markers.h"
#include "foundation/time/time_scale.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace events::alarms::test {

// A data line as the alarm client and window see it: it answers the commands of its alarm records.
struct FakeLine {
    std::int32_t eventProtocol = 1;  // answer to 6
    std::int32_t alarmWindow = 1;    // answer to 4
    bool alarmsCentralActuator = true;
    std::uint8_t group = 0;
    Network network = nullptr;
    std::int32_t lastFired = foundation::time::kInvalidTime;
    std::vector<std::int32_t> codes;
    std::function<void()> autoQuit;
    std::map<std::int32_t, std::function<void()>> destroyObservers;

    foundation::app::AlertAnswer answer() {
        return [this](const foundation::app::AlertAnswerArgs& a) -> std::int32_t {
            codes.push_back(a.code);
            switch (a.code) {
                case 4:
                    return alarmWindow;
                case 6:
                    return eventProtocol;
                case 5:
                    return alarmsCentralActuator && a.network == network && a.a == group ? 1 : 0;
                case 1:
                case 10:
                case 2:
                case 11:
                    return lastFired;
                case 3:
                case 12:
                    autoQuit = a.handler;
                    return 0;
                case 7:
                    destroyObservers[a.a] = a.handler;
                    return 0;
                case 8:
                    destroyObservers.erase(a.a);
                    return 0;
                default:
                    return 0;
            }
        };
    }

    // A record as the line fills it (limit violation), with a handle of its own.
    std::unique_ptr<foundation::app::AlertRecord> alarm(std::int32_t handle, std::int16_t device = 12,
                                                        bool preAlarm = false) {
        auto r = std::make_unique<foundation::app::AlertRecord>();
        r->handle = handle;
        r->begin = 1000000;
        r->time = 1000060;
        r->value = 31.25;
        r->lower = 10;
        r->upper = 30;
        r->channelText = QStringLiteral("IX12 M01");
        r->description = QStringLiteral("Kühlraum");
        r->decimals = 1;
        r->unit = 0;
        r->answer = answer();
        r->shortText = QStringLiteral("T1");
        r->kind = 2;
        r->device = device;
        r->deviceChannel = QStringLiteral("%1=1").arg(device);
        r->preAlarm = preAlarm ? 1 : 0;
        r->alarmGroup = group;
        return r;
    }
};

// The system-failure record of the main window: no answer method, device -200.
inline std::unique_ptr<foundation::app::AlertRecord> systemFailure(std::int32_t handle) {
    auto r = std::make_unique<foundation::app::AlertRecord>();
    r->handle = handle;
    r->begin = 2000000;
    r->time = 1990000;
    r->failureTime = 1990000;
    r->restartTime = 2000000;
    r->kind = 4;
    r->device = -200;
    return r;
}

// One relay command as an actuator got it.
struct Command {
    QString actuator;
    std::uint8_t command;
    bool force;
    bool operator==(const Command&) const = default;
};

class FakeActuator : public ZentralAktor {
public:
    FakeActuator(QString name, std::vector<Command>* log) : name_(std::move(name)), log_(log) {}
    void SendRelaisBefehl(std::uint8_t command, bool force) override {
        log_->push_back({name_, command, force});
    }

private:
    QString name_;
    std::vector<Command>* log_;
};

// Logger networks, each with a central actuator ("A/central") and group actuators ("A/5") for the
// groups it is given; CAN identifiers map to networks.
class FakeNetworks : public SystemTables, public ActuatorManager {
public:
    Network addNetwork(const QString& name, std::vector<std::int16_t> canIds, std::vector<int> groups) {
        auto net = std::make_unique<Net>();
        net->name = name;
        net->central = std::make_unique<FakeActuator>(name + "/central", &commands);
        for (int g : groups)
            net->groups[g] = std::make_unique<FakeActuator>(name + "/" + QString::number(g), &commands);
        for (std::int16_t id : canIds)
            byCanId[id] = net.get();
        nets.push_back(std::move(net));
        return nets.back().get();
    }

    // SystemTables
    Network FindeIxonArrayForCanID(std::int16_t canId) override {
        const auto it = byCanId.find(canId);
        return it == byCanId.end() ? nullptr : it->second;
    }
    int GetCount() override { return int(nets.size()); }
    Network getZAIxonArray(int index) override { return nets.at(std::size_t(index)).get(); }

    // ActuatorManager
    ZentralAktor* GAForGruppe(Network network, std::uint8_t group) override {
        const Net* net = static_cast<const Net*>(network);
        const auto it = net->groups.find(group);
        return it == net->groups.end() ? nullptr : it->second.get();
    }
    ZentralAktor* ZAForIxonArray(Network network) override {
        return static_cast<const Net*>(network)->central.get();
    }
    ZentralAktor* ZAForCanID(std::int16_t canId) override {
        const Network n = FindeIxonArrayForCanID(canId);
        return n ? ZAForIxonArray(n) : nullptr;
    }

    // The commands one actuator got, in order.
    std::vector<std::pair<std::uint8_t, bool>> of(const QString& actuator) const {
        std::vector<std::pair<std::uint8_t, bool>> out;
        for (const Command& c : commands) {
            if (c.actuator == actuator)
                out.emplace_back(c.command, c.force);
        }
        return out;
    }

    std::vector<Command> commands;

private:
    struct Net {
        QString name;
        std::unique_ptr<FakeActuator> central;
        std::map<int, std::unique_ptr<FakeActuator>> groups;
    };
    std::vector<std::unique_ptr<Net>> nets;
    std::map<std::int16_t, Net*> byCanId;
};

class FakeWindows : public AlertWindows {
public:
    void open(foundation::app::AlertRecord* record, bool show) override {
        opened.push_back({record->handle, show});
    }
    void Handlequit(std::int32_t eventHandle) override { quit.push_back(eventHandle); }
    void AlertDestroy() override { ++destroyed; }

    std::vector<std::pair<std::int32_t, bool>> opened;
    std::vector<std::int32_t> quit;
    int destroyed = 0;
};

class FakeSound : public AlarmSound {
public:
    void start(const QString& file) override {
        started.push_back(file);
        playing = true;
    }
    void stop() override {
        ++stops;
        playing = false;
    }
    std::vector<QString> started;
    int stops = 0;
    bool playing = false;
};

// Plugs the fake networks into the events services for the life of the object.
struct WithNetworks {
    FakeNetworks networks;
    WithNetworks() {
        services().systemTables = &networks;
        services().actuators = &networks;
    }
    ~WithNetworks() {
        services().systemTables = nullptr;
        services().actuators = nullptr;
    }
};

}  // namespace events::alarms::test
