/*
 * Builds two sets of callbacks and hands one to the engine and one to the actuators, so that both
 * reach the system tables through plain functions. Nothing is asked of the tables here; that
 * happens when a hook runs.
 */
#include "logger/tables/online_wiring.h"

#include "logger/protocol/transfer.h"
#include "logger/tables/systemtabelle.h"
#include "logger/tables/zentral_aktor.h"

namespace logger::tables {

void installOnlineList(protocol::TTransfer& engine, TSystemtabelle& tables, TZAManager& actuators) {
    // The hooks capture references, so the tables and the engine must outlive every use of them.
    protocol::TTransfer::OpenHooks hooks;
    hooks.createNetworkConnections = [&tables] { tables.GenerateNecessaryConnections(); };
    hooks.removeNetworkConnections = [&tables] { tables.RemoveNecessaryConnections(); };
    hooks.needsDialNumber = [&tables] { return tables.MindestensEineTabelleBrauchteineNummer(); };
    hooks.standardConnectionNeeded = [&tables, &engine] {
        return tables.IsReallyNeeded(engine.TransferConnectionHandle());
    };
    engine.setOpenHooks(std::move(hooks));

    TZAManager::ViewHooks view;
    view.mapInView = [&tables](const tIxonArray& network, std::int32_t& previousHandle) {
        return tables.MapInView(network, true, previousHandle);
    };
    view.deMapInView = [&tables](std::int32_t handle) { tables.DeMapInView(handle); };
    actuators.setViewHooks(std::move(view));
}

}  // namespace logger::tables
