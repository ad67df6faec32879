// The network block of a measurement document: writing, reading, and merging another document's
// network through the join list.

#include "foundation/app/user_messages.h"
#include "foundation/text/lang.h"
#include "foundation/util/ansi.h"
#include "logger/images/float_equal.h"
#include "logger/images/image_factory.h"
#include "logger/services.h"
#include "logger/tables/ixon_array.h"

#include <algorithm>

namespace logger::tables {

using images::TIxon200;
using Guard = std::lock_guard<std::recursive_mutex>;

namespace {

// The smallest stored size of one entry: the record alone (new layout), or the 45 bytes and the
// two-channel image that the older layout always has.
constexpr int kSmallestNewEntry = static_cast<int>(kEntryRecordSize);
constexpr int kOldImageSize = 721;
// With the 45 byte record this gives 45 + 721 = 766 bytes. parseBlock hands it to the reader as
// the least size per entry when it reads the count.
constexpr int kSmallestOldEntry = static_cast<int>(kOldEntryRecordSize) + kOldImageSize;

// Reads an image of the kind; a short read is a format error (a half-read image is no image).
std::shared_ptr<const TIxon200> readImage(BlockReader& reader, images::ImageKind kind) {
    // Noted before reading, so that a failure is reported with the start of the image and not with
    // the place where the data ran out.
    const qint64 at = reader.pos();
    auto image = images::createImage(kind);
    if (!image->LoadFromFile(reader.stream())) {
        reader.failCutShort(at);
        return nullptr;
    }
    return image;
}

}  // namespace

// Only asks whether the network tag stands at the stream's position. The older layout has no such
// tag and begins with its entry count.
bool tIxonArray::isNewFileFormat(QIODevice& stream) {
    BlockReader reader(stream);
    return reader.tag(kNetworkBlockTag);
}

// SaveToFile writes this tag itself, so calling both on one stream would put the tag there twice.
bool tIxonArray::writeNewFileFormatTag(QIODevice& stream) {
    BlockWriter writer;
    writer.value(kNetworkBlockTag);
    return writer.flushTo(stream);
}

bool tIxonArray::SaveToFile(QIODevice& stream, bool clearsChanged) {
    // Count and records come from one copy, so a device added or deleted meanwhile cannot make
    // them disagree.
    const std::vector<EntryPtr> list = entries();
    // The count is stored in 16 bits. The test comes before anything is written, so a list that is
    // too long leaves the stream untouched.
    if (list.size() > static_cast<std::size_t>(kMaxStoredCount))
        return false;
    // Gathers the whole block; the stream itself is first used by flushTo at the end.
    BlockWriter w;
    w.value(kNetworkBlockTag);
    w.value(static_cast<std::int16_t>(list.size()));
    for (const EntryPtr& e : list) {
        const auto& image = e->image();
        // An image whose byte count differs from its structure size is treated like a missing one,
        // since the loader would lose its place in everything that follows.
        const bool withImage =
            e->hasImage() && image && image->getEEPromData().size() == image->GetStructSize();
        // An entry that should have an image but has none is stored without: an image-less record
        // with the flag set would make the next load read the following bytes as an image.
        TIxonEntry::Record record = e->record();
        if (e->hasImage() && !withImage)
            record[46] = 0;
        w.raw(record);
        if (withImage)
            w.raw(image->getEEPromData());
    }
    // The order of phone, host and TCP is fixed: readTrailer expects it and stops at the first tag
    // that does not match.
    w.value(kPhoneTag);
    w.lengthPrefixed(foundation::util::toAnsi(phone()));
    w.value(kHostTag);
    w.lengthPrefixed(foundation::util::toAnsi(host()));
    w.value(kTcpTag);
    w.value(static_cast<std::uint8_t>(useTcp() ? 1 : 0));
    if (!w.flushTo(stream))
        return false;
    // Reached only after the complete block was written, so a failed save leaves the document
    // marked as changed.
    if (clearsChanged)
        SetNTS(false);
    return true;
}

// Collects as much of the trailer as is there. If the stream ends after the phone number,
// phoneRead is set while hostRead and whole stay false, and applyTrailer then leaves the network's
// host and TCP setting alone.
tIxonArray::Trailer tIxonArray::readTrailer(BlockReader& reader) {
    Trailer t;
    // A tag and its text; false when the tag is missing or the text cut off.
    const auto taggedText = [&reader](std::uint32_t tag, QString& text, bool& read) {
        if (!reader.tag(tag))
            return false;
        const auto bytes = reader.lengthPrefixed();
        if (!bytes)
            return false;
        // Text and mark are set together and only after a full read, so a cut-off text never
        // replaces a setting.
        text = foundation::util::fromAnsi(*bytes);
        read = true;
        return true;
    };
    // The short-circuit evaluation keeps the reading order: after a missing phone tag, host and
    // TCP are not tried.
    if (!taggedText(kPhoneTag, t.phone, t.phoneRead) || !taggedText(kHostTag, t.host, t.hostRead) ||
        !reader.tag(kTcpTag))
        return t;
    const qint64 at = reader.pos();
    const auto useTcp = reader.value<std::uint8_t>();
    // Unlike a missing tag, a TCP tag without its byte is a format error, and parseBlock then
    // rejects the whole block.
    if (!useTcp) {
        reader.failCutShort(at);
        return t;
    }
    // Only the value 1 means TCP; other values read as off.
    t.useTcp = *useTcp == 1;
    t.whole = true;
    return t;
}

void tIxonArray::applyTrailer(const Trailer& t) {
    {
        Guard guard(*lock_);
        if (t.phoneRead)
            phone_ = t.phone;
        if (t.hostRead)
            host_ = t.host;
        // The TCP setting is the last field, so it has been read exactly when the trailer is
        // whole.
        if (t.whole)
            useTcp_ = t.useTcp;
    }
    if (t.whole)
        SetNTS(false);
}

// Reads a block without touching the network. No value means a format error, stopped means that no
// count could be read, and otherwise the block holds all entries and whatever there was of the
// trailer. Callers can therefore apply a block completely or not at all.
std::optional<tIxonArray::ParsedBlock> tIxonArray::parseBlock(BlockReader& reader) const {
    ParsedBlock block;
    // A missing tag selects the older layout, whose count is then read from the same place. This
    // relies on a failed tag() leaving the stream position unchanged.
    const bool newLayout = reader.tag(kNetworkBlockTag);
    int count = 0;
    switch (reader.count(newLayout ? kSmallestNewEntry : kSmallestOldEntry, count)) {
        case BlockReader::Count::Missing:
            block.stopped = true;
            return block;
        case BlockReader::Count::Bad:
            return std::nullopt;
        case BlockReader::Count::Read:
            break;
    }
    for (int i = 0; i < count; ++i) {
        const qint64 at = reader.pos();
        // Zeroed because the older layout fills only the first 45 bytes. The image flag in byte 46
        // then starts as 0 and is set further down by withHasImage.
        TIxonEntry::Record record{};
        const std::size_t recordSize = newLayout ? kEntryRecordSize : kOldEntryRecordSize;
        if (!reader.read(std::span(record).first(recordSize))) {
            reader.failCutShort(at);
            return std::nullopt;
        }
        TIxonEntry entry(record);
        if (newLayout) {
            if (entry.hasImage()) {
                // The type code decides the image class and so how many bytes are read. This is
                // why replaceImage keeps code and class in step.
                auto image = readImage(reader, images::kindForTypeCode(entry.typeCode()));
                if (!image)
                    return std::nullopt;
                entry = entry.withImage(std::move(image));
            }
        } else {
            auto image = readImage(reader, images::ImageKind::Ixon200);
            if (!image)
                return std::nullopt;
            // The older layout always holds a two-channel image; its type byte may name another
            // kind, which would make the next load read another size.
            const std::uint8_t code =
                images::consistentTypeCode(image->GetIxonTyp(), images::ImageKind::Ixon200);
            entry = entry.withTypeCode(code).withHasImage(true).withImage(std::move(image));
        }
        block.entries.push_back(std::make_shared<const TIxonEntry>(std::move(entry)));
    }
    block.trailer = readTrailer(reader);
    // The trailer can fail too, and then the entries already parsed are dropped with it.
    if (reader.failed())
        return std::nullopt;
    return block;
}

void tIxonArray::LoadFromFile(BlockReader& reader) {
    // Parsing runs without the lock, so slow reading does not block lookups from other threads.
    const auto block = parseBlock(reader);
    if (!block || block->stopped)
        return;
    {
        Guard guard(*lock_);
        // Identifiers already in the list are not filtered out. The loaded entry goes in front of
        // the existing one, and lookups find it first.
        for (const EntryPtr& e : block->entries)
            insertSorted(devices_, e);
    }
    applyTrailer(block->trailer);
}

// Adds a block to the join list and leaves the device list as it is until EndMerge. The join list
// survives between calls, so several documents can be joined one after another.
void tIxonArray::DazuLaden(BlockReader& reader) {
    {
        Guard guard(*lock_);
        if (!join_)
            join_ = std::make_unique<std::vector<EntryPtr>>();
    }
    const auto block = parseBlock(reader);
    if (!block || block->stopped)
        return;
    std::vector<EntryPtr> devices;
    std::vector<EntryPtr> joined;
    {
        Guard guard(*lock_);
        for (const EntryPtr& e : block->entries) {
            // The first entry for an identifier wins, whether the second comes from the same block
            // or from a later document.
            const bool known = std::any_of(join_->begin(), join_->end(),
                                           [&](const EntryPtr& j) { return j->canId() == e->canId(); });
            if (!known)
                insertSorted(*join_, e);
        }
        // Copies are taken because SetMergeDarstMinMax can show a warning, which must not happen
        // while the lock is held.
        devices = devices_;
        joined = *join_;
    }
    // This pass compares the network's own devices with their joined twins and is the one that can
    // warn.
    for (const EntryPtr& e : devices)
        SetMergeDarstMinMax(e->canId(), e);
    // Here the entry is the joined one itself, so it is compared with its own ranges. The pass is
    // needed for devices found only in the join list, whose lines get their merge range here.
    for (const EntryPtr& e : joined)
        SetMergeDarstMinMax(e->canId(), e);
    // Phone, host and TCP setting of the joined document replace those of this network, as far as
    // they were read.
    applyTrailer(block->trailer);
}

// Gives the lines of one device the display range from the join list, and compares that range with
// the entry's own to warn of a difference. Does nothing if no joined entry with an image has this
// identifier.
void tIxonArray::SetMergeDarstMinMax(std::int32_t canId, const EntryPtr& entry) {
    std::shared_ptr<const TIxon200> joinedImage;
    {
        Guard guard(*lock_);
        if (!join_)
            return;
        for (const EntryPtr& j : *join_) {
            if (j->canId() == canId && j->image()) {
                // The shared pointer keeps the image alive after the lock is released, even if
                // EndMerge drops the join list meanwhile.
                joinedImage = j->image();
                break;
            }
        }
    }
    if (!joinedImage)
        return;
    LineList* lines = loggerServices().lineList;
    for (int n = 1; n <= joinedImage->getChannelCount(); ++n) {
        const images::tIxon200Kanal* joined = joinedImage->getKanal(n);
        if (!joined)
            continue;
        const float low = joined->getDarstellungsgroesse_min();
        const float high = joined->getDarstellungsgroesse_max();
        if (lines) {
            // One channel can have up to three lines: channel 2 is looked up as 2, 102 and 202.
            for (int series : {n, n + 100, n + 200}) {
                if (DataLine* line = lines->FindALineByDeviceAndChannel(canId, series)) {
                    line->SetMergeDarstMin(low);
                    line->SetMergeDarstMax(high);
                }
            }
        }
        // After the first difference the comparison is skipped, but the loop goes on because the
        // lines of the remaining channels still need their range.
        if (mergeWarned_ || !entry->image())
            continue;
        const images::tIxon200Kanal* own = entry->image()->getKanal(n);
        if (!own)
            continue;
        if (!images::sameFloat(low, own->getDarstellungsgroesse_min()) ||
            !images::sameFloat(high, own->getDarstellungsgroesse_max())) {
            mergeWarned_ = true;  // one merge warns at most once
            // The difference counts as reported even if no message is shown. PrepareJoin(false)
            // makes the next merge warn again.
            if (showJoinMessage_)
                foundation::app::showWarning(
                    foundation::text::GetText(1805, QStringLiteral("StResIxon200Aufloesung")));
        }
    }
}

// Holds the lock for the whole change, so other threads see the list either before or after the
// merge.
void tIxonArray::EndMerge() {
    {
        Guard guard(*lock_);
        if (join_) {
            for (std::size_t i = 0; i < devices_.size(); ++i) {
                // A copy of the pointer, since the slot may be overwritten below while the device
                // is still in use.
                const EntryPtr device = devices_[i];
                const auto twin = std::find_if(join_->begin(), join_->end(), [&](const EntryPtr& j) {
                    return j->canId() == device->canId();
                });
                if (twin == join_->end())
                    continue;
                if ((*twin)->image() && device->image()) {
                    // The widened ranges go into a new image: readers keep the one they hold.
                    auto widened = freshImage(*device->image(), device->image().get());
                    for (int n = 1; n <= widened->getChannelCount(); ++n) {
                        images::tIxon200Kanal* channel = widened->getKanal(n);
                        const images::tIxon200Kanal* other = (*twin)->image()->getKanal(n);
                        if (!channel || !other)
                            continue;
                        // The result spans both ranges: 0 to 50 here and -10 to 40 in the joined
                        // entry give -10 to 50.
                        channel->setDarstellungsgroesse_min(std::min(channel->getDarstellungsgroesse_min(),
                                                                     other->getDarstellungsgroesse_min()));
                        channel->setDarstellungsgroesse_max(std::max(channel->getDarstellungsgroesse_max(),
                                                                     other->getDarstellungsgroesse_max()));
                    }
                    devices_[i] = std::make_shared<const TIxonEntry>(device->withImage(std::move(widened)));
                }
                // Also done when one side has no image, so that the device is not inserted a
                // second time below. What remains in the join list is new to this network.
                join_->erase(twin);
            }
            for (const EntryPtr& e : *join_)
                insertSorted(devices_, e);
            join_.reset();
        }
    }
    SetNTS(false);
}

std::vector<std::pair<QString, std::int32_t>> tIxonArray::BatchSave() const {
    std::vector<std::pair<QString, std::int32_t>> saved;
    for (const EntryPtr& e : entries()) {
        if (!e->image())
            continue;
        // Preset to the values that stand for a failed save, so they remain if the image does not
        // fill them in.
        std::int32_t canId = -1;
        QString fileName;
        e->image()->BatchSave(canId, fileName);
        saved.emplace_back(fileName, canId);
    }
    return saved;
}

}  // namespace logger::tables
