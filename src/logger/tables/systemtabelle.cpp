/*
 * Manages a master network of devices and a name-ordered list of tables, each with its own
 * network, all built on one shared recursive mutex. New names and images go to the master first,
 * and its resulting entry is then passed to every table's network; device names, images and
 * descriptions are read from the master alone. A table record is not altered once it is in the
 * list: a rename swaps in a changed copy, so a copied list can be walked without the lock. Adding,
 * deleting or renaming a table fires the update events after the method's own guard has ended.
 */
#include "logger/tables/systemtabelle.h"

#include "foundation/text/lang.h"
#include "foundation/util/ansi.h"
#include "foundation/util/handles.h"
#include "foundation/util/le_bytes.h"
#include "logger/protocol/readout_stream.h"
#include "logger/protocol/transfer.h"
#include "logger/services.h"

#include <algorithm>

namespace logger::tables {

using images::TIxon200;
using Guard = std::lock_guard<std::recursive_mutex>;

namespace {
constexpr std::size_t kTableNameField = 41;

// Takes the raw name bytes after the length byte at 4. The length is capped at 40, so a stored
// length of 200 reads bytes 5 to 44 and stays inside the name field.
QByteArray storedNameBytes(const std::array<std::uint8_t, kTableRecordSize>& stored) {
    const int length = std::min<int>(stored[4], kTableNameField - 1);
    return QByteArray(reinterpret_cast<const char*>(stored.data() + 5), length);
}
}  // namespace

// Orders names by unsigned byte value, not by locale, so a byte of 0xE4 sorts after every ASCII
// letter. When one name is the start of the other, the shorter comes first: "Ab" before "Abc".
int compareStoredNames(const QByteArray& a, const QByteArray& b) {
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        const auto x = static_cast<std::uint8_t>(a[i]);
        const auto y = static_cast<std::uint8_t>(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

std::int32_t TSystemtabelle::TableRecord::handle() const {
    return foundation::util::getLE<std::int32_t>(stored, 0);
}

QString TSystemtabelle::TableRecord::name() const {
    return foundation::util::readShortString(std::span(stored).subspan(4, kTableNameField));
}

// The mutex is made before the master because newNetwork() passes it on to each network. It must
// be recursive: methods here call one another, and call into networks, while holding it.
TSystemtabelle::TSystemtabelle() : lock_(std::make_shared<std::recursive_mutex>()) {
    master_ = newNetwork();
    master_->setMaster(true);
}

TSystemtabelle::~TSystemtabelle() = default;

std::shared_ptr<tIxonArray> TSystemtabelle::newNetwork() {
    auto network = std::make_shared<tIxonArray>(lock_, this);
    network->SetShowJoinMessage(showJoinMessage_);
    return network;
}

// The new master is complete before the lock is taken, so other threads see either the old set-up
// or the new one. A caller that still holds an old network keeps it alive through its shared
// pointer.
void TSystemtabelle::Neu() {
    auto master = newNetwork();
    master->setMaster(true);
    {
        Guard guard(*lock_);
        tables_.clear();
        master_ = std::move(master);
    }
    SetNTS(false);
}

// The document counts as changed when this object, the master or any table's network has its flag
// set, so clearing the flag here alone need not make the answer false.
bool TSystemtabelle::GetNTS() const {
    if (tIxonBasis::GetNTS() || master()->GetNTS())
        return true;
    const auto list = tables();
    return std::any_of(list.begin(), list.end(), [](const TablePtr& t) { return t->network->GetNTS(); });
}

std::shared_ptr<tIxonArray> TSystemtabelle::master() const {
    Guard guard(*lock_);
    return master_;
}

// Returns a copy of the pointer list. Callers loop over it without the lock, and the records in it
// stay alive even if a table is deleted meanwhile.
std::vector<TSystemtabelle::TablePtr> TSystemtabelle::tables() const {
    Guard guard(*lock_);
    return tables_;
}

// The caller must hold the lock, and the list must already be in order for the binary search. A
// table whose name equals existing ones goes in front of them.
void TSystemtabelle::insertByName(TablePtr table) {
    const QByteArray name = storedNameBytes(table->stored);
    const auto it =
        std::lower_bound(tables_.begin(), tables_.end(), name, [](const TablePtr& t, const QByteArray& n) {
            return compareStoredNames(storedNameBytes(t->stored), n) < 0;
        });
    tables_.insert(it, std::move(table));
}

// --- tables ------------------------------------------------------------------------------------

int TSystemtabelle::Add(const QString& name) {
    auto record = std::make_shared<TableRecord>();
    foundation::util::putLE<std::int32_t>(record->stored, 0, foundation::util::GetSystemHandle());
    foundation::util::writeShortString(std::span(record->stored).subspan(4, kTableNameField), name);
    record->network = newNetwork();
    const TableRecord* added = record.get();
    int index = -1;
    {
        Guard guard(*lock_);
        insertByName(std::move(record));
        // The new table is found by address, since names may repeat, and under the same guard as
        // the insertion, so no other thread can shift it in between.
        for (std::size_t i = 0; i < tables_.size(); ++i) {
            if (tables_[i].get() == added)
                index = static_cast<int>(i);
        }
    }
    // Callbacks run after the guard has ended. One that adds or deletes tables can make the index
    // returned below out of date.
    FireUpdate();
    SetNTS(true);
    return index;
}

// An empty name, an index out of range or an unchanged name leaves without setting the flag or
// firing events.
void TSystemtabelle::rename(int index, const QString& name) {
    if (name.isEmpty())
        return;
    {
        Guard guard(*lock_);
        if (index < 0 || index >= static_cast<int>(tables_.size()) ||
            tables_[static_cast<std::size_t>(index)]->name() == name)
            return;
        // The copy keeps the handle and shares the same network, so only the name differs. Readers
        // holding the old record still see the old name. The table's index may change with its
        // place in the order, while its handle does not.
        auto renamed = std::make_shared<TableRecord>(*tables_[static_cast<std::size_t>(index)]);
        foundation::util::writeShortString(std::span(renamed->stored).subspan(4, kTableNameField), name);
        tables_.erase(tables_.begin() + index);
        insertByName(std::move(renamed));  // a renamed table keeps the name order
    }
    SetNTS(true);
    FireUpdate();
}

void TSystemtabelle::Delete(int index) {
    bool removed = false;
    {
        Guard guard(*lock_);
        if (index >= 0 && index < static_cast<int>(tables_.size())) {
            tables_.erase(tables_.begin() + index);
            removed = true;
        }
    }
    if (removed)
        FireUpdate();
    SetNTS(true);
}

int TSystemtabelle::GetCount() const {
    Guard guard(*lock_);
    return static_cast<int>(tables_.size());
}

// Gives -1 for an index outside the list, the same answer that the index and handle searches below
// give when they find nothing.
std::int32_t TSystemtabelle::GetHandle(int index) const {
    Guard guard(*lock_);
    if (index < 0 || index >= static_cast<int>(tables_.size()))
        return -1;
    return tables_[static_cast<std::size_t>(index)]->handle();
}

int TSystemtabelle::getIndexFromHandle(std::int32_t handle) const {
    Guard guard(*lock_);
    for (std::size_t i = 0; i < tables_.size(); ++i) {
        if (tables_[i]->handle() == handle)
            return static_cast<int>(i);
    }
    return -1;
}

// Takes the lock and then calls getIndexFromHandle, which takes it again; holding it throughout
// keeps the index valid until the record is copied. The copy still shares the table's network.
std::optional<TSystemtabelle::TableRecord> TSystemtabelle::GetSystemRecord(std::int32_t handle) const {
    Guard guard(*lock_);
    const int i = getIndexFromHandle(handle);
    if (i < 0)
        return std::nullopt;
    return *tables_[static_cast<std::size_t>(i)];
}

// An unknown handle gives an empty string, which a caller cannot tell from a table with an empty
// name.
QString TSystemtabelle::getHandleName(std::int32_t handle) const {
    const auto record = GetSystemRecord(handle);
    return record ? record->name() : QString();
}

std::shared_ptr<tIxonArray> TSystemtabelle::getIxonArray(std::int32_t handle) const {
    const auto record = GetSystemRecord(handle);
    return record ? record->network : nullptr;
}

std::shared_ptr<tIxonArray> TSystemtabelle::getIIxonArray(int index) const {
    Guard guard(*lock_);
    if (index < 0 || index >= static_cast<int>(tables_.size()))
        return nullptr;
    return tables_[static_cast<std::size_t>(index)]->network;
}

std::shared_ptr<tIxonArray> TSystemtabelle::getZAIxonArray(int index) const {
    auto network = getIIxonArray(index);
    return network && network->DoIHaveAnAktor() ? network : nullptr;
}

// Compares addresses, not contents. The master is not in the table list, so it gives -1.
std::int32_t TSystemtabelle::getHandleWithArray(const tIxonArray* network) const {
    Guard guard(*lock_);
    for (const TablePtr& t : tables_) {
        if (t->network.get() == network)
            return t->handle();
    }
    return -1;
}

QStringList TSystemtabelle::FillStringList(bool withAll) const {
    QStringList names;
    if (withAll)
        names << foundation::text::GetText(0, QStringLiteral("Alle Geräte"));
    for (const TablePtr& t : tables())
        names << t->name();
    return names;
}

// The value is stored as well as passed on, so that newNetwork() gives it to networks made later.
void TSystemtabelle::SetShowJoinMessage(bool show) {
    showJoinMessage_ = show;
    master()->SetShowJoinMessage(show);
    for (const TablePtr& t : tables())
        t->network->SetShowJoinMessage(show);
}

// --- devices -----------------------------------------------------------------------------------

EntryPtr TSystemtabelle::getIxonEntry(std::int32_t canId) const {
    return master()->ReturnIxonEntry(canId);
}

bool TSystemtabelle::GetCanIDExists(std::int32_t canId) const {
    return master()->FindCanID(canId) >= 0;
}

std::shared_ptr<const TIxon200> TSystemtabelle::getEEPromData(std::int32_t canId) const {
    return master()->getEEPromData(canId);
}

// Gives -1 when the handle is unknown or the table already has the device, and then the master is
// left alone too. Otherwise the result comes from the table's network, not from the master.
int TSystemtabelle::addCanID(std::int32_t handle, std::int32_t canId, std::uint8_t typeCode) {
    const auto network = getIxonArray(handle);
    if (!network || network->FindCanID(canId) >= 0)
        return -1;
    master()->addCanID(canId, typeCode);
    const int index = network->addCanID(canId, typeCode);
    SetNTS(true);
    return index;
}

void TSystemtabelle::SetEEPromData(std::int32_t canId, const TIxon200& image) {
    const auto m = master();
    m->SetEEPromData(canId, image);
    // The entry is fetched after the change because the master replaces entries instead of editing
    // them; one fetched earlier would carry the old image to the tables.
    if (const EntryPtr entry = m->ReturnIxonEntry(canId)) {
        for (const TablePtr& t : tables())
            t->network->UpdateIxonEntryFromMaster(canId, *entry);
    }
    SetNTS(true);
}

void TSystemtabelle::SetIxonName(std::int32_t canId, const QString& name) {
    const auto m = master();
    m->SetIxonName(canId, name);
    if (const EntryPtr entry = m->ReturnIxonEntry(canId)) {
        for (const TablePtr& t : tables())
            t->network->UpdateIxonEntryFromMaster(canId, *entry);
    }
    SetNTS(true);
}

QString TSystemtabelle::GetIxonName(std::int32_t canId, bool withType) const {
    return master()->GetIxonName(canId, withType);
}

QString TSystemtabelle::GetIxonBeschreibung(std::int32_t canId) const {
    return master()->GetIxonBeschreibung(canId);
}

QString TSystemtabelle::GetIxonKanalBeschreibung(std::int32_t canId, int channel) const {
    return master()->GetIxonKanalBeschreibung(canId, channel);
}

// The device leaves the tables before the master, so no table is left with a device that the
// master has already dropped.
void TSystemtabelle::deleteWithCanID(std::int32_t canId) {
    for (const TablePtr& t : tables())
        t->network->deleteWithCanID(canId);
    master()->deleteWithCanID(canId);
    SetNTS(true);
}

void TSystemtabelle::DeleteAllIxonWithoutEEprom() {
    master()->DeleteAllIxonWithoutEEprom();
    for (const TablePtr& t : tables())
        t->network->DeleteAllIxonWithoutEEprom();
    SetNTS(true);
}

void TSystemtabelle::AssignAll(tIxonArray& network) {
    network.AssignMasterList(*master());
}

void TSystemtabelle::Iterate(const tIxonArray::IterateCallback& callback) const {
    master()->Iterate(callback);
}

// When several tables have the device, the first in name order wins. The master is not searched,
// so a device known only there gives null.
std::shared_ptr<tIxonArray> TSystemtabelle::FindeIxonArrayForCanID(std::int32_t canId) const {
    Guard guard(*lock_);
    for (const TablePtr& t : tables_) {
        if (t->network->FindCanID(canId) >= 0)
            return t->network;
    }
    return nullptr;
}

bool TSystemtabelle::IsThisAlsoAssignedToOtherArrays(std::int32_t canId, std::int32_t handle) const {
    const auto list = tables();
    return std::any_of(list.begin(), list.end(), [&](const TablePtr& t) {
        return t->handle() != handle && t->network->FindCanID(canId) >= 0;
    });
}

// The given network is left out of the search. With null nothing is left out, and a device in any
// table makes the answer false.
bool TSystemtabelle::IsNotAssigned(std::int32_t canId, const tIxonArray* network) const {
    const auto list = tables();
    return std::none_of(list.begin(), list.end(), [&](const TablePtr& t) {
        return t->network.get() != network && t->network->FindCanID(canId) >= 0;
    });
}

bool TSystemtabelle::FindThisOneInOtherArray(std::int32_t canId, const tIxonArray* network) const {
    return !IsNotAssigned(canId, network);
}

// Walks the master's entries and stops at the first device that no table has; an empty master
// gives false.
bool TSystemtabelle::isOneNotAssigned() const {
    for (const EntryPtr& e : master()->entries()) {
        if (!FindeIxonArrayForCanID(e->canId()))
            return true;
    }
    return false;
}

void TSystemtabelle::SetPumpenStatus(std::int32_t canId, bool record, bool pumpOn) {
    const EntryPtr entry = getIxonEntry(canId);
    if (!entry)
        return;
    // The pump state is set on the image the entry already shares, without making a new entry. A
    // device without an image skips this but can still be recorded below.
    if (entry->image())
        entry->image()->SetPumpeIstAn(pumpOn);
    if (record) {
        if (LineList* lines = loggerServices().lineList)
            lines->AddPumpenStartStopDaten(canId, pumpOn);
    }
}

// The initialiser of the outer static runs once, on the first call, so the time-out is loaded and
// the lookup installed a single time, before any caller gets the tables.
TSystemtabelle& SystemTables() {
    static TSystemtabelle& tables = []() -> TSystemtabelle& {
        static TSystemtabelle t;
        // The read-out time-out is read when the program's system tables come into being; the engine
        // finds a device's memory block length in their images.
        protocol::LoadSpLeseDelay();
        protocol::Trans().setTransferBlockLenLookup([](std::int32_t canId) -> std::uint16_t {
            const auto image = t.getEEPromData(canId);
            // A device that is unknown or has no image yields length 0.
            return image ? image->getTransferBlockLen() : 0;
        });
        return t;
    }();
    return tables;
}

}  // namespace logger::tables
