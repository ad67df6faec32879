/*
 * Answers lookups and edits on a list of devices kept sorted by CAN identifier, which lets a
 * binary search find them. Lookups go from identifier to index to entry, and an absent device ends
 * in null or a fixed fallback value. An edit builds a new entry and swaps it into the old one's
 * slot, so a reader still holding the old pointer is not disturbed. Methods nest their locking,
 * for example SetEEPromData calling replaceImage, which works only because the mutex is recursive.
 * Walks that run callbacks or build name lists use the copy from entries() instead of the live
 * list.
 */
#include "logger/tables/ixon_array.h"

#include "foundation/text/lang.h"
#include "foundation/util/ansi.h"
#include "logger/images/image_factory.h"
#include "logger/images/vocabulary.h"
#include "logger/tables/systemtabelle.h"

#include <algorithm>

namespace logger::tables {

using images::TIxon200;
using Guard = std::lock_guard<std::recursive_mutex>;

namespace {
// Longest name, in QString characters, that addCanID and SetIxonName store. Names taken over from
// a master entry are not cut here.
constexpr int kNameLength = 40;
}  // namespace

std::shared_ptr<TIxon200> freshImage(const TIxon200& source, const TIxon200* replaced) {
    std::shared_ptr<TIxon200> image = images::copyImage(source);
    // Without a replaced image the pump flag stays as copyImage left it.
    if (replaced)
        image->SetPumpeIstAn(replaced->GetPumpeIstAn());
    return image;
}

// lock_ is set here in either case, so the methods dereference it without a check. registry_ may
// stay null, and its users test for that.
tIxonArray::tIxonArray(std::shared_ptr<std::recursive_mutex> lock, TSystemtabelle* registry)
    : lock_(lock ? std::move(lock) : std::make_shared<std::recursive_mutex>()), registry_(registry) {}

tIxonArray::~tIxonArray() = default;

// --- under the lock ----------------------------------------------------------------------------

int tIxonArray::indexOf(std::int32_t canId) const {
    // The binary search needs devices_ in identifier order. Insertions through insertSorted and
    // replacements that keep the identifier preserve it. With identifiers 3, 5, 5, 9, a search for
    // 5 gives index 1, the first of the two, while a search for 6 stops at 9 and gives -1.
    const auto it = std::lower_bound(devices_.begin(), devices_.end(), canId,
                                     [](const EntryPtr& e, std::int32_t id) { return e->canId() < id; });
    if (it == devices_.end() || (*it)->canId() != canId)
        return -1;
    return static_cast<int>(it - devices_.begin());
}

// In identifier order, in front of entries with the same identifier (as the sorted list inserts).
void tIxonArray::insertSorted(std::vector<EntryPtr>& list, EntryPtr entry) const {
    // lower_bound puts the new entry before its equals: adding 5 to 3, 5, 9 makes the new one
    // index 1 and the old one index 2. indexOf then finds the newer entry.
    const auto it = std::lower_bound(list.begin(), list.end(), entry->canId(),
                                     [](const EntryPtr& e, std::int32_t id) { return e->canId() < id; });
    list.insert(it, std::move(entry));
}

// Accepts the -1 of indexOf, so at(indexOf(id)) gives null for an unknown identifier without a
// separate test.
EntryPtr tIxonArray::at(int index) const {
    if (index < 0 || index >= static_cast<int>(devices_.size()))
        return nullptr;
    return devices_[static_cast<std::size_t>(index)];
}

// Takes the lock itself, so its callers need not hold it.
bool tIxonArray::anyType(std::uint8_t type) const {
    Guard guard(*lock_);
    return std::any_of(devices_.begin(), devices_.end(),
                       [type](const EntryPtr& e) { return e->typeCode() == type; });
}

// --- lookups -----------------------------------------------------------------------------------

int tIxonArray::FindCanID(std::int32_t canId) const {
    Guard guard(*lock_);
    return indexOf(canId);
}

EntryPtr tIxonArray::ReturnIxonEntry(std::int32_t canId) const {
    // One guard covers both the search and the access, so the index cannot go stale between them.
    Guard guard(*lock_);
    return at(indexOf(canId));
}

std::int32_t tIxonArray::GetCanID(int index) const {
    Guard guard(*lock_);
    const EntryPtr e = at(index);
    return e ? e->canId() : -1;
}

std::uint8_t tIxonArray::GetIxonTyp(int index) const {
    Guard guard(*lock_);
    const EntryPtr e = at(index);
    // An entry whose type code is 0 gives the same answer as an index outside the list.
    return e ? e->typeCode() : 0;
}

// Null means either that the device is absent or that its entry has no image.
std::shared_ptr<const TIxon200> tIxonArray::getEEPromData(std::int32_t canId) const {
    const EntryPtr e = ReturnIxonEntry(canId);
    return e ? e->image() : nullptr;
}

std::shared_ptr<const TIxon200> tIxonArray::GetIxonWithIndex(int index) const {
    Guard guard(*lock_);
    const EntryPtr e = at(index);
    return e ? e->image() : nullptr;
}

int tIxonArray::GetCount() const {
    Guard guard(*lock_);
    return static_cast<int>(devices_.size());
}

QString tIxonArray::GetIxonName(std::int32_t canId, bool withType) const {
    // The entry is never changed after it is handed out, so the rest of the method reads it
    // without the lock.
    const EntryPtr e = ReturnIxonEntry(canId);
    if (!e)
        return QStringLiteral("NAN");
    if (!withType || !e->image())
        return e->name();
    // The type text comes from the image, not from the entry's type code. For identifier 5 and the
    // name Hof the result is "Hof (<type> ID: 5)"; with an empty name it is "<type> ID: 5" without
    // brackets.
    const QString suffix =
        images::getIxonKennung(e->image()->GetIxonTyp()) + QStringLiteral(" ID: ") + QString::number(canId);
    return e->name().isEmpty() ? suffix : e->name() + QStringLiteral(" (") + suffix + QLatin1Char(')');
}

// An unknown identifier gives an empty string here, not the "NAN" of GetIxonName.
QString tIxonArray::GetIxonBeschreibung(std::int32_t canId) const {
    const EntryPtr e = ReturnIxonEntry(canId);
    return e ? e->name() : QString();
}

QString tIxonArray::GetIxonKanalBeschreibung(std::int32_t canId, int channel) const {
    const auto image = getEEPromData(canId);
    return image ? foundation::util::fromAnsi(image->getKanalBeschreibung(channel)) : QString();
}

bool tIxonArray::DoIHaveAnZA() const {
    return anyType(kCentralActuatorType);
}

bool tIxonArray::DoIHaveAnGA() const {
    return anyType(kGroupActuatorType);
}

bool tIxonArray::DoIHaveAnAktor() const {
    return DoIHaveAnZA() || DoIHaveAnGA();
}

bool tIxonArray::GetHasCanDisplays() const {
    Guard guard(*lock_);
    return std::any_of(devices_.begin(), devices_.end(), [](const EntryPtr& e) {
        // Judged by the stored image, so an entry that has no image yet does not count, whatever
        // its type code says.
        return e->image() && e->image()->kind() == images::ImageKind::CanDisplay;
    });
}

std::vector<EntryPtr> tIxonArray::entries() const {
    Guard guard(*lock_);
    // Copies only the pointers. The caller keeps its entries alive, but does not see additions,
    // removals or replacements made later.
    return devices_;
}

void tIxonArray::Iterate(const IterateCallback& callback) const {
    // Calling an empty std::function would throw, so it is ruled out before the list is copied.
    if (!callback)
        return;
    for (const EntryPtr& e : entries())
        callback(e->canId(), e);
}

void tIxonArray::JoinListIterate(const IterateCallback& callback) const {
    if (!callback)
        return;
    std::vector<EntryPtr> joined;
    {
        Guard guard(*lock_);
        // The join list exists only from DazuLaden until EndMerge; outside a merge there is
        // nothing to visit.
        if (!join_)
            return;
        joined = *join_;
    }
    for (const EntryPtr& e : joined)
        callback(e->canId(), e);
}

QStringList tIxonArray::FillStringList() const {
    QStringList names;
    for (const EntryPtr& e : entries())
        names << GetIxonName(e->canId(), true);
    return names;
}

std::vector<tIxonArray::NamedImage> tIxonArray::SelectiveFillStringList(
    const std::function<bool(std::uint8_t)>& filter) const {
    std::vector<NamedImage> names;
    for (const EntryPtr& e : entries()) {
        if (!filter || filter(e->typeCode()))
            names.push_back({GetIxonName(e->canId(), true), e->image()});
    }
    return names;
}

// --- changes -----------------------------------------------------------------------------------

int tIxonArray::addCanID(std::int32_t canId, std::uint8_t typeCode) {
    // The entry is built before the lock is taken, so the text lookup does not hold up other
    // threads.
    TIxonEntry entry(canId, typeCode);
    if (typeCode == kCentralActuatorType) {
        // The cut applies to the whole text including the identifier. With the text Zentralaktor
        // and identifier 7 the name is "Zentralaktor (ID: 7)", 20 characters.
        entry = entry.withName((foundation::text::GetText(0, QStringLiteral("Zentralaktor")) +
                                QStringLiteral(" (ID: ") + QString::number(canId) + QLatin1Char(')'))
                                   .left(kNameLength));
    }
    int index = -1;
    {
        Guard guard(*lock_);
        // Checked under the same guard as the insertion, so two threads cannot both add the same
        // identifier.
        if (indexOf(canId) >= 0)
            return -1;
        insertSorted(devices_, std::make_shared<const TIxonEntry>(std::move(entry)));
        // insertSorted does not report its position. As the identifier was absent before, this
        // search can only find the new entry.
        index = indexOf(canId);
    }
    FireUpdate();
    return index;
}

void tIxonArray::SetIxonName(std::int32_t canId, const QString& name) {
    {
        Guard guard(*lock_);
        const int i = indexOf(canId);
        // Entries are const, so a renamed copy takes the slot. The identifier stays the same and
        // with it the sort order.
        if (i >= 0)
            devices_[static_cast<std::size_t>(i)] = std::make_shared<const TIxonEntry>(
                devices_[static_cast<std::size_t>(i)]->withName(name.left(kNameLength)));
    }
    SetNTS(true);
}

// Raises no need-to-save message itself; a caller for whom the new image is a document change has
// to do that, as SetEEPromData does.
void tIxonArray::replaceImage(std::int32_t canId, std::shared_ptr<const TIxon200> image) {
    if (!image)
        return;
    Guard guard(*lock_);
    const int i = indexOf(canId);
    if (i < 0)
        return;
    const EntryPtr& old = devices_[static_cast<std::size_t>(i)];
    // The entry's type code always picks the class of the image it stores, so that the next load
    // reads as many bytes as were written.
    const std::uint8_t code = images::consistentTypeCode(old->typeCode(), image->kind());
    // The new entry is complete before the assignment releases the old one, so the reference into
    // the slot stays valid while it is needed.
    devices_[static_cast<std::size_t>(i)] =
        std::make_shared<const TIxonEntry>(old->withTypeCode(code).withImage(std::move(image)));
}

void tIxonArray::SetEEPromData(std::int32_t canId, const TIxon200& image) {
    {
        Guard guard(*lock_);
        const int i = indexOf(canId);
        if (i < 0)
            return;
        // The lock is held from the search to the replacement, so the pump flag is taken from the
        // very image that is being replaced.
        replaceImage(canId, freshImage(image, devices_[static_cast<std::size_t>(i)]->image().get()));
    }
    SetNTS(true);
}

void tIxonArray::Delete(int index) {
    // Has to come before the removal: InformiereCandisplays does nothing unless the system tables
    // still have an image for this identifier.
    if (!isMaster())
        InformiereCandisplays(GetCanID(index), false);
    {
        Guard guard(*lock_);
        // An index outside the list ends here, without a need-to-save message or an update event.
        if (index < 0 || index >= static_cast<int>(devices_.size()))
            return;
        devices_.erase(devices_.begin() + index);
    }
    SetNTS(true);
    FireUpdate();
}

void tIxonArray::deleteWithCanID(std::int32_t canId) {
    const int i = FindCanID(canId);
    if (i >= 0)
        Delete(i);
}

void tIxonArray::DeleteAllIxonWithoutEEprom() {
    {
        Guard guard(*lock_);
        // Runs backwards because an erase shifts the entries behind it. Removing index 2 of 4
        // moves index 3 down to 2, and that entry has already been checked.
        for (int i = static_cast<int>(devices_.size()) - 1; i >= 0; --i) {
            const EntryPtr& e = devices_[static_cast<std::size_t>(i)];
            // Removes only entries that are flagged as having an image but hold none. Entries
            // without the flag are kept.
            if (e->hasImage() && !e->image())
                devices_.erase(devices_.begin() + i);
        }
    }
    SetNTS(true);
}

void tIxonArray::UpdateIxonEntryFromMaster(std::int32_t canId, const TIxonEntry& masterEntry) {
    {
        Guard guard(*lock_);
        const int i = indexOf(canId);
        if (i < 0)
            return;
        // Holds the pointer itself and not a reference to the slot, because the next statement
        // overwrites the slot and the old image is still needed for its pump flag.
        const EntryPtr old = devices_[static_cast<std::size_t>(i)];
        devices_[static_cast<std::size_t>(i)] =
            std::make_shared<const TIxonEntry>(old->withName(masterEntry.name()));
        // A master entry without an image updates the name only; the device keeps its own image.
        if (masterEntry.image())
            replaceImage(canId, freshImage(*masterEntry.image(), old->image().get()));
    }
    SetNTS(true);
}

void tIxonArray::AssignIxonEntryFromMaster(std::int32_t canId, const TIxonEntry& masterEntry) {
    // A network without system tables skips this question and takes the device in any case.
    if (registry_ && !registry_->IsNotAssigned(canId, this))
        return;  // another table holds it
    if (FindCanID(canId) < 0)
        addCanID(canId, masterEntry.typeCode());
    {
        Guard guard(*lock_);
        // Searched again because the lock was free since the check above. The master's name also
        // replaces the default name addCanID gives a central actuator.
        const int i = indexOf(canId);
        if (i >= 0) {
            devices_[static_cast<std::size_t>(i)] = std::make_shared<const TIxonEntry>(
                devices_[static_cast<std::size_t>(i)]->withName(masterEntry.name()));
        }
    }
    // Stores a copy, so the two networks do not share one image object.
    if (masterEntry.image())
        SetEEPromData(canId, *masterEntry.image());
    SetNTS(true);
}

void tIxonArray::AssignMasterList(const tIxonArray& master) {
    // Only adds or updates: devices of this network that the master lacks stay in the list.
    for (const EntryPtr& e : master.entries())
        AssignIxonEntryFromMaster(e->canId(), *e);
    SetNTS(true);
}

void tIxonArray::SetPhoneEntry(const QString& phone) {
    {
        Guard guard(*lock_);
        // Setting the same number again must not mark the document as changed.
        if (phone == phone_)
            return;
        phone_ = phone;
    }
    SetNTS(true);
}

void tIxonArray::SetIpEntry(const QString& host) {
    {
        Guard guard(*lock_);
        if (host == host_)
            return;
        host_ = host;
    }
    SetNTS(true);
}

void tIxonArray::SetUseTCPIPEntry(bool useTcp) {
    // exchange stores the new value and returns the previous one in a single atomic step, so an
    // unchanged setting is recognised without the lock.
    if (useTcp_.exchange(useTcp) == useTcp)
        return;
    SetNTS(true);
}

QString tIxonArray::phone() const {
    Guard guard(*lock_);
    return phone_;
}

QString tIxonArray::host() const {
    Guard guard(*lock_);
    return host_;
}

}  // namespace logger::tables
