/*
 * Keeps the list of shared logger connections, opens and closes them, and passes the received data
 * of one active connection to the engine. Users add a connection and get a handle; adding it again
 * only raises its reference count, and the last delete closes it. Attach makes a handle active by
 * hooking the manager's forwarders into that connection, and the sending and flushing calls then
 * go to it. Two locks are in play: addLock_ serialises adding and deleting, lock_ guards the list
 * and the last error text. Where both are needed, addLock_ is taken first.
 */
#include "logger/connect/connection_manager.h"

#include <QScopeGuard>

#include <algorithm>

#include "foundation/app/user_messages.h"
#include "logger/connect/connection_errors.h"
#include "logger/connect/host_lookup.h"

namespace logger::connect {

TCustomConnectionManager::TCustomConnectionManager(ConnectionServices services)
    : services_(std::move(services)) {}

TCustomConnectionManager::~TCustomConnectionManager() {
    // The list is emptied under the lock but released after it, so the connections' destructors
    // run without lock_ held.
    std::vector<std::shared_ptr<TBasisConnection>> all;
    {
        std::lock_guard lock(lock_);
        all.swap(connections_);
    }
    all.clear();  // frees the transports while the I/O thread still runs
}

// Returns a copy, so callers can loop over it and wait on connections without lock_; the shared
// pointers keep an entry alive even if it is deleted meanwhile.
std::vector<std::shared_ptr<TBasisConnection>> TCustomConnectionManager::connections() const {
    std::lock_guard lock(lock_);
    return connections_;
}

std::shared_ptr<TBasisConnection> TCustomConnectionManager::GetConnectionClass(std::int32_t handle) const {
    std::lock_guard lock(lock_);
    for (const auto& c : connections_) {
        if (c->GetConnectionHandle() == handle)
            return c;
    }
    return nullptr;
}

// The active connection is kept as a handle and looked up on each use, so once DeleteMe has
// removed it this yields null instead of a dangling pointer.
std::shared_ptr<TBasisConnection> TCustomConnectionManager::activeConnection() const {
    return GetConnectionClass(active_.load());
}

int TCustomConnectionManager::GetConnectionCount() const {
    std::lock_guard lock(lock_);
    return int(connections_.size());
}

// There is at most one serial connection, shared by all callers. A new one goes to the front of
// the list, so SetOpen opens it before the TCP connections.
std::int32_t TCustomConnectionManager::AddStandardSerial(bool& created) {
    std::lock_guard add(addLock_);
    std::shared_ptr<TBasisConnection> serial;
    {
        std::lock_guard lock(lock_);
        for (const auto& c : connections_) {
            if (c->isSerial())
                serial = c;
        }
        created = !serial;
        if (created) {
            serial = std::make_shared<TBasisConnection>(*this, ConnectionKind::Serial);
            connections_.insert(connections_.begin(), serial);
        }
    }
    serial->AddRef();
    return serial->GetConnectionHandle();
}

std::int32_t TCustomConnectionManager::AddTcpIp(const QString& host, const QString& port, bool& created) {
    std::lock_guard add(addLock_);
    // Addresses are compared after resolution: a server named once by name and once by address is
    // one connection.
    const QString address = HostNameToIP(host);
    // addLock_ alone is enough to keep the list from changing between this search and the
    // insertion below. lock_ stays free, because resolving host names can take time and readers of
    // the list would have to wait for it.
    std::shared_ptr<TBasisConnection> found;
    for (const auto& c : connections()) {
        if (c->isTCPIP() && c->ipPort() == port && c->GetIpAdress() == address) {
            found = c;
            break;
        }
    }
    created = !found;
    if (created) {
        found = std::make_shared<TBasisConnection>(*this, ConnectionKind::TcpIp);
        found->SetIpAdress(host);
        found->SetIpPort(port);
        std::lock_guard lock(lock_);
        connections_.push_back(found);
    }
    found->AddRef();
    return found->GetConnectionHandle();
}

std::int32_t TCustomConnectionManager::AddTcpIp(const QString& entry, bool& created) {
    QString host;
    QString port;
    SplitIpEntryInHostAndPortPart(entry, host, port);
    return AddTcpIp(host, port, created);
}

// Returns whether the handle was known; removed tells whether this call dropped the last
// reference. After two adds of the same port, the first call gives true with removed false, the
// second true with removed true. Since removed is set before Disconnect, the caller has it even
// when closing raises an error.
bool TCustomConnectionManager::DeleteMe(std::int32_t handle, bool& removed) {
    removed = false;
    std::shared_ptr<TBasisConnection> gone;
    {
        std::lock_guard add(addLock_);
        std::lock_guard lock(lock_);
        auto it = std::find_if(connections_.begin(), connections_.end(),
                               [&](const auto& c) { return c->GetConnectionHandle() == handle; });
        if (it == connections_.end())
            return false;
        (*it)->DelRef();
        if ((*it)->GetReferenceCount() > 0)
            return true;
        gone = *it;
        connections_.erase(it);
    }
    // Closed outside the locks: closing waits, and nothing may wait while holding them.
    removed = true;
    if (gone->getIsConnected())
        gone->Disconnect();
    return true;
}

// Attaching the already active handle does nothing, not even a flush. With -1 or an unknown handle
// the old connection is still detached, which leaves none active.
void TCustomConnectionManager::Attach(std::int32_t handle, bool prepare) {
    if (handle == active_.load() && handle != -1)
        return;
    DettachActive(prepare);
    const std::shared_ptr<TBasisConnection> c = GetConnectionClass(handle);
    if (!c)
        return;
    try {
        c->setOnBytesAvailable([this](TBasisConnection& from, int count) { forwardBytes(from, count); });
        c->setOnTrigger(
            [this](TBasisConnection& from, std::uint16_t trigger) { forwardTrigger(from, trigger); });
    } catch (...) {  // the connection becomes the active one all the same
    }
    active_ = handle;
    // Flushed last, so that leftovers from before the switch are not taken for answers to the
    // engine's next request.
    c->FlushOutBuffer();
    c->FlushInBuffer();
}

void TCustomConnectionManager::DettachActive(bool prepare) {
    // The guard resets the handle on every way out, including an exception from the calls below or
    // an active connection that has already been deleted.
    const auto noneActive = qScopeGuard([this] { active_ = -1; });
    const std::shared_ptr<TBasisConnection> c = activeConnection();
    if (!c)
        return;
    if (prepare)
        c->prepareUnConnect();
    c->setOnBytesAvailable({});
    c->setOnTrigger({});
}

void TCustomConnectionManager::SetIsReallyNeeded(std::int32_t handle, bool needed) {
    if (const std::shared_ptr<TBasisConnection> c = GetConnectionClass(handle))
        c->SetisNeeded(needed);
}

// Connections that are not needed count as open, so one needed and connected plus one not needed
// and closed gives true. An empty list gives false.
bool TCustomConnectionManager::getOpen() const {
    const auto all = connections();
    return !all.empty() && std::all_of(all.begin(), all.end(),
                                       [](const auto& c) { return !c->isNeeded() || c->getIsConnected(); });
}

bool TCustomConnectionManager::GetSingleOpen(std::int32_t handle) const {
    const std::shared_ptr<TBasisConnection> c = GetConnectionClass(handle);
    return c && c->getIsConnected();
}

QString TCustomConnectionManager::lastErrorText() const {
    std::lock_guard lock(lock_);
    return lastError_;
}

void TCustomConnectionManager::report(const QString& text) {
    {
        std::lock_guard lock(lock_);
        lastError_ = text;
    }
    // Shown after lock_ is released: a message may stay up for long, and lastErrorText must remain
    // callable meanwhile.
    if (showErrors_)
        foundation::app::showError(text);
}

// All or nothing: the first error closes every target, including those that were open before the
// call. Errors do not reach the caller, who has to ask getOpen or GetSingleOpen for the outcome.
// Only TCP, modem and serial connect errors are reported; any other closes the targets silently.
void TCustomConnectionManager::openAll(const std::vector<std::shared_ptr<TBasisConnection>>& targets,
                                       ConnectText firstLine) {
    const QString first = connectText(firstLine);
    const auto closeTargets = [&] {
        for (const auto& c : targets) {
            try {
                c->Disconnect();
            } catch (...) {  // the opening error is the one to report
            }
        }
    };
    try {
        for (const auto& c : targets) {
            if (c->isNeeded())
                c->connect();
        }
    } catch (const eMultiConnectError& e) {
        closeTargets();
        const bool reported = dynamic_cast<const eTCPIPConnectError*>(&e) ||
                              dynamic_cast<const eModemConnectError*>(&e) ||
                              dynamic_cast<const eSerielConnectError*>(&e);
        if (reported)
            report(first + QStringLiteral("\r\n") + e.message());
    } catch (...) {
        closeTargets();
    }
}

void TCustomConnectionManager::SetOpen(bool open) {
    if (services_.enableOtherWindows)
        services_.enableOtherWindows(false);
    // Opening can wait while the main thread still handles events, so the other windows stay
    // disabled until this guard runs, also on an early return or an exception.
    const auto enableAgain = qScopeGuard([this] {
        if (services_.enableOtherWindows)
            services_.enableOtherWindows(true);
    });
    const auto all = connections();
    if (open) {
        {
            // Cleared even when everything is already open, so that lastErrorText afterwards
            // speaks of this attempt only.
            std::lock_guard lock(lock_);
            lastError_.clear();
        }
        if (getOpen())
            return;
        openAll(all, all.size() < 2 ? kTextErrorOnOpeningOne : kTextErrorOnOpeningSeveral);
        return;
    }
    for (const auto& c : all) {
        if (!c->getIsConnected())
            continue;
        try {
            c->Disconnect();
        } catch (const eModemDisconnectError& e) {
            foundation::app::showError(e.message());
            return;
        } catch (const eSerielDisconnectError& e) {
            foundation::app::showError(e.message());
            return;
        }
    }
}

void TCustomConnectionManager::SetSingleOpen(std::int32_t handle, bool open) {
    const std::shared_ptr<TBasisConnection> c = GetConnectionClass(handle);
    if (!c)
        return;
    // A connection marked as not needed stays closed here too, because openAll skips it.
    if (open) {
        if (!c->getIsConnected())
            openAll({c}, kTextErrorOnOpeningOne);
        return;
    }
    if (!c->getIsConnected())
        return;
    try {
        c->Disconnect();
    } catch (const eModemDisconnectError& e) {
        report(e.message());
    } catch (const eSerielDisconnectError& e) {
        report(e.message());
    }
}

void TCustomConnectionManager::SetNewPhoneNumber(const QString& number) {
    std::shared_ptr<TBasisConnection> serial;
    for (const auto& c : connections()) {
        if (c->isSerial())
            serial = c;
    }
    if (!serial)
        return;
    try {
        serial->SetNumber(number);
    } catch (const eModemNowNewNumber& e) {
        report(e.message());
    } catch (const eModemConnectError& e) {
        report(e.message());
    }
}

// The engine's observer belongs to the manager, not to a connection, so it stays in place across
// Attach. It is replaced on the I/O thread, where forwardBytes also reads it, and therefore needs
// no lock. The lambda refers to the local observer, so the call must finish before this returns.
void TCustomConnectionManager::SetComTriggerAvail(TBasisConnection::BytesAvailableObserver observer) {
    io_.call([&] { engineBytes_ = std::move(observer); });
}

void TCustomConnectionManager::SetComTriggerData(TBasisConnection::TriggerObserver observer) {
    io_.call([&] { engineTrigger_ = std::move(observer); });
}

void TCustomConnectionManager::forwardBytes(TBasisConnection& connection, int count) {
    if (engineBytes_)
        engineBytes_(connection, count);
}

void TCustomConnectionManager::forwardTrigger(TBasisConnection& connection, std::uint16_t trigger) {
    if (engineTrigger_)
        engineTrigger_(connection, trigger);
}

std::int32_t TCustomConnectionManager::GetLastAufweckzeit() const {
    const std::shared_ptr<TBasisConnection> c = activeConnection();
    return c ? c->GetLastAufweckzeit() : kNoWakeUpTime;
}

void TCustomConnectionManager::SetLastAufweckzeit(std::int32_t time) {
    if (const std::shared_ptr<TBasisConnection> c = activeConnection())
        c->SetLastAufweckzeit(time);
}

bool TConnectionManager::ConnectionUseModem() const {
    const std::shared_ptr<TBasisConnection> c = activeConnection();
    return c && c->isModem();
}

bool TConnectionManager::ConnectionUseTCPIP() const {
    const std::shared_ptr<TBasisConnection> c = activeConnection();
    return c && c->isTCPIP();
}

// 0 stands for no trigger, both without an active connection and when the connection has none.
std::uint16_t TConnectionManager::GetCRTrig() const {
    const std::shared_ptr<TBasisConnection> c = activeConnection();
    return c ? c->GetCRTrig() : 0;
}

std::uint16_t TConnectionManager::GetEOFTrig() const {
    const std::shared_ptr<TBasisConnection> c = activeConnection();
    return c ? c->GetEOFTrig() : 0;
}

bool TConnectionManager::detectnoCarrier(const QString& text) const {
    const std::shared_ptr<TBasisConnection> c = activeConnection();
    return c && c->detectnoCarrier(text);
}

void TConnectionManager::FlushInBuffer() {
    if (const std::shared_ptr<TBasisConnection> c = activeConnection())
        c->FlushInBuffer();
}

void TConnectionManager::FlushOutBuffer() {
    if (const std::shared_ptr<TBasisConnection> c = activeConnection())
        c->FlushOutBuffer();
}

// The local shared pointer keeps the connection alive during the write, even if another thread
// deletes it. Returns 0 when no connection is active.
int TConnectionManager::PutBlock(std::span<const std::uint8_t> bytes) {
    const std::shared_ptr<TBasisConnection> c = activeConnection();
    return c ? c->PutBlock(bytes) : 0;
}

void TConnectionManager::PutChar(std::uint8_t byte) {
    if (const std::shared_ptr<TBasisConnection> c = activeConnection())
        c->PutChar(byte);
}

// Looks at every connection in the list, unlike ConnectionUseModem, which asks only the active
// one.
bool TConnectionManager::IsModemUsed() const {
    const auto all = connections();
    return std::any_of(all.begin(), all.end(), [](const auto& c) { return c->isModem(); });
}

bool TConnectionManager::IsTCPUsed() const {
    const auto all = connections();
    return std::any_of(all.begin(), all.end(), [](const auto& c) { return c->isTCPIP(); });
}

namespace {

std::mutex programManagerLock;
ConnectionServices programServices;
std::unique_ptr<TConnectionManager> programManager;

}  // namespace

// Takes effect for the next manager created; one that already exists keeps the copy it was built
// with.
void InstallConnectionServices(ConnectionServices services) {
    std::lock_guard lock(programManagerLock);
    programServices = std::move(services);
}

ConnectionServices installedConnectionServices() {
    std::lock_guard lock(programManagerLock);
    return programServices;
}

// Created on first use, and again on the first use after FreeConnectionManager. The reference is
// valid only until that call.
TConnectionManager& ConnectionManager() {
    std::lock_guard lock(programManagerLock);
    if (!programManager)
        programManager = std::make_unique<TConnectionManager>(programServices);
    return *programManager;
}

void FreeConnectionManager() {
    // Destroyed after the lock is released: programManagerLock is not recursive, so a call to
    // ConnectionManager or installedConnectionServices during the teardown would otherwise block
    // for good.
    std::unique_ptr<TConnectionManager> gone;
    {
        std::lock_guard lock(programManagerLock);
        gone.swap(programManager);
    }
}

}  // namespace logger::connect
