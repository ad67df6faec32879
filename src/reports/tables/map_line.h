#pragma once
// `tMapLine`, the report evaluation engine: it cuts the period of a report definition into slots (the
// hours of a day, the days of a month, the months of a year, or a free grid of hours, days or months),
// asks each data line for the values of each slot, keeps every line's overall extremes with their
// times, and hands the results out through a cursor over the slots, as numbers or as texts.
//
// It reads the samples the lines hold at the moment of the run, through their read-only views; it
// neither reads files nor changes lines. Each slot finds its first sample by binary search and walks
// only its own samples, so a run costs one search per slot and line plus one pass over the period.
//
// Use: SetDLine (sum reports), SetMrc, Run or BerichteRun, then the cursor and the getters. Running
// again needs SetMrc first. The thread that builds the report.

#include "measuring/line/line_view.h"
#include "reports/tables/report_definition.h"
#include "reports/tables/report_lines.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace reports::tables {

// One slot of the report period.
struct tResultRec {
    std::int32_t Start = 0;      // first second
    std::int32_t Ende = 0;       // last second, inclusive
    std::int32_t LabelTime = 0;  // the time the label was made from
    QString Ausgabe;             // the label
    // One entry per report line.
    std::vector<double> Prozent;
    std::vector<double> Minimum;
    std::vector<double> Maximum;
    std::vector<double> Mittel;
    std::vector<double> Summe;
    std::vector<bool> HasData;
};

class tMapLine {
public:
    // Reads the sum units ([SUMDIM]).
    explicit tMapLine(const ReportLineSource& lines);

    // The line a sum report evaluates (none for other reports).
    void SetDLine(std::optional<measuring::line::TDLineView> line) { sumLine_ = line; }
    // Binds the definition (not owned; a free report gets its dates written back in ascending order)
    // and clears the slots and the overall values.
    void SetMrc(TSelbrookReportClass* definition);
    // Standard reports: the standard evaluation, then slots in which no line has data are removed.
    // Sum reports with a line: the sum evaluation, likewise. Anything else: nothing.
    void Run();
    // The table evaluation: the standard evaluation with wind pairs; every slot stays.
    void BerichteRun();
    // Reads the sum units again.
    void ReloadDims();

    int GetCount() const { return static_cast<int>(slots_.size()); }
    int GetColCount() const { return mrc_ != nullptr ? mrc_->getKanalCount() : 0; }
    const std::vector<tResultRec>& Slots() const { return slots_; }

    // ---- cursor
    void First() { moveTo(0); }
    void Next() { moveTo(std::min(recNo_ + 1, GetCount())); }
    void Prior() { moveTo(std::max(recNo_ - 1, 0)); }
    void SetDsPointDirect(int n) { moveTo(std::min(n, GetCount())); }
    bool Eof() const { return recNo_ >= GetCount(); }
    int RecNo() const { return recNo_; }
    const tResultRec* Current() const { return current_; }

    // ---- overall values of a sum report, in the chosen units (the no-value marker as it is)
    double GetSummeAlles() const;
    double getMinAll() const;
    double GetMaxAll() const;
    double getMeanAlles() const;

    // ---- the current slot; texts are empty for a marker, without a current slot or a bad index
    QString GetFormAusgabe() const;
    std::int32_t GetIntervallStart() const;
    double getProzent() const;
    QString getMinima() const;
    QString getMaxima() const;
    QString getMittel() const;
    QString GetSumme() const;
    double getFirstDate() const;
    double getLastDate() const;
    QString getMittel_Liste(int i) const;
    QString getSum_Liste(int i) const;

    // ---- the lines over the whole period, with the line's decimals
    QString getMin_ListeAlles(int i) const;
    QString getMax_ListeAlles(int i) const;
    QString getMin_ListeAllesAt(int i) const;
    QString getMax_ListeAllesAt(int i) const;
    QString getDSumme(int i) const;
    QString getSum_ListeAlles(int i) const;
    QString getMean_ListeAlles(int i) const;
    QString getMeanSumme(int i) const;
    QString GetDesc_Liste(int i) const;
    QString getDIM(int i) const;
    bool getIsSumDim(int i) const;

    // The overall values as numbers, for tests and the report table.
    double overallMin(int i) const { return validColumn(i) ? overallMin_[i] : foundation::time::kNoValue; }
    double overallMax(int i) const { return validColumn(i) ? overallMax_[i] : foundation::time::kNoValue; }
    std::int32_t overallMinAt(int i) const;
    std::int32_t overallMaxAt(int i) const;

    // The times of the first and the last sample that the report's lines hold within its slots: the
    // stretch of the period the loaded data cover (a report reads the samples in memory, which after
    // a part switch are those of one part of the day). Both the invalid-time marker when no line
    // holds a sample there.
    std::pair<std::int32_t, std::int32_t> coveredTimes() const;

private:
    // map_line_slots.cpp
    void BelegeAuswerteliste();
    void addSlot(std::int32_t start, std::int32_t end, std::int32_t labelTime, const QString& label);
    void monthSlots(std::int32_t from, std::int32_t until);
    // map_line_run.cpp
    void RunListenAuswertung();
    void RunBerichteListenAuswertung();
    void RunSummenAuswertung();
    void evaluateLine(int column, measuring::line::TDLineView line);
    void evaluateWindPair(int speedColumn, int directionColumn, measuring::line::TDLineView speed,
                          measuring::line::TDLineView direction);
    void removeSlotsWithoutData();
    std::optional<measuring::line::TDLineView> lineOf(int column) const;
    int columnOf(std::int32_t handle) const;

    void moveTo(int n);
    bool validColumn(int i) const { return i >= 0 && i < static_cast<int>(overallMin_.size()); }
    QString lineText(int i, double value) const;
    int columns() const;

    const ReportLineSource& lines_;
    std::vector<tResultRec> slots_;
    std::optional<measuring::line::TDLineView> sumLine_;
    TSelbrookReportClass* mrc_ = nullptr;
    int recNo_ = -1;
    const tResultRec* current_ = nullptr;
    std::vector<double> overallMin_;
    std::vector<double> overallMax_;
    std::vector<std::int32_t> overallMinAt_;
    std::vector<std::int32_t> overallMaxAt_;
    std::vector<double> overallSum_;
    QStringList sumUnits_;
};

}  // namespace reports::tables
