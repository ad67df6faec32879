/*
 * Writes images into devices and keeps the system tables in step with what the devices hold. An
 * image goes from LowProgrammIxon through programImage and write to the transfer session; on
 * success takeOver stores it and the CAN id joins programmed_. followUpDisplays then compares the
 * stored images with the network's CAN displays, gathers the mismatches in displays_ and has them
 * adapted and written. The flags open_, openedHere_ and toldNotConnected_ carry the connection's
 * state across these calls. UnprepareBrannorTrans empties both lists, so the displays must be
 * followed up before it.
 */
#include "devconfig/programming_run.h"

#include "devconfig/field_rules.h"
#include "foundation/text/lang.h"
#include "foundation/util/ansi.h"
#include "logger/images/can_display.h"
#include "logger/images/can_display_mediator.h"
#include "logger/images/image_factory.h"
#include "logger/protocol/image_blocks.h"
#include "logger/protocol/transfer.h"
#include "logger/setup/darudezo.h"
#include "logger/tables/ixon_array.h"
#include "logger/tables/network_services.h"
#include "logger/tables/systemtabelle.h"

#include <algorithm>

namespace devconfig {

namespace {

using foundation::text::GetText;
using logger::images::TIxon200;

QString text(const char* name) {
    return GetText(0, QString::fromLatin1(name));
}

}  // namespace

QString programmingMessage(std::int32_t canId) {
    return GetText(1382, QStringLiteral("StResIxonCfgProgID")).arg(QString::number(canId));
}

ProgrammingRun::ProgrammingRun(ProgrammingTarget target, ProgrammingTools tools)
    : target_(target), tools_(std::move(tools)) {}

ProgrammingRun::~ProgrammingRun() {
    UnprepareBrannorTrans();
}

bool ProgrammingRun::CanDisplayMessage() const {
    if (!target_.network.GetHasCanDisplays())
        return true;
    return tools_.prompts.ask(text("StResCanDisplayAutoConfig"), BoxKind::Information);
}

// Without a handle (-1) the run cannot open anything itself and depends on the engine's line being
// open already. With a handle it opens that single connection and remembers in openedHere_ that it
// has to close it.
bool ProgrammingRun::OpenCom() {
    if (open_)
        return true;
    const std::int32_t handle = target_.connectionHandle;
    // Already open (a running measurement's connection, or the engine's line without one): used
    // as it is and left open.
    if (handle != -1 ? tools_.engine.GetSingleOpen(handle) : tools_.engine.getOpen()) {
        open_ = true;
        openedHere_ = false;
        return true;
    }
    if (handle == -1) {
        tellNotConnected();
        return false;
    }
    tools_.engine.OpenShouldHandleExceptions(true);
    tools_.engine.SetSingleOpen(handle, true);
    open_ = tools_.engine.GetSingleOpen(handle);
    openedHere_ = open_;
    // The engine has reported why it did not open: the run only keeps from asking any device.
    toldNotConnected_ = toldNotConnected_ || !open_;
    return open_;
}

// A borrowed connection is merely forgotten here, since openedHere_ is false for it.
// toldNotConnected_ stays set, so after a failed opening later writes still return NotConnected
// unless OpenCom is called directly and succeeds.
void ProgrammingRun::CloseCom() {
    if (!open_)
        return;
    open_ = false;
    if (openedHere_)
        tools_.engine.SetSingleOpen(target_.connectionHandle, false);
    openedHere_ = false;
}

void ProgrammingRun::tellNotConnected() {
    if (toldNotConnected_)
        return;
    // Set before the box is shown, so a call arriving while the box is open does not show a second
    // one.
    toldNotConnected_ = true;
    tools_.prompts.tell(GetText(2003, QStringLiteral("StResCouldNotConnect")), BoxKind::Error, 0);
}

// The result of OpenCom is not needed here, because write checks open_ again before it sends.
void ProgrammingRun::prepareBrannorTrans() {
    if (!session_)
        session_ = tools_.transferWindow.openSession();
    OpenCom();
}

void ProgrammingRun::UnprepareBrannorTrans() {
    CloseCom();
    session_.reset();
    programmed_.clear();
    displays_.clear();
}

// The caller gets its own copy, so editing it leaves the stored image as it was until a write
// succeeds.
std::unique_ptr<TIxon200> ProgrammingRun::getEEPromData(std::int32_t canId) const {
    const auto stored = target_.tables.getEEPromData(canId);
    return stored ? logger::images::copyImage(*stored)
                  : logger::images::createImage(logger::images::ImageKind::Ixon200);
}

// The image is stored before the id joins programmed_, because the display follow-up reads the
// device's image back from the tables by that id.
bool ProgrammingRun::LowProgrammIxon(std::int32_t canId, const TIxon200& image) {
    if (programImage(canId, image) != WriteOutcome::Programmed)
        return false;
    takeOver(canId, image);
    programmed_.push_back(canId);
    return true;
}

// NotConnected gets no box here, as the user has already been told why the connection is missing.
// The outcome is kept for lastOutcome, which lets a caller tell the failures apart after
// LowProgrammIxon returned false.
WriteOutcome ProgrammingRun::programImage(std::int32_t canId, const TIxon200& image) {
    lastOutcome_ = write(canId, image);
    if (lastOutcome_ == WriteOutcome::Refused)
        tools_.prompts.tell(text("StResIxonCfgProgIDError"), BoxKind::Warning, kProgrammingHelpContext);
    else if (lastOutcome_ == WriteOutcome::Unknown)
        tools_.prompts.tell(text("StResIxonCfgProgIncomplete").arg(QString::number(canId)), BoxKind::Warning,
                            kProgrammingHelpContext);
    return lastOutcome_;
}

WriteOutcome ProgrammingRun::write(std::int32_t canId, const TIxon200& image) {
    // Without an open connection no device is asked, so none can have refused; a connection that
    // did not open is not tried again within the run (the user has read why once).
    if (!open_ && (toldNotConnected_ || !OpenCom()))
        return WriteOutcome::NotConnected;
    // A caller that skipped prepareBrannorTrans gets its session here; later writes share it.
    if (!session_)
        session_ = tools_.transferWindow.openSession();
    if (!session_)
        return WriteOutcome::Refused;
    // Only the result 1 counts as success outright; for anything else the device's CRC decides.
    if (session_->Run(canId, image, programmingMessage(canId), target_.connectionHandle) == 1)
        return WriteOutcome::Programmed;
    return judgeFailedWrite(canId, image);
}

// Example: the stored image has CRC 0x1234 and the new one 0x5678. An answer of 0x1234 gives
// Refused, 0x5678 gives Programmed and 0x9999 Unknown. If both images share one CRC, the first
// comparison wins and the write counts as refused.
WriteOutcome ProgrammingRun::judgeFailedWrite(std::int32_t canId, const TIxon200& image) {
    if (!open_)
        return WriteOutcome::Refused;  // nothing can have been sent
    const auto stored = target_.tables.getEEPromData(canId);
    const std::uint16_t newCrc = logger::protocol::imageCrc(image);
    // With no stored image the new CRC is the expected one. The test of stored further down then
    // keeps a match from being read as the old image having survived.
    const std::uint16_t expected = stored ? logger::protocol::imageCrc(*stored) : newCrc;
    std::uint16_t deviceCrc = 0;
    using Answer = logger::protocol::TTransfer::CrcAnswer;
    if (tools_.engine.queryImageCrc(canId, expected, deviceCrc) == Answer::NoAnswer)
        return WriteOutcome::Unknown;
    if (stored && deviceCrc == expected)
        return WriteOutcome::Refused;  // the device kept its image
    if (deviceCrc == newCrc)
        return WriteOutcome::Programmed;
    return WriteOutcome::Unknown;
}

// The order matters: the audit trail needs the old image before the store replaces it, and the
// channels and data lines are rebuilt from the tables afterwards.
void ProgrammingRun::takeOver(std::int32_t canId, const TIxon200& image) {
    if (const auto old = target_.tables.getEEPromData(canId))
        old->AuditTrailChanges(image);
    target_.tables.SetEEPromData(canId, image);
    target_.tables.ReconnectChannels();
    if (target_.setup)
        target_.setup->createLines();
}

// Works from the stored image, so the device must have been taken over first; with none stored
// nothing is collected. Network entries without a display image are passed over.
void ProgrammingRun::pruefeCandisplays(std::int32_t programmedCanId) {
    const auto device = target_.tables.getEEPromData(programmedCanId);
    if (!device)
        return;
    for (int i = 0; i < target_.network.GetCount(); ++i) {
        if (target_.network.GetIxonTyp(i) != kCanDisplayTypeCode)
            continue;
        const auto display = target_.network.GetIxonWithIndex(i);
        if (display && !tools_.mediator.IsEqual(*display, device.get()))
            AddToCanDirty(target_.network.GetCanID(i));
    }
}

bool ProgrammingRun::collectDisplaysFor(const TIxon200& image, std::int32_t canId) {
    // Starting from an empty list makes the return value speak for this image alone, but drops
    // displays collected earlier.
    displays_.clear();
    const bool sameId = std::int32_t(image.getkennung()) == canId;
    for (int i = 0; i < target_.network.GetCount(); ++i) {
        if (target_.network.GetIxonTyp(i) != kCanDisplayTypeCode)
            continue;
        const auto display = target_.network.GetIxonWithIndex(i);
        const bool collect = sameId ? (display && !tools_.mediator.IsEqual(*display, &image))
                                    : (display && tools_.mediator.hasCanID(*display, canId));
        if (collect)
            AddToCanDirty(target_.network.GetCanID(i));
    }
    return !displays_.empty();
}

// Keeps the list free of duplicates: a display that mismatches two programmed devices is still
// written once.
void ProgrammingRun::AddToCanDirty(std::int32_t displayCanId) {
    if (std::find(displays_.begin(), displays_.end(), displayCanId) == displays_.end())
        displays_.push_back(displayCanId);
}

QString ProgrammingRun::BildeFehlerString() const {
    QString s = text("StResInfoCanDisplay");
    for (const std::int32_t id : displays_)
        s += QStringLiteral("\r\n") + target_.network.GetIxonName(id, true);
    return s + QStringLiteral("\r\n") + text("StResInfoCanDisplay2");
}

// Adds to what displays_ already holds, so displays gathered before the write by
// collectDisplaysFor are adapted as well, even if they now match.
void ProgrammingRun::followUpDisplays() {
    for (auto it = programmed_.rbegin(); it != programmed_.rend(); ++it)
        pruefeCandisplays(*it);
    if (!displays_.empty())
        PasseAlleCanDisplaysan();
}

void ProgrammingRun::PasseAlleCanDisplaysan() {
    // Clears the list on leaving the function, also when a write throws.
    struct Emptied {
        std::vector<std::int32_t>& list;
        ~Emptied() { list.clear(); }
    } emptied{displays_};
    // The loop runs over a copy, so a change to displays_ while a transfer waits in its event loop
    // cannot invalidate the iterators.
    const std::vector<std::int32_t> collected = displays_;
    for (auto it = collected.rbegin(); it != collected.rend(); ++it)
        adaptAndWriteDisplay(*it);
}

// Calls write directly instead of programImage, so a failure shows just the box below and
// lastOutcome_ keeps the result of the last device.
void ProgrammingRun::adaptAndWriteDisplay(std::int32_t displayCanId) {
    const auto stored = target_.tables.getEEPromData(displayCanId);
    // The cast below needs a CAN display image. A stored image of another kind is therefore not
    // copied, and a new display image takes its place.
    std::unique_ptr<TIxon200> copy = stored && stored->kind() == logger::images::ImageKind::CanDisplay
                                         ? logger::images::copyImage(*stored)
                                         : logger::images::createImage(logger::images::ImageKind::CanDisplay);
    auto& display = static_cast<logger::images::TCanDisplay&>(*copy);
    // The adaptations build on each other in the same working copy; the stored display stays
    // unchanged until the write has succeeded.
    for (const std::int32_t id : programmed_) {
        if (const auto device = target_.tables.getEEPromData(id))
            tools_.mediator.PasseCandisplayan(display, *device);
    }
    tools_.mediator.passeLoadedCandisplayAn(display, target_.network.mediatorView());
    const std::uint16_t id = std::uint16_t(displayCanId);
    if (write(id, display) == WriteOutcome::Programmed) {
        if (stored)
            stored->AuditTrailChanges(display);
        target_.tables.SetEEPromData(displayCanId, display);
        return;
    }
    const QString name = withoutTrailingBlanks(foundation::util::fromAnsi(display.getGeraetebeschreibung()));
    tools_.prompts.tell(text("StResErrorProgCanDisplay").arg(QString::number(displayCanId)) +
                            QStringLiteral("\r\n") + text("StResAutoDisplayConfig").arg(name),
                        BoxKind::Error, 0);
}

}  // namespace devconfig
