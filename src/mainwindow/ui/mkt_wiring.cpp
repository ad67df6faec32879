#include "mainwindow/ui/mkt_wiring.h"

#include "foundation/settings/folders.h"
#include "mainwindow/job_files.h"
#include "mainwindow/job_instance.h"
#include "mainwindow/job_starter.h"
#include "mainwindow/main_services.h"
#include "mainwindow/ui/main_window.h"
#include "measuring/list/multi_line.h"
#include "reports/mkt/mkt_executor.h"
#include "reports/mkt/mkt_lines.h"
#include "reports/mkt/ui/mkt_process_form.h"
#include "reports/mkt/ui/mkt_report_form.h"
#include "reports/mkt/ui/mkt_wizard.h"

#include <QPointer>

#include <memory>

namespace mainwindow::ui {

namespace {

namespace mkt = reports::mkt;

constexpr int kDataFolderKind = 1;

std::unique_ptr<mkt::MktLineSource> g_mktLines;
QPointer<mkt::ui::TfrmMKTProcess> g_progress;

// The job copy's MKT run: the job file read, the MKT part's executor behind the job's steps.
class ProgramMktExecutor final : public MktExecutor {
public:
    explicit ProgramMktExecutor(const QString& jobFile) : job_(readMktReportJob(jobFile)) {
        executor_ = std::make_unique<mkt::TMKTExecutor>(
            mkt::MktSaveClass(), mkt::MktJob{job_.reportName, job_.current, job_.user, job_.validationFiles});
    }

    QString firstInstance() override { return job_.answerChannel; }
    QStringList requiredFiles() override { return executor_->GetAllFiles(); }
    std::vector<std::int32_t> usedLines() override {
        std::vector<std::int32_t> handles;
        for (const measuring::line::TDLineView& line : executor_->GetLineList()) {
            handles.push_back(line.LineHandle());
        }
        return handles;
    }
    bool prepareReports() override { return executor_->PrepareMKTReports(); }
    void executeReports() override { executor_->Execute(); }
    void showReport() override {
        mkt::ui::TfrmMKTReport report(*executor_, foundation::settings::welcherPfad(kDataFolderKind, false));
        report.doReport();
    }

private:
    MktReportJob job_;
    std::unique_ptr<mkt::TMKTExecutor> executor_;
};

}  // namespace

void wireMkt(MainServices& s) {
    g_mktLines = mkt::mktLinesOf(measuring::list::MultiLine());
    mkt::MktSaveClass().SetLineSource(g_mktLines.get());
    s.jobs.makeMktExecutor = [](const QString& jobFile) -> std::unique_ptr<MktExecutor> {
        return std::make_unique<ProgramMktExecutor>(jobFile);
    };
    s.jobs.chooseMktDefinition = [] {
        mkt::ui::TfrmMKT wizard(g_mktLines.get(), QApplication::activeWindow());
        return wizard.exec() == QDialog::Accepted ? wizard.GetSelectedReportName() : QString();
    };
}

void unwireMkt() {
    mkt::FreeMktSaveClass();
    g_mktLines.reset();
}

void attachMkt(TfrmMain& window) {
    MainServices& s = mainServices();
    s.windows.mktProgressExists = [] { return !g_progress.isNull(); };
    s.windows.mktProgressMessage = [](std::int32_t code, const QString& text) {
        if (g_progress) {
            g_progress->jobMessage(code, text);
        }
    };
    s.jobs.mktJobStarted = [&window] {
        delete g_progress.data();
        g_progress = new mkt::ui::TfrmMKTProcess(&window);
        g_progress->OnTerminate = [] { MKTProcessStarter().TerminateProcess(); };
        g_progress->OnCouldCloseWithoutQuestion = [&window] { return window.core().mktMayClose(); };
        g_progress->show();
    };
    s.jobs.mktJobEnded = [] { delete g_progress.data(); };
}

void detachMkt() {
    MainServices& s = mainServices();
    s.windows.mktProgressExists = nullptr;
    s.windows.mktProgressMessage = nullptr;
    s.jobs.mktJobStarted = nullptr;
    s.jobs.mktJobEnded = nullptr;
    delete g_progress.data();
}

}  // namespace mainwindow::ui
