#include "events/store/file_adapter.h"

#include "events/store/event_file.h"

#include <utility>

namespace events {

StoreResult TFileBasedEventFileAdapter::load(bool keepHandles) {
    EventFileContent content = readEventFile(GetFileName(), RecordList::kMaxListSize);
    addLoaded(std::move(content.records), std::move(content.source), keepHandles);
    return content.result;
}

StoreResult TFileBasedEventFileAdapter::LoadFromFile() {
    if (!wholeFiles_)
        return StoreResult::success();
    Clear();
    return load(true);
}

StoreResult TFileBasedEventFileAdapter::LadeDatenDazu() {
    if (!wholeFiles_)
        return StoreResult::success();
    return load(false);
}

StoreResult TFileBasedEventFileAdapter::writeHeld() {
    const std::size_t unreadableBefore = unreadableRecords();
    EventFileWriter writer(GetFileName());
    forEachRecord([&writer](const EventRecord& r) { writer.write(r); });
    if (const std::size_t lost = unreadableRecords() - unreadableBefore; lost > 0) {
        // The file the events were loaded from was changed by someone else: rather keep that file than
        // write events of which only the list's part is left.
        return StoreResult::failure(
            QStringLiteral("%1 events could not be read back from the event file they were loaded from, "
                           "which was changed since; %2 was not saved.")
                .arg(lost)
                .arg(GetFileName()));
    }
    return writer.commit();
}

StoreResult TFileBasedEventFileAdapter::SaveToFile() {
    if (!wholeFiles_ || GetFileName().isEmpty())
        return StoreResult::success();
    return writeHeld();
}

StoreResult TFileBasedEventFileAdapter::SavePartToFile(std::int32_t from, std::int32_t to) {
    if (from > to)
        std::swap(from, to);
    StoreResult result;
    LockList();
    SetRangeRemoved(false);
    FilterInRange(from, to);
    result = writeHeld();
    UnlockList();
    // The windows are told of removed events even when the file could not be written: the list
    // changed either way.
    if (RangeRemoved())
        DoOnAdded(0, 0);
    return result;
}

}  // namespace events
