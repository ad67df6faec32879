// Opening and closing the engine's connections through the connection manager.
#include "foundation/settings/accessors.h"
#include "logger/connect/connection_manager.h"
#include "logger/logger_settings.h"
#include "logger/protocol/manager_line.h"
#include "logger/protocol/transfer.h"

#include <mutex>

namespace logger::protocol {

namespace {
// A function-local static is built on its first use, so a call made during another file's static
// initialisation still finds it ready. This one mutex guards both the dial number and the phone
// book choice.
std::mutex& dialLock() {
    static std::mutex m;
    return m;
}
QString& dialNumber() {
    static QString n;
    return n;
}
std::function<QString()>& phoneBookChoice() {
    static std::function<QString()> choose;
    return choose;
}
}  // namespace

void setPhoneBookChoice(std::function<QString()> choose) {
    std::lock_guard l(dialLock());
    phoneBookChoice() = std::move(choose);
}

// Returns a copy made under the lock, so no caller keeps a reference to the shared string.
QString CurrentDialNumber() {
    std::lock_guard l(dialLock());
    return dialNumber();
}

void setCurrentDialNumber(const QString& number) {
    std::lock_guard l(dialLock());
    dialNumber() = number;
}

void TTransfer::setOpenHooks(OpenHooks hooks) {
    hooks_ = std::move(hooks);
}

// The pointer is loaded once, so the null test and the call see the same line even if another
// thread switches it in between.
bool TTransfer::getOpen() const {
    ProtocolLine* l = line_.load();
    return l && l->isOpen();
}

// The line object was built on the former manager, so it is dropped and installObservers builds a
// new one when next switched on. Switch only while closed, since the active line may be the one
// destroyed here.
void TTransfer::useConnectionManager(connect::TConnectionManager* manager) {
    manager_ = manager;
    managerLine_.reset();
}

connect::TConnectionManager& TTransfer::connectionManager() {
    if (!manager_.load())
        manager_ = &connect::ConnectionManager();
    return *manager_.load();
}

void TTransfer::installObservers(bool on) {
    connect::TConnectionManager& m = connectionManager();
    if (!on) {
        m.SetComTriggerAvail({});
        m.SetComTriggerData({});
        return;
    }
    // The view is a local wrapper around the connection and ends with the callback, so the trigger
    // functions must not keep its address. Both handlers capture the engine and have to be removed
    // before it goes.
    m.SetComTriggerAvail([this](connect::TBasisConnection& c, int count) {
        ConnectionView view(c);
        BasisComTriggerAvail(view, count);
    });
    m.SetComTriggerData([this](connect::TBasisConnection& c, std::uint16_t trigger) {
        ConnectionView view(c);
        BasisComTriggerData(view, trigger);
    });
    if (!managerLine_)
        managerLine_ = std::make_unique<ManagerLine>(m);
    setActiveLine(managerLine_.get());
}

std::int32_t TTransfer::CreateStandardConnectionHandle() {
    bool created = false;
    connect::TConnectionManager& m = connectionManager();
    if (foundation::settings::ShouldUseTCPIP())
        return m.AddTcpIp(readTcpHost(), readTcpPort(), created);
    return m.AddStandardSerial(created);
}

void TTransfer::RemoveStandardConnectionHandle(std::int32_t handle) {
    bool removed = false;
    connectionManager().DeleteMe(handle, removed);
}

void TTransfer::SetOpen(bool open) {
    connect::TConnectionManager& m = connectionManager();
    if (open) {
        if (getOpen())
            return;
        // The exchange makes the flag count for one opening: a false set beforehand reaches the
        // manager now, and the next opening gets true again.
        m.SetOpenShouldHandleExceptions(showExceptions_.exchange(true));
        const std::int32_t standard = CreateStandardConnectionHandle();
        standardHandle_ = standard;
        if (hooks_.createNetworkConnections)
            hooks_.createNetworkConnections();
        // Undoes the preparation in reverse order for both early exits; -1 marks that no standard
        // handle is held.
        auto giveUp = [&] {
            if (hooks_.removeNetworkConnections)
                hooks_.removeNetworkConnections();
            RemoveStandardConnectionHandle(standard);
            standardHandle_ = -1;
        };
        if (hooks_.needsDialNumber && hooks_.needsDialNumber() && CurrentDialNumber().isEmpty()) {
            // The choice is copied under the lock but called outside it, because
            // setCurrentDialNumber takes the same non-recursive mutex. The engine's own hook goes
            // before the phone book choice.
            std::function<QString()> choose = hooks_.chooseDialNumber;
            if (!choose) {
                std::lock_guard l(dialLock());
                choose = phoneBookChoice();
            }
            if (choose)
                setCurrentDialNumber(choose());
            if (CurrentDialNumber().isEmpty()) {
                giveUp();
                return;
            }
        }
        // Without a hook, the standard connection counts as needed.
        m.SetIsReallyNeeded(standard, !hooks_.standardConnectionNeeded || hooks_.standardConnectionNeeded());
        m.SetOpen(true);
        if (!m.getOpen()) {
            giveUp();
            return;
        }
        // The observers are in place before Attach, so a trigger raised from then on finds its
        // handler.
        installObservers(true);
        m.SetStandardConnection(standard);
        m.Attach(standard, true);
        return;
    }
    m.DettachActive(true);
    m.SetOpen(false);
    if (hooks_.removeNetworkConnections)
        hooks_.removeNetworkConnections();
    if (standardHandle_.load() != -1)
        RemoveStandardConnectionHandle(standardHandle_.load());
    installObservers(false);
    // Only the manager's own line is taken out; a different active line stays.
    if (line_.load() == managerLine_.get())
        setActiveLine(nullptr);
    standardHandle_ = -1;
}

// Works on a handle the caller owns: standardHandle_, the hooks and the dial number are left
// alone.
void TTransfer::SetSingleOpen(std::int32_t handle, bool open) {
    connect::TConnectionManager& m = connectionManager();
    if (!open)
        m.DettachActive(true);
    m.SetOpenShouldHandleExceptions(showExceptions_.exchange(true));
    m.SetSingleOpen(handle, open);
    if (open) {
        m.Attach(handle, true);
        installObservers(true);
    } else {
        installObservers(false);
        if (line_.load() == managerLine_.get())
            setActiveLine(nullptr);
    }
}

void TransferExit() {
    if (Trans().getOpen())
        Trans().SetOpen(false);
}

bool TTransfer::GetSingleOpen(std::int32_t handle) {
    return connectionManager().GetSingleOpen(handle);
}

}  // namespace logger::protocol
