#include "mainwindow/jobs/mkt_job.h"

namespace mainwindow {

ProgramMktExecutor::ProgramMktExecutor(const QString& jobFile, ShowReport show)
    : job_(readMktReportJob(jobFile)), show_(std::move(show)) {
    executor_ = std::make_unique<reports::mkt::TMKTExecutor>(
        reports::mkt::MktSaveClass(),
        reports::mkt::MktJob{job_.reportName, job_.current, job_.user, job_.validationFiles});
}

std::vector<std::int32_t> ProgramMktExecutor::usedLines() {
    std::vector<std::int32_t> handles;
    for (const measuring::line::TDLineView& line : executor_->GetLineList()) {
        handles.push_back(line.LineHandle());
    }
    return handles;
}

void ProgramMktExecutor::showReport() {
    if (show_) {
        show_(*executor_);
    }
}

}  // namespace mainwindow
