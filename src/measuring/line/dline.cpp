// The data line: creation, identity, the sample store operations and the running values.
#include "measuring/line/dline.h"

#include "foundation/time/rlm.h"
#include "foundation/util/handles.h"
#include "foundation/util/le_bytes.h"
#include "measuring/line/line_kind.h"
#include "measuring/line/word_scale.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace ft = foundation::time;

namespace measuring::line {

namespace {

// A line without a channel record stores floats. The constructor gives all four stores of a line
// the same encoding, which lets entries and whole blocks move between them unconverted.
SampleStore::Encoding encodingFor(const TKanalRecord* record) {
    return record != nullptr && keepsWords(record->device(), record->channel())
               ? SampleStore::Encoding::Words
               : SampleStore::Encoding::Floats;
}

// The line through the logger subsystem's interface.
class LoggerView final : public logger::DataLine {
public:
    explicit LoggerView(TDLine& line) : line_(line) {}
    bool IstKanalAktiviert(bool flag) const override { return line_.IstKanalAktiviert(flag ? 1 : 0); }
    std::uint8_t getNkStellen() const override { return line_.getNkStellen(); }
    QString getErstelletext(std::uint32_t parts) const override {
        return line_.getErstelletext(static_cast<std::int32_t>(parts));
    }
    void SetAlarmFenster(bool on) override { line_.SetAlarmFenster(on ? 1 : 0); }
    void SetZentralAktorAlarm(bool on) override { line_.SetZentralAktorAlarm(on ? 1 : 0); }
    void SetEventProtokoll(bool on) override { line_.SetEventProtokoll(on ? 1 : 0); }
    void SetMergeDarstMin(float value) override { line_.SetMergeDarstMin(value); }
    void SetMergeDarstMax(float value) override { line_.SetMergeDarstMax(value); }
    const TKanalRecord* channelRecord() const override { return line_.kanalRecord(); }

private:
    TDLine& line_;
};

// Called from the constructor's initializer list with a line that is not finished yet. That works
// because the view only keeps the reference and calls nothing on it.
std::unique_ptr<logger::DataLine> makeLoggerView(TDLine& line) {
    return std::make_unique<LoggerView>(line);
}

}  // namespace

// Fills a packed byte record: four doubles from offset 0, a 16-bit number at 32, two single bytes,
// then a double at the unaligned offset 36 and a byte at 44. It is written by offset because a
// plain struct could get padding before that last double. Bytes not set here stay zero.
TStatAchse defaultStatAchse() {
    TStatAchse r{};
    foundation::util::putLE<double>(r, 0, 0.0);
    foundation::util::putLE<double>(r, 8, 100.0);
    foundation::util::putLE<double>(r, 16, 20.0);
    foundation::util::putLE<double>(r, 24, 5.0);
    foundation::util::putLE<std::int16_t>(r, 32, 1);
    r[34] = 1;
    r[35] = 0;
    foundation::util::putLE<double>(r, 36, 1.0);
    r[44] = 1;
    return r;
}

TDLine::TDLine(TKanalRecord* kanalRecord)
    : KanalRecord(kanalRecord),
      store_(encodingFor(kanalRecord)),
      copyStore_(encodingFor(kanalRecord)),
      mergeStore_(std::make_unique<SampleStore>(encodingFor(kanalRecord))),
      sourceStore_(std::make_unique<SampleStore>(encodingFor(kanalRecord))),
      loggerView_(makeLoggerView(*this)) {
    // The order matters little up to here, but markChanged comes last because it may call the
    // needToSave service, which should meet a line that has its handle.
    initializeExtVars();
    identity_.LineHandle = foundation::util::createLineHandle();
    markChanged();
}

TDLine::~TDLine() {
    StoredHook hook;
    {
        std::lock_guard guard(Lock());
        // The hook is taken out under the lock and called after it is released, so its handler may
        // wait for another thread that needs this lock. The exchange also leaves the member empty.
        hook = std::exchange(storedHook_, {});
    }
    if (hook.gone) {
        hook.gone();
    }
    if (services().releaseAlarmPrintout) {
        services().releaseAlarmPrintout(identity_.LineHandle);
    }
    composition_.PdParams.reset();
    // The destroy handlers run in the destructor's body, while the line's members still exist. By
    // then the hook, the alarm printout and PdParams have been let go.
    FireAllDestroyEvents();
}

void TDLine::NewLineHandle() {
    // Holders of the old number are not told here; a handle stored elsewhere, as in
    // airVelocityLine, keeps its old value.
    identity_.LineHandle = foundation::util::createLineHandle();
}

void TDLine::SetNTS(std::uint8_t flag) {
    identity_.NTS = flag;
    // Clearing the flag ends here. Setting it also asks the program to save, except while it is
    // closing.
    if (flag == 0) {
        return;
    }
    const LineServices& s = services();
    if (s.closing && s.closing()) {
        return;
    }
    if (s.needToSave) {
        s.needToSave();
    }
}

// Every change to samples or settings that should reach the disk ends here. This method's own lock
// ends before SetNTS, but a caller such as AddDaten that already holds the lock still holds it
// while needToSave runs.
void TDLine::markChanged() {
    {
        std::lock_guard guard(Lock());
        statistics_.StatValid = 0;
        statistics_.VarianzValid = 0;
    }
    SetNTS(1);
}

std::int32_t TDLine::getEinheit() const {
    return KanalRecord != nullptr ? KanalRecord->unitIndex() : -1;
}

void TDLine::setEinheit(std::int32_t unit) {
    if (KanalRecord != nullptr) {
        KanalRecord->setUnitIndex(unit);
    }
    // Runs even without a channel record, when no unit was stored.
    markChanged();
}

std::uint8_t TDLine::getNkStellen() const {
    return KanalRecord != nullptr ? KanalRecord->decimals() : 0;
}

std::int16_t TDLine::getGeraet() const {
    return KanalRecord != nullptr ? KanalRecord->device() : 0;
}

std::int16_t TDLine::getKanalNumber() const {
    return KanalRecord != nullptr ? KanalRecord->channel() : 0;
}

void TDLine::setPdWertVars(const TPdParams& params) {
    composition_.PdParams = std::make_unique<TPdParams>(params);
}

void TDLine::setMeanAirChannel(std::int32_t lineHandle) {
    auto& params = composition_.PdParams;
    // Creates the parameters on first use; existing ones keep their other fields.
    if (!params) {
        params = std::make_unique<TPdParams>();
    }
    params->airVelocityLine = lineHandle;
}

void TDLine::initializeExtVars() {
    TDLineComposition& c = composition_;
    c.IsItSumme = 0;
    c.IsItMittel = 0;
    c.Used = 0;
    c.FormelVerzoegerung = 1;
    c.ExtKanal = -1;
    c.ExtStart = 0;
    c.ExtCanId = -1;
    c.ExtInterval = 0;
    c.ExtEnde = 0;
    c.ExtInterValType = 0;
    c.MittelType = 0;
}

// --- sample store ---

SampleEntry TDLine::encode(const TWertRecord& r) const {
    SampleEntry e;
    // The store's encoding decides what survives. Words keep value, minimum and maximum, each
    // scaled into the range; floats keep the value alone, so decodeWith returns kNoValue for the
    // other two.
    if (store_.encoding() == SampleStore::Encoding::Words) {
        // A stored word only has a meaning together with this range. If wordRange gives another
        // range when the sample is read, the same word turns into another value.
        const Range range = wordRange();
        e.setWord(valueToWord(r.Wert, range.low, range.high));
        e.setMinWord(valueToWord(r.Min, range.low, range.high));
        e.setMaxWord(valueToWord(r.Max, range.low, range.high));
    } else {
        e.setWord(ft::kWordNoValue);
        e.setFloatValue(valueToFloat(r.Wert));
    }
    e.setZeit(r.Zeit);
    e.setFlag1(r.Flag1);
    e.setFlag2(r.Flag2);
    e.setFehler(r.Fehler);
    e.setZeitTag(r.ZeitTag);
    e.setZeit2(r.Zeit2);
    e.setArt(r.Art);
    return e;
}

// Takes a finished scale so that a caller reading many samples, such as getDatenRange, builds it
// once. Reads of the line's own samples pass true for noValueForFFFD; GetMergeDaten passes false.
void TDLine::decodeWith(const SampleEntry& e, TWertRecord& r, const WordScale& scale,
                        bool noValueForFFFD) const {
    if (store_.encoding() == SampleStore::Encoding::Words) {
        // Minimum and maximum mostly repeat the value's word: its conversion serves them.
        const std::uint16_t word = e.word();
        const std::uint16_t minWord = e.minWord();
        const std::uint16_t maxWord = e.maxWord();
        r.Wert = scale.value(word, noValueForFFFD);
        r.Min = minWord == word ? r.Wert : scale.value(minWord, noValueForFFFD);
        // Words 500, 500 and 700 for value, minimum and maximum need two conversions instead of
        // three.
        r.Max = maxWord == word ? r.Wert : maxWord == minWord ? r.Min : scale.value(maxWord, noValueForFFFD);
    } else {
        r.Wert = floatToValue(e.floatValue());
        r.Min = ft::kNoValue;
        r.Max = ft::kNoValue;
    }
    r.Zeit = e.Zeit();
    r.Flag1 = e.Flag1();
    r.Flag2 = e.Flag2();
    r.Fehler = e.Fehler();
    r.ZeitTag = e.ZeitTag();
    r.Zeit2 = e.Zeit2();
    r.Art = e.Art();
}

void TDLine::decode(const SampleEntry& e, TWertRecord& r) const {
    // Only words need the range; working it out reads the channel object, for every sample read.
    const bool words = store_.encoding() == SampleStore::Encoding::Words;
    const Range range = words ? wordRange() : Range{0.0f, 0.0f};
    decodeWith(e, r, WordScale(range.low, range.high), true);
}

// Updates count, minimum, maximum and mean from one sample without going back to the store. While
// ReadOutMode is set nothing is touched, LastValue included.
void TDLine::countIntoStatistics(const TWertRecord& r) {
    if (samples_.ReadOutMode != 0) {
        return;
    }
    TDLineStatistics& s = statistics_;
    const double v = r.Wert;
    if (ft::compWrongData(v)) {
        // A missing value sets BrokenSeen only if the record does not already carry an error mark.
        // It never enters the count or the mean.
        if (r.Fehler == 0) {
            s.BrokenSeen = 1;
        }
    } else {
        const std::int32_t count = ++s.Count;
        double& minimum = s.OnlineStat[0];
        double& maximum = s.OnlineStat[1];
        double& mean = s.OnlineStat[2];
        // The first value sets all three. The other branch thus starts at count 2, which keeps the
        // division by count - 1 from dividing by zero.
        if (count == 1) {
            minimum = maximum = mean = v;
        } else {
            if (v > maximum) {
                maximum = v;
            }
            if (!(v >= minimum)) {
                minimum = v;
            }
            // Moves the mean by the new value's share: after 10, a 20 gives 10 + (20 - 10) / 2 =
            // 15.
            mean += (v - mean) / count;
            s.OnlineStat[5] = static_cast<double>(count) / (count - 1) * mean;
        }
    }
    // Set for a missing value too, so a display shows that the latest sample had none.
    s.LastValue = v;
}

void TDLine::AddDaten(std::int32_t index, const TWertRecord& record) {
    std::lock_guard guard(Lock());
    // Text lines take no samples: nothing is stored and the line is not marked as changed.
    if (composition_.IsTextLine != 0) {
        return;
    }
    TDLineSamples& s = samples_;
    // Set once, by the first sample offered, even if its index is then refused.
    if (s.AlarmAblaufStart == ft::kInvalidTime) {
        s.AlarmAblaufStart = ft::rlm().GMD();
    }
    // Accepts an existing place or the one right after the last. With 5 samples, 1 to 6 are taken,
    // while 0 and 7 are passed over without an error.
    if (index >= 1 && index <= store_.count() + 1) {
        if (s.OnVarTab) {
            // The handler runs before the sample is stored and with the line's lock held, so it
            // still sees the old count and should not wait for a thread that needs this line.
            s.OnVarTab(*this, getFormelNameForVarTab(), record.Wert);
        }
        if (store_.put(index, encode(record))) {
            noteStored(index);
        }
        if (record.ZeitTag == kZeitTagIntervalEnd) {
            s.HasIntervalSamples = 1;
        }
        countIntoStatistics(record);
    }
    markChanged();
}

// Stores a sample without the side effects of AddDaten: no OnVarTab call, no running statistics,
// no alarm start, and HasIntervalSamples stays as it is.
void TDLine::AddDatenNoAction(std::int32_t index, const TWertRecord& record) {
    {
        std::lock_guard guard(Lock());
        if (store_.put(index, encode(record))) {
            noteStored(index);
        }
    }
    markChanged();
}

void TDLine::IxonAddDatenNoAction(std::int32_t index, const SampleEntry& entry) {
    std::lock_guard guard(Lock());
    // The entry must already be in this store's encoding, as it goes in unconverted. markChanged
    // is not called, so a caller loading many entries has to see to the save flag and the
    // statistics itself.
    if (store_.put(index, entry)) {
        noteStored(index);
    }
}

void TDLine::AddCopyDaten(std::int32_t index, const TWertRecord& record) {
    // encode follows the encoding of store_, which copyStore_ shares.
    copyStore_.put(index, encode(record));
    markChanged();
}

namespace {

// Leaves the flags, ZeitTag, Zeit2 and Art as the caller had them, so they mean nothing when
// Fehler is 1 and the time is invalid.
void setMissing(TWertRecord& record) {
    record.Wert = record.Min = record.Max = ft::kNoValue;
    record.Zeit = ft::kInvalidTime;
    record.Fehler = 1;
}

}  // namespace

void TDLine::LowGetDaten(std::int32_t index, TWertRecord& record) const {
    std::lock_guard guard(Lock());
    // Indexes start at 1. Unlike getDaten, this method returns the time as stored, also for
    // interval samples.
    if (index < 1 || index > store_.count()) {
        setMissing(record);
        return;
    }
    decode(store_.get(index), record);
}

void TDLine::toIntervalMiddle(TWertRecord& record) const {
    if (services().options.isHalvorSpec || ft::compWrongData(record.Wert) ||
        samples_.HasIntervalSamples == 0 || record.ZeitTag != kZeitTagIntervalEnd ||
        record.Zeit2 == ft::kInvalidTime) {
        return;
    }
    // Halves first and adds as doubles, which avoids an integer overflow of the sum. Zeit2 100 and
    // Zeit 160 give 130; a half such as 130.5 goes to the even neighbour in the default rounding
    // mode.
    record.Zeit = static_cast<std::int32_t>(std::nearbyint(record.Zeit2 / 2.0 + record.Zeit / 2.0));
}

void TDLine::getDaten(std::int32_t index, TWertRecord& record) const {
    // LowGetDaten locks again on the same thread, so Lock() has to stay re-entrant. Many methods
    // here nest in this way, and holding it over both steps keeps sample and flags in agreement.
    std::lock_guard guard(Lock());
    LowGetDaten(index, record);
    toIntervalMiddle(record);
}

// Gives what getDaten gives for each index from first on, or the stored times if asked, but takes
// lock, range and scale once for the whole span. A change to getDaten or toIntervalMiddle has to
// be matched here.
void TDLine::getDatenRange(std::int32_t first, std::span<TWertRecord> out, bool storedTimes) const {
    std::lock_guard guard(Lock());
    const SampleStore::HeldReads store(store_, guard);
    const std::int32_t count = store_.count();
    const bool words = store_.encoding() == SampleStore::Encoding::Words;
    const Range range = words ? wordRange() : Range{0.0f, 0.0f};
    const WordScale scale(range.low, range.high);
    // toIntervalMiddle's own test, of what is the same for every sample first.
    const bool middles = !storedTimes && !services().options.isHalvorSpec && samples_.HasIntervalSamples != 0;
    std::array<SampleEntry, 64> entries;
    for (std::size_t done = 0; done < out.size();) {
        // Counted in 64 bits, as first plus the offset could exceed a 32-bit index.
        const std::int64_t index = std::int64_t{first} + static_cast<std::int64_t>(done);
        const std::int32_t read =
            index < 1 || index > count
                ? 0
                : store.getRun(static_cast<std::int32_t>(index),
                               std::span(entries.data(), std::min(entries.size(), out.size() - done)));
        // An index outside the store fills one record and moves on by one, so a span may begin
        // before the first sample. With 3 samples, first = 0 and room for 5, the result is
        // missing, 1, 2, 3, missing.
        if (read == 0) {
            setMissing(out[done++]);
            continue;
        }
        for (std::int32_t k = 0; k < read; ++k) {
            TWertRecord& record = out[done + static_cast<std::size_t>(k)];
            decodeWith(entries[static_cast<std::size_t>(k)], record, scale, true);
            if (middles) {
                toIntervalMiddle(record);
            }
        }
        // A run may be shorter than the buffer; the loop simply goes on after it.
        done += static_cast<std::size_t>(read);
    }
}

double TDLine::getDatenWert(std::int32_t index) const {
    std::lock_guard guard(Lock());
    TWertRecord r;
    // On a time line that is being measured the index is ignored and the latest sample is read.
    getDaten(composition_.IsTimeLine != 0 && samples_.Measuring != 0 ? store_.count() : index, r);
    return r.Wert;
}

std::int32_t TDLine::getDatenTime(std::int32_t index) const {
    // Only the stored time is read, as the time searches call this at every step. An interval
    // sample may be moved to its middle by getDaten, which needs the whole sample.
    std::lock_guard guard(Lock());
    if (samples_.HasIntervalSamples == 0 || services().options.isHalvorSpec) {
        return store_.timeAt(index);
    }
    const SampleEntry e = store_.get(index);
    if (e.ZeitTag() != kZeitTagIntervalEnd || e.Zeit2() == ft::kInvalidTime) {
        return e.Zeit();
    }
    // Whether the time moves also depends on the value, since getDaten leaves a sample without one
    // at its stored time.
    TWertRecord r;
    getDaten(index, r);
    return r.Zeit;
}

std::int32_t TDLine::getMSecTime(std::int32_t index) const {
    // Outside the store the entry carries no milliseconds either.
    const SampleEntry e = store_.get(index);
    // Zeit2 has two meanings, told apart by ZeitTag: milliseconds here, the other end of the
    // interval for an interval sample. It must not be read without the tag.
    return e.ZeitTag() == kZeitTagMilliseconds ? e.Zeit2() : ft::kInvalidTime;
}

std::int32_t TDLine::GetOffset(std::uint8_t zeroBased) const {
    std::lock_guard guard(Lock());
    // The offset is the time of the first sample, so zero-based times start at 0: with a first
    // sample at 1000, one at 1060 is shown as 60.
    return zeroBased != 0 && store_.count() > 0 ? getDatenTime(1) : 0;
}

std::int32_t TDLine::getDatenTimeZB(std::uint8_t zeroBased, std::int32_t index) const {
    std::lock_guard guard(Lock());
    return getDatenTime(index) - GetOffset(zeroBased);
}

void TDLine::GetErsteUndLetzteZeit(std::uint8_t zeroBased, std::int32_t& first, std::int32_t& last) const {
    std::lock_guard guard(Lock());
    const std::int32_t count = store_.count();
    if (count == 0) {
        first = last = ft::kInvalidTime;
        return;
    }
    const std::int32_t offset = GetOffset(zeroBased);
    first = getDatenTime(1) - offset;
    last = getDatenTime(count) - offset;
}

bool TDLine::getMSecUsed() const {
    std::lock_guard guard(Lock());
    // Looks at no more than the first ten samples, which keeps the call cheap on long lines.
    // Millisecond samples that begin later are not noticed.
    const std::int32_t n = std::min<std::int32_t>(store_.count(), 10);
    for (std::int32_t i = 1; i <= n; ++i) {
        if (store_.get(i).ZeitTag() == kZeitTagMilliseconds) {
            return true;
        }
    }
    return false;
}

bool TDLine::blockValueRange(int blockNo, double& low, double& high) const {
    std::lock_guard guard(Lock());
    const BlockRange r = store_.blockRange(blockNo);
    // low and high stay untouched when the block has no range, so the caller must check the
    // result.
    if (!r.any) {
        return false;
    }
    if (store_.encoding() == SampleStore::Encoding::Floats) {
        low = r.low;
        high = r.high;
        return true;
    }
    // In word encoding the block's range is given in raw words and has to be converted with the
    // line's range first.
    const Range range = wordRange();
    const double a = wordToValue(static_cast<std::uint16_t>(r.low), range.low, range.high, true);
    const double b = wordToValue(static_cast<std::uint16_t>(r.high), range.low, range.high, true);
    low = std::min(a, b);  // a range whose ends are given the other way round
    high = std::max(a, b);
    return true;
}

// Later tests overwrite earlier ones, so the hard limits win over the pre-alarms: 1 above the
// upper limit, 2 below the lower, 3 above the upper pre-alarm, 4 below the lower. With a pre-alarm
// at 80 and a limit at 90, 95 first gets 3 and then 1. A value exactly on a limit is still inside,
// and a missing value or unset limit gives no alarm.
std::uint8_t TDLine::limitState(double value) const {
    if (ft::compWrongData(value)) {
        return 0;
    }
    std::uint8_t state = 0;
    const double preMin = GetPreMin();
    const double preMax = GetPreMax();
    if (!ft::compWrongData(preMin) && !(value >= preMin)) {
        state = 4;
    }
    if (!ft::compWrongData(preMax) && value > preMax) {
        state = 3;
    }
    if (KanalRecord != nullptr) {
        if (!ft::compWrongData(KanalRecord->lowerLimit()) && !(value >= KanalRecord->lowerLimit())) {
            state = 2;
        }
        if (!ft::compWrongData(KanalRecord->upperLimit()) && value > KanalRecord->upperLimit()) {
            state = 1;
        }
    }
    return state;
}

double TDLine::GetPreMin() const {
    const auto c = KanalRecord != nullptr ? KanalRecord->channelObject() : nullptr;
    // kNoValue switches the pre-alarm test in limitState off.
    return c != nullptr ? BerechneFloatValue(c->GetVorAlarmMin()) : ft::kNoValue;
}

double TDLine::GetPreMax() const {
    const auto c = KanalRecord != nullptr ? KanalRecord->channelObject() : nullptr;
    return c != nullptr ? BerechneFloatValue(c->GetVorAlarmMax()) : ft::kNoValue;
}

std::uint8_t TDLine::getInjuredDatenWert(std::int32_t index, double& value) const {
    value = getDatenWert(index);
    return limitState(value);
}

void TDLine::getLastReceived(TDisplayRecord& out) const {
    std::lock_guard guard(Lock());
    out = TDisplayRecord{};
    // Comes from the running statistics, not from the store, so it can differ from the sample at
    // the returned index, for instance after setLastValue.
    const double last = statistics_.LastValue;
    out.value = last;
    out.limitState = limitState(last);
    out.index = store_.count();
}

void TDLine::getPardeckLastReceived(TDisplayRecord& out) const {
    std::lock_guard guard(Lock());
    getLastReceived(out);
    // A pending sample is not stored yet; it is shown under the index that follows the last stored
    // one.
    if (samples_.PendingValid != 0) {
        out.value = samples_.PendingSample.Wert;
        out.index = store_.count() + 1;
    }
}

bool TDLine::ErrorsOccured() const {
    std::lock_guard guard(Lock());
    const std::int32_t count = store_.count();
    for (std::int32_t i = 1; i <= count; ++i) {
        const double v = getDatenWert(i);
        // A missing value counts as an error just like a broken limit, and the search stops at the
        // first one found.
        if (ft::compWrongData(v) || limitState(v) != 0) {
            return true;
        }
    }
    return false;
}

void TDLine::Deldaten() {
    std::lock_guard guard(Lock());
    // Does not mark the line as changed; that is left to the caller, as in DelAllFB.
    store_.clear();
    samples_.StoredSpare = 0;
}

void TDLine::DelAllFB(std::int32_t& progress) {
    std::lock_guard guard(Lock());
    // Counts each sample read and each one written back: 100 samples of which 10 are missing raise
    // progress by 190. The service is called with the line's lock held.
    const auto report = [&progress] {
        ++progress;
        if (services().progress) {
            services().progress(progress);
        }
    };
    std::vector<SampleEntry> kept;
    const std::int32_t count = store_.count();
    for (std::int32_t i = 1; i <= count; ++i) {
        TWertRecord r;
        const SampleEntry e = store_.get(i);
        decode(e, r);
        if (!ft::compWrongData(r.Wert)) {
            // Keeps the stored entry, not the decoded record, so writing it back costs no
            // precision.
            kept.push_back(e);
        }
        report();
    }
    Deldaten();
    std::int32_t index = 0;
    for (const SampleEntry& e : kept) {
        store_.put(++index, e);
        report();
    }
    markChanged();
}

void TDLine::FilterToDates(std::int32_t from, std::int32_t to) {
    std::lock_guard guard(Lock());
    if (store_.encoding() == SampleStore::Encoding::Words) {
        const Range range = wordRange();
        // GetMergeDaten scales its words with this pair, so the range in force now is noted there.
        samples_.MergeDarstMin = range.low;
        samples_.MergeDarstMax = range.high;
    }
    SampleStore kept(store_.encoding());
    std::int32_t index = 0;
    const std::int32_t count = store_.count();
    for (std::int32_t i = 1; i <= count; ++i) {
        const SampleEntry e = store_.get(i);
        // Both ends are included, and the stored time counts, not the middle of an interval.
        if (e.Zeit() >= from && e.Zeit() <= to) {
            kept.put(++index, e);
        }
    }
    store_.swapBlocks(kept);
    markChanged();
}

void TDLine::SpLesenIxonToSort(const SampleEntry& entry) {
    // Appends in the order of arrival; no sorting happens here.
    samples()->SortList.push_back(entry);
}

void TDLine::IxonInitSort() {
    samples()->SortList.clear();
}

std::int32_t TDLine::GetSourceAnzahl() const {
    return sourceStore_->count();
}
std::int32_t TDLine::GetMergeAnzahl() const {
    return mergeStore_->count();
}

SampleEntry TDLine::GetIxonSourceDaten(std::int32_t index) const {
    return sourceStore_->get(index);
}
SampleEntry TDLine::GetIxonMergeDaten(std::int32_t index) const {
    return mergeStore_->get(index);
}

void TDLine::GetMergeDaten(std::int32_t index, TWertRecord& record) const {
    const auto s = samples();
    // Uses the noted merge range instead of the line's own, as the merge words may belong to a
    // different range.
    decodeWith(mergeStore_->get(index), record, WordScale(s->MergeDarstMin, s->MergeDarstMax), false);
}

void TDLine::DelSourceListe() {
    sourceStore_->clear();
}
void TDLine::DelMergeListe() {
    mergeStore_->clear();
}

int TDLine::IxonDupsCompare(const SampleEntry& a, const SampleEntry& b) {
    if (a.Zeit() != b.Zeit()) {
        return a.Zeit() < b.Zeit() ? -1 : 1;
    }
    // Unless both samples carry milliseconds, the same second makes them duplicates: 100 s 250 ms
    // equals a plain 100 s but comes before 100 s 750 ms. Invalid milliseconds count as 0.
    if (a.ZeitTag() != kZeitTagMilliseconds || b.ZeitTag() != kZeitTagMilliseconds) {
        return 0;
    }
    const auto ms = [](const SampleEntry& e) { return e.Zeit2() == ft::kInvalidTime ? 0 : e.Zeit2(); };
    return ms(a) == ms(b) ? 0 : (ms(a) < ms(b) ? -1 : 1);
}

// Merges two lists in one pass, which requires the line and the file to be in ascending time order
// already. Entries are copied as they are; no word is rescaled.
void TDLine::IxonMergeIt() {
    std::lock_guard guard(Lock());
    // The file's blocks are the source side; the merged samples go into a new store, so that a
    // reader served while messages are processed sees the line's old samples, never half a merge.
    std::swap(sourceStore_, mergeStore_);
    // After the swap this store holds the former source samples, which are no longer needed.
    mergeStore_->clear();
    SampleStore& file = *sourceStore_;
    SampleStore merged(store_.encoding());
    const std::int32_t lineCount = store_.count();
    const std::int32_t fileCount = file.count();
    std::int32_t li = 1;
    std::int32_t fi = 1;
    std::int32_t out = 0;
    const auto write = [&](const SampleEntry& e) {
        merged.put(++out, e);
        // Lets the program handle messages after every 100 samples so that a long merge does not
        // freeze it. The lock stays held meanwhile.
        if (out % 100 == 0 && services().processMessages) {
            services().processMessages();
        }
    };
    while (li <= lineCount || fi <= fileCount) {
        if (fi > fileCount) {
            write(store_.get(li++));
        } else if (li > lineCount) {
            write(file.get(fi++));
        } else {
            const SampleEntry mine = store_.get(li);
            const SampleEntry theirs = file.get(fi);
            const int order = IxonDupsCompare(mine, theirs);
            // On equal times the line's own sample wins. A line with 10, 20, 30 and a file with
            // 20, 25 give 10, 20, 25, 30, where 20 is the line's.
            if (order <= 0) {
                write(mine);
                ++li;
                if (order == 0) {
                    ++fi;  // the file's duplicate is dropped
                }
            } else {
                write(theirs);
                ++fi;
            }
        }
    }
    // The old samples move into the local store and are freed when the method returns.
    store_.swapBlocks(merged);
    sourceStore_->clear();
    markChanged();
}

// --- running values ---

double TDLine::getLastValue() const {
    return statistics()->LastValue;
}

void TDLine::setLastValue(double value) {
    // Holds only until the next sample is counted, which overwrites it.
    statistics()->LastValue = value;
}

void TDLine::getOnlinestat(TStatistics& out) const {
    out = statistics()->OnlineStat;
}

std::int32_t TDLine::getOnlineCount() const {
    // Counts the valid values taken into the running statistics, not the samples in the store.
    return statistics()->Count;
}

std::uint8_t TDLine::getBrokenSeen() const {
    return statistics()->BrokenSeen;
}

std::int32_t TDLine::getAlarmAblaufStart() const {
    return samples()->AlarmAblaufStart;
}

void TDLine::setAlarmAblaufStart(std::int32_t time) {
    samples()->AlarmAblaufStart = time;
}

std::uint8_t TDLine::getHasIntervalSamples() const {
    return samples()->HasIntervalSamples;
}

void TDLine::setHasIntervalSamples(std::uint8_t flag) {
    // Clearing the flag makes getDaten and getDatenTime return stored times for the whole line,
    // even for samples tagged as interval ends.
    samples()->HasIntervalSamples = flag;
}

void TDLine::setOnVarTab(VarTabEvent handler) {
    // Replaces the earlier handler; an empty one turns the call in AddDaten off.
    samples()->OnVarTab = std::move(handler);
}

}  // namespace measuring::line
