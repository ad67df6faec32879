// The data line in files: writing and reading its line stream (layout in line_record.h), the partial
// saves and the merge of another file's samples.
//
// Counts read from a file are judged against the bytes the stream still holds before anything is
// allocated for them, and a writer refuses a line whose counts do not fit the stored int16 before it
// writes a byte, so a damaged or oversized line never costs more than the bytes that are there.
#include "foundation/text/lang.h"
#include "foundation/util/ansi.h"
#include "logger/block_io.h"
#include "measuring/line/dline.h"

#include <algorithm>

namespace ft = foundation::time;

namespace measuring::line {

namespace {

// Without a text service the key itself is returned, so an error message is never empty for that
// reason.
QString text(const char* name) {
    const LineServices& s = services();
    const QString n = QString::fromLatin1(name);
    return s.getText ? s.getText(0, n) : n;
}

// The first message wins: a later, more general one does not replace it. LoadLine relies on this
// when it passes on the reader's error at its end.
void setError(QString* error, const QString& what) {
    if (error != nullptr && error->isEmpty()) {
        *error = what;
    }
}

// A short write counts as a failure too, not only an error result.
bool writeAll(QIODevice& stream, const QByteArray& bytes, QString* error) {
    if (stream.write(bytes) != bytes.size()) {
        setError(error, stream.errorString());
        return false;
    }
    return true;
}

// The error of a block reader or of the sample blocks, as the user reads it.
QString blockError(const BlockLoadResult& result, qint64 blocksStart) {
    // Position in the file of the damaged block, with a negative index taken as 0. The user sees
    // blocks counted from 1, so badBlock 3 is shown as block 4 at blocksStart plus three block
    // sizes.
    const qint64 at = blocksStart + static_cast<qint64>(std::max(result.badBlock, 0)) * kBlockSize;
    switch (result.error) {
        case BlockLoadError::NegativeCount:
            // The count is an int16 directly before the blocks, hence the two bytes back.
            return foundation::text::GetText(0, QStringLiteral("StResDateiAnzahlFalsch"))
                .arg(blocksStart - 2);
        case BlockLoadError::Truncated:
            return foundation::text::GetText(0, QStringLiteral("StResDateiZuKurz")).arg(at);
        case BlockLoadError::BadHighestIndex:
            return text("StResLineBlockDamaged").arg(result.badBlock + 1).arg(at);
        case BlockLoadError::NotEmpty:
        case BlockLoadError::None:
            break;
    }
    return {};
}

// The head of the stream up to the sample blocks' count, without the blocks.
QByteArray head(const TLineRecord& record, const TLineExtension* extension,
                const std::vector<TAchsEntry>& axes, const TPdParams* comfort, std::uint32_t comfortTag,
                int blockCount) {
    // The order of the parts is the file format: readRecord, LoadExtFromStream, readTaggedBlocks
    // and readSampleCount expect them in this sequence. A change here needs the same change there.
    logger::BlockWriter w;
    w.value(kLineTag);
    w.raw(encodeLineRecord(record));
    if (extension != nullptr) {
        w.value(kExtensionTag);
        w.raw(encodeExtension(*extension));
    }
    w.value(kAxisTag);
    // The axis block is written even when it is empty. The cast to int16 is exact only because
    // saveRefusal has already turned away longer lists.
    w.value(static_cast<std::int16_t>(axes.size()));
    for (const TAchsEntry& a : axes) {
        w.value(a.key);
        w.value(a.axis);
    }
    if (comfort != nullptr) {
        w.value(comfortTag);
        w.raw(encodePdParams(*comfort));
    }
    w.value(kSampleTag);
    w.value(kSampleTag2);
    // The last field of the head; the blocks must follow at once, as a reader takes the next byte
    // for the start of the first one.
    w.value(static_cast<std::int16_t>(blockCount));
    return w.bytes();
}

}  // namespace

// --- the record fields ---

TLineRecord TDLine::lineRecord() const {
    TLineRecord r;
    r.LineHandle = identity_.LineHandle;
    r.Farbe = display_.Farbe;
    r.LineStyle = display_.LineStyle;
    r.LineDicke = display_.LineDicke;
    r.device = getGeraet();
    r.channel = getKanalNumber();
    r.ShowLV = display_.ShowLV;
    {
        // The save methods already hold this lock when they get here through writeLine, so it must
        // be one that the same thread can take again.
        std::lock_guard guard(Lock());
        r.StoredSpare = samples_.StoredSpare;
        r.LocalCycle = samples_.LocalCycle;
        r.CalcMittel = samples_.CalcMittel;
        r.HasIntervalSamples = samples_.HasIntervalSamples;
    }
    const TDLineComposition& c = composition_;
    r.IsTextLine = c.IsTextLine;
    r.IsPelvaroLine = c.IsPelvaroLine;
    r.PelvaroHandles = c.PelvaroHandles;
    r.TimeLineHandles = c.TimeLineHandles;
    r.TimeLineReserved = c.TimeLineReserved;
    r.IsTimeLine = c.IsTimeLine;
    r.AlertDelay = alarm_.AlertDelay;
    r.FireCount = alarm_.FireCount;
    r.StatAchse = display_.StatAchse;
    r.ShowMinMax = display_.ShowMinMax;
    r.LastExportTime = export_.LastExportTime;
    r.CellWidth = display_.CellWidth;
    // Cut to three bytes after the conversion, so the limit applies to the stored ANSI bytes and
    // not to characters.
    r.SignChar = foundation::util::toAnsi(display_.SignChar).left(3);
    r.AlarmFenster = alarm_.AlarmFenster;
    r.ZentralAktorAlarm = alarm_.ZentralAktorAlarm;
    r.EventProtokoll = alarm_.EventProtokoll;
    return r;
}

// The counterpart of lineRecord, except that device and channel are not taken over: the line keeps
// the channel it belongs to. A new stored field has to be added in both methods.
void TDLine::applyLineRecord(const TLineRecord& r) {
    const Options& options = services().options;
    identity_.LineHandle = r.LineHandle;
    display_.Farbe = r.Farbe;
    display_.LineStyle = r.LineStyle;
    display_.LineDicke = r.LineDicke;
    display_.ShowLV = r.ShowLV;
    {
        std::lock_guard guard(Lock());
        samples_.StoredSpare = r.StoredSpare;
        // Without the option the stored values are replaced by 1 and 0. A later save then writes
        // these, so the values of the file do not survive loading and saving.
        samples_.LocalCycle = options.isMorvenauAnPassung ? r.LocalCycle : 1;
        samples_.CalcMittel = options.isMorvenauAnPassung ? r.CalcMittel : 0;
        samples_.HasIntervalSamples = r.HasIntervalSamples;
    }
    TDLineComposition& c = composition_;
    c.IsTextLine = r.IsTextLine;
    c.IsPelvaroLine = r.IsPelvaroLine;
    c.PelvaroHandles = r.PelvaroHandles;
    c.TimeLineHandles = r.TimeLineHandles;
    c.TimeLineReserved = r.TimeLineReserved;
    c.IsTimeLine = r.IsTimeLine;
    // Without the option both are 0, so RunAlertProcs reports a violation without delay and never
    // reaches the fire count.
    alarm_.AlertDelay = options.isTalvenor50Anpassung ? r.AlertDelay : 0;
    alarm_.FireCount = options.isTalvenor50Anpassung ? r.FireCount : 0;
    display_.StatAchse = r.StatAchse;
    display_.ShowMinMax = r.ShowMinMax;
    export_.LastExportTime = r.LastExportTime;
    display_.CellWidth = r.CellWidth;
    display_.SignChar = foundation::util::fromAnsi(r.SignChar);
    alarm_.AlarmFenster = r.AlarmFenster;
    alarm_.ZentralAktorAlarm = r.ZentralAktorAlarm;
    alarm_.EventProtokoll = r.EventProtokoll;
}

// --- writing ---

namespace {

std::int32_t blocksFor(std::int32_t samples) {
    // Rounds up without adding the block size first, so a large count cannot overflow. Exactly
    // kEntriesPerBlock samples need one block and one sample more needs two; an empty or reversed
    // range needs none.
    return samples <= 0 ? 0 : (samples - 1) / kEntriesPerBlock + 1;
}

}  // namespace

QString TDLine::partSaveRefusal(std::int32_t from, std::int32_t to) const {
    std::lock_guard guard(Lock());
    // Counts with the same index limits as the copy loops of the part saves: indexes 11 to 130 are
    // 120 samples. Both places must stay alike, or the check would judge another range than the
    // one written.
    const std::int32_t blocks = blocksFor(FindIndex(to, 1) - std::max(FindIndex(from, 0), 1) + 1);
    if (blocks > logger::kMaxStoredCount) {
        return text("StResSaveTooManyBlocks").arg(getErstelletext(3)).arg(blocks);
    }
    // Only the axis list is still to be judged; the size of the whole store does not matter for a
    // part.
    return saveRefusal(false);
}

QString TDLine::saveRefusal() const {
    return saveRefusal(true);
}

// Returns the message for the user, or an empty text if the line can be stored. All save methods
// ask before they write.
QString TDLine::saveRefusal(bool wholeStore) const {
    const QString name = getErstelletext(3);
    const int blocks = store_.blockCount();
    if (wholeStore && blocks > logger::kMaxStoredCount) {
        return text("StResSaveTooManyBlocks").arg(name).arg(blocks);
    }
    if (display_.AchsList.size() > static_cast<std::size_t>(logger::kMaxStoredCount)) {
        return text("StResSaveTooManyAxes").arg(name).arg(display_.AchsList.size());
    }
    return {};
}

namespace {

// Writes a line's head and the blocks of `blocks`; the caller holds the line's lock.
bool writeLine(const TDLine& line, QIODevice& stream, const SampleStore& blocks, QString* error) {
    const TDLineComposition& c = line.composition();
    TLineExtension extension;
    // An extension with Used 0 is left out, and a reader that finds no extension tag keeps the
    // values it has.
    const bool withExtension = c.Used != 0;
    if (withExtension) {
        extension = TLineExtension{
            c.Used,    c.FormelVerzoegerung, c.IsItSumme,       c.IsItMittel, c.MittelType, c.ExtStart,
            c.ExtEnde, c.ExtInterval,        c.ExtInterValType, c.ExtCanId,   c.ExtKanal};
    }
    // The line may have no parameters of its own; the defaults are then written, so the block
    // after the tag has its full size.
    const TPdParams params = c.PdParams ? *c.PdParams : TPdParams{};
    const bool comfort = line.getisPDWertLine();
    const bool turbulence = line.getIsTurbulenzLine();
    // One parameter block at most is written; a line that is both comfort and turbulence line gets
    // the comfort tag.
    const QByteArray bytes = head(line.lineRecord(), withExtension ? &extension : nullptr,
                                  line.display().AchsList, comfort || turbulence ? &params : nullptr,
                                  comfort ? kComfortTag : kTurbulenceTag, blocks.blockCount());
    if (!writeAll(stream, bytes, error)) {
        return false;
    }
    if (!blocks.writeBlocks(stream)) {
        setError(error, stream.errorString());
        return false;
    }
    return true;
}

}  // namespace

bool TDLine::saveLine(QIODevice& stream, QString* error) {
    std::lock_guard guard(Lock());
    const QString refusal = saveRefusal();
    if (!refusal.isEmpty()) {
        setError(error, refusal);
        return false;
    }
    if (!writeLine(*this, stream, store_, error)) {
        return false;
    }
    // Reset only after everything has been written, so a refused or failed save leaves the mark as
    // it was.
    identity_.NTS = 0;
    return true;
}

bool TDLine::SavePartLine(QIODevice& stream, std::int32_t from, std::int32_t to, QString* error) {
    std::lock_guard guard(Lock());
    // The stored entries of the range, unchanged: an interval sample keeps its own time.
    const QString refusal = partSaveRefusal(from, to);
    if (!refusal.isEmpty()) {
        setError(error, refusal);
        return false;
    }
    // The copy uses the same encoding as the store, so the entries go over as they are. The line's
    // own samples stay complete, unlike in OPartSave.
    SampleStore range(store_.encoding());
    const std::int32_t first = FindIndex(from, 0);
    const std::int32_t last = FindIndex(to, 1);
    std::int32_t n = 0;
    // FindIndex may give an index below 1 for the start, while entries count from 1. If nothing
    // lies in the range the loop does not run, and the line is stored without blocks.
    for (std::int32_t i = std::max(first, 1); i <= last; ++i) {
        range.put(++n, store_.get(i));
    }
    if (!writeLine(*this, stream, range, error)) {
        return false;
    }
    identity_.NTS = 0;
    return true;
}

// Cuts the line itself to the range and then writes it: samples outside are gone from memory
// afterwards. A refusal comes before the cut and changes nothing, but if the write fails the store
// stays cut.
bool TDLine::OPartSave(QIODevice& stream, std::int32_t from, std::int32_t to, QString* error) {
    std::lock_guard guard(Lock());
    const QString refusal = partSaveRefusal(from, to);
    if (!refusal.isEmpty()) {
        setError(error, refusal);
        return false;
    }
    const std::int32_t count = store_.count();
    // The copy is made only if the first or last sample lies outside the range; otherwise the
    // store is already what has to be written.
    if (count > 0 && (getDatenTime(1) < from || getDatenTime(count) > to)) {
        SampleStore range(store_.encoding());
        const std::int32_t last = FindIndex(to, 1);
        std::int32_t n = 0;
        for (std::int32_t i = std::max(FindIndex(from, 0), 1); i <= last; ++i) {
            range.put(++n, store_.get(i));
        }
        store_.swapBlocks(range);
        // The statistics may still cover the samples just dropped, so they must be worked out
        // again.
        statistics_.StatValid = 0;
        statistics_.VarianzValid = 0;
    }
    if (!writeLine(*this, stream, store_, error)) {
        return false;
    }
    // The saved part is closed, so the violation flags and the running figures start again, based
    // on the samples still in the store.
    alarm_.MaxInjured = 0;
    alarm_.MinInjured = 0;
    statistics_.BrokenSeen = 0;
    statistics_.Count = 0;
    if (store_.count() > 0) {
        // The bounds must be set and StatValid cleared before GetStatistics is called, so that it
        // calculates afresh over the remaining samples.
        statistics_.StatLow = getDatenTime(1);
        statistics_.StatHigh = getDatenTime(store_.count());
        statistics_.StatValid = 0;
        TStatistics whole{};
        GetStatistics(0, whole);
        statistics_.OnlineStat = whole;
    }
    identity_.NTS = 0;
    return true;
}

// Writes the extension even with Used 0, unlike a line save, and reports a failure only through
// the result.
bool TDLine::SaveExtToStream(QIODevice& stream) {
    const TDLineComposition& c = composition_;
    const TLineExtension e{
        c.Used,    c.FormelVerzoegerung, c.IsItSumme,       c.IsItMittel, c.MittelType, c.ExtStart,
        c.ExtEnde, c.ExtInterval,        c.ExtInterValType, c.ExtCanId,   c.ExtKanal};
    logger::BlockWriter w;
    w.value(kExtensionTag);
    w.raw(encodeExtension(e));
    return w.flushTo(stream);
}

// --- reading ---

bool TDLine::LoadExtFromStream(QIODevice& stream, QString* error) {
    // LoadLine calls this between two reads of its own reader, so both must keep their place in
    // the stream itself and not read ahead.
    logger::BlockReader reader(stream);
    if (!reader.tag(kExtensionTag)) {
        // A missing extension is no error; the composition then stays as it is.
        return true;
    }
    std::array<std::uint8_t, kExtensionSize> bytes{};
    const qint64 at = reader.pos();
    // All bytes are read before the first field is set, so an extension cut short changes nothing
    // in the line.
    if (!reader.read(bytes)) {
        reader.failCutShort(at);
        setError(error, reader.error());
        return false;
    }
    const TLineExtension e = decodeExtension(bytes);
    TDLineComposition& c = composition_;
    c.Used = e.Used;
    c.FormelVerzoegerung = e.FormelVerzoegerung;
    c.IsItSumme = e.IsItSumme;
    c.IsItMittel = e.IsItMittel;
    c.MittelType = e.MittelType;
    c.ExtStart = e.ExtStart;
    c.ExtEnde = e.ExtEnde;
    c.ExtInterval = e.ExtInterval;
    c.ExtInterValType = e.ExtInterValType;
    c.ExtCanId = e.ExtCanId;
    c.ExtKanal = e.ExtKanal;
    return true;
}

// Tells which channel a stored line belongs to without loading it. The position is restored in
// each case, so the device must allow seeking; a record cut short gives no identity.
std::optional<TDLine::StreamIdentity> TDLine::peekLine(QIODevice& stream) {
    const qint64 start = stream.pos();
    logger::BlockReader reader(stream);
    std::optional<StreamIdentity> id;
    if (reader.tag(kLineTag)) {
        LineRecordBytes b{};
        if (reader.read(b)) {
            const TLineRecord r = decodeLineRecord(b, TLineRecord{});
            id = StreamIdentity{r.device, r.channel};
        }
    } else {
        // Without a tag the shortest old layout is read, and only device and channel are taken
        // from the result.
        const QByteArray old = stream.read(kOldestLineRecordSize);
        if (old.size() == kOldestLineRecordSize) {
            const auto* p = reinterpret_cast<const std::uint8_t*>(old.constData());
            const LineRecordBytes b =
                convertOldLineRecord(std::span(p, kOldestLineRecordSize), TLineRecord{});
            const TLineRecord r = decodeLineRecord(b, TLineRecord{});
            id = StreamIdentity{r.device, r.channel};
        }
    }
    stream.seek(start);
    return id;
}

namespace {

// What a line stream holds after its record, read the same way for a load and for a merge.
struct StreamParts {
    // Set for a record behind the line tag; only such a stream is searched for an extension.
    bool tagged = false;
    LineRecordBytes record{};
    std::vector<TAchsEntry> axes;
    std::optional<TPdParams> comfort;
    std::optional<TPdParams> turbulence;
};

// Reads the record (any layout), or fails with the reader's error.
bool readRecord(logger::BlockReader& reader, const TLineRecord& fresh, StreamParts& parts) {
    const qint64 start = reader.pos();
    // The layouts are tried from the newest back: the tag first, then the longer old record with
    // its mark, then the oldest one. Only the two old layouts are converted, with the help of
    // fresh.
    if (reader.tag(kLineTag)) {
        parts.tagged = true;
        if (!reader.read(parts.record)) {
            reader.failCutShort(start);
            return false;
        }
        return true;
    }
    QByteArray old = reader.stream().read(kOldLineRecordSize);
    const auto* p = reinterpret_cast<const std::uint8_t*>(old.constData());
    // The size is tested first, because the mark must not be looked for in a buffer that is too
    // short.
    if (old.size() != kOldLineRecordSize ||
        foundation::util::getLE<std::int16_t>(std::span(p, kOldLineRecordSize), kOldLayoutMarkOffset) !=
            kOldLayoutMark) {
        reader.seek(start);
        old = reader.stream().read(kOldestLineRecordSize);
        if (old.size() != kOldestLineRecordSize) {
            reader.failCutShort(start);
            return false;
        }
    }
    // The pointer is fetched again, since the second read may have replaced the buffer it pointed
    // to.
    p = reinterpret_cast<const std::uint8_t*>(old.constData());
    parts.record = convertOldLineRecord(std::span(p, static_cast<std::size_t>(old.size())), fresh);
    return true;
}

// Axis, comfort and turbulence blocks, each when its tag comes next.
bool readTaggedBlocks(logger::BlockReader& reader, StreamParts& parts) {
    if (reader.tag(kAxisTag)) {
        int count = 0;
        const qint64 at = reader.pos();
        switch (reader.count(kAxisEntrySize, count)) {
            case logger::BlockReader::Count::Missing:
                reader.failCutShort(at);
                return false;
            case logger::BlockReader::Count::Bad:
                return false;
            case logger::BlockReader::Count::Read:
                break;
        }
        // Reserving is harmless at this point, as a count that does not fit the remaining bytes
        // has already ended the method.
        parts.axes.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            const auto key = reader.value<std::int32_t>();
            const auto axis = reader.value<std::uint8_t>();
            parts.axes.push_back(TAchsEntry{*key, *axis});  // the count was judged against the bytes left
        }
    }
    for (const auto& [tag, target] :
         {std::pair{kComfortTag, &parts.comfort}, std::pair{kTurbulenceTag, &parts.turbulence}}) {
        // Each block may be missing, and its target then stays empty. The fixed order means that a
        // turbulence block is not found in front of a comfort block.
        if (!reader.tag(tag)) {
            continue;
        }
        std::array<std::uint8_t, kPdParamsSize> bytes{};
        const qint64 at = reader.pos();
        if (!reader.read(bytes)) {
            reader.failCutShort(at);
            return false;
        }
        *target = decodePdParams(bytes);
    }
    return true;
}

// Appends instead of replacing, so one list can collect the repairs of several lines. It is called
// before the result is judged, so that repairs are also reported for a failed load.
void takeRepairs(const BlockLoadResult& result, std::vector<SampleRepair>* repairs) {
    if (repairs != nullptr) {
        repairs->insert(repairs->end(), result.repairs.begin(), result.repairs.end());
    }
}

enum class SampleLayout { Blocks, OldBlocks };

// The sample tag and the block count; older streams' blocks are skipped here.
bool readSampleCount(logger::BlockReader& reader, SampleLayout& layout, int& count) {
    const qint64 start = reader.pos();
    const auto first = reader.value<std::uint32_t>();
    const auto second = reader.value<std::uint32_t>();
    // Both tags must match. Otherwise the bytes already belong to the old layout, and the reader
    // goes back to take the count from the same place.
    layout = first && second && *first == kSampleTag && *second == kSampleTag2 ? SampleLayout::Blocks
                                                                               : SampleLayout::OldBlocks;
    if (layout == SampleLayout::OldBlocks) {
        reader.seek(start);
    }
    const qint64 at = reader.pos();
    const auto n = reader.value<std::int16_t>();
    if (!n) {
        reader.failCutShort(at);
        return false;
    }
    count = *n;
    if (layout == SampleLayout::OldBlocks) {
        // Widened before multiplying, and checked against the bytes left before the jump, so a
        // wrong count cannot move the reader beyond the end.
        if (count < 0 || static_cast<qint64>(count) * kOldBlockSize > reader.left()) {
            reader.failBadCount(at);
            return false;
        }
        reader.seek(reader.pos() + static_cast<qint64>(count) * kOldBlockSize);
        // Old blocks are passed over and not converted; the caller sees the layout and leaves its
        // samples alone.
        count = 0;
    }
    return true;
}

}  // namespace

// Takes the line over step by step, and each step runs only if those before it succeeded. A
// failure in a later part does not undo the earlier ones: the record fields may then be new while
// the samples are still the old ones.
bool TDLine::LoadLine(QIODevice& stream, QString* error, std::vector<SampleRepair>* repairs) {
    logger::BlockReader reader(stream);
    StreamParts parts;
    const qint64 recordAt = reader.pos();
    bool ok = readRecord(reader, lineRecord(), parts);
    if (ok) {
        const TLineRecord record = decodeLineRecord(parts.record, lineRecord());
        // The handle is checked before anything is applied, so a record with an unusable handle
        // leaves the line unchanged.
        if (isStoredLineHandle(record.LineHandle)) {
            applyLineRecord(record);
            ok = !parts.tagged || LoadExtFromStream(stream, error);
        } else {
            // The handle leads every record layout, behind the tag when there is one.
            reader.failBadValue(recordAt + (parts.tagged ? static_cast<qint64>(sizeof kLineTag) : 0));
            ok = false;
        }
    }
    ok = ok && readTaggedBlocks(reader, parts);
    if (ok) {
        // Axes and parameters are taken over only when all tagged blocks could be read.
        display_.AchsList = std::move(parts.axes);
        if (parts.comfort) {
            setPdWertVars(*parts.comfort);
        }
        if (parts.turbulence) {
            setMeanAirChannel(parts.turbulence->airVelocityLine);
        }
    }
    SampleLayout layout = SampleLayout::Blocks;
    int count = 0;
    ok = ok && readSampleCount(reader, layout, count);
    if (ok && layout == SampleLayout::Blocks) {
        std::lock_guard guard(Lock());
        // Emptied only now, when the head has proved readable; an error further up leaves the old
        // samples in place.
        store_.clear();
        const qint64 blocksStart = reader.pos();
        const BlockLoadResult result = store_.readBlocks(stream, count);
        takeRepairs(result, repairs);
        if (!result.ok()) {
            setError(error, blockError(result, blocksStart));
            ok = false;
        }
    }
    setError(error, reader.error());
    identity_.NTS = 0;
    // Must come after the extension has been read, since it overrides three of its fields: a line
    // whose channel has a device above 0 does not keep them.
    if (KanalRecord != nullptr && KanalRecord->device() > 0) {
        composition_.Used = 0;
        composition_.IsItMittel = 0;
        composition_.IsItSumme = 0;
    }
    return ok;
}

// Adds the samples of another file to this line. Its record, axes and parameters are read only to
// get past them, but an extension goes into this line's composition, as LoadExtFromStream sets the
// fields directly.
bool TDLine::QuellisLadeDatenDazu(QIODevice& stream, QString* error, std::vector<SampleRepair>* repairs) {
    logger::BlockReader reader(stream);
    StreamParts parts;
    bool ok = readRecord(reader, TLineRecord{}, parts);
    ok = ok && (!parts.tagged || LoadExtFromStream(stream, error));
    ok = ok && readTaggedBlocks(reader, parts);
    SampleLayout layout = SampleLayout::Blocks;
    int count = 0;
    ok = ok && readSampleCount(reader, layout, count);
    if (ok && layout == SampleLayout::Blocks) {
        // The samples are read into a store of their own and joined afterwards, so that reading
        // does not overwrite the line's samples. A stream in the old layout adds nothing.
        SampleStore& merge = MergeBlocks();
        merge.clear();
        const qint64 blocksStart = reader.pos();
        const BlockLoadResult result = merge.readBlocks(stream, count);
        takeRepairs(result, repairs);
        if (!result.ok()) {
            setError(error, blockError(result, blocksStart));
            ok = false;
        }
        IxonMergeIt();  // the whole blocks, also when a later one was damaged
    }
    setError(error, reader.error());
    return ok;
}

}  // namespace measuring::line
