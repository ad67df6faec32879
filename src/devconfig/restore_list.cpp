/*
 * Keeps one flat list of records, each identified by table, device and channel together, and
 * answers questions about a table or a device by scanning it. The setters go through recordOf, so
 * the three old values of a channel gather in one record. The fixed flag then steers deletion: a
 * new record starts unfixed, Fixiere protects it, handing it out for a restore lifts the
 * protection, and DeleteNonFixed removes what is unprotected at that moment.
 */
#include "devconfig/restore_list.h"

#include <algorithm>
#include <memory>

namespace devconfig {

namespace {

std::unique_ptr<TRestoreList>& programRestoreList() {
    static std::unique_ptr<TRestoreList> list;
    return list;
}

bool isRecordOf(const RestoreRecord& r, std::int32_t table, std::int32_t canId) {
    return r.table == table && r.canId == canId;
}

}  // namespace

void TRestoreList::Clear(std::int32_t table) {
    std::erase_if(records_, [table](const RestoreRecord& r) { return r.table == table; });
    notify();
}

int TRestoreList::GetCount(std::int32_t table) const {
    return int(std::count_if(records_.begin(), records_.end(),
                             [table](const RestoreRecord& r) { return r.table == table; }));
}

// The returned reference points into the vector, so it holds only until the next append or erase;
// the setters use it at once and drop it.
RestoreRecord& TRestoreList::recordOf(std::int32_t table, std::int32_t canId, int channel) {
    const auto it = std::find_if(records_.begin(), records_.end(), [&](const RestoreRecord& r) {
        return isRecordOf(r, table, canId) && r.channel == channel;
    });
    if (it != records_.end())
        return *it;
    RestoreRecord fresh;
    fresh.table = table;
    fresh.canId = canId;
    fresh.channel = channel;
    return records_.emplace_back(fresh);
}

void TRestoreList::setAbtastRate(std::int32_t table, std::int32_t canId, std::int32_t value, int channel) {
    recordOf(table, canId, channel).sampleRate = value;
    notify();
}

void TRestoreList::setSpeicherRate(std::int32_t table, std::int32_t canId, std::int32_t value, int channel) {
    recordOf(table, canId, channel).storageRate = value;
    notify();
}

void TRestoreList::SetSensOrder(std::int32_t table, std::int32_t canId, std::int32_t value, int channel) {
    recordOf(table, canId, channel).sensor = value;
    notify();
}

void TRestoreList::GetDataForCanIDAndDelete(std::int32_t table, std::int32_t canId,
                                            const RestoreCallback& callback) {
    if (!callback)
        return;
    // By position from the back: the callback may record again (and so append), which the walk
    // must not visit.
    for (std::size_t i = records_.size(); i-- > 0;) {
        if (!isRecordOf(records_[i], table, canId))
            continue;
        // A copy, since a callback that records another channel can make the vector grow and move
        // its elements while the values are still being handed out.
        const RestoreRecord r = records_[i];
        if (r.sampleRate != kRestoreMissing)
            callback(canId, r.channel, kRestoreSampleRate, r.sampleRate);
        if (r.storageRate != kRestoreMissing)
            callback(canId, r.channel, kRestoreStorageRate, r.storageRate);
        if (r.sensor != kRestoreMissing)
            callback(canId, r.channel, kRestoreSensor, r.sensor);
        // The callback could also have shortened the list, hence the bounds check. The lifted flag
        // is what lets a following DeleteNonFixed remove the record.
        if (i < records_.size())
            records_[i].fixed = false;
        notify();
    }
}

void TRestoreList::DeleteNonFixed(std::int32_t table, std::int32_t canId) {
    std::erase_if(records_, [&](const RestoreRecord& r) { return isRecordOf(r, table, canId) && !r.fixed; });
    notify();
}

// Sends no change notice: neither the record count nor the stored values alter here.
void TRestoreList::Fixiere(std::int32_t table, std::int32_t canId) {
    for (RestoreRecord& r : records_)
        if (isRecordOf(r, table, canId))
            r.fixed = true;
}

void TRestoreList::notify() const {
    if (changed_)
        changed_();
}

TRestoreList& RestoreList() {
    auto& list = programRestoreList();
    if (!list)
        list = std::make_unique<TRestoreList>();
    return *list;
}

void destroyAllRestoreList() {
    programRestoreList().reset();
}

}  // namespace devconfig
