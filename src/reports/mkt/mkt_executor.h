#pragma once
// `TMKTExecutor`: one MKT report run in the job copy of the program. It takes the job (which
// definition, the current data file, the user, validation files), names the data files the periods
// need, splits every period into day or week intervals and runs one `TMKTCalc` per line; the report
// reads its results through the accessors.
//
// The thread of the MKT job.

#include "reports/mkt/mkt_calc.h"
#include "reports/mkt/mkt_definition.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace reports::mkt {

// What the job file says ("MKT_Report.Ini" [MKT-ReportAusgabe]).
struct MktJob {
    QString reportName;  // the definition, without folder and extension
    QString current;     // the first copy's current data file
    QString user;
    bool validationFiles = false;
};

class TMKTExecutor {
public:
    // `Create`: takes the job (`LoadMKTIni`) and names the data files (`PrepareFiles`).
    TMKTExecutor(TMKTSaveClass& definition, MktJob job);

    // The earliest start and the latest end over the periods; false (both kInvalidTime) without any.
    bool GetFirstAndLastDate(std::int32_t& first, std::int32_t& last) const;
    // The base names of the day, week and month files of the periods, the current file first.
    const QStringList& GetAllFiles() const { return files_; }
    // The definition's lines as the line list has them now (it is loaded again).
    std::vector<measuring::line::TDLineView> GetLineList();
    // Builds the intervals, takes the lines and periods of the definition loaded again and makes one
    // calculator per line; true with at least one line and one period.
    bool PrepareMKTReports();
    void BelegeAuswertelisten();
    void Execute();

    const std::vector<TTimeList>& intervals() const { return intervals_; }

    // ---- what the report reads
    int getMKTResultCount() const { return static_cast<int>(calcs_.size()) - 1; }
    const TMKTCalc* GetMKTResult(int i) const;
    std::optional<measuring::line::TDLineView> GetALine(int i) const;
    QString GetAuswertezeitraum(int period) const;
    QString GetTatsaechlicherZeitraum(int line, int period) const;
    std::uint8_t GetMeanType() const { return definition_.GetMeanType(); }
    const QString& GetUser() const { return job_.user; }
    QString GetDeltaH() const;
    QString GetR() const;

private:
    void PrepareFiles();

    TMKTSaveClass& definition_;
    MktJob job_;
    QStringList files_;
    TTimeList periods_;
    MktParameters parameters_;
    std::vector<TTimeList> intervals_;
    std::vector<measuring::line::TDLineView> lines_;
    std::vector<std::unique_ptr<TMKTCalc>> calcs_;
};

// The shortest text that reads back as the same double, with the locale's decimal separator; a whole
// number keeps its separator ("83,").
QString shortestNumberText(double value);

}  // namespace reports::mkt
