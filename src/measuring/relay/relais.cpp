/*
 * Keeps the relay table of a measurement document, loads and saves it as a block, and sends relay
 * commands when a measurement starts or ends. Relays point at lines by handle and register a
 * callback with each line they find, under their RelaisID. Alarms arriving through that callback
 * change a relay's count and requested state but send nothing themselves. The container owns the
 * relays, and they share its links by reference, so links filled in later reach relays that
 * already exist. Loading must read a relay's ID and handles before attaching it to lines.
 */
#include "measuring/relay/relais.h"

#include "foundation/text/lang.h"
#include "logger/block_io.h"
#include "logger/protocol/rovora_text.h"
#include "measuring/line/dline.h"
#include "measuring/list/multi_line.h"
#include "measuring/services.h"

#include <algorithm>
#include <atomic>

namespace measuring::relay {

namespace {

// GetUniqueID increments first, so the first ID handed out is 0x100001.
std::atomic<std::int32_t> g_relaisIdCounter{kRelaisIdBase};

// The fixed part of an entry plus its handle count.
constexpr int kRelaisEntryMinimum = kRelaisFixedSize + 2;

}  // namespace

std::int32_t GetUniqueID() {
    return ++g_relaisIdCounter;
}

// Lifts the counter to a loaded ID and never lowers it. After loading 0x100005, the next new ID is
// at least 0x100006.
void raiseUniqueID(std::int32_t id) {
    std::int32_t current = g_relaisIdCounter.load();
    // A failed exchange reloads current, so the loop ends as soon as another caller has raised the
    // counter to id or beyond.
    while (id > current && !g_relaisIdCounter.compare_exchange_weak(current, id)) {
    }
}

// --- one relay ---

tRelais::tRelais(const RelaisLinks& links) : RelaisID(GetUniqueID()), links_(links) {}

tRelais::~tRelais() {
    // The line callbacks capture this, so they must be gone before the relay is. They are found by
    // RelaisID, which therefore must not change while the relay is attached.
    for (const std::int32_t handle : handles_) {
        DeleteEventFromLine(handle);
    }
}

bool tRelais::LoadFromFile(QIODevice& stream) {
    logger::BlockReader reader(stream);
    const auto id = reader.value<std::int32_t>();
    const auto address = reader.value<std::int16_t>();
    const auto number = reader.value<std::int16_t>();
    std::uint8_t bytes[5] = {};
    // Tests whether each value could be read, not whether it is zero: an ID or address of 0
    // passes.
    if (!id || !address || !number || !reader.read(bytes)) {
        return false;
    }
    // The fields are set before the handles are read, so a false return further down leaves a
    // partly filled relay, which the container discards.
    RelaisID = *id;
    DeviceAddress = *address;
    RelaisNumber = *number;
    StartState = bytes[1];  // bytes[0] is reserved and ignored
    RunFlag = bytes[2];
    ResetAtEnd = bytes[3];
    SpareOption = bytes[4];
    int count = 0;
    if (reader.count(4, count) != logger::BlockReader::Count::Read) {
        return false;  // a handle count that the stream cannot hold
    }
    for (int i = 0; i < count; ++i) {
        const auto handle = reader.value<std::int32_t>();
        if (!handle) {
            return false;
        }
        // Drops duplicates: stored handles 7, 7, 9 become 7, 9. Nothing is attached to a line yet.
        LowAddaHandle(*handle);
    }
    return true;
}

bool tRelais::SaveToFile(QIODevice& stream) const {
    if (handles_.size() > static_cast<std::size_t>(logger::kMaxStoredCount)) {
        return false;
    }
    logger::BlockWriter w;
    w.value(RelaisID);
    w.value(DeviceAddress);
    w.value(RelaisNumber);
    // The reserved byte that LoadFromFile skips; without it the flags after it would shift by one.
    w.value(std::uint8_t{0});
    w.value(StartState);
    w.value(RunFlag);
    w.value(ResetAtEnd);
    w.value(SpareOption);
    w.value(static_cast<std::int16_t>(handles_.size()));
    for (const std::int32_t handle : handles_) {
        w.value(handle);
    }
    return w.flushTo(stream);
}

void tRelais::StartMessung() {
    RunFlag = 0;
    // A command goes out in either case: a StartState of 1 sets the relay, any other value resets
    // it.
    SendCommand(StartState == 1 ? kRelaisSetTemplate : kRelaisResetTemplate);
}

void tRelais::BeendeMessung() {
    if (ResetAtEnd != 0) {
        SendCommand(kRelaisResetTemplate);
    }
}

bool tRelais::SendCommand(const QString& templ) {
    // One placeholder carries one digit: relay 12 would switch relay 2.
    if (RelaisNumber < 0 || RelaisNumber > 9) {
        if (links_.trace) {
            links_.trace(QStringLiteral("Relais %1 an Adresse %2: Nummer nicht darstellbar, kein Befehl")
                             .arg(RelaisNumber)
                             .arg(DeviceAddress));
        }
        return false;
    }
    const QString command =
        logger::protocol::rovora::BelegeString(templ.left(5), QString::number(RelaisNumber));
    // With no command function filled in, this yields false without a call.
    return links_.schalteRelais && links_.schalteRelais(DeviceAddress, command);
}

// Counts the listed lines in alarm and turns the count into a request. Two alarms on give 2 and
// request on; the first off gives 1 and changes nothing; the second gives 0 and requests off.
void tRelais::MustFireRelais(line::TDLine&, std::int32_t lineHandle, std::uint8_t alarmOn) {
    if (FindHandle(lineHandle) == -1) {
        return;
    }
    if (alarmOn != 0) {
        ++AlarmCount;
        RequestedState = 1;
        return;
    }
    // Clamped at 0, so an off without a matching on cannot make the count negative and swallow the
    // next alarm.
    AlarmCount = std::max(0, AlarmCount - 1);
    if (AlarmCount == 0) {
        RequestedState = 2;
    }
}

int tRelais::FindHandle(std::int32_t handle) const {
    const auto it = std::find(handles_.begin(), handles_.end(), handle);
    return it == handles_.end() ? -1 : static_cast<int>(it - handles_.begin());
}

bool tRelais::LowAddaHandle(std::int32_t handle) {
    if (FindHandle(handle) != -1) {
        return false;
    }
    handles_.push_back(handle);
    return true;
}

line::TDLine* tRelais::GetLineFromHandle(std::int32_t handle) const {
    const list::tMultiLine& lines = links_.lines != nullptr ? *links_.lines : list::MultiLine();
    return lines.FindALineByHandle(handle);
}

void tRelais::AddEventToLine(std::int32_t handle) {
    // Handles -1 and 0 stand for no line and are not looked up. A handle whose line is not in the
    // list is passed over as well.
    line::TDLine* line = handle == -1 || handle == 0 ? nullptr : GetLineFromHandle(handle);
    if (line != nullptr) {
        line->SetRelaisEvent(
            RelaisID, [this](line::TDLine& l, std::int32_t h, std::uint8_t on) { MustFireRelais(l, h, on); });
    }
}

void tRelais::DeleteEventFromLine(std::int32_t handle) {
    line::TDLine* line = handle == -1 || handle == 0 ? nullptr : GetLineFromHandle(handle);
    if (line != nullptr) {
        line->delRelaisEvent(RelaisID);
    }
}

void tRelais::ReAttachEventsToLines() {
    for (const std::int32_t handle : handles_) {
        AddEventToLine(handle);
    }
}

// --- the table ---

tRelaisContainer& RelaisContainer() {
    static tRelaisContainer container;
    return container;
}

// Members are destroyed in reverse order, so relays_ goes before links_, which the relays'
// destructors still use to find their lines.
tRelaisContainer::~tRelaisContainer() = default;

void tRelaisContainer::Neu() {
    relays_.clear();  // each relay unregisters from its lines
    modified_ = false;
}

bool tRelaisContainer::LoadFromFile(QIODevice& stream) {
    // The old relays go first, so a document without a relay block ends with an empty table.
    Neu();
    logger::BlockReader reader(stream);
    if (!reader.tag(kRelaisMagic)) {
        return true;  // no relay block: the stream stays where it was
    }
    int count = 0;
    if (reader.count(kRelaisEntryMinimum, count) != logger::BlockReader::Count::Read) {
        return false;  // no count, or one that the bytes left cannot hold
    }
    bool whole = true;
    for (int i = 0; i < count; ++i) {
        auto relay = std::make_unique<tRelais>(links_);
        // The relay reads on from the same stream through a reader of its own; the stream position
        // links the two.
        if (!relay->LoadFromFile(stream)) {
            whole = false;
            break;
        }
        // Comes after the load because the registration uses the stored RelaisID, not the one the
        // constructor drew.
        relay->ReAttachEventsToLines();
        raiseUniqueID(relay->RelaisID);
        relay->Modified = false;
        relays_.push_back(std::move(relay));
    }
    modified_ = false;
    return whole;
}

QString tRelaisContainer::SaveRefusal() const {
    if (relays_.size() > static_cast<std::size_t>(logger::kMaxStoredCount)) {
        return foundation::text::GetText(0, QStringLiteral("StResSaveTooManyRelays")).arg(relays_.size());
    }
    for (const auto& relay : relays_) {
        if (relay->handles().size() > static_cast<std::size_t>(logger::kMaxStoredCount)) {
            return foundation::text::GetText(0, QStringLiteral("StResSaveTooManyRelayLines"))
                .arg(relay->RelaisID)
                .arg(relay->handles().size());
        }
    }
    return {};
}

bool tRelaisContainer::SaveToFile(QIODevice& stream) {
    // All counts are checked before the first byte is written, because the casts to int16 would
    // silently change a larger one.
    if (!SaveRefusal().isEmpty()) {
        return false;  // a count field cannot hold it
    }
    logger::BlockWriter head;
    head.value(kRelaisMagic);
    head.value(static_cast<std::int16_t>(relays_.size()));
    if (!head.flushTo(stream)) {
        return false;
    }
    for (const auto& relay : relays_) {
        if (!relay->SaveToFile(stream)) {
            return false;
        }
        relay->Modified = false;
    }
    // Reached only when each relay was written, so a failed save leaves the table marked as
    // modified.
    modified_ = false;
    return true;
}

void tRelaisContainer::StartMessung() {
    for (const auto& relay : relays_) {
        relay->StartMessung();
    }
}

void tRelaisContainer::BeendeMessung() {
    for (const auto& relay : relays_) {
        relay->BeendeMessung();
    }
}

void tRelaisContainer::SetNTS(bool flag) {
    modified_ = flag;
    const LineServices& s = services();
    // Clearing the flag notifies nobody, and neither does setting it while the program closes. An
    // empty closing function counts as not closing.
    if (flag && s.needToSave && !(s.closing && s.closing())) {
        s.needToSave();
    }
}

}  // namespace measuring::relay
