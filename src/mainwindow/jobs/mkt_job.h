#pragma once
// The job copy's MKT run as runMktJob drives it: the job file "MKT_Report.Ini" read, the MKT part's
// executor behind the steps, the report shown by the caller's window. Main thread.

#include "mainwindow/jobs/job_files.h"
#include "mainwindow/jobs/job_instance.h"
#include "reports/mkt/mkt_executor.h"

#include <functional>
#include <memory>

namespace mainwindow {

class ProgramMktExecutor final : public MktExecutor {
public:
    // Shows the report of a finished run and returns when it was closed.
    using ShowReport = std::function<void(const reports::mkt::TMKTExecutor&)>;

    // Reads the job file and the definition it names (`MktSaveClass`).
    ProgramMktExecutor(const QString& jobFile, ShowReport show);

    QString firstInstance() override { return job_.answerChannel; }
    QStringList requiredFiles() override { return executor_->GetAllFiles(); }
    QString period() override;
    std::vector<std::int32_t> usedLines() override;
    bool prepareReports() override { return executor_->PrepareMKTReports(); }
    void executeReports() override { executor_->Execute(); }
    void showReport() override;

    const reports::mkt::TMKTExecutor& executor() const { return *executor_; }

private:
    MktReportJob job_;
    std::unique_ptr<reports::mkt::TMKTExecutor> executor_;
    ShowReport show_;
};

}  // namespace mainwindow
