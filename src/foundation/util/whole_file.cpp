#include "foundation/util/whole_file.h"

#include "foundation/util/save_monitor.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace foundation::util {
namespace {

QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

}  // namespace

WholeFile::WholeFile(const QString& name) : QSaveFile(name) {}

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
        else if (::fsync(handle()) != 0 && errno != EINVAL && errno != EROFS)
            why = systemReason(errno);  // file systems that cannot sync keep what they have
    }
    if (!why.isEmpty()) {
        QSaveFile::cancelWriting();
        QSaveFile::commit();
        failure_ = why;
    } else if (!QSaveFile::commit()) {
        failure_ = errorString();
    }
    reported_ = true;
    noteSaveOutcome(fileName(), failure_.isEmpty(), failure_);
    return failure_.isEmpty();
}

bool appendWhole(const QString& path, const QByteArray& bytes, QString* why) {
    QString failure;
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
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
        if (::close(fd) != 0 && failure.isEmpty())
            failure = systemReason(errno);
    }
    noteSaveOutcome(path, failure.isEmpty(), failure);
    if (why)
        *why = failure;
    return failure.isEmpty();
}

}  // namespace foundation::util
