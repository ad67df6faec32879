#include "foundation/util/qja_file_stream.h"

#include "foundation/util/save_monitor.h"
#include "foundation/util/whole_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <fcntl.h>
#include <unistd.h>

namespace foundation::util {

namespace {
// Bytes gathered before they go to the file in one write; larger writes go at once.
constexpr qint64 kWriteGather = qint64(1) << 20;
// Bytes of the file handed to the disk at a time while the stream is written.
constexpr qint64 kWriteBackPiece = qint64(8) << 20;
// The most one write call hands the kernel. The page cache forms its pages as large as the writes that
// made them, and every later in-place write of a few bytes (the after-cycle save) and its sync walk the
// whole page they fall in: a line's run written in one call made that cost grow with the day's blocks.
constexpr qint64 kWriteCallPiece = qint64(16) << 10;
}  // namespace

FileCreateError::FileCreateError(const QString& fileName)
    : std::runtime_error(QStringLiteral("Datei %1 kann nicht erstellt werden").arg(fileName).toStdString()) {}

TQJAFileStream::TQJAFileStream(const QString& fileName, bool makeBackup, bool forReading)
    : fileName_(fileName), makeBackup_(makeBackup) {
    if (forReading) {
        reader_ = std::make_unique<QFile>(fileName);
        if (reader_->open(QIODevice::ReadOnly)) {
            QIODevice::open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        } else {
            reader_.reset();
        }
        return;
    }
    writer_ = std::make_unique<foundation::util::WholeFile>(fileName);
    if (!writer_->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        writer_.reset();
        throw FileCreateError(fileName);
    }
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

TQJAFileStream::~TQJAFileStream() {
    Commit();
}

QString TQJAFileStream::backupName(const QString& fileName) {
    const QFileInfo info(fileName);
    return QDir(info.path()).filePath(info.completeBaseName() + QStringLiteral(".BAK"));
}

qint64 TQJAFileStream::Read(void* buffer, qint64 count) {
    if (!reader_ || count <= 0) {
        return 0;
    }
    return std::max<qint64>(read(static_cast<char*>(buffer), count), 0);
}

qint64 TQJAFileStream::Write(const void* buffer, qint64 count) {
    if (!writer_ || count <= 0) {
        return 0;
    }
    return std::max<qint64>(write(static_cast<const char*>(buffer), count), 0);
}

qint64 TQJAFileStream::Seek(qint64 offset, int origin) {
    qint64 target = pos();
    switch (origin) {
        case 0:
            target = offset;
            break;
        case 1:
            target = pos() + offset;
            break;
        case 2:
            target = size() + offset;
            break;
        default:
            break;
    }
    if (target != pos()) {
        seek(target);
    }
    return pos();
}

void TQJAFileStream::SetSize(qint64 size) {
    Seek(size, 0);
}

qint64 TQJAFileStream::size() const {
    if (reader_) {
        return reader_->size();
    }
    return writer_ ? std::max(writer_->size(), writer_->pos() + pending_.size()) : 0;
}

bool TQJAFileStream::seek(qint64 pos) {
    if (!isOpen() || pos < 0) {
        return false;
    }
    QFileDevice* file = reader_ ? static_cast<QFileDevice*>(reader_.get()) : writer_.get();
    if (writer_ && !writePending()) {
        return false;
    }
    if (!file->seek(pos)) {
        return false;
    }
    return QIODevice::seek(pos);
}

qint64 TQJAFileStream::readData(char* data, qint64 maxSize) {
    return reader_ ? reader_->read(data, maxSize) : -1;
}

qint64 TQJAFileStream::writeData(const char* data, qint64 maxSize) {
    if (!writer_) {
        return -1;
    }
    if (pending_.size() + maxSize > kWriteGather && !writePending()) {
        return -1;
    }
    if (maxSize >= kWriteGather) {
        return writeThrough(data, maxSize);
    }
    if (pending_.capacity() < kWriteGather) {
        pending_.reserve(kWriteGather);
    }
    pending_.append(data, maxSize);
    return maxSize;
}

bool TQJAFileStream::writePending() {
    if (pending_.isEmpty()) {
        return true;
    }
    const qint64 written = writeThrough(pending_.constData(), pending_.size());
    const bool whole = written == pending_.size();
    pending_.clear();
    return whole;
}

qint64 TQJAFileStream::writeThrough(const char* data, qint64 size) {
    for (qint64 done = 0; done < size;) {
        const qint64 piece = std::min(size - done, kWriteCallPiece - writer_->pos() % kWriteCallPiece);
        if (writer_->write(data + done, piece) != piece) {
            setErrorString(writer_->errorString());
            return -1;
        }
        done += piece;
    }
    // Each whole piece behind the position goes to the disk now, without waiting for it.
    const qint64 end = writer_->pos();
    while (end - writtenBack_ >= kWriteBackPiece) {
        ::sync_file_range(writer_->handle(), writtenBack_, kWriteBackPiece, SYNC_FILE_RANGE_WRITE);
        writtenBack_ += kWriteBackPiece;
    }
    return size;
}

void TQJAFileStream::close() {
    Commit();
}

bool TQJAFileStream::Commit() {
    if (finished_) {
        return result_;
    }
    finished_ = true;
    if (isOpen()) {
        QIODevice::close();
    }
    if (reader_) {
        reader_->close();
        result_ = true;
    } else if (writer_) {
        result_ = putIntoPlace();
    }
    return result_;
}

void TQJAFileStream::Cancel() {
    if (finished_) {
        return;
    }
    finished_ = true;
    result_ = false;
    pending_.clear();
    if (isOpen()) {
        QIODevice::close();
    }
    if (writer_) {
        writer_->cancelWriting();
        writer_->commit();
    } else if (reader_) {
        reader_->close();
    }
}

// The previous file is hard-linked to its backup name before the rename, so the named file exists at
// every moment: old until the rename, new after it.
bool TQJAFileStream::putIntoPlace() {
    if (!writePending() || writer_->error() != QFileDevice::NoError || !writer_->flush()) {
        writer_->cancelWriting();
        writer_->commit();
        return false;
    }
    const QString backup = backupName(fileName_);
    if (makeBackup_ && QFileInfo::exists(fileName_) && backup != fileName_) {
        QFile::remove(backup);
        const QByteArray from = QFile::encodeName(fileName_);
        const QByteArray to = QFile::encodeName(backup);
        const bool linked =
            ::linkat(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), AT_SYMLINK_FOLLOW) == 0;
        // Folders that cannot hold hard links get a copy instead.
        QFile previous(fileName_);
        if (!linked && !previous.copy(backup)) {
            noteSaveOutcome(backup, false, previous.errorString());
            writer_->cancelWriting();
            writer_->commit();
            return false;
        }
    }
    return writer_->commit();
}

}  // namespace foundation::util
