#include "mainwindow/jobs/mkt_job.h"

#include "foundation/time/rlm.h"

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

QString ProgramMktExecutor::period() {
    std::int32_t first = 0;
    std::int32_t last = 0;
    if (!executor_->GetFirstAndLastDate(first, last))
        return QStringLiteral("---");
    foundation::time::TRlm& calendar = foundation::time::rlm();
    return calendar.returnDateString4DigitYear(first) + QStringLiteral(" -> ") +
           calendar.returnDateString4DigitYear(last);
}

void ProgramMktExecutor::showReport() {
    if (show_) {
        show_(*executor_);
    }
}

}  // namespace mainwindow
