// The data line: how online and read-out values become samples. A value first becomes the line's
// pending sample (formulas, rules and value lists read it), and the line list commits every pending
// sample after the cycle's calculations. The local cycle thins out (and may average) the values.
//
// The pending sample, the local cycle and the cycle flags live in the samples part, under the line's
// lock: the cycle thread writes them while the main thread and the web threads read. No other
// line's lock is taken while this one is held (partner lines are fed after it is released).
#include "foundation/app/global_notify.h"
#include "foundation/services.h"
#include "foundation/settings/accessors.h"
#include "foundation/time/rlm.h"
#include "logger/setup/cycle_settings.h"
#include "measuring/line/dline.h"
#include "measuring/line/line_kind.h"
#include "measuring/line/offline_alarm.h"

#include <algorithm>
#include <memory>

namespace ft = foundation::time;

namespace measuring::line {

// Turns incoming values into stored samples in two steps. The online methods thin the values
// through countLocal and place the result in the line's single pending slot by way of makePending;
// NowAddIt later commits that slot to the store or drops it. A value with a minimum and maximum
// also feeds two partner lines, found through the finder set here, so without a finder no partner
// gets anything. Memory read-outs collect their samples in a separate sorted list, which
// finishReadOut merges into the store. StartMessung and BeendeMessung reset the slot, run state
// and alarm state around a measurement.
void TDLine::setLineFinder(LineFinder finder) {
    finder_ = std::move(finder);
}

// The milliseconds apply to one sample only: the next makePending uses them and clears mSecValid,
// so set them before each value that needs them.
void TDLine::setmSecZeit(std::int32_t milliseconds) {
    auto s = samples();
    s->mSecZeit = milliseconds;
    s->mSecValid = 1;
}

void TDLine::setLocalCycle(std::int32_t n) {
    // Without this option the cycle is forced to 1, whatever was asked. With it, -1 is kept and
    // stops both online methods from making samples of the line's own.
    if (!services().options.isMorvenauAnPassung) {
        n = 1;
    }
    bool changed = false;
    {
        auto s = samples();
        changed = s->LocalCycle != n;
        s->LocalCycle = n;
    }
    if (changed) {
        markChanged();
    }
}

void TDLine::setCalcMittel(std::uint8_t flag) {
    if (!services().options.isMorvenauAnPassung) {
        flag = 0;
    }
    bool changed = false;
    {
        auto s = samples();
        changed = s->CalcMittel != flag;
        s->CalcMittel = flag;
    }
    if (changed) {
        markChanged();
    }
}

bool TDLine::pendingSample(TWertRecord& record) const {
    auto s = samples();
    record = s->PendingSample;
    return s->PendingValid != 0;
}

bool TDLine::SetLastValue(double value) {
    auto s = samples();
    if (s->PendingValid == 0) {
        return false;
    }
    s->PendingSample.Wert = value;
    return true;
}

// There is one slot, so a second value before NowAddIt overwrites the first. The sample's time
// comes from Messzeit, which must therefore be set beforehand. On the plain path the kind is 0 and
// minimum and maximum are none, whatever the record holds.
void TDLine::makePending(std::int32_t index, const IxonValueRecord& record, bool ixonPath) {
    VarTabEvent onVarTab;
    {
        auto s = samples();
        s->PendingValid = 1;
        onVarTab = s->OnVarTab;
        s->PendingIndex = index;
        TWertRecord& p = s->PendingSample;
        BelegeWertRecord(p, s->Messzeit, ixonPath ? record.kind : 0, record.value);
        if (s->mSecValid != 0) {
            BelegeWertRecordMilliSec(p, s->mSecZeit);
            s->mSecValid = 0;
        }
        p.Min = ixonPath ? record.minimum : ft::kNoValue;
        p.Max = ixonPath ? record.maximum : ft::kNoValue;
    }
    // The variable table has a lock of its own; it is not called under the line's lock.
    if (onVarTab && (!ixonPath || IstKanalAktiviert(1))) {
        onVarTab(*this, getFormelNameForVarTab(), record.value);
    }
}

void TDLine::AddDatenWertTemporaer(std::int32_t index, double value) {
    makePending(index, IxonValueRecord{value, ft::kNoValue, ft::kNoValue, 0}, false);
}

void TDLine::IxonAddDatenWertTemporaer(std::int32_t index, const IxonValueRecord& record) {
    makePending(index, record, true);
}

// The caller must hold the line's lock, since the members are used directly. Each value advances
// LocalCount, but only valid ones enter the mean. With a cycle of 3 and averaging on, 10, an
// invalid value and 20 give means of 10, 10 and 10 + (20 - 10) / 2 = 15, and the third call
// returns true.
bool TDLine::countLocal(double value) {
    TDLineSamples& s = samples_;
    s.LocalCount += 1;
    const bool valid = !ft::compWrongData(value);
    if (valid) {
        s.LocalValues += 1;
    }
    // Without averaging the last value wins, valid or not, so an invalid value at the cycle's end
    // is what gets handed on.
    if (s.CalcMittel == 0) {
        s.LocalSum = value;
    } else if (valid) {
        // The first valid value replaces LocalSum outright, because it still holds the no-value
        // marker, which must not enter the arithmetic. A cycle without any valid value keeps that
        // marker.
        if (s.LocalValues == 1) {
            s.LocalSum = value;
        } else {
            s.LocalSum += (value - s.LocalSum) / s.LocalValues;
        }
    }
    return s.LocalCount >= s.LocalCycle;
}

void TDLine::OnlineAddDatenWert(double value) {
    double made = 0;
    std::int32_t index = 0;
    {
        std::lock_guard guard(Lock());
        TDLineSamples& s = samples_;
        if (s.LocalCycle == -1 || !countLocal(value)) {
            return;
        }
        made = s.LocalSum;
        s.LocalCount = 0;
        s.LocalValues = 0;
        s.LocalSum = ft::kNoValue;
        s.NewValues = 1;
        index = store_.count() + 1;
    }
    AddDatenWertTemporaer(index, made);
}

std::int32_t TDLine::storageRateSeconds() const {
    const auto c = KanalRecord != nullptr ? KanalRecord->channelObject() : nullptr;
    // The floor of 1000 ms keeps the result at 1 or more, because IxonOnlineAddDatenWert uses it
    // as a divisor. Fractions are cut: 2500 ms gives 2.
    const std::uint32_t ms = c != nullptr ? std::max<std::uint32_t>(c->getSpeicherRate(), 1000) : 1000;
    return static_cast<std::int32_t>(ms / 1000);
}

void TDLine::IxonOnlineAddDatenWert(const IxonValueRecord& record) {
    const auto c = KanalRecord != nullptr ? KanalRecord->channelObject() : nullptr;
    // The pump holds back the device's own values; the minimum and maximum it hands on still reach
    // the partner lines, which share the channel and hence its pump.
    const bool pumpOn = c == nullptr || c->pumpIsOn() || IsBrannorMinMaxKanal();
    if (pumpOn && IstKanalAktiviert(1)) {
        const std::int32_t rate = storageRateSeconds();
        std::optional<IxonValueRecord> made;
        std::int32_t index = 0;
        {
            std::lock_guard guard(Lock());
            TDLineSamples& s = samples_;
            // Only times on the storage raster count: with a rate of 10 a Messzeit of 110 is
            // taken, while 115 is skipped before countLocal and does not advance the local cycle.
            if (s.Messzeit % rate == 0 && s.LocalCycle != -1 && countLocal(record.value)) {
                made = record;
                // Averaging: the mean of the local cycle's valid values is what the line keeps, on
                // this path as on the text-device path; minimum, maximum and kind come with the
                // last record.
                if (s.CalcMittel != 0) {
                    made->value = s.LocalSum;
                }
                s.LocalCount = 0;
                s.LocalValues = 0;
                s.LocalSum = ft::kNoValue;
                s.NewValues = 1;
                index = store_.count() + 1;
            }
        }
        if (made) {
            IxonAddDatenWertTemporaer(index, *made);
        }
    }
    std::shared_ptr<TDLine> minimum;
    std::shared_ptr<TDLine> maximum;
    // Reached whether or not this line made a sample; the partners' own Messzeit, activation and
    // local cycle decide what they keep.
    ReturnMinUndMaxKanaele(minimum, maximum);
    if (minimum != nullptr) {
        minimum->IxonOnlineAddDatenWert(
            IxonValueRecord{record.minimum, ft::kNoValue, ft::kNoValue, record.kind});
    }
    if (maximum != nullptr) {
        maximum->IxonOnlineAddDatenWert(
            IxonValueRecord{record.maximum, ft::kNoValue, ft::kNoValue, record.kind});
    }
}

// Both results are emptied first, so a caller gets null pointers when partners do not apply.
// Channel 3 of a device has its minimum on 103 and its maximum on 203.
void TDLine::ReturnMinUndMaxKanaele(std::shared_ptr<TDLine>& minimum,
                                    std::shared_ptr<TDLine>& maximum) const {
    minimum = nullptr;
    maximum = nullptr;
    if (!finder_ || KanalRecord == nullptr || IsBrannorMinMaxKanal() || !getIsNormalChannel()) {
        return;
    }
    const std::int16_t device = getGeraet();
    const std::int16_t channel = getKanalNumber();
    minimum = finder_(device, static_cast<std::int16_t>(channel + 100));
    maximum = finder_(device, static_cast<std::int16_t>(channel + 200));
}

void TDLine::addPumpenStatus(std::uint8_t state) {
    if (!IstKanalAktiviert(0)) {
        return;
    }
    std::int32_t index = 0;
    {
        std::lock_guard guard(Lock());
        samples_.Messzeit = ft::rlm().GMD();
        index = store_.count() + 1;
    }
    IxonAddDatenWertTemporaer(
        index, IxonValueRecord{state == 0 ? ft::kPumpStop : ft::kPumpStart, ft::kNoValue, ft::kNoValue, 0});
    {
        // The local cycle starts afresh, so a mean does not mix values from before and after the
        // pump marker.
        auto s = samples();
        s->LocalCount = 0;
        s->LocalValues = 0;
        s->LocalSum = ft::kNoValue;
        s->NewValues = 1;
    }
    NowAddIt();
    AfterCycle();
}

void TDLine::NowAddIt() {
    if (composition_.IsTextLine != 0 || composition_.IsPelvaroLine != 0 || composition_.IsTimeLine != 0) {
        return;
    }
    const bool active = IstKanalAktiviert(1);
    bool stored = false;
    TWertRecord newest;
    {
        std::lock_guard guard(Lock());
        TDLineSamples& s = samples_;
        if (s.PendingValid != 0 && active) {
            if (services().options.isWendrikXML) {
                s.MayInsertInXML = 1;
            }
            // A sample with time 0 is not stored, yet the slot is freed below all the same, as it
            // is for an inactive channel.
            if (s.PendingSample.Zeit != 0) {
                AddDaten(s.PendingIndex, s.PendingSample);
                LowGetDaten(store_.count(), newest);
                stored = true;
                // Keeps the oldest index not yet checked: if samples 41 and 42 are stored before
                // the checks run, it stays 41.
                if (s.UncheckedFrom == 0) {
                    s.UncheckedFrom = store_.count();
                }
            }
        }
        s.PendingValid = 0;
    }
    if (stored) {
        examineRpDunmore(newest.Zeit, newest.Wert);
    }
}

// Closes the stored series with an invalid sample one second after the last one, for example at
// 1001 after 1000. Does nothing on an empty store, an inactive channel or when the last sample is
// already invalid, so repeated starts add no second gap.
void TDLine::AddWrong() {
    {
        std::lock_guard guard(Lock());
        const std::int32_t count = store_.count();
        if (count == 0 || !IstKanalAktiviert(1)) {
            return;
        }
        TWertRecord last;
        LowGetDaten(count, last);
        if (ft::compWrongData(last.Wert)) {
            return;
        }
        TWertRecord gap;
        BelegeWertRecord(gap, last.Zeit + 1, 0, ft::kNoValue);
        gap.Min = ft::kNoValue;
        gap.Max = ft::kNoValue;
        gap.Fehler = 1;
        AddDaten(count + 1, gap);
        samples_.NewValues = 1;
    }
    AfterCycle();
}

// For a formula line with cycle time 5 and FormelVerzoegerung 3 the result is 5 * 2 = 10; for a
// channel with 4 alarm intervals and a rate of 60000 ms it is 3 * 60 = 180 seconds.
std::int32_t TDLine::GetAlarmVerzoegerung() const {
    if (KanalRecord == nullptr) {
        return 0;
    }
    if (getisFormel()) {
        return logger::setup::Zyklus().getZyklusZeit() * (composition_.FormelVerzoegerung - 1);
    }
    if (getGeraet() < 0) {
        return 0;
    }
    const auto c = KanalRecord->channelObject();
    if (c == nullptr || c->getAlarmzeitpunkt() != 0) {
        return 0;
    }
    if (c->IstAlarmAktiv() && c->getAlarm_SpeicherIntervalle() > 1) {
        return (c->getAlarm_SpeicherIntervalle() - 1) *
               static_cast<std::int32_t>(c->getSpeicherRate() / 1000);
    }
    return 0;
}

std::int32_t TDLine::alarmCycleLength() const {
    if (getisFormel()) {
        // The mean distance of the stored samples.
        std::lock_guard guard(Lock());
        const std::int32_t count = store_.count();
        // Below two samples there is no distance, and one sample would divide by zero. Five
        // samples from 100 to 140 give 40 / 4 = 10.
        if (count < 2) {
            return 0;
        }
        return (store_.get(count).Zeit() - store_.get(1).Zeit()) / (count - 1);
    }
    const auto c = KanalRecord != nullptr ? KanalRecord->channelObject() : nullptr;
    return c != nullptr ? static_cast<std::int32_t>(c->getSpeicherRate() / 1000) : 0;
}

// Resets the locked parts first and announces the run state afterwards, so the run-status handlers
// already see Measuring set and the old counters gone.
void TDLine::StartMessung() {
    if (services().releaseAlarmPrintout) {
        services().releaseAlarmPrintout(identity_.LineHandle);
    }
    bool readOut = false;
    {
        std::lock_guard guard(Lock());
        TDLineSamples& s = samples_;
        s.AlarmAblaufStart = ft::kInvalidTime;
        s.PendingValid = 0;
        s.mSecValid = 0;
        s.LocalCount = 0;
        s.LocalValues = 0;
        s.LocalSum = ft::kNoValue;
        s.Measuring = 1;
        readOut = s.ReadOutMode != 0;
        TDLineStatistics& st = statistics_;
        st.LastValue = ft::kNoValue;
        st.Count = 0;
        st.BrokenSeen = 0;
        st.OnlineStat[0] = st.OnlineStat[1] = st.OnlineStat[2] = st.OnlineStat[5] = ft::kNoValue;
    }
    textScan_.LastText.clear();
    textScan_.ScanStart = 0;
    textScan_.ScanEnd = 0;
    textScan_.ScanColumn = 0;
    SetRunState(1);
    TDLineAlarm& a = alarm_;
    a.AlertTimerOn = 0;
    a.PreAlertTimerOn = 0;
    a.MaxInjured = 0;
    a.MinInjured = 0;
    setFaat(1);
    setPreFaat(10);
    if (readOut) {
        SetFireCount(0);
        SetAlertDelay(0);
    } else {
        AddWrong();
        const std::int32_t delay = GetAlarmVerzoegerung();
        if (delay > 0) {
            SetAlertDelay(delay);
        } else {
            SetFireCount(0);
            SetAlertDelay(0);
        }
    }
    // Cleared after AddWrong, whose AfterCycle runs earlier in this method, so nothing entered by
    // then remains in the list.
    a.FireList.clear();
    a.FireOpen = 0;
}

void TDLine::BeendeMessung() {
    if (services().releaseAlarmPrintout) {
        services().releaseAlarmPrintout(identity_.LineHandle);
    }
    setFaat(1);
    setPreFaat(10);
    {
        std::lock_guard guard(Lock());
        samples_.Measuring = 0;
        // A sample still pending is dropped, not stored, so NowAddIt must have run beforehand if
        // the last cycle is to be kept.
        samples_.PendingValid = 0;
        statistics_.LastValue = ft::kNoValue;
    }
    SetRunState(0);
    alarm_.FireList.clear();
}

void TDLine::StartSpLesen() {
    // Must be set before StartMessung, which reads it to choose the read-out branch; BeendeSpLesen
    // clears it only after BeendeMessung.
    samples()->ReadOutMode = 1;
    StartMessung();
}

void TDLine::BeendeSpLesen() {
    BeendeMessung();
    samples()->ReadOutMode = 0;
}

// --- memory read-out ---

void TDLine::IxonStartSpLesen() {
    // Leftovers of a read-out that was never finished would otherwise be merged by the next
    // finishReadOut.
    samples()->ReadOutList.clear();
    std::shared_ptr<TDLine> minimum;
    std::shared_ptr<TDLine> maximum;
    ReturnMinUndMaxKanaele(minimum, maximum);
    for (TDLine* partner : {minimum.get(), maximum.get()}) {
        if (partner != nullptr) {
            partner->samples()->ReadOutList.clear();
        }
    }
}

void TDLine::SpIxonOnlineAddDatenWert(const IxonValueRecord& record) {
    std::int32_t time = 0;
    std::int32_t ms = 0;
    bool msValid = false;
    {
        std::lock_guard guard(Lock());
        TDLineSamples& s = samples_;
        s.PendingValid = 0;
        // Copied now because makePending clears mSecValid, while the partner lines below need the
        // same time and milliseconds.
        time = s.Messzeit;
        ms = s.mSecZeit;
        msValid = s.mSecValid != 0;
    }
    if (IstKanalAktiviert(1)) {
        std::lock_guard guard(Lock());
        SampleEntry probe;
        probe.setZeit(time);
        if (msValid) {
            probe.setZeitTag(kZeitTagMilliseconds);
            probe.setZeit2(ms);
        }
        // The stored sample at exactly that time, if any.
        std::int32_t at = 0;
        // Several entries can share one second, so the scan goes on until the time changes. With
        // milliseconds given, only an entry that carries them too can match.
        for (std::int32_t i = store_.findFirstAtOrAfter(time); i <= store_.count(); ++i) {
            const SampleEntry e = store_.get(i);
            if (e.Zeit() != time) {
                break;
            }
            if (IxonDupsCompare(e, probe) == 0 && (!msValid || e.ZeitTag() == kZeitTagMilliseconds)) {
                at = i;
                break;
            }
        }
        if (at != 0) {
            TWertRecord stored;
            LowGetDaten(at, stored);
            if (stored.Wert != ft::kNoValue) {
                return;  // the store's value wins; the partner lines get nothing either
            }
        }
        // The pending slot serves here only to build and encode the sample; clearing PendingValid
        // afterwards keeps NowAddIt from committing it as a live value.
        IxonAddDatenWertTemporaer(store_.count() + 1, record);
        const SampleEntry entry = encode(samples_.PendingSample);
        samples_.PendingValid = 0;
        // A match that gets this far holds no value, so it is overwritten in place; a sample
        // without a match waits in the list for finishReadOut.
        if (at != 0) {
            store_.put(at, entry);
            noteStored(at);
        } else {
            auto& list = samples_.ReadOutList;
            const auto pos = std::lower_bound(
                list.begin(), list.end(), entry,
                [](const SampleEntry& a, const SampleEntry& b) { return IxonDupsCompare(a, b) < 0; });
            // The position from lower_bound keeps the list sorted, and an entry equal to one
            // already there is dropped, so the first one received stays.
            if (pos == list.end() || IxonDupsCompare(*pos, entry) != 0) {
                list.insert(pos, entry);
            }
        }
    }
    std::shared_ptr<TDLine> minimum;
    std::shared_ptr<TDLine> maximum;
    ReturnMinUndMaxKanaele(minimum, maximum);
    const std::pair<TDLine*, double> partners[] = {{minimum.get(), record.minimum},
                                                   {maximum.get(), record.maximum}};
    for (const auto& [partner, value] : partners) {
        if (partner == nullptr) {
            continue;
        }
        partner->setMesszeit(time);
        if (msValid) {
            partner->setmSecZeit(ms);
        }
        partner->SpIxonOnlineAddDatenWert(IxonValueRecord{value, ft::kNoValue, ft::kNoValue, record.kind});
        partner->NowAddIt();
    }
}

// Merges the collected samples into the store by rebuilding it: stored entries at 10 and 30 and a
// read sample at 20 become indexes 1 to 3 in time order. Depending on the settings, the read
// samples also pass through one or two offline alarm evaluations.
void TDLine::finishReadOut() {
    std::vector<SampleEntry> readOut;
    std::vector<SampleEntry> sorted;
    {
        std::lock_guard guard(Lock());
        readOut = std::move(samples_.ReadOutList);
        samples_.ReadOutList.clear();
        const std::int32_t count = store_.count();
        sorted.reserve(static_cast<std::size_t>(count) + readOut.size());
        for (std::int32_t i = 1; i <= count; ++i) {
            sorted.push_back(store_.get(i));
        }
    }
    foundation::EventStore* events = foundation::services().eventStore;
    // Ties the mass insert to the block: the destructor closes it on each way out. As mass is
    // declared before offline and offlinePre, it is destroyed after them.
    struct MassInsert {
        foundation::EventStore* store;
        explicit MassInsert(foundation::EventStore* s) : store(s) {
            if (store != nullptr) {
                store->StartMassenInsert();
            }
        }
        ~MassInsert() {
            if (store != nullptr) {
                store->BeendeMassenInsert();
            }
        }
    };
    {
        MassInsert mass(events);
        std::unique_ptr<TStateClass> offline;
        std::unique_ptr<TStateClass> offlinePre;
        if (foundation::settings::cachedSettings().spEvents) {
            offline = std::make_unique<TStateClass>(*this);
            if (foundation::settings::GetOfflineVorAlarm()) {
                offlinePre = std::make_unique<TStateClass>(*this);
                offlinePre->SetIstVorAlarm(1);
            }
        }
        for (const SampleEntry& e : readOut) {
            if (offline) {
                TWertRecord r;
                {
                    std::lock_guard guard(Lock());
                    decode(e, r);
                }
                offline->SetValueAndTime(e.Zeit(), r.Wert);
                if (offlinePre) {
                    offlinePre->SetValueAndTime(e.Zeit(), r.Wert);
                }
            }
            sorted.push_back(e);
        }
        if (offline) {
            offline->EventRunEnde();
        }
        if (offlinePre) {
            offlinePre->EventRunEnde();
        }
    }
    // Stored entries were added first and the sort is stable, so among equal entries the stored
    // one stays in front.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const SampleEntry& a, const SampleEntry& b) { return IxonDupsCompare(a, b) < 0; });
    {
        std::lock_guard guard(Lock());
        store_.clear();
        std::int32_t index = 0;
        for (const SampleEntry& e : sorted) {
            store_.put(++index, e);
            noteStored(index);
            TWertRecord r;
            decode(e, r);
            statistics_.LastValue = r.Wert;
        }
    }
    // The stored range travels to the views as one notice (sample_notices.h), not one per sample;
    // the windows get their turn once.
    if (auto* hub = foundation::app::GlobalNotify(); hub != nullptr && !sorted.empty()) {
        hub->DoCall();
    }
    samples()->SortList.clear();
    // A read that brought no sample leaves the line as it was: nothing to save.
    if (!readOut.empty())
        SetNTS(1);
}

void TDLine::IxonBeendeSpLesen() {
    // Each line is merged on its own, so this one is finished before its partners are looked up.
    finishReadOut();
    std::shared_ptr<TDLine> minimum;
    std::shared_ptr<TDLine> maximum;
    ReturnMinUndMaxKanaele(minimum, maximum);
    for (TDLine* partner : {minimum.get(), maximum.get()}) {
        if (partner != nullptr) {
            partner->finishReadOut();
        }
    }
}

}  // namespace measuring::line
