/*
 * Keeps the device and network lists of the measurement set-up and answers look-ups by address,
 * position, pointer or type. A network record names its device by position in the device list, so
 * a question about an address goes from IsInNetzListe to the record's deviceIndex and on to
 * GetpInternRec. Adding a network goes through addNetwork, which reuses a device of the same type
 * or has loadDevice copy one from the description file. Changes to the file information and to the
 * networks go through markChanged to SetNTS, and NeedToSave combines that flag with those of the
 * cycle settings and the line list.
 */
#include "logger/setup/darudezo.h"

#include "foundation/app/global_notify.h"
#include "foundation/services.h"
#include "foundation/settings/program_folder.h"
#include "foundation/util/ansi.h"
#include "foundation/util/le_bytes.h"
#include "logger/services.h"
#include "logger/setup/cycle_settings.h"
#include "logger/setup/sensor_table.h"
#include "logger/setup/unit_table.h"

#include <algorithm>

namespace logger::setup {

namespace {
// Both text fields are a length byte plus characters: the name takes bytes 4 to 44, the version 46
// to 54, and byte 45 between them holds the ROVORA-5 kind.
constexpr std::size_t kNetworkName = 4;
constexpr std::size_t kNetworkNameField = 41;
constexpr std::size_t kVersion = 46;
constexpr std::size_t kVersionField = 9;
}  // namespace

// --- network record ----------------------------------------------------------------------------

std::int16_t NetworkRecord::deviceIndex() const {
    return foundation::util::getLE<std::int16_t>(bytes, 0);
}

std::int16_t NetworkRecord::address() const {
    return foundation::util::getLE<std::int16_t>(bytes, 2);
}

QString NetworkRecord::name() const {
    return foundation::util::readShortString(std::span(bytes).subspan(kNetworkName, kNetworkNameField));
}

void NetworkRecord::setName(const QString& name) {
    foundation::util::writeShortString(std::span(bytes).subspan(kNetworkName, kNetworkNameField), name);
}

QString NetworkRecord::rovora5Version() const {
    return foundation::util::readShortString(std::span(bytes).subspan(kVersion, kVersionField));
}

// --- set-up ------------------------------------------------------------------------------------

DArudezo::DArudezo(SetupTables& tables, TZyklus& cycle, QString descriptionFilePath,
                   const TEinheitDat& units, const TFuehlerDat& sensors)
    : tables_(tables),
      cycle_(cycle),
      units_(units),
      sensors_(sensors),
      description_(std::move(descriptionFilePath)) {}

std::int32_t DArudezo::cycleSeconds() const {
    return cycle_.getZyklusZeit();
}

DArudezo::~DArudezo() {
    // If another registrar has taken the slot since, it stays; otherwise the tables would keep a
    // pointer to a destroyed object.
    if (tables_.channelRegistrar() == this)
        tables_.setChannelRegistrar(nullptr);
}

void DArudezo::markChanged() {
    SetNTS(true);
}

void DArudezo::SetNTS(bool changed) {
    // Clearing touches this flag alone; the cycle settings and the line list keep their own.
    changed_ = changed;
    if (!changed || foundation::g_shuttingDown)
        return;
    if (auto* hub = foundation::app::GlobalNotify())
        hub->NeedToSave();
}

bool DArudezo::NeedToSave() const {
    const LineList* lines = loggerServices().lineList;
    return changed_ || cycle_.NeedToSave() || (lines && lines->NeedToSave());
}

void DArudezo::SetTitle(const QString& title) {
    if (title == info_.title)
        return;
    info_.title = title;
    markChanged();
}

void DArudezo::setBearbeiter(const QString& editor) {
    if (editor == info_.editor)
        return;
    info_.editor = editor;
    markChanged();
}

void DArudezo::setFileComment(const QStringList& lines) {
    info_.comments = lines;
    info_.title.clear();
    info_.editor.clear();
    markChanged();
}

void DArudezo::Neu() {
    info_.clear();
    // The lists are already empty when the cleared observer runs, while the cycle settings and the
    // line list still hold the old measurement.
    own_ = Lists{};
    if (cleared_)
        cleared_();
    cycle_.Neu();
    changed_ = false;
    if (LineList* lines = loggerServices().lineList)
        lines->ClearListe();
}

// --- networks and devices ----------------------------------------------------------------------

bool DArudezo::loadDevice(Lists& lists, std::int32_t typeNumber, int& index, bool changes) {
    index = -1;
    const auto record = description_.recordOfType(typeNumber);
    if (!record)
        return false;
    // The list owns a copy on the heap, so a pointer handed out by GetpInternRec stays good when
    // the list grows. A type already in the list is not looked for here; addNetwork does that
    // before it calls.
    lists.devices.push_back(std::make_unique<DeviceRecord>(*record));
    index = static_cast<int>(lists.devices.size()) - 1;
    if (changes)
        markChanged();
    return true;
}

bool DArudezo::LoadGeraet(std::int32_t typeNumber, int& index) {
    return loadDevice(own_, typeNumber, index, true);
}

bool DArudezo::addNetwork(Lists& lists, std::int32_t typeNumber, std::int16_t address, bool changes) {
    auto& networks = lists.networks;
    const auto existing = std::find_if(networks.begin(), networks.end(),
                                       [&](const auto& n) { return n->address() == address; });
    if (existing != networks.end()) {
        const int device = (*existing)->deviceIndex();
        if (device >= 0 && device < static_cast<int>(lists.devices.size())) {
            if (lists.devices[static_cast<std::size_t>(device)]->typeNumber() == typeNumber) {
                if (networksChanged_)
                    networksChanged_();
                return false;
            }
            // Erasing first also frees a place: with 100 networks the list drops to 99 and the
            // replacement passes the limit below. Removing the device as well would shift the
            // positions that other network records store.
            networks.erase(existing);  // its device record stays in the device list
        }
    }
    int index = -1;
    // Networks of one type share the first device of that type: with types 7, 9 and 7 in the list,
    // a new network of type 7 gets index 0.
    for (std::size_t i = 0; i < lists.devices.size() && index < 0; ++i) {
        if (lists.devices[i]->typeNumber() == typeNumber)
            index = static_cast<int>(i);
    }
    if (index < 0)
        loadDevice(lists, typeNumber, index, changes);
    bool added = false;
    // The index is still -1 when the description file has no such type; then no record is made.
    if (index >= 0 && static_cast<int>(networks.size()) < kMaxNetworkRecords) {
        auto record = std::make_unique<NetworkRecord>();
        foundation::util::putLE<std::int16_t>(record->bytes, 0, static_cast<std::int16_t>(index));
        foundation::util::putLE<std::int16_t>(record->bytes, 2, address);
        auto at = networks.end();
        if (lists.sortedNetworks) {
            // Inserts before the first address that is not smaller, which keeps the list
            // ascending: 5 goes between 3 and 7. With sortedNetworks off the record goes to the
            // end.
            at = std::lower_bound(networks.begin(), networks.end(), address,
                                  [](const auto& n, std::int16_t a) { return n->address() < a; });
        }
        networks.insert(at, std::move(record));
        if (networksChanged_)
            networksChanged_();
        added = true;
    }
    // Reached even when no record went in, since an old one may have been erased above.
    if (changes)
        markChanged();
    return added;
}

bool DArudezo::AddTonetzWerk(std::int32_t typeNumber, std::int16_t address) {
    return addNetwork(own_, typeNumber, address, true);
}

// An address that is not in the list is passed over, and the result is true either way.
bool DArudezo::AddRovora5Stuff(std::int16_t address, const QString& version, std::uint8_t kind) {
    NetworkRecord* record = nullptr;
    if (IsInNetzListe(address, &record, nullptr)) {
        record->bytes[45] = kind;
        foundation::util::writeShortString(std::span(record->bytes).subspan(kVersion, kVersionField),
                                           version.left(8));
        // writeBlock stores this mark as the record's flag; a record loaded without its flag has
        // its version text emptied.
        record->rovora5Valid = true;
        if (networksChanged_)
            networksChanged_();
    }
    return true;
}

bool DArudezo::ThisToolIsRovora5(std::int16_t address) const {
    NetworkRecord* record = nullptr;
    return IsInNetzListe(address, &record, nullptr) && record->rovora5Kind() == 2;
}

// Searches the set-up's own list from the front and reports the first match. Either out-pointer
// may be null; a miss sets those given to null and -1, so callers need not preset them.
bool DArudezo::IsInNetzListe(std::int16_t address, NetworkRecord** record, int* index) const {
    for (std::size_t i = 0; i < own_.networks.size(); ++i) {
        if (own_.networks[i]->address() == address) {
            if (record)
                *record = own_.networks[i].get();
            if (index)
                *index = static_cast<int>(i);
            return true;
        }
    }
    if (record)
        *record = nullptr;
    if (index)
        *index = -1;
    return false;
}

bool DArudezo::IsInGeraeteListe(std::int32_t typeNumber, int& index) const {
    for (std::size_t i = 0; i < own_.devices.size(); ++i) {
        if (own_.devices[i]->typeNumber() == typeNumber) {
            index = static_cast<int>(i);
            return true;
        }
    }
    index = -1;
    return false;
}

NetworkRecord* DArudezo::GetpNetzRecord(int index) const {
    return index >= 0 && index < static_cast<int>(own_.networks.size())
               ? own_.networks[static_cast<std::size_t>(index)].get()
               : nullptr;
}

DeviceRecord* DArudezo::GetpInternRec(int index) const {
    return index >= 0 && index < static_cast<int>(own_.devices.size())
               ? own_.devices[static_cast<std::size_t>(index)].get()
               : nullptr;
}

int DArudezo::GetpNetzByPointer(const NetworkRecord* record) const {
    for (std::size_t i = 0; i < own_.networks.size(); ++i) {
        if (own_.networks[i].get() == record)
            return static_cast<int>(i);
    }
    return -1;
}

int DArudezo::GetpInternByPointer(const DeviceRecord* record) const {
    for (std::size_t i = 0; i < own_.devices.size(); ++i) {
        if (own_.devices[i].get() == record)
            return static_cast<int>(i);
    }
    return -1;
}

DeviceRecord* DArudezo::getpInternRecByNetzAdress(std::int16_t address) const {
    NetworkRecord* record = nullptr;
    // A stored index outside the device list gives null through the range check in GetpInternRec,
    // the same answer as for an unknown address.
    return IsInNetzListe(address, &record, nullptr) ? GetpInternRec(record->deviceIndex()) : nullptr;
}

std::int16_t DArudezo::getNetzAdresse(int index) const {
    const NetworkRecord* record = GetpNetzRecord(index);
    return record ? record->address() : std::int16_t{-2};
}

std::uint16_t DArudezo::ChannelsStartingAt(std::int16_t address) const {
    const DeviceRecord* device = getpInternRecByNetzAdress(address);
    return device ? device->firstChannel() : 0;
}

// --- description file --------------------------------------------------------------------------

std::int32_t DArudezo::FindGeraet(const QString& text, bool fallback) const {
    return description_.FindGeraet(text, fallback);
}

bool DArudezo::QueryDevType(const QString& text) const {
    return description_.QueryDevType(text);
}

std::optional<DeviceRecord> DArudezo::LadeGeraetExplizit(const QString& name, bool fallback) const {
    return description_.LadeGeraetExplizit(name, fallback);
}

CommandResult DArudezo::getCommand(std::int16_t address, int index) const {
    const DeviceRecord* device = getpInternRecByNetzAdress(address);
    if (!device)
        return CommandResult{};
    // The device is looked up again by name in the description, and the command is taken from that
    // record, not from the one in the device list.
    const auto fresh = description_.LadeGeraetExplizit(device->name(), true);
    if (!fresh)
        return CommandResult{};
    return DescriptionFile::command(*fresh, index);
}

bool DArudezo::ToolIsRovora() const {
    // False just for a single device whose flag is 1; an empty list or several devices give true.
    // The size test also keeps front() off an empty list.
    return own_.devices.size() != 1 || own_.devices.front()->flag() != 1;
}

}  // namespace logger::setup
