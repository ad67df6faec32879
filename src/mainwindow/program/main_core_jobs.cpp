// TMainCore: the jobs. The first instance starts job instances and follows them; a job instance runs
// its job when its window is shown and closes.

#include "mainwindow/program/main_core.h"

#include "foundation/app/global_notify.h"
#include "foundation/services.h"
#include "foundation/settings/folders.h"
#include "foundation/settings/program_folder.h"
#include "mainwindow/jobs/job_files.h"
#include "mainwindow/jobs/job_instance.h"
#include "mainwindow/program/main_services.h"
#include "mainwindow/program/program_flags.h"

#include <QFileInfo>

namespace mainwindow {

namespace {

namespace msg = foundation::main_messages;

// Must stay the same kind as kDataFolder in main_core.cpp: the first instance writes this folder
// into the MKT job file, and a job instance falls back on it.
constexpr int kJobDataFolderKind = 1;

}  // namespace

// FormCreate calls this before the command line is parsed, so the handlers are set in first and
// job instances alike. They have to be there before FormShow posts the job message.
void TMainCore::installJobHandlers() {
    for (int message :
         {msg::kJobMkt, msg::kJobDbf, msg::kJobEmail, msg::kJobRpdFcp, msg::kJobFcp, msg::kJobEvpr})
        target_.setHandler(message, [this, message](platform::WParam, platform::LParam) {
            runJob(message);
            return platform::LResult{0};
        });
    target_.setHandler(msg::kStartMktJob, [this](platform::WParam, platform::LParam) {
        wmRunSecondCopyForMKT();
        return platform::LResult{0};
    });
    // An empty service or an empty optional starts nothing.
    target_.setHandler(msg::kStartFcpJob, [](platform::WParam, platform::LParam) {
        const auto& take = mainServices().jobs.takeFileChangePrint;
        if (const std::optional<FileChangePrint> print = take ? take() : std::nullopt)
            runFileChangePrint(ProcessStarter(), *print);
        return platform::LResult{0};
    });
    // The old name is cleared first, so a missing chooser or an empty choice cannot start a job
    // with the previous definition. The start is posted, not called; until it runs, the name waits
    // in mktReportName_.
    target_.setHandler(msg::kMktDialog, [this](platform::WParam, platform::LParam) {
        mktReportName_.clear();
        const auto& choose = mainServices().jobs.chooseMktDefinition;
        if (choose)
            mktReportName_ = choose();
        if (!mktReportName_.isEmpty())
            target_.post(msg::kStartMktJob);
        return platform::LResult{0};
    });
}

void TMainCore::observeJobStarters(bool observe) {
    // The braced list needs one common element type, hence the cast of the MKT starter's pointer.
    for (tProcessStarter* starter :
         {&ProcessStarter(), &DBFProcessStarter(), static_cast<tProcessStarter*>(&MKTProcessStarter())}) {
        if (observe) {
            starter->AddObServer(this);
            // A process that was running before this object began to observe reported its start to
            // others only, so the flag is taken from the starter's state.
            if (starter->running())
                jobProcessRunning_ = true;
        } else {
            starter->delObserver(this);
        }
    }
}

// Document, user, channel and folder are taken at the time of the request. The lambda holds its
// own copy of them, so clearing mktReportName_ or opening another document later does not change a
// job that is still to be written.
void TMainCore::wmRunSecondCopyForMKT() {
    MktReportJob job;
    job.reportName = mktReportName_;
    job.current =
        foundation::app::GlobalNotify() ? foundation::app::GlobalNotify()->currentFile() : QString();
    job.user = foundation::AktiverBenutzer();
    job.answerChannel = channelName();
    job.dataFolder = foundation::settings::welcherPfad(kJobDataFolderKind, false);
    mktReportName_.clear();
    // The job file is written when the job starts: a job still running keeps reading its own.
    MKTProcessStarter().Run(mktJobArguments(), [job] { writeMktReportJob(jobFilePath(kMktJobFile), job); });
}

void TMainCore::jobProcessStarted(tProcessStarter&) {
    jobProcessRunning_ = true;
}

void TMainCore::jobProcessEnded(tProcessStarter&) {
    jobProcessRunning_ = false;
}

void TMainCore::mktProcessStarted() {
    // Permission given during an earlier MKT job must not carry over to this one.
    mktMayClose_ = false;
    if (const auto& started = mainServices().jobs.mktJobStarted)
        started();
}

void TMainCore::mktProcessEnded() {
    if (const auto& ended = mainServices().jobs.mktJobEnded)
        ended();
}

// Runs the job to its end inside the message handler, then closes the window. The result is kept
// in jobExitCode_ because an end request closes a job instance with the same field.
void TMainCore::runJob(int jobMessage) {
    const JobServices& jobs = mainServices().jobs;
    const JobAnswer answer{channelName(), jobs.pause};
    const QString dataFolder = foundation::settings::welcherPfad(kJobDataFolderKind, false);
    jobExitCode_ = 0;
    switch (jobMessage) {
        case msg::kJobMkt: {
            const QString file = jobFilePath(kMktJobFile);
            // The folder named in the job file comes first; this instance's own data folder serves
            // only when the file names none.
            const QString jobFolder = readMktReportJob(file).dataFolder;
            std::unique_ptr<MktExecutor> executor =
                jobs.makeMktExecutor ? jobs.makeMktExecutor(file) : nullptr;
            // Without an executor the job counts as failed, so the exit code is kMktJobFailed and
            // not 0.
            jobExitCode_ = executor ? runMktJob(*executor, jobs.documents,
                                                jobFolder.isEmpty() ? dataFolder : jobFolder, answer)
                                    : kMktJobFailed;
            break;
        }
        case msg::kJobEvpr: {
            // The command line is parsed again here for the job file's name, accepting only an
            // existing regular file; otherwise the standard event print file is used.
            QString file = scanForEntry(parseCommandLine(parameters_), [](const QString& f) {
                               return QFileInfo(f).isFile();
                           }).jobFileName;
            if (file.isEmpty())
                file = jobFilePath(kEventPrintJobFile);
            runEventPrintJob(jobs.documents, file, answer);
            break;
        }
        case msg::kJobFcp:
            runFileChangePrintJob(jobs.documents);
            break;
        case msg::kJobRpdFcp:
            runIntervalPrintJob(jobs.documents, jobFilePath(kIntervalPrintJobFile));
            break;
        case msg::kJobEmail:
            runEmailJob(jobs.documents, jobFilePath(kEmailJobFile), dataFolder,
                        jobFilePath(kEmailAttachmentDocument));
            break;
        default:  // the dBase conversion has nothing to do
            break;
    }
    // Each case ends here, so the instance closes whatever the job did. Only the MKT job can set a
    // code other than 0.
    host_.closeForJob(jobExitCode_);
}

}  // namespace mainwindow
