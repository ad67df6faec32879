/*
 * Finds the devices that drive a particle pump, asks or switches a pump over the network, and
 * records the outcome. An exchange first checks the busy flag that the cycle callbacks set, then
 * maps the device's network into view, sends one request through the engine and undoes the
 * mapping. After success the tables take the new pump state, and a switch also writes an event.
 * After failure a text goes into queryMessage or switchMessage, which keep the first one until
 * they are emptied from outside.
 */
#include "measuring/pumps/pump_control.h"

#include "foundation/services.h"
#include "foundation/settings/accessors.h"
#include "foundation/text/lang.h"
#include "foundation/time/rlm.h"
#include "foundation/util/ansi.h"
#include "foundation/util/le_bytes.h"
#include "logger/images/ixon200.h"
#include "logger/protocol/transfer.h"
#include "logger/tables/network_services.h"
#include "logger/tables/systemtabelle.h"
#include "measuring/cycle/cycle_calls.h"

#include <QScopeGuard>

namespace measuring::pumps {

QString pumpText(int id) {
    switch (id) {
        case kPumpComBusy:
            return foundation::text::GetText(id, QStringLiteral("StResuPumpeComBelegt"));
        case kPumpSwitchFailed:
            return foundation::text::GetText(id, QStringLiteral("StResuPumpeFehler"));
        default:
            return foundation::text::GetText(id, QStringLiteral("StResuPumpeStatusFehler"));
    }
}

PumpControl::PumpControl(logger::tables::TSystemtabelle* tables, logger::protocol::TTransfer* engine)
    : tables_(tables != nullptr ? *tables : logger::tables::SystemTables()),
      engine_(engine != nullptr ? *engine : logger::tables::networkEngine()),
      cycleKey_(cycle::CycleCallHandle()) {
    cycle::CycleCallClass().addBeforeCycle(cycleKey_,
                                           [busy = busy_](cycle::tCycleCallClass&) { busy->store(true); });
    cycle::CycleCallClass().addAfterCycle(cycleKey_,
                                          [busy = busy_](cycle::tCycleCallClass&) { busy->store(false); });
}

PumpControl::~PumpControl() {
    // This has to be the constructor's key, since the callbacks were registered under it.
    cycle::CycleCallClass().addBeforeCycle(cycleKey_, {});
    cycle::CycleCallClass().addAfterCycle(cycleKey_, {});
}

std::vector<PumpDevice> PumpControl::pumpDevices() const {
    std::vector<PumpDevice> devices;
    tables_.Iterate([&](std::int32_t, const logger::tables::EntryPtr& entry) {
        const auto& image = entry ? entry->image() : nullptr;
        // A central actuator has no image.
        if (!image || !image->GetIsAsPartikelConfigured()) {
            // Leaves the lambda for this entry; the iteration itself goes on.
            return;
        }
        QString text = foundation::util::fromAnsi(image->getGeraetebeschreibung()).left(40);
        while (text.endsWith(QLatin1Char(' '))) {
            text.chop(1);  // the blanks that fill the image's field
        }
        devices.push_back({image->getkennung(), text});
    });
    return devices;
}

// Makes the device's network reachable and returns what UnMapView must undo. With the engine open,
// the network is mapped in and the previous mapping remembered; otherwise the network's own
// connection is opened. An empty result means there is nothing to undo, not that the exchange is
// skipped: the callers send their request either way.
PumpControl::Mapping PumpControl::MapInView(std::int32_t canId) {
    Mapping mapping;
    const std::shared_ptr<logger::tables::tIxonArray> network = tables_.FindeIxonArrayForCanID(canId);
    if (!network) {
        return mapping;  // the engine sends over the connections it has
    }
    if (engine_.getOpen()) {
        std::int32_t previous = -1;
        if (tables_.MapInView(*network, true, previous)) {
            mapping.previous = previous;
        }
        return mapping;
    }
    // The phone book is asked only for a modem network that has no number yet. The choice is
    // stored in the network, so the next call finds it there.
    if (!network->useTcp() && foundation::settings::ShouldUseModem() && network->phone().isEmpty()) {
        const QString phone = choosePhone ? choosePhone(*network) : QString();
        if (phone.isEmpty()) {
            return mapping;  // without a number nothing is opened
        }
        network->SetPhoneEntry(phone);
    }
    if (network->OpenCom()) {
        mapping.ownConnection = network.get();
    } else {
        // A failed open is closed at once and ownConnection stays null, so UnMapView does not
        // close it a second time.
        network->CloseCom();
    }
    return mapping;
}

// Undoes one of the two cases, never both: MapInView fills either ownConnection or previous. A
// previous of -1 means that no earlier mapping has to be restored.
void PumpControl::UnMapView(const Mapping& mapping) {
    if (mapping.ownConnection != nullptr) {
        mapping.ownConnection->CloseCom();
    } else if (mapping.previous != -1) {
        tables_.DeMapInView(mapping.previous);
    }
}

bool PumpControl::IsSwitchedOn(std::int32_t canId, bool& on) {
    // Starts as the busy text, which therefore stands if the cycle owns the network and the block
    // below is skipped.
    QString working = pumpText(kPumpComBusy);
    bool ok = false;
    if (!cycleBusy()) {
        const Mapping mapping = MapInView(canId);
        // The guard undoes the mapping however the block is left, also when the engine call
        // throws.
        const auto release = qScopeGuard([&] { UnMapView(mapping); });
        ok = engine_.PartikelPumpeStatus(canId, on);
        working = ok ? QString() : pumpText(kPumpQueryFailed);
    }
    // Keeps the first failure: if pump 1 reports busy and pump 2 a query error, the busy text
    // stays.
    if (!working.isEmpty() && queryMessage.isEmpty()) {
        queryMessage = working;
    }
    return ok;
}

bool PumpControl::queryState(std::int32_t canId, bool& on) {
    if (IsSwitchedOn(canId, on)) {
        tables_.SetPumpenStatus(canId, false, on);
        return true;
    }
    if (queryMessage.isEmpty()) {
        queryMessage = pumpText(kPumpQueryFailed);
    }
    return false;
}

// Sends the switch command and records it only if the engine reports success, so a refused or
// failed switch leaves image, lines and event store untouched. The caller's workingText already
// holds the busy text while the exchange waits.
bool PumpControl::Switch(std::int32_t canId, const QString& text, bool on, QString& workingText) {
    workingText = pumpText(kPumpComBusy);
    bool ok = false;
    if (!cycleBusy()) {
        {
            // The inner block releases the connection before the state and the event are recorded
            // below.
            const Mapping mapping = MapInView(canId);
            const auto release = qScopeGuard([&] { UnMapView(mapping); });
            ok = engine_.PartikelPumpeSchalten(canId, on);
        }
        workingText = ok ? QString() : pumpText(kPumpSwitchFailed);
    }
    if (ok) {
        // The image's state, and while measuring the marker in every active line of the device.
        tables_.SetPumpenStatus(canId, true, on);
        writeEvent(text, on);
    }
    if (!workingText.isEmpty() && switchMessage.isEmpty()) {
        switchMessage = workingText;
    }
    return ok;
}

void PumpControl::queryAll() {
    for (const PumpDevice& device : pumpDevices()) {
        bool on = false;
        // The result is not needed here: a pump that fails leaves its text in queryMessage and the
        // loop goes on to the next.
        queryState(device.canId, on);
    }
}

void PumpControl::writeEvent(const QString& text, bool on) {
    foundation::EventStore* store = foundation::services().eventStore;
    if (store == nullptr) {
        // Without an event store the switch still counts as done; it just leaves no event.
        return;
    }
    namespace er = foundation::event_record;
    using foundation::util::writeShortString;
    // Zero-initialised, so bytes that no field below fills are stored as 0.
    foundation::EventRecordBytes record{};
    foundation::util::putLE<std::int32_t>(record, er::kTime, foundation::time::rlm().GMD());
    // The field of 21 bytes takes a length byte and 20 characters, hence the cut to 20.
    writeShortString(std::span(record).subspan(er::kChannel, 21), text.left(20));
    foundation::util::putLE<std::uint32_t>(record, er::kValidity, er::kValidityTag);
    record[er::kKind] = kPumpEventKind;
    record[er::kAction] = on ? kActionPumpOn : kActionPumpOff;
    writeShortString(std::span(record).subspan(er::kActionUser, 256), foundation::AktiverBenutzer());
    store->Add(record);
}

}  // namespace measuring::pumps
