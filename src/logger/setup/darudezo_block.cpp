// The configuration block at the head of every data file: writing it, and reading it back with the
// four banners and every older layout.

#include "foundation/text/lang.h"
#include "foundation/time/markers.h"
#include "foundation/util/le_bytes.h"
#include "foundation/util/log_device.h"
#include "logger/services.h"
#include "logger/setup/channel_layout.h"
#include "logger/setup/cycle_settings.h"
#include "logger/setup/darudezo.h"

#include <QBuffer>

#include <algorithm>
#include <cstring>

namespace logger::setup {

using namespace channel_field;

namespace {

constexpr std::array<const char*, 4> kBanners = {
    "Corvada 1.5 Version 1, Release 1", "Corvada 1.3 Version 1, Release 2",
    "Corvada 1.0 Version 4, Release 1", "Corvada 1.3 Version 1, Release 1"};
constexpr std::size_t kFlagsSize = 100;
constexpr int kOldChannelRecordSize = 533;
constexpr int kOldestChannelRecordSize = 147;

// String[50]: the banner text and character 3, the rest zero.
std::array<std::uint8_t, kBannerSize> bannerBytes(const char* text) {
    std::array<std::uint8_t, kBannerSize> b{};
    const auto n = std::strlen(text);
    // The length counts the closing character 3 as well. The first banner has 32 characters, so
    // byte 0 is 33, the text fills bytes 1 to 32 and byte 33 holds the 3.
    b[0] = static_cast<std::uint8_t>(n + 1);
    std::memcpy(b.data() + 1, text, n);
    b[n + 1] = 3;
    return b;
}

// Compared over the length byte and the characters.
bool acceptedBanner(const std::array<std::uint8_t, kBannerSize>& read) {
    return std::any_of(kBanners.begin(), kBanners.end(), [&](const char* text) {
        const auto expected = bannerBytes(text);
        // Adding 1 takes in the length byte itself, which makes 34 bytes for a 32-character
        // banner; what a file holds behind them does not matter.
        return std::equal(expected.begin(), expected.begin() + expected[0] + 1, read.begin());
    });
}

// An int16 count and that many fixed records; a missing count or a cut record is a format error.
template <typename Record>
bool readRecords(BlockReader& reader, std::vector<std::unique_ptr<Record>>& records) {
    int count = 0;
    qint64 at = reader.pos();
    if (reader.count(static_cast<int>(sizeof(Record::bytes)), count) != BlockReader::Count::Read) {
        reader.failCutShort(at);
        return false;
    }
    for (int i = 0; i < count; ++i) {
        auto record = std::make_unique<Record>();
        at = reader.pos();
        if (!reader.read(record->bytes)) {
            reader.failCutShort(at);
            return false;
        }
        records.push_back(std::move(record));
    }
    return true;
}

bool hasTag(const TKanalRecord::Bytes& b, std::size_t offset, std::uint32_t tag) {
    return foundation::util::getLE<std::uint32_t>(b, offset) == tag;
}

// Brings channel record number i (from 0) of a document within its layout and names, in the log
// window, every field that broke it.
void logLayoutRepairs(TKanalRecord::Bytes& b, int i) {
    for (const ChannelLayoutRepair& r : repairChannelLayout(b)) {
        foundation::util::LogDevice().WriteLn(
            foundation::text::GetText(0, QStringLiteral("StResChannelRecordRepaired"))
                .arg(QString::number(i + 1), QString::number(foundation::util::getLE<std::int16_t>(b, kAddress)),
                     QString::number(foundation::util::getLE<std::int16_t>(b, kChannel)),
                     QString::fromLatin1(r.field), QString::number(r.offset), QString::number(r.found),
                     QString::number(r.readAs)));
    }
}

}  // namespace

QString DArudezo::lineListError(const LineList& lines, const QIODevice& stream) {
    const QString error = lines.lastError();
    return error.isEmpty() ? stream.errorString() : error;
}

bool DArudezo::fail(const QString& error) {
    error_ = error;
    return false;
}

// The order written here is the order readBlock expects: banner, flags, file information, devices,
// networks, tagged channel list, cycle block, system tables. A step added or moved here needs its
// counterpart there.
bool DArudezo::writeBlock(QIODevice& stream, const Lists& lists, bool forDocument) {
    error_.clear();
    const std::size_t largest = std::max({lists.devices.size(), lists.networks.size(), lists.channels.size(),
                                          static_cast<std::size_t>(info_.comments.size())});
    // The counts are stored as int16, so the largest list is checked before a byte goes out; a
    // set-up that is too large leaves the stream untouched.
    if (largest > static_cast<std::size_t>(kMaxStoredCount))
        return fail(foundation::text::GetText(0, QStringLiteral("StResDateiZuGross")));

    BlockWriter w;
    w.raw(bannerBytes(kBanners[0]));
    // Flag i says whether network record i carries valid ROVORA-5 fields; the flags are those of the
    // set-up's own records.
    std::array<std::uint8_t, kFlagsSize> flags{};
    for (std::size_t i = 0; i < own_.networks.size() && i < kFlagsSize; ++i)
        flags[i] = own_.networks[i]->rovora5Valid ? 1 : 0;
    w.raw(flags);
    info_.write(w);
    w.value(static_cast<std::int16_t>(lists.devices.size()));
    for (const auto& d : lists.devices)
        w.raw(d->bytes);
    w.value(static_cast<std::int16_t>(lists.networks.size()));
    for (const auto& n : lists.networks)
        w.raw(n->bytes);
    w.value(kChannelListTag);
    w.value(static_cast<std::int16_t>(lists.channels.size()));
    for (const auto& c : lists.channels) {
        // A merge sets this mark to 1 on records the set-up already held; it goes back to 0 before
        // the record is written.
        c->setMergeMark(0);
        w.raw(c->bytes());
    }
    // The part collected in w must reach the stream before the cycle settings write to it
    // directly, or their block would land ahead of the banner.
    if (!w.flushTo(stream))
        return fail(stream.errorString());
    const bool cycleWritten = forDocument ? cycle_.SaveToFile(stream) : cycle_.writeBlock(stream);
    if (!cycleWritten)
        return fail(stream.errorString());
    if (forDocument)
        changed_ = false;
    if (!tables_.SaveToFile(stream, forDocument))
        return fail(stream.errorString());
    return true;
}

bool DArudezo::SaveToFile(QIODevice& stream) {
    if (!writeBlock(stream, own_, true))
        return false;
    LineList* lines = loggerServices().lineList;
    return !lines || lines->SaveListe(stream) || fail(lineListError(*lines, stream));
}

bool DArudezo::SavePartToFile(QIODevice& stream, std::int32_t from, std::int32_t to, bool withLines) {
    if (!writeBlock(stream, own_, true))
        return false;
    LineList* lines = loggerServices().lineList;
    return !withLines || !lines || lines->SavePartListe(stream, from, to) ||
           fail(lineListError(*lines, stream));
}

bool DArudezo::OPartSave(QIODevice& stream, std::int32_t from, std::int32_t to) {
    if (!writeBlock(stream, own_, true))
        return false;
    LineList* lines = loggerServices().lineList;
    return !lines || lines->OPartSave(stream, from, to) || fail(lineListError(*lines, stream));
}

bool hasDocumentBanner(QIODevice& stream) {
    std::array<std::uint8_t, kBannerSize> banner{};
    // The banner is read from the current position and nothing here goes back. readBlock reads it
    // again, so a caller that tests first must return to the start before loading.
    BlockReader reader(stream);
    return reader.read(banner) && acceptedBanner(banner);
}

bool DArudezo::DoLoadHeader(QIODevice& stream) {
    headerAccepted_ = hasDocumentBanner(stream);
    return headerAccepted_;
}

// Expects empty lists, as Neu leaves them: devices are appended, but network records keep their
// indexes from the file, so index 0 would mean a device that was there before. An unaccepted
// banner gives false with an empty lastError(); headerAccepted() tells that case apart.
bool DArudezo::LoadFromFile(QIODevice& stream) {
    error_.clear();
    if (!readBlock(stream, false))
        return false;
    LineList* lines = loggerServices().lineList;
    return !lines || lines->LoadListe(stream) || fail(lineListError(*lines, stream));
}

// The channel records, after the tag that tells today's layout from the older ones.
bool DArudezo::readChannels(BlockReader& reader, bool merge) {
    const bool today = reader.tag(kChannelListTag);
    int count = 0;
    const qint64 countAt = reader.pos();
    // Whether an older record has 533 or 147 bytes shows one record at a time further down, so the
    // count is read with the smaller size.
    switch (reader.count(today ? static_cast<int>(kChannelRecordSize) : kOldestChannelRecordSize, count)) {
        case BlockReader::Count::Missing:
            reader.failCutShort(countAt);
            return false;
        case BlockReader::Count::Bad:
            return false;
        case BlockReader::Count::Read:
            break;
    }
    for (int i = 0; i < count; ++i) {
        const qint64 start = reader.pos();
        // Starting from a default record gives defaults to the bytes that a shorter record does
        // not supply.
        TKanalRecord::Bytes b = TKanalRecord().bytes();
        if (today) {
            if (!reader.read(b)) {
                reader.failCutShort(start);
                return false;
            }
        } else {
            // The longer old layout is tried first. The read may come back short near the end of
            // the file, so the copy is limited to what was read and to the size of today's record.
            const QByteArray old = reader.stream().read(kOldChannelRecordSize);
            const auto take = std::min<std::size_t>(static_cast<std::size_t>(old.size()), kChannelRecordSize);
            std::memcpy(b.data(), old.constData(), take);
            if (!merge && !hasTag(b, kFormulaTag, kFormulaTagValue)) {
                const auto address = foundation::util::getLE<std::int16_t>(b, kAddress);
                const auto channel = foundation::util::getLE<std::int16_t>(b, kChannel);
                if (address >= 0 && channel >= 0) {
                    b[kFormula] = 0;  // device channels: no formula text
                } else if (address == -1 && channel < 0) {
                    // Formula lines kept their text in the description.
                    const std::uint8_t length = std::min<std::uint8_t>(b[kDescription], 50);
                    // The length is capped at 50: a description of 60 characters gives a formula
                    // of its first 50. Setting the description's length byte to 0 then empties it.
                    b[kFormula] = length;
                    std::memcpy(b.data() + kFormula + 1, b.data() + kDescription + 1, length);
                    b[kDescription] = 0;
                }
                foundation::util::putLE<std::uint32_t>(b, kFormulaTag, kFormulaTagValue);
            }
            // Too few bytes or no layout mark means the 147-byte layout. For a record at 2000 the
            // stream goes back from 2533 to 2000, a fresh default record replaces the trial copy
            // with its formula changes, and the next record starts at 2147.
            if (old.size() < kOldChannelRecordSize ||
                foundation::util::getLE<std::int16_t>(b, kLayoutMark) != kLayoutMarkValue) {
                reader.seek(start);
                b = TKanalRecord().bytes();
                if (!reader.read(std::span(b).first(kOldestChannelRecordSize))) {
                    reader.failCutShort(start);
                    return false;
                }
            }
        }
        logLayoutRepairs(b, i);
        auto record = std::make_unique<TKanalRecord>();
        record->setBytes(b);
        if (merge) {
            // The set-up's own record wins: the file's version is dropped, and the mark notes that
            // the merged file has the channel too.
            if (TKanalRecord* existing = FindeKanalRecord(record->device(), record->channel())) {
                existing->setMergeMark(1);
                continue;
            }
            if (!mergeReplaces_)
                continue;  // its lines are skipped as those of an unknown channel
            record->setMergeMark(0);
            own_.channels.push_back(std::move(record));
            continue;
        }
        // Each of the four tags tested from here on vouches for its own fields. Where one is
        // missing, the fields get defaults and the tag is set, so a later load takes them as
        // stored. Decimals become 2 for a negative channel such as -3 and otherwise follow the
        // sensor.
        if (!hasTag(b, kDecimalsTag, kDecimalsTagValue)) {
            record->setDecimals(record->channel() < 0 ? 2 : sensorDecimals(record->sensorIndex()));
            record->set(kDecimalsTag, kDecimalsTagValue);
        }
        if (!hasTag(b, kInNetworkTag, kInNetworkTagValue)) {
            record->setInUse(1);
            record->set(kInNetworkTag, kInNetworkTagValue);
        }
        if (!hasTag(b, kThresholdTag, kThresholdTagValue)) {
            record->setAlarmThreshold(foundation::time::kNoValue);
            record->setAlarmExpiry(0);
            record->set(kThresholdTag, kThresholdTagValue);
        }
        if (!hasTag(b, kPreAlarmTag, kPreAlarmTagValue)) {
            record->set(kPreAlarmLow, kRawNone);
            record->set(kPreAlarmHigh, kRawNone);
            record->set(kPreAlarmTag, kPreAlarmTagValue);
        }
        record->setMergeMark(0);
        own_.channels.push_back(std::move(record));
    }
    return true;
}

// Loading (merge false) or merging another file's head into this set-up, up to the system-table block.
bool DArudezo::readBlock(QIODevice& stream, bool merge) {
    BlockReader reader(stream);
    // Cleared first, so that a cut or foreign file leaves it false; a merge keeps the answer about
    // the open document.
    if (!merge)
        headerAccepted_ = false;
    std::array<std::uint8_t, kBannerSize> banner{};
    if (!reader.read(banner) || !acceptedBanner(banner))
        return false;
    if (!merge)
        headerAccepted_ = true;

    std::array<std::uint8_t, kFlagsSize> flags{};
    if (!reader.read(flags)) {
        reader.failCutShort(reader.pos());
        return fail(reader.error());
    }
    // A merge reads the information too, because the reader has to get past it, but the document
    // keeps its own title, editor and comments.
    tFileInfo info;
    if (!info.read(reader))
        return fail(reader.error());
    if (!merge)
        info_ = info;

    // Local lists keep a file cut within them from leaving half its devices or networks in the
    // set-up, and a merge needs the file's own device list to resolve its network records.
    Lists read;
    if (!readRecords(reader, read.devices) || !readRecords(reader, read.networks))
        return fail(reader.error());
    for (std::size_t i = 0; i < read.networks.size(); ++i) {
        // The flags cover positions 0 to 99 in file order; later records have none.
        NetworkRecord& network = *read.networks[i];
        // The position is tested first because flags has 100 entries; the network at position 100
        // must not index it.
        network.rovora5Valid = i < kFlagsSize && flags[i] != 0;
        if (!network.rovora5Valid)
            network.bytes[46] = 0;  // the version text is emptied
    }

    if (merge) {
        // The merged file's instruments join by type name; its ROVORA-5 fields are not taken.
        for (const auto& n : read.networks) {
            // This index counts in the merged file's device list. The same type may sit elsewhere
            // in the set-up, so the device is carried over by name and type number, and
            // AddTonetzWerk finds its index anew.
            const int device = n->deviceIndex();
            if (device < 0 || device >= static_cast<int>(read.devices.size()))
                continue;  // a record without its device cannot be looked up
            const std::int32_t type =
                FindGeraet(read.devices[static_cast<std::size_t>(device)]->name(), true);
            if (type < 0)
                continue;
            // The result is not tested, because false also covers an address that already has this
            // type; the look-up below decides whether there is a record to name.
            AddTonetzWerk(type, n->address());
            NetworkRecord* mine = nullptr;
            if (IsInNetzListe(n->address(), &mine, nullptr))
                mine->setName(n->name());
        }
    } else {
        // Devices keep the file's order, which the indexes in the network records rely on; the
        // networks themselves are sorted in by address.
        for (auto& d : read.devices)
            own_.devices.push_back(std::move(d));
        for (auto& n : read.networks) {
            const std::int16_t address = n->address();
            const auto it = std::lower_bound(own_.networks.begin(), own_.networks.end(), address,
                                             [](const auto& r, std::int16_t a) { return r->address() < a; });
            own_.networks.insert(it, std::move(n));
        }
    }

    if (!readChannels(reader, merge))
        return fail(reader.error());
    qint64 at = reader.pos();
    // The cycle settings read straight from the stream the reader works on, so both must stand at
    // the same position here. A merge reads the block just to get past it.
    if (!(merge ? cycle_.DazuLaden(stream) : cycle_.LoadFromFile(stream))) {
        reader.failCutShort(at);
        return fail(reader.error());
    }
    // This block is optional: with the tag present its 813 bytes are passed over, and nothing in
    // them is used.
    if (reader.tag(kOtherVersionTag)) {
        at = reader.pos();
        if (!reader.read(kOtherVersionBlockSize)) {
            reader.failCutShort(at);
            return fail(reader.error());
        }
    }
    changed_ = false;
    if (merge)
        tables_.DazuLaden(reader);
    else
        tables_.LoadFromFile(reader);
    // Both table loaders work on this reader, so a failure inside them is picked up from its
    // state.
    if (reader.failed())
        return fail(reader.error());
    return true;
}

}  // namespace logger::setup
