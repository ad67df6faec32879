/*
 * Fills the MKT slots of the main services in two stages, because the line source and the job
 * slots need no window while the progress slots do. wireMkt builds the line source that the
 * definitions and the wizard share; attachMkt adds the progress window as a child of the main
 * window. detachMkt has to run while that window still exists, since the slots set by attachMkt
 * capture it by reference.
 */
#include "mainwindow/ui/mkt_wiring.h"

#include "foundation/settings/folders.h"
#include "mainwindow/jobs/mkt_job.h"
#include "mainwindow/jobs/job_starter.h"
#include "mainwindow/program/main_services.h"
#include "mainwindow/ui/main_window.h"
#include "measuring/list/multi_line.h"
#include "reports/mkt/mkt_executor.h"
#include "reports/mkt/mkt_lines.h"
#include "reports/mkt/ui/mkt_process_form.h"
#include "reports/mkt/ui/mkt_report_form.h"
#include "reports/mkt/ui/mkt_wizard.h"

#include <QApplication>
#include <QPointer>

#include <memory>

namespace mainwindow::ui {

namespace {

namespace mkt = reports::mkt;

constexpr int kDataFolderKind = 1;

std::unique_ptr<mkt::MktLineSource> g_mktLines;
// Qt deletes the window together with its parent; the guarded pointer then turns null, so the
// slots below never touch a dead window.
QPointer<mkt::ui::TfrmMKTProcess> g_progress;

}  // namespace

void wireMkt(MainServices& s) {
    g_mktLines = mkt::mktLinesOf(measuring::list::MultiLine());
    mkt::MktSaveClass().SetLineSource(g_mktLines.get());
    s.jobs.makeMktExecutor = [](const QString& jobFile) -> std::unique_ptr<MktExecutor> {
        return std::make_unique<ProgramMktExecutor>(jobFile, [](const mkt::TMKTExecutor& executor) {
            mkt::ui::TfrmMKTReport report(executor, foundation::settings::welcherPfad(kDataFolderKind, false));
            report.doReport();
        });
    };
    s.jobs.chooseMktDefinition = [] {
        mkt::ui::TfrmMKT wizard(g_mktLines.get(), QApplication::activeWindow());
        return wizard.exec() == QDialog::Accepted ? wizard.GetSelectedReportName() : QString();
    };
}

void unwireMkt() {
    // The save class holds only a raw pointer to the line source, so it goes before the source is
    // destroyed.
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
        // A window left from an earlier job is replaced; deleting null does nothing.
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
