// The memory read-out of the line list: the frame around a read-out (start and end for all lines,
// the recalculation of derived lines), the binary channel memories of Ixon loggers and the text lines
// of ROVORA instruments.
//
// Runs on the main thread. The engine's wait processes events, so a second read-out could be asked
// for while one waits: it is refused.
#include "foundation/settings/accessors.h"
#include "foundation/time/rlm.h"
#include "foundation/util/whole_file.h"
#include "logger/protocol/readout_stream.h"
#include "measuring/line/channel_memory.h"
#include "measuring/line/line_kind.h"
#include "measuring/list/derived_recalc.h"
#include "measuring/list/multi_line.h"

#include <QDir>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <initializer_list>

namespace ft = foundation::time;

namespace measuring::list {

namespace {

// Without a text source installed, the name itself is what the window shows.
QString text(int id, const char* name) {
    const LineServices& s = services();
    const QString n = QString::fromLatin1(name);
    return s.getText ? s.getText(id, n) : n;
}

// Limits the read-out to lines that carry a channel record and a channel number from 1 to 100,
// both ends included.
bool isPrimary(const TDLine& line) {
    const std::int16_t channel = line.getKanalNumber();
    return line.kanalRecord() != nullptr && channel >= 1 && channel <= 100;
}

// Both modes must be non-zero. A true result also means that the record and its channel object
// exist, which readChannelMemory relies on.
bool logs(const TDLine& line) {
    const auto c = line.kanalRecord() != nullptr ? line.kanalRecord()->channelObject() : nullptr;
    return c != nullptr && c->getLoggingModus() != 0 && c->getSpeicherModus() != 0;
}

// No network given means no restriction, so each line passes.
bool inNetwork(const TDLine& line, const logger::tables::tIxonArray* network) {
    return network == nullptr || network->FindCanID(line.getGeraet()) >= 0;
}

// The newest sample of a line: its time and milliseconds.
struct Newest {
    std::int32_t time = ft::kInvalidTime;
    std::int32_t ms = 0;
};

// Count, time and milliseconds are read under one hold of the line's lock, so they belong to the
// same sample. Samples count from 1, so the count is also the index of the newest one. An empty
// line gives kInvalidTime, and a missing millisecond part becomes 0.
Newest newestOf(const TDLine& line) {
    std::lock_guard guard(line.Lock());
    const std::int32_t count = line.getAnzahl();
    if (count == 0) {
        return {};
    }
    const std::int32_t ms = line.getMSecTime(count);
    return {line.getDatenTime(count), ms == ft::kInvalidTime ? 0 : ms};
}

// The earliest newest-sample time of the line and its partner lines, counting active lines only.
std::int32_t GetLastimeRead(const TDLine& line) {
    std::shared_ptr<TDLine> minimum;
    std::shared_ptr<TDLine> maximum;
    line.ReturnMinUndMaxKanaele(minimum, maximum);
    std::int32_t result = ft::kInvalidTime;
    for (const TDLine* l :
         {&line, static_cast<const TDLine*>(minimum.get()), static_cast<const TDLine*>(maximum.get())}) {
        if (l == nullptr || !l->IstKanalAktiviert(1)) {
            continue;
        }
        // Lines without samples are passed over rather than lowering the result: newest times of
        // 500, none and 480 give 480. The earliest one is taken so that the line that lags behind
        // gets its missing samples too.
        const std::int32_t t = newestOf(*l).time;
        if (t != ft::kInvalidTime && (result == ft::kInvalidTime || t < result)) {
            result = t;
        }
    }
    return result;
}

bool containsAny(const QByteArray& text, std::initializer_list<const char*> words) {
    for (const char* w : words) {
        if (text.contains(w)) {
            return true;
        }
    }
    return false;
}

}  // namespace

// --- the frame ---

void tMultiLine::StartSpLesen() {
    // Puts the text reader back to its starting state: normal form, no date, header count at zero.
    // Table form therefore has to be chosen with SetLoadingModulData after this call, not before
    // it.
    spLesen_ = true;
    leseDatum_.clear();
    modulMode_ = false;
    if (readOutHooks().textCallbacks) {
        readOutHooks().textCallbacks(true);
    }
    for (const LinePtr& line : snapshot()) {
        line->StartSpLesen();
    }
    kopfZeilen_ = 0;
    kopfZeilenSoll_ = 7;
}

// Ends the read-out on each line first and recalculates afterwards, so the derived lines are built
// from finished data. The recalculation needs the setting and at least one formula, sum or mean
// line; otherwise the window is not touched here.
void tMultiLine::BeendeSpLesen() {
    spLesen_ = false;
    if (readOutHooks().textCallbacks) {
        readOutHooks().textCallbacks(false);
    }
    const std::vector<LinePtr> lines = snapshot();
    for (const LinePtr& line : lines) {
        line->BeendeSpLesen();
    }
    if (!foundation::settings::GetForceRecalculate()) {
        return;
    }
    const bool formulas =
        std::any_of(lines.begin(), lines.end(), [](const LinePtr& l) { return l->getisFormel(); });
    const bool derived = std::any_of(lines.begin(), lines.end(), [](const LinePtr& l) {
        return l->getIsSumme() || l->getisHalvorMittel();
    });
    if (!formulas && !derived) {
        return;
    }
    ReadOutWindow* window = readOutHooks().window ? readOutHooks().window() : nullptr;
    // Closes the window on every way out of the recalculation, an exception included.
    struct Close {
        ReadOutWindow* window;
        ~Close() {
            if (window != nullptr) {
                window->close();
            }
        }
    } close{window};
    if (window != nullptr) {
        window->SetMldString(text(2100, "StResRecalculate"));
        window->MetersUnvisible();
    }
    const FormulaHooks& f = services().formulas;
    // The formula lines are computed again from the read samples; without the formula language
    // their samples stay.
    if (f.calcAllNewFormulas) {
        // Emptied under the same condition as the calculation at the end, so samples are deleted
        // only when something can compute them again.
        for (const LinePtr& line : lines) {
            if (line->getisFormel()) {
                line->Deldaten();
            }
        }
    }
    // Sums and means come before the formulas, so a formula that uses one of them sees its new
    // values.
    for (const LinePtr& line : lines) {
        RecalcSummeOderMittel(*line, *this);
    }
    if (f.calcAllNewFormulas) {
        f.calcAllNewFormulas();
    }
}

// Unlike GetLastimeRead, this looks at every line of the list, inactive ones included. With newest
// times of 900 and 700 it gives 700; when no line has samples it gives kInvalidTime.
std::int32_t tMultiLine::ErmittleLastTimeRead() const {
    std::int32_t result = ft::kInvalidTime;
    for (const LinePtr& line : snapshot()) {
        const std::int32_t t = newestOf(*line).time;
        if (t != ft::kInvalidTime && (result == ft::kInvalidTime || t < result)) {
            result = t;
        }
    }
    return result;
}

// --- Ixon channel memories ---

bool tMultiLine::LeseKanalDaten(std::int32_t from, const logger::tables::tIxonArray* network) {
    if (readingChannels_) {
        return false;
    }
    readingChannels_ = true;
    // Clears the flag on an exception as well; if it stayed set, each later read-out would be
    // refused.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{readingChannels_};
    const ReadOutHooks& hooks = readOutHooks();
    ReadOutWindow* window = hooks.window ? hooks.window() : nullptr;
    // The loop walks this snapshot, because events handled during the wait may change the list
    // itself.
    const std::vector<LinePtr> lines = snapshot();
    const int total = static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const LinePtr& l) {
        return isPrimary(*l) && logs(*l) && inNetwork(*l, network);
    }));
    if (window != nullptr) {
        window->InitializeGetLines(total);
        window->ProgressgetLines(0);
        window->InitializeGetBlocks(1);
        window->ProgressgetBlocks(0);
    }
    int done = 0;
    for (const LinePtr& line : lines) {
        const std::int32_t canId = line->getGeraet();
        if (!isPrimary(*line) || !logs(*line) || !inNetwork(*line, network) ||
            (hooks.deviceExists && !hooks.deviceExists(canId))) {
            continue;
        }
        if (window != nullptr) {
            window->ProgressgetLines(++done);
        }
        line->IxonStartSpLesen();
        try {
            readChannelMemory(*line, from);
        } catch (...) {
            // A channel that fails ends its own read-out; the next channel is read.
        }
        // Reached after a failed channel too, so each IxonStartSpLesen gets its matching end.
        line->IxonBeendeSpLesen();
        // Asked only after the current line has been ended. A cancelled read-out still returns
        // true; false means only that another one was already running.
        if (hooks.cancelled && hooks.cancelled()) {
            break;
        }
    }
    return true;
}

void tMultiLine::readChannelMemory(TDLine& line, std::int32_t from) {
    const ReadOutHooks& hooks = readOutHooks();
    // Returns before the guard below exists, so a stream that was not created is not destroyed
    // either.
    if (!logger::protocol::createMemStream()) {
        return;
    }
    struct Free {
        ~Free() { logger::protocol::DestroyMemStream(); }
    } free;
    const std::int32_t canId = line.getGeraet();
    const std::int16_t channel = line.getKanalNumber();
    // A given time wins. Otherwise reading resumes at the earliest newest sample of the line and
    // its partners, and a line without any samples passes on kInvalidTime, which asks for the
    // whole memory.
    const std::int32_t start = from != ft::kInvalidTime ? from : GetLastimeRead(line);
    if (hooks.readChannel) {
        hooks.readChannel(canId, channel, start);
    }
    // After a cancel the stream may hold only part of the memory, so it is neither dumped nor
    // decoded.
    if (hooks.cancelled && hooks.cancelled()) {
        return;
    }
    const QByteArray memory = logger::protocol::getMemStream();
    if (hooks.dumpFiles && hooks.dumpFiles()) {
        // The slash is added only to a folder that has a name; added to an empty one it would
        // point to the root directory. Device 12, channel 3 gives "sp_12_3.mem".
        QString folder = hooks.dumpFolder ? hooks.dumpFolder() : QString();
        if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/'))) {
            folder += QLatin1Char('/');
        }
        foundation::util::WholeFile dump(folder + QStringLiteral("sp_%1_%2.mem").arg(canId).arg(channel));
        if (dump.open(QIODevice::WriteOnly)) {
            dump.write(memory);
            dump.commit();
        }
    }
    // Too short for even one segment header, so there is nothing to decode. The dump above has
    // been written all the same.
    if (memory.size() < line::kSegmentHeaderSize) {
        return;
    }
    ReadOutWindow* window = hooks.window ? hooks.window() : nullptr;
    if (window != nullptr) {
        window->SetMldString(text(1388, "StResIxonAnalyzeChannelData").arg(channel).arg(canId));
        window->InitializeGetBlocks(static_cast<int>(memory.size()));
    }
    const auto c = line.kanalRecord()->channelObject();
    const line::ChannelMemoryFormat format{c->getSpeicherModus(), c->getDarstellungsgroesse_min(),
                                           c->getDarstellungsgroesse_max()};
    // Taken after the transfer, not before it: the wait handles events, so the line may have
    // gained samples meanwhile.
    const Newest newest = newestOf(line);
    const line::ChannelMemoryFilter filter{start, newest.time, newest.ms};
    const auto samples = line::decodeChannelMemory(
        memory, format, filter, [](const QString& t) { return ft::rlm().MAkeLongFromString(t); },
        [&](qint64 position) {
            // Positions are reported against the memory size in bytes, set as the meter's total
            // above.
            if (window != nullptr) {
                window->ProgressgetBlocks(static_cast<int>(position));
            }
            if (hooks.processMessages) {
                hooks.processMessages();
            }
        });
    // Time and milliseconds are set before the values, and NowAddIt closes each sample. A sample
    // without milliseconds clears the valid mark, so the part set for an earlier sample is not
    // taken over.
    for (const line::ChannelMemorySample& s : samples) {
        line.setMesszeit(s.time);
        if (s.hasMs) {
            line.setmSecZeit(s.ms);
        } else {
            line.samples()->mSecValid = 0;
        }
        line.SpIxonOnlineAddDatenWert(s.values);
        line.NowAddIt();
    }
}

// --- ROVORA text lines ---

void tMultiLine::SetLoadingModulData(std::int16_t first, std::int16_t last, bool tableForm) {
    erstesGeraet_ = first;
    letztesGeraet_ = last;
    modulMode_ = tableForm;
}

// Starts the header count and the date afresh for the next instrument; form and device range stay
// as they were set.
void tMultiLine::NewAdress(std::int16_t) {
    kopfZeilen_ = 0;
    kopfZeilenSoll_ = 7;
    leseDatum_.clear();
}

void tMultiLine::spLesenLine(std::int16_t device, QByteArray& buffer) {
    if (modulMode_) {
        spLesenTable(device, buffer);
    } else {
        spLesenNormal(device, buffer);
    }
}

void tMultiLine::spLesenNormal(std::int16_t device, QByteArray& buffer) {
    const QByteArray head = buffer.left(23);
    for (const char* keyword : {"DATUM", "DATE"}) {
        const qsizetype at = head.indexOf(keyword);
        if (at < 0) {
            continue;
        }
        QByteArray rest = buffer;
        // Drops the keyword and the one character after it, then all blanks: "DATUM: 05.03.21"
        // leaves "05.03.21", which is kept for the time lines that follow.
        rest.remove(at, static_cast<qsizetype>(std::strlen(keyword)) + 1);
        rest.replace(" ", "");
        leseDatum_ = QString::fromLatin1(rest);
        return;
    }
    // A time line means nothing before a date line has been seen, and headings carry no values.
    if (leseDatum_.isEmpty() || buffer.isEmpty() ||
        containsAny(buffer, {"NUMMER", "NUMBER", "DATUM", "DATE", "SPEICHER", "MEMORY", "P04"})) {
        return;
    }
    const qsizetype timeLength = std::min<qsizetype>(8, buffer.size());
    const std::int32_t time = ft::rlm().MAkeLongFromString(leseDatum_ + QLatin1Char(' ') +
                                                           QString::fromLatin1(buffer.left(timeLength)));
    if (time == ft::kInvalidTime) {
        return;
    }
    // Called for each line with a readable time, not just when the day changes.
    if (OnNewDate) {
        OnNewDate(*this, time);
    }
    // The value scan must not see the time.
    for (qsizetype i = 0; i < timeLength; ++i) {
        // Overwritten rather than removed, so the values keep their positions in the line.
        buffer[i] = '\xFF';
    }
    std::int32_t ms = -1;
    // Two digits after the point are hundredths: "12:30:45.37" gives "37" plus "0", so 370 ms.
    // They are blanked as well, or the scan could take them for a value. Without them ms stays -1
    // and no milliseconds are set.
    if (buffer.size() >= 11 && buffer[8] == '.' && std::isdigit(static_cast<unsigned char>(buffer[9])) &&
        std::isdigit(static_cast<unsigned char>(buffer[10]))) {
        ms = (buffer.mid(9, 2) + "0").toInt();
        buffer[9] = '\0';
        buffer[10] = '\0';
    }
    const std::vector<LinePtr> lines = snapshot();
    // All lines of the device get the time, formula lines included, before the first value is
    // extracted.
    for (const LinePtr& line : lines) {
        if (line->getGeraet() == device) {
            line->setMesszeit(time);
            if (ms >= 0) {
                line->setmSecZeit(ms);
            }
        }
    }
    for (const LinePtr& line : lines) {
        if (line->getGeraet() == device && !line->getisFormel() && textScan.extractAndAdd) {
            textScan.extractAndAdd(*line, buffer);
        }
    }
    for (const LinePtr& line : lines) {
        line->NowAddIt();
    }
}

void tMultiLine::spLesenTable(std::int16_t device, QByteArray& buffer) {
    ++kopfZeilen_;
    buffer.chop(1);
    const auto inRange = [this](const TDLine& line) {
        return line.getGeraet() >= erstesGeraet_ && line.getGeraet() <= letztesGeraet_;
    };
    if (kopfZeilen_ <= kopfZeilenSoll_) {
        if (containsAny(buffer, {"NUMMER", "NUMBER"})) {
            ++kopfZeilenSoll_;
        }
        if (kopfZeilen_ == kopfZeilenSoll_) {
            // The column header: each line finds its column.
            for (const LinePtr& line : snapshot()) {
                if (inRange(*line)) {
                    line->StartSpLesen();
                    if (textScan.scanPlace) {
                        textScan.scanPlace(*line, buffer, device);
                    }
                }
            }
        }
        return;
    }
    if (buffer.isEmpty() ||
        containsAny(buffer, {"NUMMER", "NUMBER", "DATUM", "DATE", "SPEICHER", "MEMORY", "P-04"})) {
        return;
    }
    // Turns the first two fields into one date and time: "05.03.21";"12:30:45";"1,5" is cut to 23
    // characters, loses its quotes, gets a blank for the first semicolon and ends before the
    // second, leaving 05.03.21 12:30:45.
    QByteArray stamp = buffer.left(23);
    stamp.replace("\"", "");
    const qsizetype first = stamp.indexOf(';');
    if (first >= 0) {
        stamp[first] = ' ';
        const qsizetype second = stamp.indexOf(';');
        if (second >= 0) {
            stamp.truncate(second);
        }
    }
    const std::int32_t time = ft::rlm().MAkeLongFromString(QString::fromLatin1(stamp));
    if (time == ft::kInvalidTime) {
        return;  // a row without a readable time gives no samples
    }
    if (OnNewDate) {
        OnNewDate(*this, time);
    }
    // A row feeds every line in the device range, whichever device number came with the call.
    for (const LinePtr& line : snapshot()) {
        if (inRange(*line)) {
            line->setMesszeit(time);
            if (textScan.scanOver) {
                textScan.scanOver(*line, buffer);
            }
            line->NowAddIt();
        }
    }
}

}  // namespace measuring::list
