#pragma once
// A tabular report definition: which data lines a report evaluates, over which period, on which grid
// of intervals, with which header texts and, for sum reports, with which formula and units. Named
// definitions are kept one per file (".rp2", report_definition_file.h) in the report folder and listed
// by TAlleReports (alle_reports.h); the time reports make unnamed ones that live with their window.
//
// Main thread only.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace reports::tables {

// Report kinds (`ReportTyp`), grids of a free report (`ColumnType`) and sum kinds (`Summenreport`).
inline constexpr std::uint8_t kDayReport = 0;
inline constexpr std::uint8_t kMonthReport = 1;
inline constexpr std::uint8_t kYearReport = 2;
inline constexpr std::uint8_t kFreeReport = 3;
inline constexpr std::uint8_t kHourGrid = 0;
inline constexpr std::uint8_t kDayGrid = 1;
inline constexpr std::uint8_t kMonthGrid = 2;
inline constexpr std::uint8_t kStandardReport = 0;
inline constexpr std::uint8_t kVolumeFlowReport = 1;
inline constexpr std::uint8_t kPrecipitationReport = 2;

class TSelbrookReportClass {
public:
    // ---- fields, in the order the definition declares them
    const QString& ReportName() const { return reportName_; }
    const QString& Kopf2() const { return kopf2_; }
    const QString& Kopf1() const { return kopf1_; }
    const QStringList& Adresse() const { return adresse_; }
    // Line handles in column order, each at most once.
    const std::vector<std::int32_t>& Kanaele() const { return kanaele_; }
    // Floating date-times (days since 30.12.1899).
    double StartDate() const { return startDate_; }
    double EndDate() const { return endDate_; }
    const QString& Formel() const { return formel_; }
    std::uint8_t ReportTyp() const { return reportTyp_; }
    std::uint8_t ColumnType() const { return columnType_; }
    const QString& Picturefile() const { return picturefile_; }
    std::uint8_t Summenreport() const { return summenreport_; }
    // Volume-flow column unit: 0 m³/s, 1 m³/h, 2 l/s, 3 l/min; sum unit: 0 m³, 1 l.
    std::uint8_t ColDims() const { return colDims_; }
    std::uint8_t SumDims() const { return sumDims_; }

    void SetReportName(const QString& v) { reportName_ = v; }
    void SetKopf1(const QString& v) { kopf1_ = v; }
    void SetKopf2(const QString& v) { kopf2_ = v; }
    void SetFormel(const QString& v) { formel_ = v; }
    void SetPicturefile(const QString& v) { picturefile_ = v; }
    void SetStartDate(double v) { startDate_ = v; }
    void SetEndDate(double v) { endDate_ = v; }
    void SetReportTyp(std::uint8_t v) { reportTyp_ = v; }
    void SetColumnType(std::uint8_t v) { columnType_ = v; }
    void SetSummenreport(std::uint8_t v) { summenreport_ = v; }
    void SetSumDims(std::uint8_t v) { sumDims_ = v; }
    void SetAdresse(const QStringList& lines) { adresse_ = lines; }
    // Also chooses the sum unit: litres for the litre column units (v > 1), else cubic metres.
    void SetColDims(std::uint8_t v);

    // Appends the handle unless it is listed; removes it when listed.
    void AddKanal(std::int32_t handle);
    void deleteKanal(std::int32_t handle);
    int getKanalCount() const { return static_cast<int>(kanaele_.size()); }
    // Reading a file starts from no handles and no address lines.
    void clearKanaele() { kanaele_.clear(); }
    void clearAdresse() { adresse_.clear(); }

    bool getIsSummenReport() const { return summenreport_ != kStandardReport; }
    QString getColDimString() const;
    QString getSumDimString() const;
    double getMultiplierCols() const;
    double getMultiplierSum() const;

    // Every field, the name, the address lines and the handles included.
    void Assign(const TSelbrookReportClass& source);

    // ---- the definition's file in the report folder (folder kind 16)
    // Empty for an empty name or a name that is no file name of the folder (it holds "/", "\", ".."
    // or a control character): such a definition is never read, written or erased.
    QString CreateFileName() const;
    // True when the file was read whole; address lines and handles are cleared first.
    bool LoadFromFile();
    // False when there is no path or the file could not be written (the old file then stays).
    bool SaveToFile() const;
    void DeleteFile() const;

private:
    QString reportName_;
    QString kopf2_;
    QString kopf1_;
    QStringList adresse_;
    std::vector<std::int32_t> kanaele_;
    double startDate_ = 0;
    double endDate_ = 0;
    QString formel_;
    std::uint8_t reportTyp_ = 0;
    std::uint8_t columnType_ = 0;
    QString picturefile_;
    std::uint8_t summenreport_ = 0;
    std::uint8_t colDims_ = 0;
    std::uint8_t sumDims_ = 0;
};

// The report folder: folder kind 16 ("MREPORT"), made when missing.
QString reportFolder();

}  // namespace reports::tables
