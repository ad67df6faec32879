#pragma once
// The parts of a data line (TDLine, dline.h). Each part holds the fields of one concern, under the
// names the rest of the measuring code uses, and says in one line which thread may touch it. The
// line hands the two parts that the cycle thread writes while others read only through a view that
// holds the line's lock (Locked); the others by reference, for the thread named.

#include "foundation/time/markers.h"
#include "foundation/time/time_scale.h"
#include "measuring/line/sample_entry.h"
#include "measuring/line/value_record.h"

#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace measuring::line {

class TDLine;

// Comfort parameters of a comfort-value line (40 bytes): clothing, metabolic rate and external work,
// then the handles of the air temperature, radiant temperature, air velocity and humidity lines.
struct TPdParams {
    double clothing = 0;
    double metabolicRate = 0;
    double externalWork = 0;
    std::int32_t airTemperatureLine = -1;
    std::int32_t radiantTemperatureLine = -1;
    std::int32_t airVelocityLine = -1;
    std::int32_t humidityLine = -1;
};

// The diagrams' 51-byte Y-axis record, kept for the bar views.
using TStatAchse = std::array<std::uint8_t, 51>;
// 0.0, 100.0, 20.0, 5.0 (doubles), 1 (int16), 1, 0 (bytes), 1.0 (double), 1 (byte), six zero bytes.
TStatAchse defaultStatAchse();

// Axis assignment of the line in one diagram.
struct TAchsEntry {
    std::int32_t key;
    std::uint8_t axis;
};

// Statistics record: minimum, maximum, mean, variance, standard deviation, corrected mean, turbulence.
using TStatistics = std::array<double, 7>;

// A part reached under a lock: the view holds the lock for as long as it lives, so several fields
// read or written through one view form one consistent state.
template <typename Part>
class Locked {
public:
    Locked(std::recursive_mutex& lock, Part& part) : guard_(lock), part_(&part) {}
    Part* operator->() const { return part_; }
    Part& operator*() const { return *part_; }

private:
    std::unique_lock<std::recursive_mutex> guard_;
    Part* part_;
};

// Thread: any, atomic. Who the line is and whether it has unsaved changes.
struct TDLineIdentity {
    std::atomic<std::int32_t> LineHandle{-1};
    std::atomic<std::uint8_t> NTS{0};
};

// Thread: any, under the line's lock (samples()); the cycle thread and read-outs write. What travels
// with the stored samples: the pending sample of the current cycle and its time, the local cycle, the
// flags of the current cycle, read-out and merge state.
struct TDLineSamples {
    // Called for every stored sample with the line, its variable-table name and the value.
    using VarTabEvent = std::function<void(TDLine&, const QString& name, double value)>;

    std::int32_t Messzeit = foundation::time::kInvalidTime;  // time of the next pending sample
    std::int32_t mSecZeit = 0;
    std::uint8_t mSecValid = 0;
    TWertRecord PendingSample;  // the sample of the current cycle, not yet stored
    std::int32_t PendingIndex = 0;
    std::uint8_t PendingValid = 0;
    std::int32_t LocalCycle = 1;                   // store every n-th value (stored)
    std::uint8_t CalcMittel = 0;                   // a local cycle stores its mean (stored)
    double LocalSum = foundation::time::kNoValue;  // last value or running mean; none when empty
    std::int32_t LocalCount = 0;
    std::int32_t LocalValues = 0;
    std::uint8_t NewValues = 0;
    // The first stored sample the after-cycle checks have not seen yet (0: none). The checks run on
    // the main thread when they can, so one run may find two cycles stored or none yet.
    std::int32_t UncheckedFrom = 0;
    std::uint8_t MayInsertInXML = 0;
    std::uint8_t Measuring = 0;
    std::uint8_t ReadOutMode = 0;  // stored samples touch neither statistics nor the last value
    std::uint8_t HasIntervalSamples = 0;
    std::int32_t AlarmAblaufStart = foundation::time::kInvalidTime;
    std::uint8_t StoredSpare = 0;
    std::vector<SampleEntry> SortList;     // read-out merge
    std::vector<SampleEntry> ReadOutList;  // samples of the running read-out, sorted by time
    float MergeDarstMin = 0;               // display range of merged or filtered samples
    float MergeDarstMax = 0;
    VarTabEvent OnVarTab;
};

// Thread: any, under the line's lock (statistics()). The running values follow every stored sample
// (cycle thread); the statistics of the window are computed by the thread that asks.
struct TDLineStatistics {
    double LastValue = foundation::time::kNoValue;
    std::int32_t Count = 0;
    TStatistics OnlineStat{};
    std::uint8_t BrokenSeen = 0;
    std::int32_t StatLow = foundation::time::kInvalidTime;
    std::int32_t StatHigh = foundation::time::kInvalidTime;
    std::uint8_t StatValid = 0;
    std::uint8_t VarianzValid = 0;
    TStatistics Statistics{};
    std::int32_t SlopeIndex = 0;
    std::uint8_t StatValidBackup = 0;
    TStatistics StatisticsBackup{};
};

// Thread: main. How views show the line.
struct TDLineDisplay {
    QString SignChar;  // up to 3 characters
    std::uint8_t ShowMinMax = 0;
    std::int32_t Farbe = 0x808000;
    std::uint8_t LineStyle = 1;
    std::uint8_t LineDicke = 1;
    std::uint8_t UpdatePending = 0;
    std::uint8_t ShowLV = 0;
    std::uint8_t ShowLVBackup = 0;
    std::int32_t CellWidth = 120;
    std::vector<TAchsEntry> AchsList;
    std::optional<std::vector<TAchsEntry>> AchsBackup;
    std::array<TStatAchse, 3> StatAchse{defaultStatAchse(), defaultStatAchse(), defaultStatAchse()};
    std::uint8_t RunState = 0;
};

// One violation remembered by the fire count.
struct TFireEntry {
    std::int32_t time = 0;
    double value = 0;
    double lower = 0;
    double upper = 0;
};

// The re-alarm lock: a monotonic timer started for a number of seconds on the program's tick clock
// (platform/tick_clock.h), which tests move by hand.
struct TAlarmTimer {
    std::int64_t startTick = 0;
    std::int64_t ticks = 0;
    void NewTimerSecs(std::int32_t seconds);
    bool TimerExpired() const;
};

// An alarm (or pre-alarm) held back by the alarm delay: the violating sample and the limits it broke.
// It is entered once the delay has run unless a sample back within those limits cancels it first.
struct TDelayedAlarm {
    std::uint8_t Pending = 0;
    std::uint8_t Cancelled = 0;
    std::int32_t Start = 0;
    std::int32_t Begin = 0;
    std::int32_t Time = 0;
    double Value = 0;
    double Lower = 0;
    double Upper = 0;
    // Holds the sample of time (its interval beginning one alarm cycle earlier) from time on.
    void hold(std::int32_t time, std::int32_t cycle, double value, double lower, double upper);
    // A pending alarm ends, cancelled, when the sample is back within the limit it broke (value below
    // the lower limit now, or above the upper one). A held sensor break counts as an upper violation;
    // it holds while the sample has no value.
    void cancelWhenBack(double value, double lower, double upper);
};

// Thread: main (the after-cycle step and the alarm answers). Alarm settings, alarm states, the fire
// window and the pending delayed alarms.
struct TDLineAlarm {
    std::uint8_t AlarmFenster = 1;
    std::uint8_t ZentralAktorAlarm = 1;
    std::uint8_t EventProtokoll = 1;
    std::int32_t AlertDelay = 0;
    std::uint8_t FireCount = 0;
    std::int32_t FireBegin = 0;
    std::int32_t FireTime = 0;
    double FireValue = 0;
    std::uint8_t FireOpen = 0;
    std::uint8_t Faat = 1;
    std::uint8_t PreFaat = 10;
    std::int32_t AlertTime = foundation::time::kInvalidTime;
    std::int32_t PreAlertTime = foundation::time::kInvalidTime;
    std::uint8_t MaxInjured = 0;
    std::uint8_t MinInjured = 0;
    std::uint8_t AlertTimerOn = 0;
    std::uint8_t PreAlertTimerOn = 0;
    TAlarmTimer AlertTimer;
    TAlarmTimer PreAlertTimer;
    std::vector<TFireEntry> FireList;
    TDelayedAlarm Delayed;
    TDelayedAlarm PreDelayed;
    std::function<void(TDLine&)> OnAutoQuit;
    std::function<void(TDLine&)> OnPreAutoQuit;
};

// Thread: main. How far the line was exported.
struct TDLineExport {
    std::int32_t LastExportTime = foundation::time::kInvalidTime;
};

// Thread: the cycle thread during a measurement (online evaluation under the value-table lock), the
// main thread otherwise (compiling, offline recalculation). The state of a formula line's formula.
struct TDLineFormula {
    std::uint8_t FormulaToCompile = 0;
    std::uint8_t FormulaCompiled = 0;
    std::uint8_t NewCalcToCompile = 1;
};

// Thread: main (set-up, dialogs, loading); other threads only read it while a measurement runs, when
// it does not change. What a derived, time, text or composed line is made of (all stored). The kind
// flags are read by the cycle thread's commit and the web threads at any time: atomic.
struct TDLineComposition {
    std::uint8_t TimeLineReserved = 0;
    std::atomic<std::uint8_t> IsTimeLine{0};
    std::array<std::int32_t, 3> TimeLineHandles{-1, -1, -1};
    std::atomic<std::uint8_t> IsTextLine{0};
    std::atomic<std::uint8_t> IsPelvaroLine{0};
    std::array<std::int32_t, 5> PelvaroHandles{-1, -1, -1, -1, -1};
    std::unique_ptr<TPdParams> PdParams;
    std::uint8_t NoLineTrenn = 0;
    std::uint8_t Reactivated = 0;
    // Derived-line extension.
    std::uint8_t IsItSumme = 0;
    std::uint8_t IsItMittel = 0;
    std::uint8_t Used = 0;
    std::uint8_t FormelVerzoegerung = 1;
    std::int32_t ExtKanal = -1;
    std::int32_t ExtStart = 0;
    std::int32_t ExtCanId = -1;
    std::int32_t ExtInterval = 0;
    std::int32_t ExtEnde = 0;
    std::uint8_t ExtInterValType = 0;
    std::uint8_t MittelType = 0;
};

// Thread: main (the read-out job scans text devices there). A text line's last text and the
// scanning positions in a text-device table.
struct TDLineTextScan {
    QString LastText;
    std::uint16_t ScanStart = 0;
    std::uint16_t ScanEnd = 0;
    std::int16_t ScanColumn = 0;
};

// The first and last index stored since the range was last taken; empty (0, 0) when none.
struct StoredRange {
    std::int32_t first = 0;
    std::int32_t last = 0;
    bool empty() const { return first == 0; }
};

}  // namespace measuring::line
