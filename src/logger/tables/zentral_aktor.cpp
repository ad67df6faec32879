/*
 * Keeps the relay actuators of the networks and sends their switching commands through the network
 * engine. A network has one actuator with group -1 and further ones for its alarm groups; the
 * manager holds them all in one list under its lock and works on copies of that list when it calls
 * them. An actuator remembers the last confirmed status, drops requests that would change nothing
 * and holds back unforced ones between BeforeCycle() and AfterCycle(). Every telegram is framed by
 * mapping the network's view and releasing it again, through hooks that must be set first.
 * Switching commands also need HangOn().
 */
#include "logger/tables/zentral_aktor.h"

#include "foundation/text/lang.h"
#include "logger/logger_settings.h"
#include "logger/protocol/transfer.h"
#include "logger/services.h"
#include "logger/tables/ixon_array.h"
#include "logger/tables/systemtabelle.h"

#include <algorithm>

namespace logger::tables {

namespace {

// Set only while aZentralAktor() constructs the manager; the constructor throws when it is false.
bool creatingThroughAccessor = false;

bool isLoggerType(std::uint8_t type) {
    return (type >= 1 && type <= 4) || type == 10;
}

// Whether the switching rule sends the command in this status.
bool changesStatus(std::uint8_t status, std::uint8_t command) {
    // A repeated command is dropped, and so is an alarm while muted: only a reset leaves that
    // status. Mute is accepted only from alarm. In any other status, such as undetermined, reset
    // and alarm both go out because the relay's position is not known.
    switch (status) {
        case aktor::kReset:
            return command == aktor::kAlarm;
        case aktor::kAlarm:
            return command == aktor::kReset || command == aktor::kMute;
        case aktor::kMute:
            return command == aktor::kReset;
        default:
            return command == aktor::kReset || command == aktor::kAlarm;
    }
}

const char* commandName(std::uint8_t command) {
    switch (command) {
        case aktor::kAlarm:
            return "Alarm";
        case aktor::kMute:
            return "Stumm";
        default:
            return "Reset";
    }
}

}  // namespace

// --- actuator -------------------------------------------------------------------------------------

tZentralAktor::tZentralAktor(const tIxonArray& network, TZAManager& manager, int group)
    : network_(&network), manager_(manager), group_(group) {}

// Also discards a deferred command, since that was chosen against the old status.
void tZentralAktor::setAktorStatus(std::uint8_t status) {
    status_ = status;
    deferred_ = aktor::kUndetermined;
}

// Keeps the handle that the hook reports so that DettachMe() can give it back. On false nothing
// was stored, and DettachMe() must not follow.
bool tZentralAktor::AttachMe() {
    std::int32_t previous = -1;
    if (!manager_.mapInView(*network_, previous))
        return false;
    viewHandle_ = previous;
    return true;
}

void tZentralAktor::DettachMe() {
    // The exchange leaves -1 behind, which deMapInView() ignores, so a second call releases
    // nothing twice.
    manager_.deMapInView(viewHandle_.exchange(-1));
}

void tZentralAktor::send(std::uint8_t command) {
    // Before HangOn() and after HangOff() nothing is sent and the remembered status stays as it
    // was.
    if (!manager_.hooked())
        return;
    // Stays false when the view cannot be mapped, so that case ends like an unconfirmed telegram:
    // status undetermined and a log entry.
    bool ok = false;
    if (AttachMe()) {
        protocol::TTransfer& engine = networkEngine();
        const int group = group_.load();
        // Mute travels as a reset telegram with its flag set; a plain reset has the flag cleared.
        ok = command == aktor::kAlarm ? engine.SendAlarmTele(group)
                                      : engine.SendResetTele(group, command == aktor::kMute);
        DettachMe();
    }
    if (ok) {
        setAktorStatus(command);
        return;
    }
    // A switch that did not arrive leaves the relay's state unknown: the next request sends again.
    setAktorStatus(aktor::kUndetermined);
    logfileAdd({QStringLiteral(" "), QStringLiteral("Relaisbefehl nicht bestätigt"),
                QStringLiteral("Gruppe: %1 Befehl: %2")
                    .arg(group_.load())
                    .arg(QLatin1String(commandName(command)))});
}

// A forced command skips both the status rule and the deferral, and cancels whatever was waiting.
// An unforced one must first change the status, then waits if a cycle is running.
void tZentralAktor::SendRelaisBefehl(std::uint8_t command, bool force) {
    if (force) {
        deferred_ = aktor::kUndetermined;
        send(command);
        return;
    }
    if (!changesStatus(status_.load(), command))
        return;
    if (inCycle_.load()) {
        deferred_ = command;  // a later request in the same cycle replaces it
        return;
    }
    send(command);
    // Needed for the case where send() returns early because the manager is not hooked and so
    // never reaches setAktorStatus().
    deferred_ = aktor::kUndetermined;
}

// Independent of HangOn(), unlike the switching commands; dropped without a log entry if the view
// cannot be mapped.
void tZentralAktor::sendAlarmzeit(std::int32_t seconds) {
    if (!AttachMe())
        return;
    networkEngine().SendAlarmzeit(seconds);
    DettachMe();
}

void tZentralAktor::BeforeCycle() {
    inCycle_ = true;
}

void tZentralAktor::OnCycle() {
    if (!AttachMe())
        return;
    networkEngine().SendHeartbeat();
    DettachMe();
}

void tZentralAktor::AfterCycle() {
    // Must be cleared before the deferred command is handed on, or SendRelaisBefehl() would only
    // defer it again.
    inCycle_ = false;
    // Taken out in one step. The command then passes the status rule once more, so it is dropped
    // if the status has meanwhile made it pointless.
    const std::uint8_t command = deferred_.exchange(aktor::kUndetermined);
    if (command != aktor::kUndetermined)
        SendRelaisBefehl(command, false);
    deferred_ = aktor::kUndetermined;
}

// --- manager --------------------------------------------------------------------------------------

TZAManager::TZAManager() : cycleKey_(CycleCallHandle()) {
    if (!creatingThroughAccessor)
        throw eZentralAktorError(foundation::text::GetText(1849, QStringLiteral("StResZentralAktorCreate")));
}

TZAManager::~TZAManager() = default;

// The manager is created on first use and never deleted, so references to it stay valid until the
// process ends. It enters itself in the network services only if no other actuator service is
// there yet.
TZAManager& aZentralAktor() {
    static TZAManager* manager = [] {
        creatingThroughAccessor = true;
        auto* m = new TZAManager;
        creatingThroughAccessor = false;
        if (!networkServices().actuators)
            networkServices().actuators = m;
        return m;
    }();
    return *manager;
}

void TZAManager::setViewHooks(ViewHooks hooks) {
    std::lock_guard l(lock_);
    hooks_ = std::move(hooks);
}

// The hook is copied under the lock and called outside it, so a slow hook does not hold up access
// to the list. With no hook set the result is false, and the actuators send nothing.
bool TZAManager::mapInView(const tIxonArray& network, std::int32_t& previousHandle) const {
    std::function<bool(const tIxonArray&, std::int32_t&)> map;
    {
        std::lock_guard l(lock_);
        map = hooks_.mapInView;
    }
    return map && map(network, previousHandle);
}

void TZAManager::deMapInView(std::int32_t handle) const {
    std::function<void(std::int32_t)> demap;
    {
        std::lock_guard l(lock_);
        demap = hooks_.deMapInView;
    }
    // -1 means that there is no view to go back to.
    if (demap && handle != -1)
        demap(handle);
}

// Returns a copy whose shared pointers keep the actuators alive while a caller walks it, even if
// the list changes meanwhile.
std::vector<std::shared_ptr<tZentralAktor>> TZAManager::actuators() const {
    std::lock_guard l(lock_);
    return actuators_;
}

void TZAManager::clearForTesting() {
    std::lock_guard l(lock_);
    actuators_.clear();
    hooks_ = {};
}

// The caller must hold the lock, and the index is good only as long as it does. -1 means not
// found.
int TZAManager::FindeZAForIxonArray(const tIxonArray& network) const {
    for (std::size_t i = 0; i < actuators_.size(); ++i)
        if (actuators_[i]->network() == &network && actuators_[i]->GetAlarmGruppe() == -1)
            return int(i);
    return -1;
}

// Same locking rule as FindeZAForIxonArray().
int TZAManager::FindGAForArrayAndGruppe(const tIxonArray& network, int group) const {
    for (std::size_t i = 0; i < actuators_.size(); ++i)
        if (actuators_[i]->network() == &network && actuators_[i]->GetAlarmGruppe() == group)
            return int(i);
    return -1;
}

void TZAManager::AddForIxonArray(tIxonArray& network) {
    std::lock_guard l(lock_);
    if (FindeZAForIxonArray(network) < 0)
        actuators_.push_back(std::make_shared<tZentralAktor>(network, *this, -1));
}

// Actuators hold a plain pointer to their network, so this has to run before the network is
// destroyed.
void TZAManager::DeleteForIxonArray(tIxonArray& network) {
    std::lock_guard l(lock_);
    const int i = FindeZAForIxonArray(network);
    if (i >= 0)
        actuators_.erase(actuators_.begin() + i);
}

// Called with the lock held. A group that is already present is left alone, so channels sharing a
// group share one actuator.
void TZAManager::addGroup(const tIxonArray& network, int group) {
    if (FindGAForArrayAndGruppe(network, group) < 0)
        actuators_.push_back(std::make_shared<tZentralAktor>(network, *this, group));
}

void TZAManager::AddGruppenAktoren(tIxonArray& network) {
    // The setting and the entries are read before the lock is taken, which keeps those outside
    // calls out of the locked section.
    const bool virtualGroups = readToggleVirtualGroupActuators();
    const std::vector<EntryPtr> entries = network.entries();
    std::lock_guard l(lock_);
    for (const EntryPtr& e : entries)
        if (e->typeCode() == kGroupActuatorType && e->image())
            addGroup(network, e->image()->GetucAlarmgruppe());
    if (!virtualGroups)
        return;
    // The loggers' own outputs serve the alarm and pre-alarm groups of their channels.
    for (const EntryPtr& e : entries) {
        const auto& image = e->image();
        // Channel groups are read only from a device image that reports NewEEProm().
        if (!isLoggerType(e->typeCode()) || !image || !image->NewEEProm())
            continue;
        // Channels count from 1. Two channels with alarm and pre-alarm groups 1/2 and 1/1 give two
        // actuators, for groups 1 and 2.
        for (int n = 1; n <= image->getChannelCount(); ++n) {
            const images::tIxon200Kanal* channel = image->getKanal(n);
            if (!channel)
                continue;
            addGroup(network, channel->GetAlarmGroup());
            addGroup(network, channel->GetVorAlarmGroup());
        }
    }
}

void TZAManager::DeleteGruppenAktoren(tIxonArray& network) {
    const bool virtualGroups = readToggleVirtualGroupActuators();
    const std::vector<EntryPtr> entries = network.entries();
    std::lock_guard l(lock_);
    for (const EntryPtr& e : entries) {
        if (e->typeCode() != kGroupActuatorType || !e->image())
            continue;
        // If two devices share a group, the first removes the actuator and the second finds -1.
        const int i = FindGAForArrayAndGruppe(network, e->image()->GetucAlarmgruppe());
        if (i >= 0)
            actuators_.erase(actuators_.begin() + i);
    }
    // Groups derived from channels have no device of their own to look up, so all groups of this
    // network are swept; the actuator with group -1 stays.
    if (virtualGroups)
        std::erase_if(actuators_, [&](const std::shared_ptr<tZentralAktor>& a) {
            return a->network() == &network && a->GetAlarmGruppe() != -1;
        });
}

// Also allows switching commands when there is no cycle registry; then only the callbacks are
// absent.
void TZAManager::HangOn() {
    if (CycleCallRegistry* calls = loggerServices().cycleCalls) {
        calls->addBeforeCycle(
            cycleKey_, [this] { BeforeCycle(); }, this);
        calls->addOnCycle(
            cycleKey_, [this] { OnCycle(); }, this);
    }
    hooked_ = true;
}

void TZAManager::HangOff() {
    if (CycleCallRegistry* calls = loggerServices().cycleCalls) {
        // Empty functions under the same key take the place of the callbacks set by HangOn().
        calls->addBeforeCycle(cycleKey_, {}, this);
        calls->addOnCycle(cycleKey_, {}, this);
    }
    hooked_ = false;
}

void TZAManager::BeforeCycle() {
    for (const auto& a : actuators())
        a->BeforeCycle();
}

void TZAManager::OnCycle() {
    for (const auto& a : actuators())
        a->OnCycle();
}

void TZAManager::AfterCycle() {
    for (const auto& a : actuators())
        a->AfterCycle();
}

// Forced, so it reaches every actuator whatever its status and even during a cycle.
void TZAManager::SendeFuerAlle(std::uint8_t command) {
    for (const auto& a : actuators())
        a->SendRelaisBefehl(command, true);
}

void TZAManager::TesteGA(const tIxonArray& network) {
    // Collected once, so that the second pass resets the same actuators the first one switched,
    // even if the list changes in between.
    std::vector<std::shared_ptr<tZentralAktor>> groups;
    for (const auto& a : actuators())
        if (a->network() == &network && a->GetAlarmGruppe() >= 0)
            groups.push_back(a);
    for (const auto& a : groups) {
        a->setAktorStatus(aktor::kReset);
        a->SendRelaisBefehl(aktor::kAlarm, true);
    }
    // Starts only after every group has been sent its alarm, and includes groups whose alarm was
    // not confirmed.
    for (const auto& a : groups) {
        a->setAktorStatus(aktor::kAlarm);
        a->SendRelaisBefehl(aktor::kReset, true);
    }
}

void TZAManager::sendAlarmzeitTeleFuerAlle(std::int32_t seconds) {
    for (const auto& a : actuators())
        a->sendAlarmzeit(seconds);
}

// Null when the network has no such actuator. The shared pointer stays usable after the manager
// drops its own.
std::shared_ptr<tZentralAktor> TZAManager::ZAForIxonArray(const tIxonArray& network) const {
    std::lock_guard l(lock_);
    const int i = FindeZAForIxonArray(network);
    return i < 0 ? nullptr : actuators_[std::size_t(i)];
}

std::shared_ptr<tZentralAktor> TZAManager::GAForGruppe(const tIxonArray& network, int group) const {
    std::lock_guard l(lock_);
    const int i = FindGAForArrayAndGruppe(network, group);
    return i < 0 ? nullptr : actuators_[std::size_t(i)];
}

// Looks only at actuators with group -1 and returns the first whose network has an entry for this
// id, or null. The networks are searched without holding the lock.
std::shared_ptr<tZentralAktor> TZAManager::ZAForCanID(std::int32_t canId) const {
    for (const auto& a : actuators()) {
        if (a->GetAlarmGruppe() != -1)
            continue;
        if (a->network()->ReturnIxonEntry(canId))
            return a;
    }
    return nullptr;
}

}  // namespace logger::tables
