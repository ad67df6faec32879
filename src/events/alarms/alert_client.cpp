/*
 * Carries each alert from its arrival to its removal: AlertIt questions the line, opens the window
 * and hands the record to Add, and Delete later undoes the effects. list_ owns the records and is
 * the basis for deciding what actuators and plug-ins still need; soundOn_ and armed_ remember what
 * is switched already, so a further alarm does not trigger it twice. FindAnyOtherZentralAktorUser
 * looks at the whole list, so Add must ask it before appending and Delete after erasing. Actuator
 * commands run through toggle, which picks the command, and send, which picks the actuator.
 */
#include "events/alarms/alert_client.h"

#include "events/alarms/alarm_settings.h"
#include "events/alarms/plugin_alarm_data.h"
#include "foundation/app/global_notify.h"
#include "foundation/settings/accessors.h"
#include "foundation/settings/program_folder.h"
#include "foundation/time/markers.h"
#include "foundation/time/rlm.h"
#include "foundation/time/time_scale.h"

#include <QThread>

#include <atomic>

namespace events::alarms {
namespace {

using foundation::app::AlertAnswerArgs;

constexpr std::int32_t kNoTime = foundation::time::kInvalidTime;
constexpr int kPlugInMessageLength = 50;

std::atomic<tAlertClient*> gInstance{nullptr};

// The answer of the record's line to a question; 1 (yes) when the record has no answer method.
std::int32_t ask(const foundation::app::AlertRecord& record, std::int32_t code) {
    if (!record.answer)
        return 1;
    AlertAnswerArgs args;
    args.code = code;
    return record.answer(args);
}

}  // namespace

std::int32_t answerCode(std::int32_t alarmCode, bool preAlarm) {
    // Only codes 0 to 3 have a pre-alarm form: 2 becomes 11 for a pre-alarm, while 5 stays 5.
    return preAlarm && alarmCode <= 3 ? alarmCode + 9 : alarmCode;
}

QString alarmMessage(const foundation::app::AlertRecord& record) {
    if (!record.description.isEmpty())
        return record.description;
    // A channel text of 25 characters is cut to 21 and loses its blank, which leaves 10 characters
    // for the short text.
    return ((record.channelText + QLatin1Char(' ')).left(21) + record.shortText).left(31);
}

tAlertClient::tAlertClient(AlertWindows* windows, AlarmSound* sound, QString soundFile)
    : windows_(windows), sound_(sound), soundFile_(std::move(soundFile)) {
    if (soundFile_.isEmpty())
        soundFile_ = foundation::settings::programmPfad() + QStringLiteral("FEHLER1.WAV");
    soundFile_ = soundFile_.left(255);
    if (auto* hub = foundation::app::GlobalNotify())
        hub->SetOnAlert([this](std::unique_ptr<AlertRecord> record) { AlertIt(std::move(record)); });
    gInstance = this;
}

tAlertClient::~tAlertClient() {
    // The windows were opened with plain pointers to the records, so they are dealt with before
    // the records are released below.
    if (windows_)
        windows_->AlertDestroy();
    // A client that took over from this one keeps its handler.
    tAlertClient* self = this;
    // The exchange succeeds only while gInstance still names this client; otherwise the hub's
    // handler belongs to a newer one and stays.
    if (gInstance.compare_exchange_strong(self, nullptr)) {
        if (auto* hub = foundation::app::GlobalNotify())
            hub->SetOnAlert(nullptr);
    }
    soundOn_ = false;
    armed_ = false;
    for (auto& record : list_)
        foundation::app::tGlobalNotifyObject::ReleaseAlertEventRecord(record);
    list_.clear();
}

tAlertClient* tAlertClient::instance() {
    return gInstance;
}

void tAlertClient::AlertIt(std::unique_ptr<AlertRecord> record) {
    if (!record)
        return;
    // A record without an answer method counts as yes to both questions, so it is taken and shown.
    const std::int32_t logs = ask(*record, 6);
    const std::int32_t showsWindow = ask(*record, 4);
    const EventsServices& s = services();
    // The system failure belongs to no single network. Its null network makes toggle return at
    // once, so such an alarm switches no actuator when it is added.
    const Network network = s.systemTables && record->device != kSystemFailureDevice
                                ? s.systemTables->FindeIxonArrayForCanID(record->device)
                                : nullptr;
    // A line that does not log its alarms raises nothing: no window, event, list entry or sound.
    if (logs != 1)
        return;
    QThread::yieldCurrentThread();
    if (s.resetMessTimer)
        s.resetMessTimer();
    // The window gets a plain pointer while the record is still owned here. Moving the unique_ptr
    // into the list does not move the record, so that pointer stays valid until the record is
    // released.
    if (windows_)
        windows_->open(record.get(), showsWindow == 1);
    Add(std::move(record), network);
}

std::int32_t tAlertClient::Add(std::unique_ptr<AlertRecord> record, Network network) {
    const bool pre = record->preAlarm != 0;
    if (record->answer) {
        AlertAnswerArgs args;
        args.code = answerCode(0, pre);
        record->answer(args);
        // The new record is not in list_ yet, so only other alarms are found. If one of them
        // already uses this actuator, no second command is sent.
        if (!FindAnyOtherZentralAktorUser(network, record->alarmGroup))
            ToggleZentralAktor(network, true, record->alarmGroup, false);
    }
    list_.push_back(std::move(record));
    const AlertRecord& r = *list_.back();
    const std::int32_t index = std::int32_t(list_.size()) - 1;
    const QString message = alarmMessage(r);
    ToggleSound(true);
    MyRunPens(true, message, pre, clientText_, r.deviceChannel, r.time, r.begin);
    return index;
}

std::int32_t tAlertClient::Delete(int index) {
    std::int32_t lastFired = kNoTime;
    std::int16_t canId = -1;
    std::uint8_t group = 0;
    // An index outside the list removes nothing and leaves lastFired at no time, but the steps
    // below still run and match plug-ins and sound to the list as it stands.
    if (index >= 0 && index < int(list_.size()) && list_[std::size_t(index)]) {
        std::unique_ptr<AlertRecord>& record = list_[std::size_t(index)];
        // Device and group are copied now because the record is gone when the actuators are
        // switched.
        canId = record->device;
        group = record->alarmGroup;
        if (record->answer) {
            AlertAnswerArgs args;
            args.code = answerCode(1, record->preAlarm != 0);
            lastFired = record->answer(args);
        }
        foundation::app::tGlobalNotifyObject::ReleaseAlertEventRecord(record);
        list_.erase(list_.begin() + index);
    }
    const bool useCentral = foundation::settings::WennAlarmgruppeNichtDaDannZaAlaram();
    if (canId == kSystemFailureDevice) {
        // The failure may have left any actuator in any state: drive every free one through
        // alarm and reset.
        for (Network network : actuatorNetworks()) {
            for (int g = 0; g <= kHighestAlarmGroup; ++g) {
                if (!FindAnyOtherZentralAktorUser(network, std::uint8_t(g)))
                    toggle(network, false, std::uint8_t(g), true, useCentral);
            }
        }
    } else if (const EventsServices& s = services(); s.systemTables) {
        const Network network = s.systemTables->FindeIxonArrayForCanID(canId);
        // The erased alarm no longer counts here, so the actuator is reset only when no remaining
        // alarm uses it.
        if (network && !FindAnyOtherZentralAktorUser(network, group))
            toggle(network, false, group, false, useCentral);
    }
    // Disarming lets the next alarm run the plug-ins again. This can happen with pre-alarms still
    // in the list, if pre-alarms do not run plug-ins.
    if (CouldSwitchPensOff())
        MyRunPens(false, QString(), false, clientText_, QString(), kNoTime, kNoTime);
    if (list_.empty()) {
        ToggleSound(false);
        // With no alarm left, no user has to be looked for: groups 0 to 250 of each network with
        // an actuator get a reset.
        for (Network network : actuatorNetworks()) {
            for (int g = 0; g <= kHighestAlarmGroup; ++g)
                toggle(network, false, std::uint8_t(g), false, useCentral);
        }
    }
    return lastFired;
}

std::int32_t tAlertClient::DeletebyHandle(std::int32_t alertHandle) {
    for (int i = int(list_.size()) - 1; i >= 0; --i) {
        // Returning right after Delete matters, since it has erased an element of the list being
        // walked.
        if (list_[std::size_t(i)]->handle == alertHandle)
            return Delete(i);
    }
    return kNoTime;
}

std::int32_t tAlertClient::returnLastFiredByHandle(std::int32_t alertHandle) {
    std::int32_t lastFired = kNoTime;
    for (const auto& record : list_) {
        if (record->handle == alertHandle && record->answer) {
            AlertAnswerArgs args;
            args.code = answerCode(2, record->preAlarm != 0);
            // The search goes on after a match, so of two records with the same handle the later
            // one's answer is returned. Unlike Delete, this only asks and leaves the list alone.
            lastFired = record->answer(args);
        }
    }
    return lastFired;
}

void tAlertClient::Handlequit(std::int32_t eventHandle) {
    if (windows_)
        windows_->Handlequit(eventHandle);
}

// ---- sound ----

void tAlertClient::ToggleSound(bool on) {
    if (on && !soundOn_)
        SetSoundOn();
    else if (!on && soundOn_)
        SetSoundOff();
}

void tAlertClient::SetSoundOn() {
    if (foundation::settings::cachedSettings().sound && sound_)
        sound_->start(soundFile_);
    // The flag follows the alarms, not the audible sound: it is set even when the sound setting is
    // off. Switching the setting on during an alarm therefore starts nothing through ToggleSound
    // until the flag has been cleared.
    soundOn_ = true;
}

void tAlertClient::SetSoundOff() {
    if (sound_)
        sound_->stop();
    soundOn_ = false;
}

// ---- actuators ----

void tAlertClient::ToggleZentralAktor(Network network, bool on, std::uint8_t group, bool pulse) {
    toggle(network, on, group, pulse, foundation::settings::WennAlarmgruppeNichtDaDannZaAlaram());
}

void tAlertClient::toggle(Network network, bool on, std::uint8_t group, bool pulse, bool useCentral) {
    if (!network)
        return;
    // Only the plain switching-on is forced. The combination of on and pulse matches no branch and
    // sends nothing.
    if (on && !pulse) {
        send(network, group, kRelaisAlarm, true, useCentral);
    } else if (!on && !pulse) {
        send(network, group, kRelaisReset, false, useCentral);
    } else if (!on && pulse) {
        // Not forced: an idle actuator goes through alarm and back to reset.
        send(network, group, kRelaisAlarm, false, useCentral);
        send(network, group, kRelaisReset, false, useCentral);
    }
}

void tAlertClient::send(Network network, std::uint8_t group, std::uint8_t command, bool force,
                        bool useCentral) {
    ActuatorManager* manager = services().actuators;
    if (!manager)
        return;
    ZentralAktor* actuator = nullptr;
    // Group 0 means the central actuator itself. For group 7 without an actuator of its own, the
    // central one is taken if useCentral is set; otherwise the command is dropped.
    if (group > 0) {
        actuator = manager->GAForGruppe(network, group);
        if (!actuator && useCentral)
            actuator = manager->ZAForIxonArray(network);
    } else {
        actuator = manager->ZAForIxonArray(network);
    }
    if (actuator)
        actuator->SendRelaisBefehl(command, force);
}

bool tAlertClient::FindAnyOtherZentralAktorUser(Network network, std::uint8_t group) const {
    for (const auto& record : list_) {
        if (!record->answer || record->alarmGroup != group)
            continue;
        // An equal group is not enough, as the same group number can occur in several networks:
        // the line must also answer 1 to question 5 for this network.
        AlertAnswerArgs args;
        args.code = 5;
        args.a = group;
        args.network = network;
        if (record->answer(args) == 1)
            return true;
    }
    return false;
}

std::vector<Network> tAlertClient::actuatorNetworks() const {
    std::vector<Network> networks;
    if (SystemTables* tables = services().systemTables) {
        const int count = tables->GetCount();
        for (int i = 0; i < count; ++i) {
            if (Network network = tables->getZAIxonArray(i))
                networks.push_back(network);
        }
    }
    return networks;
}

// ---- plug-ins ----

bool tAlertClient::ListeEnthaeltNurVorAlarmeOderIstLeer() const {
    for (const auto& record : list_) {
        if (record->preAlarm == 0)
            return false;
    }
    return true;
}

bool tAlertClient::CouldSwitchPensOff() const {
    if (list_.empty())
        return true;
    // When pre-alarms run plug-ins too, any alarm left keeps the episode going, so only an empty
    // list ends it.
    if (foundation::settings::RunPensAtPreAlarm())
        return false;
    return ListeEnthaeltNurVorAlarmeOderIstLeer();
}

bool tAlertClient::CouldRunPens(bool preAlarm) const {
    return !preAlarm || foundation::settings::RunPensAtPreAlarm();
}

void tAlertClient::MyRunPens(bool on, const QString& message, bool preAlarm, const QString& clientText,
                             const QString& deviceChannel, std::int32_t sampleTime, std::int32_t beginTime) {
    const QString cut = message.left(kPlugInMessageLength);
    // Only the first qualifying alarm of an episode runs the plug-ins. A pre-alarm that may not
    // run them leaves armed_ unset, so a full alarm following it still does.
    if (!armed_ && on && CouldRunPens(preAlarm)) {
        RunPENS(cut, beginTime, sampleTime, deviceChannel, clientText);
        // Set even if RunPENS returned early because the plug-ins are off; switching them on takes
        // effect from the next episode.
        armed_ = true;
    }
    if (armed_ && !on)
        armed_ = false;
}

void tAlertClient::RunPENS(const QString& message, std::int32_t beginTime, std::int32_t sampleTime,
                           const QString& deviceChannel, const QString& clientText) {
    if (!alarmPlugInsOn())
        return;
    auto& rlm = foundation::time::rlm();
    const double begin = rlm.ConvertSecsToDelphiDateTime(beginTime);
    const double sample = rlm.ConvertSecsToDelphiDateTime(sampleTime);
    // The times are converted beforehand, so the lock covers just the assignments, and a reader
    // that takes it never sees fields of two alarms mixed.
    pl_lock();
    PlugInAlarmData& data = plugInAlarmData();
    data.begin = begin;
    data.sample = sample;
    data.message = message;
    data.deviceChannel = deviceChannel;
    data.clientText = clientText;
    pl_unlock();
    // Counted last, so that a run becomes pending only once its data is complete.
    ++pendingPlugInRuns();
}

}  // namespace events::alarms
