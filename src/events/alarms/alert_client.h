#pragma once
// tAlertClient: the one receiver of alarms. Every alarm a data line raises and the system-failure
// alarm of the main window reach it through the notification hub's alert slot. It decides whether
// the alarm is taken, opens its alarm window, keeps the list of active alarms, switches the central
// and group actuators of the logger networks, plays the alarm sound and arms the alarm plug-ins once
// per alarm episode. When an alarm window is acknowledged it removes the alarm and undoes what no
// other active alarm still needs.
//
// Main thread only; the plug-in alarm data it writes for the plug-in workers is locked
// (plugin_alarm_data.h).

#include "events/alarms/alarm_sound.h"
#include "events/alarms/alert_windows.h"
#include "events/services.h"
#include "foundation/app/alert_record.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace events::alarms {

// Relay commands of the actuators.
inline constexpr std::uint8_t kRelaisReset = 0;
inline constexpr std::uint8_t kRelaisAlarm = 1;
inline constexpr std::uint8_t kRelaisMute = 2;
// The alarm groups an actuator can serve.
inline constexpr int kHighestAlarmGroup = 250;
// The device number of the system-failure alarm.
inline constexpr std::int16_t kSystemFailureDevice = -200;

// The answer command a line gets for an alarm, or for a pre-alarm (codes 9 to 12 stand for 0 to 3).
std::int32_t answerCode(std::int32_t alarmCode, bool preAlarm);

class tAlertClient {
public:
    using AlertRecord = foundation::app::AlertRecord;

    // Installs AlertIt as the notification hub's alert handler (when the hub exists) and becomes the
    // program's instance. soundFile: the program folder's "FEHLER1.WAV" when empty.
    tAlertClient(AlertWindows* windows, AlarmSound* sound, QString soundFile = {});
    // Detaches every alarm window from its line, removes the handler and frees the records; the
    // sound is not stopped.
    ~tAlertClient();
    tAlertClient(const tAlertClient&) = delete;
    tAlertClient& operator=(const tAlertClient&) = delete;

    // The program's client, or null.
    static tAlertClient* instance();

    // The hub's alert handler: takes or drops a new alarm.
    void AlertIt(std::unique_ptr<AlertRecord> record);
    // Appends a record, switches actuators, sound and plug-ins; answers the list index.
    std::int32_t Add(std::unique_ptr<AlertRecord> record, Network network);
    // Removes the alarm at a list index and undoes what no other alarm needs; answers the line's
    // last-fired time (no time when there is none).
    std::int32_t Delete(int index);
    // The last record with this alert handle; no time when there is none.
    std::int32_t DeletebyHandle(std::int32_t alertHandle);
    // The last-fired time of the line of the record with this handle; no time when none answers.
    std::int32_t returnLastFiredByHandle(std::int32_t alertHandle);
    std::int32_t getAlertCount() const { return std::int32_t(list_.size()); }

    // No alarm is active; otherwise the main window refuses to close (unless the event store lets it).
    bool CanQuit() const { return list_.empty(); }
    // The main window's WM_USER+252 (kAcknowledge, lParam = the event handle): the event was
    // acknowledged elsewhere; its alarm window closes without writing the acknowledgment again.
    void Handlequit(std::int32_t eventHandle);

    void ToggleSound(bool on);
    void SetSoundOn();
    void SetSoundOff();
    void ToggleZentralAktor(Network network, bool on, std::uint8_t group, bool pulse);
    bool FindAnyOtherZentralAktorUser(Network network, std::uint8_t group) const;
    bool ListeEnthaeltNurVorAlarmeOderIstLeer() const;
    bool CouldSwitchPensOff() const;
    bool CouldRunPens(bool preAlarm) const;
    void MyRunPens(bool on, const QString& message, bool preAlarm, const QString& clientText,
                   const QString& deviceChannel, std::int32_t sampleTime, std::int32_t beginTime);
    void RunPENS(const QString& message, std::int32_t beginTime, std::int32_t sampleTime,
                 const QString& deviceChannel, const QString& clientText);

    bool soundOn() const { return soundOn_; }
    bool plugInsArmed() const { return armed_; }
    const QString& soundFile() const { return soundFile_; }
    const AlertRecord* record(int index) const { return list_.at(std::size_t(index)).get(); }

private:
    // Sends the command to the actuator that serves the group in the network; useCentral: the
    // network's central actuator stands in for a missing group actuator ([Aktoren] ZaWennKeineGruppe).
    void send(Network network, std::uint8_t group, std::uint8_t command, bool force, bool useCentral);
    void toggle(Network network, bool on, std::uint8_t group, bool pulse, bool useCentral);
    // The networks of the system tables that have an actuator.
    std::vector<Network> actuatorNetworks() const;

    AlertWindows* windows_;
    AlarmSound* sound_;
    std::vector<std::unique_ptr<AlertRecord>> list_;
    QString soundFile_;
    bool soundOn_ = false;
    bool armed_ = false;
    QString clientText_;
};

// The alarm message handed to the plug-ins: the description, or when that is empty the channel text
// and a blank (together at most 21 characters) followed by the short text, at most 31 characters.
QString alarmMessage(const foundation::app::AlertRecord& record);

}  // namespace events::alarms
