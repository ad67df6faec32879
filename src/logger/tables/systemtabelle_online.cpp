// The online list of the system tables and the work that visits every online network: mapping a
// table onto the active connection, keeping modem lines awake, setting the clocks.
//
// Threads: the cycle thread maps tables and sets clocks while the main thread runs the same
// operations for its own work; the online list and the attach of a connection are done under the
// system tables' lock, the exchanges with the devices without it.

#include "foundation/settings/accessors.h"
#include "foundation/text/lang.h"
#include "logger/connect/connection_manager.h"
#include "logger/protocol/clock_throttle.h"
#include "logger/protocol/transfer.h"
#include "logger/protocol/transfer_display.h"
#include "logger/tables/network_services.h"
#include "logger/tables/systemtabelle.h"
#include "platform/event_wait.h"
#include "platform/tick_clock.h"

#include <QScopeGuard>

#include <algorithm>

namespace logger::tables {

using Guard = std::lock_guard<std::recursive_mutex>;

namespace {

constexpr std::int64_t kOnlinePauseTicks = platform::secondsToTicks(1);

// Inserts in front of the first entry that does not sort before it (so in front of its equals).
template <typename T, typename Less>
void insertBeforeEquals(std::vector<T>& list, T item, Less less) {
    // lower_bound stops at the first entry that is not less than the item, so equal items end up
    // in reverse order of insertion: A, B, C become C, B, A.
    const auto at = std::lower_bound(list.begin(), list.end(), item, less);
    list.insert(at, std::move(item));
}

// TCP on the network outweighs the modem setting: such a network never counts as dialling.
bool dialsWithModem(const tIxonArray& network) {
    return !network.useTcp() && foundation::settings::ShouldUseModem();
}

}  // namespace

// The networks get their connections first, because the sorting below reads their connection
// handles. The list is built in a local vector and put in place under the lock at the end, so a
// reader sees either the former list or the complete new one.
void TSystemtabelle::GenerateNecessaryConnections() {
    const std::vector<TablePtr> list = tables();  // name order
    for (const TablePtr& t : list)
        t->network->GenerateNecessaryConnection(false);
    const std::int32_t standard = networkEngine().TransferConnectionHandle();
    const bool modem = foundation::settings::ShouldUseModem();
    // With the modem, a network without a number of its own dials the default number first.
    const auto standardOrder = [modem](const TablePtr& a, const TablePtr& b) {
        // Without the modem all tables on the standard connection count as equal, and as each goes
        // in front of its equals they stand in reverse name order. With it, A and C without a
        // number and B with one give C, A, B.
        if (!modem)
            return false;
        return a->network->phone().isEmpty() && !b->network->phone().isEmpty();
    };
    const auto byHandle = [](const TablePtr& a, const TablePtr& b) {
        return a->network->connectionHandle() < b->network->connectionHandle();
    };
    auto online = std::make_unique<std::vector<TablePtr>>();
    std::vector<TablePtr> own;
    for (const TablePtr& t : list) {
        if (t->network->connectionHandle() == standard)
            insertBeforeEquals(*online, t, standardOrder);
        else
            insertBeforeEquals(own, t, byHandle);
    }
    // Tables with a connection of their own follow the standard ones, so index 0 is on the
    // standard connection whenever some table uses it.
    online->insert(online->end(), own.begin(), own.end());
    Guard guard(*lock_);
    online_ = std::move(online);
}

// Goes through all tables, not just the online list, and drops the list only after the networks
// gave up their connections.
void TSystemtabelle::RemoveNecessaryConnections() {
    for (const TablePtr& t : tables())
        t->network->RemoveNecessaryConnection();
    Guard guard(*lock_);
    online_.reset();
}

bool TSystemtabelle::IsReallyNeeded(std::int32_t handle) const {
    Guard guard(*lock_);
    if (!online_)
        return false;
    return std::any_of(online_->begin(), online_->end(),
                       [handle](const TablePtr& t) { return t->network->connectionHandle() == handle; });
}

bool TSystemtabelle::MindestensEineTabelleBrauchteineNummer() const {
    Guard guard(*lock_);
    if (!online_)
        return false;
    // Both conditions must hold for the same network: one on TCP with an empty number does not
    // count.
    return std::any_of(online_->begin(), online_->end(), [](const TablePtr& t) {
        return dialsWithModem(*t->network) && t->network->phone().isEmpty();
    });
}

bool TSystemtabelle::MehrAlsEineTabelleBrauchteinModem() const {
    if (!foundation::settings::ShouldUseModem())
        return false;
    // Counts over all tables instead of the online list, so the answer does not depend on the
    // engine being open.
    const auto list = tables();
    return std::count_if(list.begin(), list.end(), [](const TablePtr& t) { return !t->network->useTcp(); }) >
           1;
}

int TSystemtabelle::OnlineTabCount() const {
    Guard guard(*lock_);
    return online_ ? static_cast<int>(online_->size()) : 0;
}

std::shared_ptr<tIxonArray> TSystemtabelle::MapInViewWithoutConnect(int index) const {
    Guard guard(*lock_);
    if (!online_ || index < 0 || index >= static_cast<int>(online_->size()))
        return nullptr;
    // The returned shared pointer keeps the network alive after the lock is released, even when
    // the online list is dropped meanwhile.
    return (*online_)[static_cast<std::size_t>(index)]->network;
}

QString TSystemtabelle::SysName(int index) const {
    Guard guard(*lock_);
    if (!online_ || index < 0 || index >= static_cast<int>(online_->size()))
        return {};
    return (*online_)[static_cast<std::size_t>(index)]->name();
}

// Holds the lock from the index check to the open test, so the list cannot change in between. The
// overload below calls this with the lock already held, which works because the mutex is
// recursive.
std::shared_ptr<tIxonArray> TSystemtabelle::MapInView(int index, QString& name, bool keepPrevious) {
    Guard guard(*lock_);
    if (!online_ || index < 0 || index >= static_cast<int>(online_->size()))
        return nullptr;
    const TablePtr& table = (*online_)[static_cast<std::size_t>(index)];
    // Set before the connection is tried, so the caller has the name even when no network is
    // returned.
    name = table->name();
    const std::shared_ptr<tIxonArray>& network = table->network;
    if (!network)
        return nullptr;
    protocol::TTransfer& engine = networkEngine();
    connect::TConnectionManager& manager = engine.connectionManager();
    const std::int32_t handle = network->connectionHandle();
    manager.Attach(handle, !keepPrevious);
    if (dialsWithModem(*network)) {
        const QString phone = network->phone();
        manager.SetNewPhoneNumber(phone.isEmpty() ? protocol::CurrentDialNumber() : phone);
    }
    // An empty result can also mean that the connection is not open. The attach has been done by
    // then, so the active connection may have changed all the same.
    return engine.GetSingleOpen(handle) ? network : nullptr;
}

bool TSystemtabelle::MapInView(const tIxonArray& network, bool keepPrevious, std::int32_t& previousHandle) {
    Guard guard(*lock_);
    if (!online_)
        return false;
    // The network is found by its address: a copy with the same content is not recognised.
    const auto it = std::find_if(online_->begin(), online_->end(),
                                 [&](const TablePtr& t) { return t->network.get() == &network; });
    if (it == online_->end())
        return false;
    // Must be read before the attach below replaces it. It is also filled in when the mapping then
    // fails, so the caller can still hand it to DeMapInView.
    previousHandle = networkEngine().connectionManager().GetActiveConnection();
    QString name;
    return MapInView(static_cast<int>(it - online_->begin()), name, keepPrevious) != nullptr;
}

void TSystemtabelle::DeMapInView(std::int32_t handle) {
    if (handle == -1)
        return;
    Guard guard(*lock_);
    networkEngine().connectionManager().Attach(handle, false);
}

void TSystemtabelle::HalteDasModemAmLeben() {
    if (!foundation::settings::ShouldUseModem())
        return;
    // On every way out the first online table is mapped again, whichever was active before the
    // call. With an empty list the index check makes this do nothing.
    const auto backToFirst = qScopeGuard([this] {
        QString name;
        MapInView(0, name, true);
    });
    // The count is asked anew on each turn and MapInView checks the index again, so a list removed
    // by another thread meanwhile simply ends the loop.
    for (int i = 0; i < OnlineTabCount(); ++i) {
        QString name;
        const auto network = MapInView(i, name, true);
        // An actuator's own heartbeat keeps its line busy.
        if (network && !network->useTcp() && !network->DoIHaveAnZA() && !network->DoIHaveAnGA())
            networkEngine().ModemAufwecken();
    }
}

void TSystemtabelle::SendUhrZeit(protocol::TransferDisplay* window, bool showProgress, bool keepPrevious,
                                 bool pauseAfterEach) {
    // Goes back to the first table only with keepPrevious; otherwise the table mapped last stays
    // the active one.
    const auto backToFirst = qScopeGuard([this, keepPrevious] {
        if (keepPrevious) {
            QString name;
            MapInView(0, name, true);
        }
    });
    const bool show = showProgress && window;
    const QString title =
        foundation::text::GetText(1777, QStringLiteral("StResClockSynchro")) + QStringLiteral("\r ");
    for (int i = 0; i < OnlineTabCount(); ++i) {
        if (show) {
            window->SetMldString(title);
            window->repaintNow();
        }
        QString name;
        // A network whose connection is not open is skipped without a result text and without the
        // pause.
        if (!MapInView(i, name, keepPrevious))
            continue;
        // Set again before each send, so that every network visited gets it and not just the
        // first.
        protocol::TLastTimeSet::LastTimeSet().SetOneShotThrough(true);
        const bool set = networkEngine().SendUhrZeit();
        if (show) {
            const QString result =
                set ? foundation::text::GetText(2004, QStringLiteral("StResSendUhrzeit"))
                    : foundation::text::GetText(2005, QStringLiteral("StResSendUhrzeitError"));
            window->SetMldString(foundation::text::GetText(1777, QStringLiteral("StResClockSynchro")) +
                                 QLatin1Char('\r') + name + result);
        }
        // Leaves the result text standing for a second before the next network's title replaces
        // it.
        if (pauseAfterEach)
            platform::waitTicks(kOnlinePauseTicks);
    }
}

void TSystemtabelle::OnlineSendUhrzeit() {
    protocol::TTransfer& engine = networkEngine();
    // Restores the normal rule on every exit, also when the last network is skipped and the switch
    // inside the loop is never reached.
    const auto normalRule = qScopeGuard([&engine] { engine.QueryNormalUhrzeit(); });
    engine.QueryOnlineUhrZeit();
    const std::int32_t previous = engine.connectionManager().GetActiveConnection();
    // Taken once, so that the test for the last index below keeps its meaning during the loop.
    const int count = OnlineTabCount();
    for (int i = 0; i < count; ++i) {
        QString name;
        if (!MapInView(i, name, true))
            continue;
        // The last network is sent under the normal rule already: with three networks, 0 and 1 go
        // under the online rule and 2 under the normal one.
        if (i == count - 1)
            engine.QueryNormalUhrzeit();
        engine.SendUhrZeit();
    }
    // Unlike SendUhrZeit, this returns to the connection that was active before, not to the first
    // table; for -1 nothing is attached.
    DeMapInView(previous);
}

}  // namespace logger::tables
