// A network's connection, and the CAN displays that have to follow the loggers they show.

#include "foundation/settings/accessors.h"
#include "foundation/text/lang.h"
#include "logger/connect/connection_manager.h"
#include "logger/images/can_display.h"
#include "logger/protocol/transfer.h"
#include "logger/setup/unit_table.h"
#include "logger/tables/ixon_array.h"
#include "logger/tables/network_services.h"
#include "logger/tables/systemtabelle.h"

#include <algorithm>

namespace logger::tables {

using setup::CanDisplayMediator;
using images::TIxon200;

namespace {

// dynamic_cast turns a null pointer into null, so entries without an image need no test of their
// own.
bool isChangedDisplay(const EntryPtr& e) {
    const auto* display = dynamic_cast<const images::TCanDisplay*>(e->image().get());
    return display && display->GetisChanged();
}
}  // namespace

// Registers the network's actuators and then obtains a connection. TCP takes precedence over the
// modem, and the modem over the standard connection. RemoveNecessaryConnection undoes both steps.
std::int32_t tIxonArray::GenerateNecessaryConnection(bool withPhone) {
    if (ActuatorRegistry* actuators = networkServices().actuators) {
        if (DoIHaveAnZA())
            actuators->AddForIxonArray(*this);
        actuators->AddGruppenAktoren(*this);
    }
    protocol::TTransfer& engine = networkEngine();
    connect::TConnectionManager& manager = engine.connectionManager();
    bool created = false;
    std::int32_t handle = -1;
    if (useTcp()) {
        handle = manager.AddTcpIp(host(), created);
    } else if (foundation::settings::ShouldUseModem()) {
        handle = manager.AddStandardSerial(created);
        // Only the modem branch uses the phone number, and an empty one leaves the manager's
        // number as it is.
        if (withPhone && !phone().isEmpty())
            manager.SetNewPhoneNumber(phone());
    } else {
        handle = engine.CreateStandardConnectionHandle();
    }
    // Stored even when it is -1, which the closing methods read as no connection.
    connection_ = handle;
    return handle;
}

void tIxonArray::RemoveNecessaryConnection() {
    // Taking the handle and clearing it is one atomic step, so a second call finds -1 and does not
    // delete the connection twice.
    const std::int32_t handle = connection_.exchange(-1);
    bool removed = false;
    if (handle != -1)
        networkEngine().connectionManager().DeleteMe(handle, removed);
    // Runs even without a handle, because the actuators were registered before it was known
    // whether a connection could be made.
    if (ActuatorRegistry* actuators = networkServices().actuators) {
        actuators->DeleteForIxonArray(*this);
        actuators->DeleteGruppenAktoren(*this);
    }
}

bool tIxonArray::OpenCom() {
    const std::int32_t handle = GenerateNecessaryConnection(true);
    // The actuators are registered by now, so a caller still has to call CloseCom after a failure.
    if (handle == -1)
        return false;
    protocol::TTransfer& engine = networkEngine();
    engine.OpenShouldHandleExceptions(true);
    engine.SetSingleOpen(handle, true);
    // SetSingleOpen's outcome is not used; the engine is asked whether the connection is really
    // open.
    return engine.GetSingleOpen(handle);
}

void tIxonArray::CloseCom() {
    const std::int32_t handle = connection_;
    // Closing has to come first, since RemoveNecessaryConnection gives the handle away.
    if (handle != -1)
        networkEngine().SetSingleOpen(handle, false);
    RemoveNecessaryConnection();
}

images::MediatorNetwork tIxonArray::mediatorView() const {
    images::MediatorNetwork view;
    // The devices keep the list order, and UpdateAllCandisplays uses the mediator's indices to
    // find them in this view.
    for (const EntryPtr& e : entries())
        view.devices.push_back({e->canId(), e->typeCode(), e->image()});
    if (registry_) {
        TSystemtabelle* registry = registry_;
        view.logger = [registry](std::int32_t canId) { return registry->getEEPromData(canId); };
    } else {
        // Captures the network itself, so the view must not outlive it.
        view.logger = [this](std::int32_t canId) { return getEEPromData(canId); };
    }
    return view;
}

bool tIxonArray::PruefeAlleCandisplays() const {
    return CanDisplayMediator().PruefeCandisplaysaufGueltigkeit(mediatorView());
}

void tIxonArray::UpdateAllCandisplays(bool connectionIsOpen) {
    const images::MediatorNetwork view = mediatorView();
    // If the check passes there is nothing to adapt, and programming is not started either.
    if (CanDisplayMediator().PruefeCandisplaysaufGueltigkeit(view))
        return;
    // The index refers to the view, not to the current list, which may have changed since. It is
    // therefore turned into an identifier before the image is replaced.
    for (auto& [index, display] : CanDisplayMediator().PrepareCanDisplays(view))
        replaceImage(view.devices[static_cast<std::size_t>(index)].canId, std::move(display));
    // An open connection is used directly. The other path ends in CloseCom, which would take the
    // connection away from whoever opened it.
    if (connectionIsOpen)
        LowProgrammiereNeueCandisplays();
    else
        ProgrammiereNeueCandisplays();
}

void tIxonArray::ProgrammiereNeueCandisplays() {
    const auto list = entries();
    // Checked first so that no connection is opened, and perhaps no number dialled, when there is
    // nothing to write. An empty list also ends here.
    if (std::none_of(list.begin(), list.end(), isChangedDisplay))
        return;
    if (OpenCom())
        LowProgrammiereNeueCandisplays();
    // Also when opening failed: the connection made for it is released.
    CloseCom();
}

void tIxonArray::LowProgrammiereNeueCandisplays() {
    DisplayProgrammer* programmer = networkServices().displays;
    if (!programmer)
        return;  // nothing can be written: the displays stay marked changed
    std::unique_ptr<DisplayProgrammingSession> session = programmer->openSession();
    if (!session)
        return;
    for (const EntryPtr& e : entries()) {
        if (!isChangedDisplay(e))
            continue;
        // The reference stays valid through replaceImage below, because the copied list still owns
        // the old entry and its image.
        const TIxon200& image = *e->image();
        const std::uint16_t id = image.getkennung();
        const QString message =
            foundation::text::GetText(1382, QStringLiteral("StResIxonCfgProgID")).arg(QString::number(id));
        if (session->Run(id, image, message, connection_) != 1)
            continue;  // keeps its flag: the next programming tries again
        // Stored images are not modified, so the cleared flag goes into a copy. Passing the image
        // as the replaced one too carries its pump flag over.
        auto written = freshImage(image, &image);
        // The cast is valid because isChangedDisplay has confirmed the class and the copy is of
        // the same kind.
        static_cast<images::TCanDisplay&>(*written).SetisChanged(false);
        replaceImage(e->canId(), std::move(written));
    }
}

bool tIxonArray::AreThereAffectedDisplays(std::int32_t canId) {
    return InformiereCandisplays(canId, true);
}

// With onlyAsk set, reports whether a display would be affected and stores nothing. Otherwise it
// adapts the displays in the system tables, and the result is then always false.
bool tIxonArray::InformiereCandisplays(std::int32_t canId, bool onlyAsk) {
    if (blockAutoCanDisplaySettings() || !registry_ || !registry_->getEEPromData(canId))
        return false;
    const std::vector<EntryPtr> list = entries();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        const EntryPtr& e = *it;
        if (!e->image() || e->image()->kind() != images::ImageKind::CanDisplay)
            continue;
        const auto master = registry_->getEEPromData(e->canId());
        if (!master || master->kind() != images::ImageKind::CanDisplay)
            continue;
        // Works on a copy because the master's image is const. The result reaches the system
        // tables only through SetEEPromData below.
        images::TCanDisplay copy;
        copy.Assign(*master);
        const bool affected = CanDisplayMediator().IxonWillBeDeleted(copy, canId, onlyAsk);
        if (!onlyAsk)
            registry_->SetEEPromData(e->canId(), copy);
        // One affected display settles the question, while an actual update has to go through all
        // of them.
        if (onlyAsk && affected)
            return true;
    }
    return false;
}

}  // namespace logger::tables
