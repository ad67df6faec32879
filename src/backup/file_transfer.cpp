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

#include <algorithm>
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

ssize_t plainRead(int fd, void* buffer, std::size_t size) {
    return ::read(fd, buffer, size);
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
    worker_ = std::thread([this, source, folder] { work(source, folder); });
}

void TFileTransfer::post(std::function<void()> call) {
    owner_.postCall(queuedCalls_, std::move(call));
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

namespace {

// Blocks the kernel copies at a time: fewer calls and hand-overs to the copier's thread, while a
// stop still takes effect within about a mebibyte.
constexpr qint64 kKernelRunBlocks = 16;

// Written bytes handed to the disk at a time during the copy.
constexpr qint64 kWriteBackPiece = qint64(8) << 20;

// Copies up to size bytes from in to out in the kernel; -1 with errno as copy_file_range(2) sets it.
ssize_t kernelCopy(int in, int out, std::size_t size) {
    ssize_t n = 0;
    do {
        n = ::copy_file_range(in, nullptr, out, nullptr, size, 0);
    } while (n < 0 && errno == EINTR);
    return n;
}

// Errors that say the kernel cannot copy between these two files (file systems, kernels, special
// files), not that the copy failed: the blocks then go through a buffer.
bool kernelCopyRefused(int error) {
    return error == EXDEV || error == ENOSYS || error == EOPNOTSUPP || error == EINVAL || error == EBADF;
}

// Has the disk start writing each piece of the target once it is written (bytes before..copied
// are new), so that the sync at the end finds little left to wait for.
void startWriteBack(int out, qint64 before, qint64 copied) {
    if (copied / kWriteBackPiece != before / kWriteBackPiece) {
        const qint64 pieceStart = (copied / kWriteBackPiece - 1) * kWriteBackPiece;
        ::sync_file_range(out, pieceStart, kWriteBackPiece, SYNC_FILE_RANGE_WRITE);
    }
}

}  // namespace

void TFileTransfer::copyBlocks(int in, int out, qint64 size, Outcome& outcome) {
    // The kernel copies the blocks unless a reader is set (tests) or the kernel refuses the first one.
    bool inKernel = !reader_;
    const BlockReader read = reader_ ? reader_ : BlockReader(plainRead);
    std::vector<char> buffer;
    qint64 remaining = size;
    qint64 copied = 0;
    while (remaining > 0) {
        // The kernel takes a run of blocks at a time, a buffer one block.
        const qint64 run = inKernel ? kKernelRunBlocks * kBlockSize : kBlockSize;
        const auto block = static_cast<std::size_t>(std::min(remaining, run));
        ssize_t n = -1;
        if (inKernel) {
            n = kernelCopy(in, out, block);
            if (n < 0 && copied == 0 && kernelCopyRefused(errno)) {
                inKernel = false;
            }
        }
        if (!inKernel) {
            if (buffer.empty()) {
                buffer.resize(static_cast<std::size_t>(kBlockSize));
            }
            do {
                n = read(in, buffer.data(), buffer.size());
            } while (n < 0 && errno == EINTR);
            if (n > 0 && !writeAll(out, buffer.data(), n)) {
                n = -1;
            }
        }
        // A block that fails, or a source that ends before the size taken at the start, cannot make a
        // whole copy.
        if (n <= 0) {
            outcome.code = copy_state::kCopyError;
            return;
        }
        remaining -= n;
        const qint64 before = copied;
        copied += n;
        startWriteBack(out, before, copied);
        post([this, before, copied] {
            if (!progress_) {
                return;
            }
            // A step for every block of the run, as a copy block by block reports them.
            for (qint64 step = (before / kBlockSize + 1) * kBlockSize; step < copied; step += kBlockSize) {
                progress_(step);
            }
            progress_(copied);
        });
        if (stop_) {
            outcome.code = copy_state::kCopyStopped;
            return;
        }
    }
    // One sync for the whole copy, before it takes the final name: a backup that the file system
    // lost on a power cut would otherwise replace the earlier one with nothing.
    if (size > 0 && ::fdatasync(out) != 0) {
        outcome.code = copy_state::kCopyError;
    }
}

}  // namespace backup
