#pragma once
// TDLineView: a data line as its readers see it. Diagrams, the value list, the web pages, reports and
// the device configuration read a line through this view and nothing else: who the line is and its
// texts, its samples by index and their times, the summaries the plotter walks, the last received
// value, the statistics, the limits and the display settings. Every method is const and under the
// name the line gives it (dline.h); none changes what the line stores or shows. Operations that do
// (adding and deleting samples, settings edited in a dialog, alarm state) stay on TDLine and are
// reached by the few callers that own them.
//
// New samples reach readers as index ranges on the main thread through SampleNotices
// (sample_notices.h); a reader reads what a notice names and no more.
//
// The view is a pointer: cheap to copy, valid while the line lives. Threads as on the line: any
// thread may read; each read holds the line's lock for its own duration, and a reader that needs
// several reads to agree holds Lock() around them.

#include "foundation/time/markers.h"
#include "measuring/line/dline_parts.h"
#include "measuring/line/line_statistics.h"
#include "measuring/line/value_record.h"
#include "measuring/stats/monster_list.h"

#include <QString>

#include <cstdint>
#include <mutex>
#include <span>

namespace measuring::line {

class SampleStore;

// What getLastReceived answers.
struct TDisplayRecord {
    double value = foundation::time::kNoValue;
    std::uint8_t limitState =
        0;  // 0 normal, 1 above upper, 2 below lower, 3 above upper pre-, 4 below lower pre-limit
    std::uint8_t found = 1;
    std::uint8_t valid = 1;
    std::int32_t index = 0;
    std::uint8_t spare = 0;
};

// The values of words 0 and full scale of a line's store.
struct TWordRange {
    float low;
    float high;
};

class TDLineView {
public:
    // Not explicit: wherever a reader takes a view, the line it holds will do.
    TDLineView(const TDLine& line) : line_(&line) {}  // NOLINT(google-explicit-constructor)

    // The line itself, for telling lines apart and for handing it back to its owners; a reader
    // cannot use it for more (it sees TDLine declared, not defined).
    const TDLine& line() const { return *line_; }
    bool operator==(const TDLineView& other) const { return line_ == other.line_; }

    // --- identity and texts ---
    std::int32_t LineHandle() const;
    bool NeedToSave() const;
    std::int32_t getEinheit() const;
    std::uint8_t getNkStellen() const;
    std::int16_t getGeraet() const;
    std::int16_t getKanalNumber() const;
    bool IstKanalAktiviert(std::uint8_t flag) const;
    bool ThisChannelAvailable() const { return IstKanalAktiviert(1); }
    bool getisFormel() const;
    bool getIsSumme() const;
    // A device channel's own line (not a formula or other derived line).
    bool getIsNormalChannel() const;
    std::uint8_t GetForceNewDia() const;
    QString getErstelletext(std::int32_t mask) const;
    QString MyFormat(double value) const;
    QString FormatIt(double value) const;
    QString getFormated(std::uint8_t kind) const;

    // --- samples (1..getAnzahl()) ---
    // Held around several reads that must see one state of the line.
    std::recursive_mutex& Lock() const;
    std::int32_t getAnzahl() const;
    bool HasDatas() const { return getAnzahl() > 0; }
    void getDaten(std::int32_t index, TWertRecord& record) const;
    void LowGetDaten(std::int32_t index, TWertRecord& record) const;
    // Many samples under one hold of the lock (dline.h).
    void getDatenRange(std::int32_t first, std::span<TWertRecord> out, bool storedTimes = false) const;
    double getDatenWert(std::int32_t index) const;
    std::int32_t getDatenTime(std::int32_t index) const;
    std::int32_t getMSecTime(std::int32_t index) const;
    std::int32_t GetOffset(std::uint8_t zeroBased) const;
    std::int32_t getDatenTimeZB(std::uint8_t zeroBased, std::int32_t index) const;
    void GetErsteUndLetzteZeit(std::uint8_t zeroBased, std::int32_t& first, std::int32_t& last) const;
    bool getMSecUsed() const;
    std::int32_t findIndexAtOrAfter(std::int32_t time) const;
    std::int32_t FindIndex(std::int32_t time, std::uint8_t before) const;
    bool Suche(std::int32_t time, std::int32_t& index) const;
    void getWertAnZeitZB(std::uint8_t zeroBased, std::int32_t time, TWertAnZeitRecord& out) const;
    void getWertAnZeitZBmSec(std::uint8_t zeroBased, std::int32_t time, TWertAnZeitRecord& out,
                             std::int32_t ms) const;
    void TimeMonsterListFuellen(std::uint8_t zeroBased, stats::tMonsterList<TTimeEntry>& list,
                                std::uint8_t onlyInjured) const;
    // The stored samples with their summaries (sample_store.h), read under Lock().
    const SampleStore& store() const;
    TWordRange wordRange() const;

    // --- last received, statistics and states ---
    void getLastReceived(TDisplayRecord& out) const;
    std::int32_t GetLastTime() const;
    double getLastValue() const;
    void getOnlinestat(TStatistics& out) const;
    bool ErrorsOccured() const;
    std::uint8_t limitState(double value) const;
    // The value is below the lower / above the upper alarm limit / either; never for a marker value
    // or a missing limit.
    bool istGMinVerletzt(double value) const;
    bool istGMAxVerletzt(double value) const;
    bool IstUeberhauptWasVerletzt(double value) const;
    void GetStatistics(std::uint8_t extendByLimits, TStatistics& out) const;
    double BerechneVarianz(TStatistics& out) const;
    double GetWholeStatisticMittel() const;
    double GetWholeStatisticMin() const;
    double GetWholeStatisticMax() const;
    bool getPastMaxInjured() const;
    bool getPastMinInjured() const;
    bool getpastBroken() const;
    bool getNowMaxInjured() const;
    bool getNowMinInjured() const;
    bool getNowBroken() const;
    std::int32_t getmittlereZyklusZeit() const;
    // A temperature in kelvin in the line's unit (the MKT report's way back from kelvin).
    double MKTinLineDim(double kelvin) const;

    // --- limits and display settings ---
    // Kind 0 last value, 1 lower limit, 2 upper limit, 3 lower pre-limit, 4 upper pre-limit.
    double GetValue(std::uint8_t kind) const;
    void getLVRecord(double& lower, double& upper) const;
    double GetPreMin() const;
    double GetPreMax() const;
    const TDLineDisplay& display() const;
    std::uint8_t GetAchse(std::int32_t key) const;
    void getStatAchse(int number, TStatAchse& out) const;

private:
    const TDLine* line_;
};

}  // namespace measuring::line
