#include "foundation/util/whole_file.h"

#include "foundation/util/file_sync.h"
#include "foundation/util/save_monitor.h"

#include <QByteArrayView>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace foundation::util {
namespace {

QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Why the file cannot be written where the refusal came before any write: the file itself or its
// folder refuses (a read-only file system, no permission). Qt's own text names neither reason nor kind.
QString openFailure(const QString& path, const QString& qtText) {
    const QByteArray file = QFile::encodeName(path);
    if (::access(file.constData(), F_OK) == 0 && ::access(file.constData(), W_OK) != 0)
        return systemReason(errno);
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    if (::access(folder.constData(), W_OK) != 0)
        return systemReason(errno);
    return qtText;
}

}  // namespace

WholeFile::WholeFile(const QString& name) : QSaveFile(name) {}

bool WholeFile::open(OpenMode mode) {
    failure_.clear();
    if (QSaveFile::open(mode))
        return true;
    failure_ = openFailure(fileName(), errorString());
    reported_ = true;
    noteSaveOutcome(fileName(), false, failure_);
    return false;
}

WholeFile::~WholeFile() {
    if (isOpen() && !cancelled_)
        reportWriteFailure();
}

qint64 WholeFile::writeData(const char* data, qint64 size) {
    if (!writeFailure_.isEmpty())
        return -1;
    errno = 0;
    const qint64 written = QSaveFile::writeData(data, size);
    if (written != size) {
        const int reason = errno;
        writeFailure_ =
            error() != QFileDevice::NoError ? errorString() : systemReason(reason != 0 ? reason : ENOSPC);
        setErrorString(writeFailure_);
    }
    return written;
}

void WholeFile::reportWriteFailure() {
    if (writeFailure_.isEmpty() && error() != QFileDevice::NoError)
        writeFailure_ = errorString();
    if (reported_ || writeFailure_.isEmpty())
        return;
    reported_ = true;
    noteSaveOutcome(fileName(), false, writeFailure_);
}

void WholeFile::cancelWriting() {
    // A writer that gives up after a write failed (the disk is full) has failed to save.
    if (isOpen() && !cancelled_)
        reportWriteFailure();
    cancelled_ = true;
    QSaveFile::cancelWriting();
}

bool WholeFile::commit() {
    failure_.clear();
    if (cancelled_ || !isOpen()) {
        QSaveFile::commit();  // removes the temporary file
        return false;
    }
    QString why = writeFailure_;
    if (why.isEmpty() && error() != QFileDevice::NoError) {
        why = errorString();
    } else if (why.isEmpty()) {
        // Qt's buffer goes out now; a write that stops short leaves only the system's reason.
        errno = 0;
        if (!flush())
            why = errno != 0 ? systemReason(errno) : errorString();
        else if (!syncFile(handle(), fileName()))
            why = systemReason(errno);
    }
    if (!why.isEmpty()) {
        QSaveFile::cancelWriting();
        QSaveFile::commit();
        failure_ = why;
    } else if (!QSaveFile::commit()) {
        failure_ = errorString();
    } else if (!syncFolder(QFileInfo(fileName()).absolutePath())) {
        // The rename is made but may not survive a power cut: the save has not returned whole.
        failure_ = systemReason(errno);
    }
    reported_ = true;
    noteSaveOutcome(fileName(), failure_.isEmpty(), failure_);
    return failure_.isEmpty();
}

bool appendWhole(const QString& path, const QByteArray& bytes, QString* why, AppendSync when) {
    QString failure;
    const QByteArray native = QFile::encodeName(path);
    bool created = false;
    int fd = ::open(native.constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
        created = fd >= 0;
    }
    if (fd < 0) {
        failure = systemReason(errno);
    } else {
        const off_t before = ::lseek(fd, 0, SEEK_END);
        qsizetype written = 0;
        while (written < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                failure = systemReason(n < 0 ? errno : ENOSPC);
                break;
            }
            written += n;
        }
        // What did not fit goes again, so that the next piece starts where this one would have.
        if (!failure.isEmpty() && written > 0 && before >= 0) {
            [[maybe_unused]] const int cut = ::ftruncate(fd, before);
        }
        if (failure.isEmpty() && when == AppendSync::Now && !syncFile(fd, path))
            failure = systemReason(errno);
        if (::close(fd) != 0 && failure.isEmpty())
            failure = systemReason(errno);
        if (when == AppendSync::AtCycleEnd)
            noteAppended(path, created);
        else if (failure.isEmpty() && created && !syncFolder(QFileInfo(path).absolutePath()))
            failure = systemReason(errno);
    }
    noteSaveOutcome(path, failure.isEmpty(), failure);
    if (why)
        *why = failure;
    return failure.isEmpty();
}

qint64 cutTornEnd(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? 0 : -1;
    // The whole file is read: a power cut can leave bytes the disk never got anywhere after the last
    // sync, and a row after them is no whole row of the file.
    qint64 size = 0;
    qint64 wholeEnd = 0;  // just after the last line feed before the first NUL byte
    bool torn = false;
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::read(fd, chunk.data(), size_t(chunk.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return -1;
        }
        if (n == 0)
            break;
        const char* begin = chunk.constData();
        const auto* nul = static_cast<const char*>(std::memchr(begin, '\0', size_t(n)));
        const qsizetype scanned = nul ? nul - begin : n;
        const qsizetype lastFeed = QByteArrayView(begin, scanned).lastIndexOf('\n');
        if (lastFeed >= 0)
            wholeEnd = size + lastFeed + 1;
        size += n;
        if (nul) {
            torn = true;
            break;
        }
    }
    qint64 removed = 0;
    if (torn || wholeEnd < size) {
        const off_t end = ::lseek(fd, 0, SEEK_END);
        removed = end - wholeEnd;
        if (end < 0 || ::ftruncate(fd, wholeEnd) != 0 || !syncFile(fd, path))
            removed = -1;
    }
    ::close(fd);
    return removed;
}

}  // namespace foundation::util
