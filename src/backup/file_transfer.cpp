#include "backup/file_transfer.h"

#include "backup/copier_texts.h"
#include "backup/drive_check.h"
#include "foundation/util/short_strings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtDebug>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace backup {
namespace {

QByteArray encoded(const QString& name) {
    return QFile::encodeName(name);
}

bool sameFile(const struct stat& before, const struct stat& after) {
    return before.st_size == after.st_size && before.st_mtim.tv_sec == after.st_mtim.tv_sec &&
           before.st_mtim.tv_nsec == after.st_mtim.tv_nsec;
}

// Writes all of size bytes; false when the file takes fewer.
bool writeAll(int fd, const char* data, qint64 size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<std::size_t>(size));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

bool accessDenied(int error) {
    return error == EACCES || error == EPERM;
}

}  // namespace

// How a copy that created its target ended.
struct TFileTransfer::Outcome {
    int code = 0;  // 0: whole, else the error code reported before the end callback
    bool complete = false;
};

TFileTransfer::TFileTransfer(ReportCallback report, QObject* parent)
    : QObject(parent), report_(std::move(report)) {
    ReportState(copy_state::kCreated, QString());
}

TFileTransfer::~TFileTransfer() {
    stop_ = true;
    if (worker_.joinable()) {
        worker_.join();
    }
}

void TFileTransfer::ReportState(int code, const QString& text) {
    if (report_) {
        report_(code, text);
    } else if (!text.isEmpty()) {
        qWarning().noquote() << "backup:" << text;
    }
}

QString TFileTransfer::BuildTargetName(const QString& source, const QString& folder) {
    return foundation::util::AddBackslash(QFileInfo(folder).absoluteFilePath()) +
           QFileInfo(source).fileName();
}

QString TFileTransfer::TemporaryName(const QString& target) {
    const QFileInfo info(target);
    return foundation::util::AddBackslash(info.path()) + QLatin1Char('.') + info.fileName() +
           QStringLiteral(".rlmback-part");
}

void TFileTransfer::CopyOneFile(const QString& source, const QString& folder, EndCallback end,
                                SizeCallback progress, SizeCallback start) {
    if (worker_.joinable()) {
        return;  // one copier, one file
    }
    end_ = std::move(end);
    progress_ = std::move(progress);
    start_ = std::move(start);
    if (!reader_) {
        reader_ = [](int fd, void* buffer, std::size_t size) { return ::read(fd, buffer, size); };
    }
    worker_ = std::thread([this, source, folder] { work(source, folder); });
}

void TFileTransfer::post(std::function<void()> call) {
    owner_.postCall(std::move(call));
}

void TFileTransfer::postReport(int code, const QString& source, const QString& target, int error) {
    // The text is looked up on the copier's thread, in the language the window shows then.
    post([this, code, source, target, error] {
        ReportState(code, copyStateText(code, source, target, error));
    });
}

void TFileTransfer::work(const QString& source, const QString& folder) {
    const QString target = BuildTargetName(source, folder);
    const auto finish = [this] { post([this] { emit finished(); }); };

    switch (CheckDrive(folder)) {
        case DriveState::NoDisk:
            postReport(copy_state::kNoDisk, source, target, 0);
            return finish();
        case DriveState::Unformatted:
            postReport(copy_state::kUnformattedDisk, source, target, 0);
            return finish();
        case DriveState::Usable:
            break;
    }

    const int in = ::open(encoded(source).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (in < 0) {
        const int error = errno;
        postReport(accessDenied(error) ? copy_state::kOpenAccessError : copy_state::kOpenError, source,
                   target, error);
        return finish();
    }

    // The backup folder must be a folder: a path that names a file is not written over.
    struct stat folderInfo {};
    int out = -1;
    int error = ENOTDIR;
    const QString temporary = TemporaryName(target);
    if (::stat(encoded(folder).constData(), &folderInfo) == 0 && !S_ISDIR(folderInfo.st_mode)) {
        error = ENOTDIR;
    } else {
        // A part left by a copy that was cut off goes first; O_EXCL then makes sure that what is
        // written is a new file of our own, whatever stood under the name.
        ::unlink(encoded(temporary).constData());
        out = ::open(encoded(temporary).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                     0666);
        error = errno;
    }
    if (out < 0) {
        postReport(accessDenied(error) ? copy_state::kCreateAccessError : copy_state::kCreateError, source,
                   target, error);
        ::close(in);
        return finish();
    }

    struct stat before {};
    ::fstat(in, &before);
    const qint64 size = before.st_size;
    post([this, size] {
        if (start_) {
            start_(size);
        }
    });

    Outcome outcome;
    copyBlocks(in, out, size, outcome);
    if (outcome.code == 0) {
        struct stat after {};
        outcome.complete = ::fstat(in, &after) == 0 && sameFile(before, after);
        if (!outcome.complete) {
            outcome.code = copy_state::kCopyError;  // others wrote the source meanwhile
        }
    }
    if (outcome.code != 0) {
        postReport(outcome.code, source, target, 0);
    }
    post([this] {
        if (end_) {
            end_();
        }
    });

    // A target whose last bytes the file system could not take is no copy either.
    int finalCode = outcome.code;
    int finalError = 0;
    if (::close(out) != 0 && outcome.complete) {
        outcome.complete = false;
        finalCode = copy_state::kCopyError;
    }
    if (outcome.complete && ::rename(encoded(temporary).constData(), encoded(target).constData()) != 0) {
        outcome.complete = false;
        finalError = errno;
        finalCode = accessDenied(finalError) ? copy_state::kCreateAccessError : copy_state::kCreateError;
    }
    if (!outcome.complete) {
        ::unlink(encoded(temporary).constData());
    }
    if (outcome.complete) {
        postReport(copy_state::kNoError, source, target, 0);
    } else if (finalCode != outcome.code) {
        postReport(finalCode, source, target, finalError);
    }
    ::close(in);
    finish();
}

void TFileTransfer::copyBlocks(int in, int out, qint64 size, Outcome& outcome) {
    std::vector<char> buffer(static_cast<std::size_t>(kBlockSize));
    qint64 remaining = size;
    qint64 copied = 0;
    while (remaining > 0) {
        ssize_t n = 0;
        do {
            n = reader_(in, buffer.data(), buffer.size());
        } while (n < 0 && errno == EINTR);
        // A read that fails, or ends before the size taken at the start, cannot make a whole copy.
        if (n <= 0 || !writeAll(out, buffer.data(), n)) {
            outcome.code = copy_state::kCopyError;
            return;
        }
        remaining -= n;
        copied += n;
        post([this, copied] {
            if (progress_) {
                progress_(copied);
            }
        });
        if (stop_) {
            outcome.code = copy_state::kCopyStopped;
            return;
        }
    }
}

}  // namespace backup
