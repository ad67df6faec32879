// The line-list block of measurement documents: the lines one after the other (each a line stream,
// line/line_record.h), then the rules block and the user variables block; the merge of another
// file's lines into the open list.
//
//   int16 line count | line streams | rules block | variables block
//
// Period files of the online partial save carry no rules and no variables block.
#include "foundation/text/lang.h"
#include "foundation/util/handles.h"
#include "foundation/util/log_device.h"
#include "logger/block_io.h"
#include "measuring/list/multi_line.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string_view>

namespace measuring::list {

namespace {

// The tags and record sizes are used here only for a block whose formula hook is not set. They are
// enough to find such a block, carry it along as raw bytes or write an empty one, without knowing
// what its records hold.
constexpr std::uint32_t kRulesTag = 0xA17DF7E2;
constexpr int kRuleSize = 1792;
constexpr std::uint32_t kVariablesTag = 0xB28E08F3;
constexpr int kVariableSize = 267;

// Without a text service the name itself becomes the message. It has no place markers, so the
// numbers and names given through arg() do not show up in it.
QString text(const char* name) {
    const LineServices& s = services();
    const QString n = QString::fromLatin1(name);
    return s.getText ? s.getText(0, n) : n;
}

// The bytes of a tagged block of int16 count records into `block`, when its tag comes next; when it
// does not, the position and `block` stay as they were. A count the stream cannot hold is an error.
bool takeTaggedBlock(QIODevice& stream, std::uint32_t tag, int recordSize, QByteArray& block,
                     QString& error) {
    // The start is remembered before the tag is read, because the kept copy has to include the tag
    // and the count as well as the records.
    logger::BlockReader reader(stream);
    const qint64 start = reader.pos();
    if (!reader.tag(tag)) {
        return true;
    }
    int count = 0;
    const qint64 at = reader.pos();
    // A missing count has no error of its own yet, so failCutShort makes one from the position
    // where the count should have been. For a bad count the reader already holds the error.
    switch (reader.count(recordSize, count)) {
        case logger::BlockReader::Count::Missing:
            reader.failCutShort(at);
            error = reader.error();
            return false;
        case logger::BlockReader::Count::Bad:
            error = reader.error();
            return false;
        case logger::BlockReader::Count::Read:
            break;
    }
    // Going back to the start makes `block` a complete copy that writeTrailingBlocks can write out
    // unchanged. Three rules give 4 + 2 + 3 * 1792 = 5382 bytes, and a count of 0 gives just the 6
    // bytes of tag and count.
    reader.seek(start);
    block = stream.read(4 + 2 + static_cast<qint64>(count) * recordSize);
    return true;
}

// The 6 bytes of a block without records: the tag, then an int16 count of 0.
QByteArray emptyBlock(std::uint32_t tag) {
    logger::BlockWriter w;
    w.value(tag);
    w.value(std::int16_t{0});
    return w.bytes();
}

// Falls back to device and channel, such as "12/2", when the line has no text. The two numbers
// come from the caller because the line may have no channel record.
QString lineName(const TDLine& line, std::int16_t device, std::int16_t channel) {
    const QString name = line.getErstelletext(3);
    return name.isEmpty() ? QStringLiteral("%1/%2").arg(device).arg(channel) : name;
}

// Names, in the log window, every field of the line's sample blocks that a damaged document held
// outside the entry layout, with what it reads as now.
void logRepairs(const std::vector<line::SampleRepair>& repairs, int position, const QString& name) {
    for (const line::SampleRepair& r : repairs) {
        // Every field but Zeit2 is shown in hexadecimal. The string_view makes this a comparison
        // of characters; comparing the bare pointers would not be reliable. Block and slot are
        // counted from 0 in the repair and from 1 in the message.
        const bool hex = std::string_view(r.field) != "Zeit2";
        auto shown = [hex](std::int64_t v) {
            return hex ? QStringLiteral("0x") + QString::number(v, 16).toUpper() : QString::number(v);
        };
        foundation::util::LogDevice().WriteLn(text("StResLineSamplesRepaired")
                                                  .arg(QString::number(position), name,
                                                       QString::number(r.block + 1),
                                                       QString::number(r.firstSlot + 1),
                                                       QString::fromLatin1(r.field), shown(r.found),
                                                       shown(r.readAs), QString::number(r.entries)));
    }
}

}  // namespace

// Returns false so that a caller can set the error and leave in one statement.
bool tMultiLine::fail(const QString& error) {
    lastError_ = error;
    return false;
}

// The line gets its finder before it enters the list, so no walk can meet a line without one. The
// finder searches the list at the moment it is called and therefore also finds lines appended
// later. The exclusive lock covers only the push_back, which keeps the wait of other threads
// short.
LinePtr tMultiLine::appendLine(TKanalRecord* record) {
    auto line = std::make_unique<TDLine>(record);
    line->setLineFinder(
        [this](std::int16_t device, std::int16_t channel) { return findShared(device, channel); });
    LinePtr shared = makeShared(std::move(line));
    std::unique_lock guard(lock_);
    lines_.push_back(shared);
    return shared;
}

// Starting from -1 makes an empty list set the counter to 0. Handles 0, 3 and 7 set it to 8; the
// gaps are not filled.
void tMultiLine::SetLineHandleToNext() {
    std::int32_t largest = -1;
    for (const LinePtr& line : snapshot()) {
        largest = std::max<std::int32_t>(largest, line->identity().LineHandle);
    }
    // Past the top of the range the counter starts again at 0, as it does when it runs over.
    foundation::util::SetLineHandleTo(largest < std::numeric_limits<std::int32_t>::max() ? largest + 1 : 0);
}

// --- writing ---

bool tMultiLine::writeTrailingBlocks(QIODevice& stream) {
    const FormulaHooks& f = services().formulas;
    // Each block has three possible sources, in this order: the plugged-in saver, the bytes kept
    // from a loaded document, an empty block. The kept bytes already begin with their tag, so
    // nothing is put in front of them.
    const auto write = [&stream](const std::function<bool(QIODevice&)>& saver, const QByteArray& kept,
                                 std::uint32_t tag) {
        if (saver) {
            return saver(stream);
        }
        const QByteArray bytes = kept.isEmpty() ? emptyBlock(tag) : kept;
        return stream.write(bytes) == bytes.size();
    };
    // Rules come before variables, the order in which readTrailingBlocks expects them. When the
    // rules fail, the variables are not tried.
    return write(f.saveRules, rulesBlock_, kRulesTag) &&
           write(f.saveVariables, variablesBlock_, kVariablesTag);
}

// Works in two passes over one snapshot: first everything that could refuse the save is asked,
// then the count and the lines are written. A refusal thus leaves the stream untouched, while an
// error in the second pass leaves a partly written block behind. Whole ignores `from` and `to`.
bool tMultiLine::saveBlock(QIODevice& stream, LineWriter writer, std::int32_t from, std::int32_t to) {
    lastError_.clear();
    const std::vector<LinePtr> lines = snapshot();
    // Every count must fit its int16 before a byte is written.
    if (lines.size() > static_cast<std::size_t>(logger::kMaxStoredCount)) {
        return fail(text("StResSaveTooManyLines").arg(lines.size()));
    }
    const auto& blocksRefusal = services().formulas.trailingBlocksRefusal;
    // A period file is not held up by a refusal of the rules or variables, since it does not
    // contain them.
    if (writer != LineWriter::PeriodFile && blocksRefusal) {
        if (const QString why = blocksRefusal(); !why.isEmpty()) {
            return fail(why);
        }
    }
    for (const LinePtr& line : lines) {
        const QString refusal =
            writer == LineWriter::Whole ? line->saveRefusal() : line->partSaveRefusal(from, to);
        if (!refusal.isEmpty()) {
            return fail(refusal);
        }
    }
    logger::BlockWriter count;
    // The cast cannot cut the number off, because a larger list was turned away at the top.
    count.value(static_cast<std::int16_t>(lines.size()));
    if (!count.flushTo(stream)) {
        return fail(stream.errorString());
    }
    for (const LinePtr& line : lines) {
        QString error;
        bool ok = false;
        switch (writer) {
            case LineWriter::Whole:
                ok = line->saveLine(stream, &error);
                break;
            case LineWriter::Part:
                ok = line->SavePartLine(stream, from, to, &error);
                break;
            case LineWriter::PeriodFile:
                ok = line->OPartSave(stream, from, to, &error);
                break;
        }
        if (!ok) {
            // A line that fails without a text of its own is reported with the stream's error.
            return fail(error.isEmpty() ? stream.errorString() : error);
        }
    }
    if (writer != LineWriter::PeriodFile && !writeTrailingBlocks(stream)) {
        return fail(stream.errorString());
    }
    return true;
}

// Only the complete save clears the need-to-save flag. The part and period saves leave it alone,
// because they write a time range and not the whole measurement.
bool tMultiLine::SaveListe(QIODevice& stream) {
    if (!saveBlock(stream, LineWriter::Whole, 0, 0)) {
        return false;
    }
    SetNTS(false);
    return true;
}

bool tMultiLine::SavePartListe(QIODevice& stream, std::int32_t from, std::int32_t to) {
    return saveBlock(stream, LineWriter::Part, from, to);
}

bool tMultiLine::OPartSave(QIODevice& stream, std::int32_t from, std::int32_t to) {
    return saveBlock(stream, LineWriter::PeriodFile, from, to);
}

// --- reading ---

bool tMultiLine::readTrailingBlocks(QIODevice& stream) {
    // A plugged-in reader takes its block straight from the stream, and the kept bytes are then
    // not touched. Without one the raw block is kept for the next save. Rules must be read first,
    // as they lie first in the stream.
    const FormulaHooks& f = services().formulas;
    QString error;
    if (f.loadRules) {
        if (!f.loadRules(stream)) {
            return fail(foundation::text::GetText(0, QStringLiteral("StResDateiZuKurz")).arg(stream.pos()));
        }
    } else if (!takeTaggedBlock(stream, kRulesTag, kRuleSize, rulesBlock_, error)) {
        return fail(error);
    }
    if (f.loadVariables) {
        if (!f.loadVariables(stream)) {
            return fail(foundation::text::GetText(0, QStringLiteral("StResDateiZuKurz")).arg(stream.pos()));
        }
    } else if (!takeTaggedBlock(stream, kVariablesTag, kVariableSize, variablesBlock_, error)) {
        return fail(error);
    }
    return true;
}

// The result has three states: empty when the count could not be read, false when a record was
// damaged, true when all were read. Callers leave at once on empty but still do their closing
// steps on false, because lines read before the damage are already in the list.
std::optional<bool> tMultiLine::readLineRecords(QIODevice& stream, const LineRecordReader& readRecord) {
    lastError_.clear();
    logger::BlockReader reader(stream);
    const qint64 countAt = reader.pos();
    const auto count = reader.value<std::int16_t>();
    if (!count) {
        reader.failCutShort(countAt);
        fail(reader.error());
        return std::nullopt;
    }
    bool ok = true;
    for (int i = 0; i < *count && ok; ++i) {
        const qint64 at = reader.pos();
        // The device and channel are needed before the record is read, since they decide which
        // line takes it in.
        const auto id = TDLine::peekLine(stream);
        if (!id) {
            reader.failCutShort(at);
            // This false becomes an optional that holds false, not an empty one. The place for the
            // name stays blank because no line exists yet for this record.
            return fail(text("StResLineDamaged").arg(i + 1).arg(QString()).arg(reader.error()));
        }
        ok = readRecord(i + 1, *id);
    }
    return ok;
}

bool tMultiLine::lineDamaged(int number, const TDLine& line, const TDLine::StreamIdentity& id,
                             const QString& error) {
    return fail(text("StResLineDamaged").arg(number).arg(lineName(line, id.device, id.channel)).arg(error));
}

// Adds to the lines already in the list; it does not empty it first. Each line is appended before
// it is loaded, so a damaged one stays with what could be read. lineDamaged always answers false,
// so the `||` both sets the error and makes `read` false.
bool tMultiLine::LoadListe(QIODevice& stream) {
    const std::optional<bool> records =
        readLineRecords(stream, [this, &stream](int number, const TDLine::StreamIdentity& id) {
            const auto& find = documentHooks().findChannel;
            const LinePtr line = appendLine(find ? find(id.device, id.channel) : nullptr);
            QString error;
            std::vector<line::SampleRepair> repairs;
            const bool read =
                line->LoadLine(stream, &error, &repairs) || lineDamaged(number, *line, id, error);
            logRepairs(repairs, number, lineName(*line, id.device, id.channel));
            return read;
        });
    if (!records) {
        return false;
    }
    bool ok = *records;
    // Done after damage too, since the lines that were read stay in the list. The trailing blocks
    // are read only after whole records, because otherwise the stream does not stand at their
    // start.
    SetLineHandleToNext();
    if (ok) {
        ok = readTrailingBlocks(stream);
    }
    SetNTS(false);
    return ok;
}

// The merge mark of the channel record decides. Mark not 0 and a line present: the samples go into
// that line. Mark not 0 without a line, or no record at all: the data is read and dropped. Mark 0:
// a new line is appended. Trailing blocks are not read here, and the handle counter is set later
// by EndMerging.
bool tMultiLine::LoadALot(QIODevice& stream) {
    const std::optional<bool> records =
        readLineRecords(stream, [this, &stream](int number, const TDLine::StreamIdentity& id) {
            const auto& find = documentHooks().findChannel;
            TKanalRecord* record = find ? find(id.device, id.channel) : nullptr;
            TDLine* existing = record != nullptr && record->mergeMark() != 0 ? findeKanal(record) : nullptr;
            QString error;
            std::vector<line::SampleRepair> repairs;
            bool read = true;
            if (existing != nullptr) {
                existing->composition().NoLineTrenn = 1;
                read = existing->QuellisLadeDatenDazu(stream, &error, &repairs) ||
                       lineDamaged(number, *existing, id, error);
            } else if (record == nullptr || record->mergeMark() != 0) {
                // A channel the open document does not know, or a merged one without a line: the record
                // is read and dropped, so that the records after it are read right.
                TDLine skipped(nullptr);
                // No repair list is passed, so nothing is logged about samples that are thrown
                // away.
                read = skipped.LoadLine(stream, &error) || lineDamaged(number, skipped, id, error);
            } else {
                const LinePtr line = appendLine(record);
                read = line->LoadLine(stream, &error, &repairs) || lineDamaged(number, *line, id, error);
                // Comes after LoadLine so that the new handle is the one that stays.
                line->NewLineHandle();
                line->SetForceNewDia(1);
            }
            logRepairs(repairs, number, QStringLiteral("%1/%2").arg(id.device).arg(id.channel));
            return read;
        });
    if (!records) {
        return false;
    }
    // Also runs when a record was damaged, for the lines merged before it, but not when the count
    // was missing.
    if (documentHooks().reconnectChannels) {
        documentHooks().reconnectChannels();
    }
    return *records;
}

void tMultiLine::EndMerging(const MergeProgress* progress) {
    // The destructor hides the progress bar on every way out, also when a hook or an update event
    // throws. `progress` may be null.
    struct HideAtEnd {
        const MergeProgress* progress;
        ~HideAtEnd() {
            if (progress != nullptr && progress->hideProgressBar) {
                progress->hideProgressBar();
            }
        }
    } hide{progress};
    if (progress != nullptr && progress->clearFirstLine) {
        progress->clearFirstLine();
    }
    if (documentHooks().endMerge) {
        documentHooks().endMerge();
    }
    // The update events are fired only after the endMerge hook has returned.
    for (const LinePtr& line : snapshot()) {
        line->DoFireAllUpdateEvents();
    }
    SetLineHandleToNext();
    SetNTS(false);
}

}  // namespace measuring::list
