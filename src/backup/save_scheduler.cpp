#include "backup/save_scheduler.h"

#include "backup/backup_settings.h"
#include "backup/copier_texts.h"
#include "backup/file_transfer.h"
#include "backup/pending_file.h"

#include <QFileInfo>
#include <QtDebug>

#include <exception>

namespace backup {
namespace {

// Work of the timer or of the program's start and end has nobody to answer: its errors are logged.
template <typename Work>
void logFailure(const char* what, Work&& work) {
    try {
        work();
    } catch (const std::exception& e) {
        qWarning().noquote() << "backup:" << what << "-" << e.what();
    }
}

}  // namespace

SaveScheduler::SaveScheduler(QObject* parent) : QObject(parent), queue_(pendingFileName()) {
    ignoredBytes_ = queue_.load();
    if (ignoredBytes_ > 0) {
        qWarning().noquote() << "backup: the last" << ignoredBytes_ << "bytes of" << queue_.file()
                             << "are no whole job record and were left out";
    }
    folder_ = settings::backupPath();
    // Run the toggle from the other state, so that the state, the controls and the setting all
    // follow what was stored.
    stopped_ = !settings::stopped();
    logFailure("storing the copying state", [this] { toggleStartStop(false); });

    messages_.setHandler(kCopyNextJobMessage, [this](platform::WParam, platform::LParam) {
        CopyNextJob();
        return platform::LResult{0};
    });
    timer_.setInterval(kTickMs);
    connect(&timer_, &QTimer::timeout, this, &SaveScheduler::tick);
    timer_.start();
}

SaveScheduler::~SaveScheduler() {
    shutdown();
}

template <typename Change>
void SaveScheduler::changeQueue(Change&& change) {
    // The list shows the change also when the queue file could not be written.
    try {
        change();
    } catch (...) {
        emit jobsChanged();
        throw;
    }
    emit jobsChanged();
}

void SaveScheduler::AddJob(const QString& fileName) {
    changeQueue([&] { queue_.AddJob(fileName); });
}

void SaveScheduler::RemoveIdleJobs() {
    changeQueue([this] { queue_.RemoveIdleJobs(); });
}

void SaveScheduler::Reactivate() {
    changeQueue([this] { queue_.Reactivate(); });
}

void SaveScheduler::toggleStartStop(bool fromControl) {
    stopped_ = !stopped_;
    std::exception_ptr failure;
    if (!stopped_ && fromControl) {
        try {
            queue_.Reactivate();
        } catch (...) {
            failure = std::current_exception();
        }
        emit jobsChanged();
    }
    emit stoppedChanged(stopped_);
    if (stopped_ && copier_) {
        copier_->StopCopy();  // the job ends with code 17
    }
    try {
        settings::setStopped(stopped_);
    } catch (...) {
        if (!failure) {
            failure = std::current_exception();
        }
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

void SaveScheduler::StartBackup() {
    if (stopped_) {
        toggleStartStop(false);
    }
}

void SaveScheduler::Stopbackup() {
    if (!stopped_) {
        toggleStartStop(false);
    }
}

void SaveScheduler::BeginUpdate() {
    updatesSuspended_ = true;
    emit updatesSuspendedChanged(true);
}

void SaveScheduler::EndUpdate() {
    updatesSuspended_ = false;
    emit updatesSuspendedChanged(false);
    emit jobsChanged();
}

void SaveScheduler::setBackupFolder(const QString& folder) {
    folder_ = folder;
}

void SaveScheduler::takeChosenFolder(const QString& choice) {
    if (!choice.isEmpty() && QFileInfo(choice).isDir()) {
        folder_ = choice;
    }
    emit folderChanged();
    settings::setBackupPath(folder_);
}

void SaveScheduler::tick() {
    if (!stopped_) {
        emit blink();
    }
    // As a message to itself: the step runs after what is already waiting.
    messages_.post(kCopyNextJobMessage);
}

void SaveScheduler::CopyNextJob() {
    if (stopped_ || busy_ || shutDown_ || queue_.empty()) {
        return;
    }
    TBackupJob* job = queue_.firstToDo();
    if (job == nullptr) {
        return;
    }
    current_ = job;
    busy_ = true;
    // The copier reports state 1 at once: the job shows as being copied.
    copier_ = std::make_unique<TFileTransfer>(
        [this](int code, const QString& text) { SetJobState(code, text); }, this);
    emit jobsChanged();
    if (current_->state != kBeingCopied) {
        copyEnded();
        return;
    }
    connect(copier_.get(), &TFileTransfer::finished, this, &SaveScheduler::copyEnded);
    if (reader_) {
        copier_->setBlockReader(reader_);
    }
    copier_->CopyOneFile(
        current_->fileName, folder_, [this] { emit copyFinished(); },
        [this](qint64 bytes) { emit copyProgress(bytes); },
        [this](qint64 total) { emit copyStarted(total); });
}

void SaveScheduler::SetJobState(int code, const QString& text) {
    if (current_ == nullptr) {
        return;
    }
    if (code == kDone) {
        // A done job leaves the queue when the copy ends, and only then is the file written: a
        // queue file never keeps a job as done.
        current_->state = kDone;
        current_->text = text;
    } else {
        logFailure("storing a job's state",
                   [&] { queue_.setState(current_, static_cast<std::uint8_t>(code), text); });
    }
    emit jobsChanged();
}

void SaveScheduler::copyEnded() {
    if (copier_) {
        copier_.release()->deleteLater();  // it may be the sender of the signal that got us here
    }
    if (current_ != nullptr && current_->state == kDone) {
        logFailure("removing a copied job", [this] { queue_.remove(current_); });
    }
    current_ = nullptr;
    busy_ = false;
    emit jobsChanged();
}

void SaveScheduler::shutdown() {
    if (shutDown_) {
        return;
    }
    shutDown_ = true;
    timer_.stop();
    // The copier waits for its current block; what it reports then is not waited for.
    copier_.reset();
    current_ = nullptr;
    busy_ = false;
    logFailure("storing the backup folder", [this] { settings::setBackupPath(folder_); });
}

}  // namespace backup
