// The system-table block of a measurement document, the merge of another document's block, and the
// binding of the devices' channels to the measurement set-up.

#include "foundation/util/ansi.h"
#include "foundation/util/handles.h"
#include "logger/tables/systemtabelle.h"

namespace logger::tables {

using Guard = std::lock_guard<std::recursive_mutex>;

namespace {
// A table's stored part and at least the count of its network block.
constexpr int kSmallestTable = static_cast<int>(kTableRecordSize) + 2;
}  // namespace

// Writes the tag, the master network, a 16-bit table count and then, for each table, its 45 stored
// bytes followed by its network. LoadFromFile and DazuLaden read in exactly this order, so a
// change here must be made in both. The first part that fails ends the save with false.
bool TSystemtabelle::SaveToFile(QIODevice& stream, bool clearsChanged) {
    const auto list = tables();
    if (list.size() > static_cast<std::size_t>(kMaxStoredCount))
        return false;
    BlockWriter head;
    head.value(kSystemTableBlockTag);
    if (!head.flushTo(stream) || !master()->SaveToFile(stream, clearsChanged))
        return false;
    BlockWriter count;
    count.value(static_cast<std::int16_t>(list.size()));
    if (!count.flushTo(stream))
        return false;
    for (const TablePtr& t : list) {
        BlockWriter record;
        record.raw(t->stored);
        if (!record.flushTo(stream) || !t->network->SaveToFile(stream, clearsChanged))
            return false;
    }
    // Reached only when every part was written, so a failed save leaves the registry's own change
    // flag as it was.
    if (clearsChanged)
        tIxonBasis::SetNTS(false);
    return true;
}

// Does not empty the table list itself: tables already in the registry stay beside the loaded ones
// unless Neu() ran before. When a later table fails, the ones read before it remain inserted.
void TSystemtabelle::LoadFromFile(BlockReader& reader) {
    if (!reader.tag(kSystemTableBlockTag))
        return;  // no block: the registry stays as it was
    master()->LoadFromFile(reader);
    if (reader.failed())
        return;
    int count = 0;
    if (reader.count(kSmallestTable, count) != BlockReader::Count::Read)
        return;
    // With stored handles 3, 7 and 5 this ends at 7; without tables it stays -1.
    std::int32_t largestHandle = -1;
    for (int i = 0; i < count; ++i) {
        const qint64 at = reader.pos();
        auto record = std::make_shared<TableRecord>();
        if (!reader.read(record->stored)) {
            reader.failCutShort(at);
            return;
        }
        record->network = newNetwork();
        record->network->LoadFromFile(reader);
        if (reader.failed())
            return;
        largestHandle = std::max(largestHandle, record->handle());
        // The lock is taken only once the table is complete, so another thread never finds one
        // whose network is still being read.
        Guard guard(*lock_);
        insertByName(std::move(record));
    }
    // Stored handles come from the same number space as the ones Add draws later.
    foundation::util::MoveSystemHandlePast(largestHandle);
    tIxonBasis::SetNTS(false);
    // Comes after the last table, because binding asks for each device whether some table holds
    // it.
    ReconnectChannels();
}

// Merges only the master's devices. Their channels are not bound here; EndMerge does that for the
// whole master.
void TSystemtabelle::DazuLaden(BlockReader& reader) {
    if (!reader.tag(kSystemTableBlockTag))
        return;
    master()->DazuLaden(reader);
    if (reader.failed())
        return;
    // The merged document's tables are read and dropped: its table structure is not taken over.
    int count = 0;
    if (reader.count(kSmallestTable, count) == BlockReader::Count::Read) {
        // The tables must be read through although nothing is kept, so that the reader ends behind
        // the block.
        for (int i = 0; i < count && !reader.failed(); ++i) {
            const qint64 at = reader.pos();
            std::array<std::uint8_t, kTableRecordSize> stored{};
            if (!reader.read(stored)) {
                reader.failCutShort(at);
                break;
            }
            tIxonArray dropped;
            dropped.LoadFromFile(reader);
        }
    }
    tIxonBasis::SetNTS(false);
}

void TSystemtabelle::PrepareJoin(bool warned) {
    master()->PrepareJoin(warned);
}

void TSystemtabelle::EndMerge() {
    master()->EndMerge();
    ReconnectChannels();
}

// Registers each existing channel of the devices that have an image; without a registrar nothing
// happens.
void TSystemtabelle::bindChannels(const std::vector<EntryPtr>& entries) {
    if (!registrar_)
        return;
    for (const EntryPtr& e : entries) {
        if (!e->hasImage() || !e->image())
            continue;
        const std::shared_ptr<const images::TIxon200>& image = e->image();
        const bool inTable = FindeIxonArrayForCanID(e->canId()) != nullptr;
        for (int n = 1; n <= image->getChannelCount(); ++n) {
            // The record shares the image: it stays whole while a record points at its channel.
            std::shared_ptr<const images::tIxon200Kanal> channel(image, image->getKanal(n));
            // The shared pointer owns the image but tests by the channel address, so a null from
            // getKanal is caught here.
            if (!channel)
                continue;
            const QString name = foundation::util::fromAnsi(image->getKanalBeschreibung(n));
            // True while ReconnectChannels or JoinListReconnectChannels runs, false for a call
            // from IterateEntrys.
            const bool force = reconnecting_;
            if (registrar_->AddIxonToKanalListe(e->canId(), n, force, false, inTable, e->typeCode(), channel,
                                                name)) {
                // Two further series follow only when the registrar accepted the channel itself:
                // channel 3 also gives 103 and 203, with the fourth argument true.
                for (int series : {n + 100, n + 200})
                    registrar_->AddIxonToKanalListe(e->canId(), series, force, true, inTable, e->typeCode(),
                                                    channel, name);
            }
        }
    }
}

void TSystemtabelle::ReconnectChannels() {
    reconnecting_ = true;
    bindChannels(master()->entries());
    // Rebinding is no edit of the set-up, so the registrar's change flag is cleared afterwards.
    if (registrar_)
        registrar_->SetNTS(false);
    reconnecting_ = false;
}

void TSystemtabelle::IterateEntrys() {
    bindChannels(master()->entries());
}

// Binds only the devices on the master's join list, with force, and leaves the registrar's change
// flag alone. The entries are collected first, so that binding runs after the iteration has ended.
void TSystemtabelle::JoinListReconnectChannels() {
    std::vector<EntryPtr> joined;
    master()->JoinListIterate([&](std::int32_t, const EntryPtr& e) { joined.push_back(e); });
    reconnecting_ = true;
    bindChannels(joined);
    reconnecting_ = false;
}

std::vector<std::pair<QString, std::int32_t>> TSystemtabelle::BatchSave() const {
    return master()->BatchSave();
}

}  // namespace logger::tables
