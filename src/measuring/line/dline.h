#pragma once
// A data line: one data series of the open measurement (a logger channel, a formula line or a
// derived line), tied to one channel record of the measurement set-up, identified by its line handle.
// The line list creates, owns and destroys every line; others hold references and learn of changes
// through the line's notification lists. Readers above measuring take the read-only view
// (line_view.h) and hear of new samples through sample_notices.h, never through this header.
//
// Threads: the cycle thread adds samples while the main thread, painters and the web server's threads
// read them. The line keeps its fields in parts (dline_parts.h), each with its own thread rule: the
// samples, the pending sample and the statistics only under the line's lock (Lock(), re-entrant),
// reached through samples() and statistics(), which hold it; display, alarm, export and text-scanning
// state on the main thread. Notifications run on the thread that triggers them; the lists themselves
// may be changed from any thread (keyed_handlers.h). sample_notices.h brings news of stored samples to
// the main thread.
//
// The sample store is sample_store.h; conversion between values and stored words is word_scale.h.

#include "foundation/time/markers.h"
#include "foundation/time/time_scale.h"
#include "measuring/keyed_handlers.h"
#include "measuring/line/dline_parts.h"
#include "measuring/line/line_record.h"
#include "measuring/line/line_statistics.h"
#include "measuring/line/line_view.h"
#include "measuring/line/reply_values.h"
#include "measuring/line/sample_store.h"
#include "measuring/line/value_record.h"
#include "measuring/line/word_scale.h"
#include "measuring/services.h"
#include "measuring/stats/monster_list.h"

#include "foundation/app/alert_record.h"
#include "logger/services.h"

#include <QIODevice>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

namespace measuring::line {

class TDLine {
public:
    using LineEvent = std::function<void(TDLine&)>;
    using StateEvent = std::function<void(TDLine&, std::uint8_t state)>;
    using CodeEvent = std::function<void(TDLine&, int code)>;
    using RelaisEvent = std::function<void(TDLine&, std::int32_t lineHandle, std::uint8_t on)>;
    using VarTabEvent = TDLineSamples::VarTabEvent;

    // `Create`: a line for a channel record (which may be absent), with a new line handle; marked changed.
    explicit TDLine(TKanalRecord* kanalRecord);
    // `Destroy`: releases the alarm printout registration and fires the destroy notifications.
    ~TDLine();
    TDLine(const TDLine&) = delete;
    TDLine& operator=(const TDLine&) = delete;

    std::recursive_mutex& Lock() const { return store_.mutex(); }
    // The line as the logger subsystem sees it (logger/services.h).
    logger::DataLine& loggerView() { return *loggerView_; }
    TKanalRecord* kanalRecord() const { return KanalRecord; }

    // --- the parts (dline_parts.h); each comment there names its thread ---
    TDLineIdentity& identity() { return identity_; }
    const TDLineIdentity& identity() const { return identity_; }
    // Hold the line's lock while the view lives.
    Locked<TDLineSamples> samples() { return {Lock(), samples_}; }
    Locked<const TDLineSamples> samples() const { return {Lock(), samples_}; }
    Locked<TDLineStatistics> statistics() { return {Lock(), statistics_}; }
    Locked<const TDLineStatistics> statistics() const { return {Lock(), statistics_}; }
    TDLineDisplay& display() { return display_; }
    const TDLineDisplay& display() const { return display_; }
    TDLineAlarm& alarm() { return alarm_; }
    const TDLineAlarm& alarm() const { return alarm_; }
    TDLineExport& exportState() { return export_; }
    const TDLineExport& exportState() const { return export_; }
    TDLineFormula& formula() { return formula_; }
    const TDLineFormula& formula() const { return formula_; }
    TDLineComposition& composition() { return composition_; }
    const TDLineComposition& composition() const { return composition_; }
    TDLineTextScan& textScan() { return textScan_; }
    const TDLineTextScan& textScan() const { return textScan_; }

    // --- identity, change mark, channel record (data line) ---
    void NewLineHandle();
    void SetNTS(std::uint8_t flag);
    bool NeedToSave() const { return identity_.NTS != 0; }
    std::int32_t getEinheit() const;
    void setEinheit(std::int32_t unit);
    std::uint8_t getNkStellen() const;
    std::int16_t getGeraet() const;
    std::int16_t getKanalNumber() const;
    void setPdWertVars(const TPdParams& params);
    void setMeanAirChannel(std::int32_t lineHandle);
    void initializeExtVars();
    void setMesszeit(std::int32_t time) { samples()->Messzeit = time; }

    // --- notification lists ---
    void addAlertMessageNotify(std::int32_t key, StateEvent handler);
    void delAlertMessageNotify(std::int32_t key);
    void addRunStatusNotify(std::int32_t key, StateEvent handler);
    void delRunStatusNotify(std::int32_t key);
    void addUpdateNotify(std::int32_t key, CodeEvent handler);
    void delUpdateNotify(std::int32_t key);
    void addDestroyNotify(std::int32_t key, LineEvent handler);
    void delDestroyNotify(std::int32_t key);
    void AddGwInjured(std::int32_t key, CodeEvent handler);
    void delGwInjured(std::int32_t key);
    void SetConfChanged(std::int32_t key, LineEvent handler);
    void DeleteConfChanged(std::int32_t key);
    void SetRelaisEvent(std::int32_t key, RelaisEvent handler);
    void delRelaisEvent(std::int32_t key);

    void FireAllAlertEvents();
    void FireAllRunStatusEvents();
    // From the first entry to the last.
    void FireAllUpdateEvents(int code);
    void FireAllDestroyEvents();
    void FireAllGwInjuredEvents(int code);
    void Configupdate();
    void FireAllSingleRelais(std::uint8_t on);
    // Code 1 when a display setting changed since the last update.
    void DoTheUpdate();
    // Code 1, except in a job instance of the program.
    void DoFireAllUpdateEvents();
    // Code 0.
    void MessageToDia();

    void SetRunState(std::uint8_t state);
    // Fires the alarm-state notifications when the state changes.
    void setFaat(std::uint8_t state);
    void setPreFaat(std::uint8_t state) { alarm_.PreFaat = state; }

    // --- sample store ---
    std::int32_t getAnzahl() const { return store_.count(); }
    bool HasDatas() const { return getAnzahl() > 0; }
    // Stores a sample and counts it into the running statistics (below the line's lock).
    void AddDaten(std::int32_t index, const TWertRecord& record);
    // Stores a sample without statistics, hook or alarm start; marks the line changed.
    void AddDatenNoAction(std::int32_t index, const TWertRecord& record);
    // Copies a raw entry; no conversion, no change mark.
    void IxonAddDatenNoAction(std::int32_t index, const SampleEntry& entry);
    // Stores into the partial-copy blocks (partial save).
    void AddCopyDaten(std::int32_t index, const TWertRecord& record);
    // A sample; outside 1..count value, minimum and maximum 1.7e308, no time, Fehler 1. getDaten
    // stamps an interval sample with the middle of its interval (unless isHalvorSpec is on).
    void getDaten(std::int32_t index, TWertRecord& record) const;
    void LowGetDaten(std::int32_t index, TWertRecord& record) const;
    // The samples first, first + 1, ... into out, each as getDaten gives it (as LowGetDaten with
    // storedTimes), under one hold of the lock and with the word range worked out once: for readers
    // of many samples, to whom a lock and a range per sample cost more than the sample itself.
    void getDatenRange(std::int32_t first, std::span<TWertRecord> out, bool storedTimes = false) const;
    SampleEntry GetIxonDaten(std::int32_t index) const { return store_.get(index); }
    SampleEntry LowGetIxonDaten(std::int32_t index) const { return store_.get(index); }
    double getDatenWert(std::int32_t index) const;
    std::int32_t getDatenTime(std::int32_t index) const;
    std::int32_t getMSecTime(std::int32_t index) const;
    // The time of the first sample when zeroBased is set and the line has samples, else 0.
    std::int32_t GetOffset(std::uint8_t zeroBased) const;
    std::int32_t getDatenTimeZB(std::uint8_t zeroBased, std::int32_t index) const;
    void GetErsteUndLetzteZeit(std::uint8_t zeroBased, std::int32_t& first, std::int32_t& last) const;
    bool getMSecUsed() const;
    // First index whose stored time is at or after time; count + 1 when none.
    std::int32_t findIndexAtOrAfter(std::int32_t time) const { return store_.findFirstAtOrAfter(time); }
    // Smallest and largest value of block blockNo (markers left out), for painters that skip blocks.
    bool blockValueRange(int blockNo, double& low, double& high) const;
    int blockCount() const { return store_.blockCount(); }

    std::uint8_t getInjuredDatenWert(std::int32_t index, double& value) const;
    void getLastReceived(TDisplayRecord& out) const;
    void getPardeckLastReceived(TDisplayRecord& out) const;
    bool ErrorsOccured() const;
    // Limit state of a value (see TDisplayRecord).
    std::uint8_t limitState(double value) const;
    double GetPreMin() const;
    double GetPreMax() const;

    void Deldaten();
    // Removes every marker sample; progress is raised for every sample read and copied back.
    void DelAllFB(std::int32_t& progress);
    // Keeps the samples whose stored time lies in [from, to].
    void FilterToDates(std::int32_t from, std::int32_t to);

    // Read-out sorting (samples()->SortList) and merging with the samples of another file.
    void SpLesenIxonToSort(const SampleEntry& entry);
    void IxonInitSort();
    // The blocks of the file side; the file reader fills them before IxonMergeIt.
    SampleStore& MergeBlocks() { return *mergeStore_; }
    std::int32_t GetSourceAnzahl() const;
    std::int32_t GetMergeAnzahl() const;
    SampleEntry GetIxonSourceDaten(std::int32_t index) const;
    SampleEntry GetIxonMergeDaten(std::int32_t index) const;
    void GetMergeDaten(std::int32_t index, TWertRecord& record) const;
    void DelSourceListe();
    void DelMergeListe();
    // Orders two entries by time, then (both with milliseconds) by milliseconds; -1, 0 or 1.
    static int IxonDupsCompare(const SampleEntry& a, const SampleEntry& b);
    // Merges the file's blocks (MergeBlocks) into the line in time order; at equal times the line's
    // sample stays and the file's is dropped.
    void IxonMergeIt();

    // Whole-store access for the document writer.
    const SampleStore& store() const { return store_; }
    SampleStore& store() { return store_; }
    const SampleStore& copyStore() const { return copyStore_; }
    void clearCopyStore() { copyStore_.clear(); }

    // Running values written by AddDaten (under the lock).
    double getLastValue() const;
    void setLastValue(double value);
    void getOnlinestat(TStatistics& out) const;
    std::int32_t getOnlineCount() const;
    std::uint8_t getBrokenSeen() const;
    std::int32_t getAlarmAblaufStart() const;
    void setAlarmAblaufStart(std::int32_t time);
    std::uint8_t getHasIntervalSamples() const;
    void setHasIntervalSamples(std::uint8_t flag);
    void setOnVarTab(VarTabEvent handler);

    // --- value conversion, kinds and activity ---
    std::uint16_t berechneWordValue(double value) const;
    double BerechneFloatValue(std::uint16_t word) const;
    double BerechneMergeFloatValue(std::uint16_t word) const;
    bool getIsNormalChannel() const;
    bool getisFormel() const;
    bool getisHalvorMittel() const;
    bool getIsSumme() const;
    bool getisPDWertLine() const;
    bool getIsTurbulenzLine() const;
    bool isBrannorMinKanal() const;
    bool isBrannorMaxKanal() const;
    bool IsBrannorMinMaxKanal() const;
    std::int16_t GetBrannorBasisKanal() const;
    bool IstKanalAktiviert(std::uint8_t flag) const;

    // --- formatting and texts ---
    QString MyFormat(double value) const;
    QString FormatIt(double value) const;
    // Kind 0 LastValue, 1 lower limit, 2 upper limit, 3 lower pre-limit, 4 upper pre-limit.
    double GetValue(std::uint8_t kind) const;
    QString getFormated(std::uint8_t kind) const;
    std::int32_t GetLastTime() const;
    QString getErstelletext(std::int32_t mask) const;
    QString getFormelNameForVarTab() const;
    bool isItYourText(const QString& text) const;
    // Temperatures of the MKT report: a "°C" or "°F" line's value in kelvin and back (offset 273.1, as
    // the stored MKT reports were computed); any other unit counts as kelvin.
    static constexpr double kKelvinOffset = 273.1;
    double ValueInK(double value) const;
    double MKTinLineDim(double kelvin) const;
    // The unit upper-cased and trimmed, and whether it is a flow unit of the sum report.
    bool isLSOrM3S(QString& unit) const;

    // --- settings (main thread) ---
    void SetFarbe(std::int32_t colour);
    void SetLineDicke(std::uint8_t width);
    void SetLineStyle(std::uint8_t style);
    void SetSignChar(const QString& text);
    void SetCellWidth(std::int32_t width) { display_.CellWidth = width; }
    void SetMergeDarstMin(float v) { samples()->MergeDarstMin = v; }
    void SetMergeDarstMax(float v) { samples()->MergeDarstMax = v; }
    void SetAlarmFenster(std::uint8_t flag);
    void SetZentralAktorAlarm(std::uint8_t flag);
    void SetEventProtokoll(std::uint8_t flag);
    void SetAlertDelay(std::int32_t seconds);
    void SetFireCount(std::uint8_t count);
    void SetMayInsertInXML(std::uint8_t flag) { samples()->MayInsertInXML = flag; }
    std::uint8_t GetMayInsertInXML() const { return samples()->MayInsertInXML; }
    void setAlarmAblauf(std::int32_t seconds);
    void setAlarmSchwellwert(double value);
    void SetForceNewDia(std::uint8_t flag);
    std::uint8_t GetForceNewDia() const;

    void SetFormelVerzoegerung(std::uint8_t v);
    void SetExtCanId(std::int32_t v);
    void SetExtEnde(std::int32_t v);
    void SetExtInterval(std::int32_t v);
    void SetExtInterValType(std::uint8_t v);
    void SetExtKanal(std::int32_t v);
    void SetExtStart(std::int32_t v);
    void SetMittelType(std::uint8_t v);
    void SetIsItMittel(std::uint8_t flag);
    void SetIsItSumme(std::uint8_t flag);
    void setUsed(std::uint8_t flag) { composition_.Used = flag; }

    std::int32_t getAlarmAblauf() const;
    double getAlarmSchwellwert() const;
    void getLVRecord(double& lower, double& upper) const;
    double getPreGwMin() const { return GetPreMin(); }
    double getPreGwMax() const { return GetPreMax(); }
    QString GetMinStr() const;
    QString GetMaxStr() const;
    QString GetPreMinStr() const;
    QString GetPreMaxStr() const;
    bool ThisChannelAvailable() const { return IstKanalAktiviert(1); }

    bool SearchAchse(std::int32_t key, int& index) const;
    std::uint8_t GetAchse(std::int32_t key) const;
    void setAchse(std::int32_t key, std::uint8_t axis);
    void DeleteAchsenAttachment(std::int32_t key);
    void BackUpAchsList();
    void RestoreBackUp();
    void destroyBackUp() { display_.AchsBackup.reset(); }

    void getStatAchse(int number, TStatAchse& out) const;
    void setStatAchse(int number, const TStatAchse& record);

    void BackupShowLV();
    void RestoreShowLV();

    std::int32_t GetLastExportedTime() const { return export_.LastExportTime; }
    void SetLastExportTime(std::int32_t time) { export_.LastExportTime = time; }
    void ResetExportFlags() { export_.LastExportTime = foundation::time::kInvalidTime; }
    void GetLastTimeToExport(std::int32_t& time) const;

    // --- online and read-out samples (dline_online.cpp) ---
    // How the line finds its partner lines (the line list installs it when it adds the line).
    // The partner lines come back shared: the cycle thread writes into them while the main thread may
    // take them out of the list, and a shared line is freed only after its last holder lets go.
    using LineFinder = std::function<std::shared_ptr<TDLine>(std::int16_t device, std::int16_t channel)>;
    void setLineFinder(LineFinder finder);
    // Makes a value (an Ixon record) the pending sample at index.
    void AddDatenWertTemporaer(std::int32_t index, double value);
    void IxonAddDatenWertTemporaer(std::int32_t index, const IxonValueRecord& record);
    // Formula lines and text devices: through the local cycle.
    void OnlineAddDatenWert(double value);
    // Ixon channels: storage-rate and pump gating, the local cycle, then the partner lines.
    void IxonOnlineAddDatenWert(const IxonValueRecord& record);
    // A pump stop (0) or start (1) marker at the current time; runs the after-cycle step at once.
    void addPumpenStatus(std::uint8_t state);
    void setmSecZeit(std::int32_t milliseconds);
    // Commits the pending sample into the store.
    void NowAddIt();
    // The gap sample one second after the newest sample.
    void AddWrong();
    void ReturnMinUndMaxKanaele(std::shared_ptr<TDLine>& minimum, std::shared_ptr<TDLine>& maximum) const;
    void setLocalCycle(std::int32_t n);
    void setCalcMittel(std::uint8_t flag);
    std::int32_t getLocalCycle() const { return samples()->LocalCycle; }
    std::uint8_t getCalcMittel() const { return samples()->CalcMittel; }
    bool pendingSample(TWertRecord& record) const;
    // `SetLastValue`: replaces the value of this cycle's pending sample; false (nothing changed) when
    // the line has collected no sample in this cycle. The caller writes the variable table.
    bool SetLastValue(double value);
    bool getNewValues() const { return samples()->NewValues != 0; }
    bool isMeasuring() const { return samples()->Measuring != 0; }
    // Memory read-out of the line and its partner lines.
    void IxonStartSpLesen();
    void SpIxonOnlineAddDatenWert(const IxonValueRecord& record);
    void IxonBeendeSpLesen();
    void StartMessung();
    void BeendeMessung();
    void StartSpLesen();
    void BeendeSpLesen();
    void BeforeCycle() {}
    // The alarm delay a line gets at measurement start, seconds.
    std::int32_t GetAlarmVerzoegerung() const;
    // Storage rate of the channel in whole seconds (at least 1), and the cycle length of alarm
    // begin times (formula lines: their mean cycle time).
    std::int32_t storageRateSeconds() const;
    std::int32_t alarmCycleLength() const;

    // --- limit checks and alarms (dline_alarm.cpp), main thread ---
    void AfterCycle();
    void RunAlertProcs(const TWertRecord& sample);
    void PreRunAlertProcs(const TWertRecord& sample);
    bool istGMinVerletzt(double value) const;
    bool istGMAxVerletzt(double value) const;
    bool IstUeberhauptWasVerletzt(double value) const;
    bool istPreGMinVerletzt(double value) const;
    bool istPreGMAxVerletzt(double value) const;
    std::uint8_t GetAlarmGruppe() const;
    std::uint8_t GetVorAlarmGruppe() const;
    std::int32_t AlertAnswer(const foundation::app::AlertAnswerArgs& args);
    std::int32_t PreAlertAnswer(const foundation::app::AlertAnswerArgs& args);
    void examineRpDunmore(std::int32_t time, double value);

    // --- the line in files (dline_file.cpp; the layout in line_record.h) ---
    // Main thread. Each writer holds the line's lock while it writes, so the block count and the
    // blocks belong together. A line whose blocks or axis entries do not fit the stored int16 counts
    // is refused before a byte is written; an error text says why a call answered false.
    bool saveLine(QIODevice& stream, QString* error = nullptr);
    bool SaveEinzelDiaLine(QIODevice& stream, QString* error = nullptr) { return saveLine(stream, error); }
    // Only the samples from the first at or after `from` to the last at or before `to`.
    bool SavePartLine(QIODevice& stream, std::int32_t from, std::int32_t to, QString* error = nullptr);
    // The period file of the online partial save: the store is first cut to [from, to].
    bool OPartSave(QIODevice& stream, std::int32_t from, std::int32_t to, QString* error = nullptr);
    // Why the line cannot be written whole / with the samples of [from, to] (empty when it can).
    QString saveRefusal() const;
    QString partSaveRefusal(std::int32_t from, std::int32_t to) const;
    // Reads a line stream of any layout into this new line (whose channel record the caller looked up
    // with peekLine). Every count is judged against the bytes left; on a damaged stream the line keeps
    // what was whole (the sample blocks before a cut one) and the answer is false with the error.
    // Entries that broke the entry layout were brought within it; repairs, when given, learns which.
    bool LoadLine(QIODevice& stream, QString* error = nullptr, std::vector<SampleRepair>* repairs = nullptr);
    // Reads a line stream of another file and merges its samples into this line.
    bool QuellisLadeDatenDazu(QIODevice& stream, QString* error = nullptr,
                              std::vector<SampleRepair>* repairs = nullptr);
    bool SaveExtToStream(QIODevice& stream);
    // Reads the extension block when its tag comes next, else goes back; false when it is cut.
    bool LoadExtFromStream(QIODevice& stream, QString* error = nullptr);
    // Device and channel number of the line stream that comes next, without consuming it; none when
    // not even the oldest record could be read.
    struct StreamIdentity {
        std::int16_t device;
        std::int16_t channel;
    };
    static std::optional<StreamIdentity> peekLine(QIODevice& stream);
    // The line's stored fields, and taking them from a read record (the program options applied).
    TLineRecord lineRecord() const;
    void applyLineRecord(const TLineRecord& record);

    // --- time search and statistics (dline_statistics.cpp; records in line_statistics.h) ---
    // Any thread; each holds the line's lock while it reads samples.
    // Binary search over 0..count: index := the first sample at or after the time (count + 1 when
    // every sample is earlier); true when a sample with exactly that time was met.
    bool Suche(std::int32_t time, std::int32_t& index) const;
    // The same on (time, milliseconds); a missing millisecond part counts as 0.
    bool SuchemSec(std::int32_t time, std::int32_t ms, std::int32_t& index) const;
    static int TimeCompare(std::int32_t a, std::int32_t b);
    static int TimeCompareMSec(std::int32_t a, std::int32_t aMs, std::int32_t b, std::int32_t bMs);
    // before 0: the first sample at or after the time; 1: the sample at the time or the last one
    // before it (0 when none).
    std::int32_t FindIndex(std::int32_t time, std::uint8_t before) const;
    // The sample nearest to the time (a tie takes the later one).
    std::int32_t FindSteigungsIndex(std::int32_t time) const;
    void getWertAnZeit(std::int32_t time, TWertAnZeitRecord& out) const;
    void getWertAnZeitmSec(std::int32_t time, std::int32_t ms, TWertAnZeitRecord& out) const;
    void getWertAnZeitZB(std::uint8_t zeroBased, std::int32_t time, TWertAnZeitRecord& out) const;
    void getWertAnZeitZBmSec(std::uint8_t zeroBased, std::int32_t time, TWertAnZeitRecord& out,
                             std::int32_t ms) const;
    // The statistics window: both ends move to sample times inside the asked range.
    void setLow(std::uint8_t zeroBased, std::int32_t time);
    void setHigh(std::uint8_t zeroBased, std::int32_t time);
    // Minimum, maximum, mean and corrected mean of the window (cached). With extendByLimits and the
    // limit lines shown, the range widens to the limits +- 0.5.
    // Computing fills the cache and the past-violation marks, both derived from the stored samples
    // (readers ask through the const view, line_view.h).
    void GetStatistics(std::uint8_t extendByLimits, TStatistics& out);
    // Minimum, maximum and mean of the valid values from the sample at or after `from` to the one at
    // or after `to` (both included: the samples that getWertAnZeit shows at the two times), read
    // under one lock from the store's summaries, so that it stays cheap over millions of samples.
    // The statistics window and its cache are left alone.
    TRangeStatistics statisticsBetween(std::uint8_t zeroBased, std::int32_t from, std::int32_t to) const;
    // Completes variance, standard deviation and turbulence (spread.h); returns the turbulence.
    double BerechneVarianz(TStatistics& out);
    void GetVarianzStatistics(TStatistics& out) { BerechneVarianz(out); }
    // Over all samples with a valid value and the pending sample; 1.7e308 when there is none.
    double GetWholeStatisticMittel() const;
    double GetWholeStatisticMin() const;
    double GetWholeStatisticMax() const;
    // The running statistics counted afresh from the stored samples (a formula line that was compiled
    // again starts its statistics from what it holds).
    void RecountOnlineStatistics();
    // The state queries of display views.
    bool getPastMaxInjured() const;
    bool getPastMinInjured() const;
    bool getpastBroken() const;
    bool agetPastInjured() const { return getPastMaxInjured() || getPastMinInjured(); }
    bool getNowMaxInjured() const;
    bool getNowMinInjured() const;
    bool getNowBroken() const;
    // Adds the sample times (without error entries; with onlyInjured only markers and violations) to
    // the list as new TTimeEntry items; an item the list refuses is freed here.
    void TimeMonsterListFuellen(std::uint8_t zeroBased, stats::tMonsterList<TTimeEntry>& list,
                                std::uint8_t onlyInjured) const;
    // The estimated mean sample interval in seconds, kInvalidTime when it cannot be estimated; the
    // Berechne form falls back to the cycle time setting.
    std::int32_t getmittlereZyklusZeit() const;
    std::int32_t BerechnemittlereZyklusZeit() const;
    // Least-squares slope of the samples nearest to time1 .. time2.
    void ErmittleSteigung(std::int32_t time1, std::int32_t time2, TSteigungRecord& out);
    // Point k (1-based) of the slope: sample SlopeIndex + k - 1.
    void ProvideData(std::int32_t k, std::int32_t& x, long double& y) const;

    // --- news of stored samples for the main-thread notices (sample_notices.h) ---
    struct StoredHook {
        // On the storing thread, under the line's lock, for the first sample stored after the range
        // was taken. It must not wait for another thread.
        std::function<void()> stored;
        // The line reports to this hook no more: it is being destroyed, or another hook took the
        // place. On the thread that does that, without the line's lock.
        std::function<void()> gone;
    };
    // Replaces the hook (telling the old one it is gone) and starts an empty range; when it returns,
    // the old hook no longer runs.
    void setStoredHook(StoredHook hook);
    // The first and last index stored (appended or overwritten) since the last take, and empties it.
    StoredRange takeStoredRange();

    // The values of words 0 and full scale: the channel's display range (or +-1000 for other lines).
    using Range = TWordRange;
    Range wordRange() const;

private:
    SampleEntry encode(const TWertRecord& record) const;
    void decode(const SampleEntry& entry, TWertRecord& record) const;
    void decodeWith(const SampleEntry& entry, TWertRecord& record, const WordScale& scale,
                    bool noValueForFFFD) const;
    // Where an interval sample stands for getDaten: the middle of its interval.
    void toIntervalMiddle(TWertRecord& record) const;
    void countIntoStatistics(const TWertRecord& record);
    QString saveRefusal(bool wholeStore) const;
    QString sensorText() const;
    QString unitText() const;
    QString deviceAndChannel(std::int32_t mask) const;
    QString descriptionOrSensor() const;
    // Marks the line changed; the cached statistics no longer hold.
    void markChanged();

    // Raises the stored range to the index; the caller holds the line's lock.
    void noteStored(std::int32_t index);

    // dline_online.cpp
    void makePending(std::int32_t index, const IxonValueRecord& record, bool ixonPath);
    // The local cycle; true when it is complete (counters reset). Under the line's lock.
    bool countLocal(double value);
    void finishReadOut();
    // dline_alarm.cpp
    void enterAlarm(bool pre, std::int32_t begin, std::int32_t time, double value, double lower, double upper,
                    std::uint8_t markerKind);
    double lowerLimit() const;
    double upperLimit() const;
    std::int32_t answer(bool pre, const foundation::app::AlertAnswerArgs& args);

    LineFinder finder_;  // main thread sets it before the line is measured
    TKanalRecord* const KanalRecord;

    // The line's own lock lives in the store: every store operation takes it.
    SampleStore store_;                         // `Blocks`
    SampleStore copyStore_;                     // `CopyBlocks`
    std::unique_ptr<SampleStore> mergeStore_;   // `MergeBlocks`
    std::unique_ptr<SampleStore> sourceStore_;  // `SourceBlocks`

    TDLineIdentity identity_;
    TDLineSamples samples_;
    TDLineStatistics statistics_;
    TDLineDisplay display_;
    TDLineAlarm alarm_;
    TDLineExport export_;
    TDLineFormula formula_;
    TDLineComposition composition_;
    TDLineTextScan textScan_;

    // Under the line's lock.
    StoredHook storedHook_;
    StoredRange storedRange_;

    KeyedHandlers<TDLine&, std::int32_t, std::uint8_t> RelaisEvents;
    KeyedHandlers<TDLine&> ConfChangedNotify;
    KeyedHandlers<TDLine&, std::uint8_t> AlertMessageNotify;
    KeyedHandlers<TDLine&, std::uint8_t> RunStatusNotify;
    KeyedHandlers<TDLine&, int> UpdateNotify;
    KeyedHandlers<TDLine&> DestroyNotify;
    KeyedHandlers<TDLine&, int> GwInjuredNotify;

    std::unique_ptr<logger::DataLine> loggerView_;
};

}  // namespace measuring::line
