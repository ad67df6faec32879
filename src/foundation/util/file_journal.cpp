#include "foundation/util/file_journal.h"

#include "foundation/util/file_sync.h"
#include "foundation/util/save_monitor.h"
#include "foundation/util/saved_image.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

namespace foundation::util {

namespace {

// Layout: the mark, the file's inode and size, the piece count, each piece (offset, length, bytes),
// and the SHA-1 of all before it.
constexpr char kMark[] = "VRGJNL01";
constexpr qsizetype kMarkSize = 8;
constexpr qsizetype kHashSize = 20;
constexpr qsizetype kHeadSize = kMarkSize + 8 + 8 + 4;

QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

template <class T>
void put(QByteArray& out, T value) {
    char bytes[sizeof(T)];
    qToLittleEndian(value, bytes);
    out.append(bytes, sizeof(T));
}

template <class T>
T take(const QByteArray& in, qsizetype at) {
    return qFromLittleEndian<T>(in.constData() + at);
}

QByteArray journalBytes(std::uint64_t inode, qint64 size, const std::vector<ChangedPiece>& pieces) {
    qsizetype total = kHeadSize + kHashSize;
    for (const ChangedPiece& p : pieces)
        total += 12 + p.bytes.size();
    QByteArray out;
    out.reserve(total);
    out.append(kMark, kMarkSize);
    put<quint64>(out, inode);
    put<qint64>(out, size);
    put<quint32>(out, quint32(pieces.size()));
    for (const ChangedPiece& p : pieces) {
        put<qint64>(out, p.offset);
        put<quint32>(out, quint32(p.bytes.size()));
        out.append(p.bytes);
    }
    out.append(QCryptographicHash::hash(out, QCryptographicHash::Sha1));
    return out;
}

struct Journal {
    std::uint64_t inode = 0;
    qint64 size = 0;
    std::vector<ChangedPiece> pieces;
};

// The journal's content; nothing for a torn or foreign one.
std::optional<Journal> parseJournal(const QByteArray& bytes) {
    if (bytes.size() < kHeadSize + kHashSize || !bytes.startsWith(QByteArray(kMark, kMarkSize)))
        return std::nullopt;
    const QByteArray body = bytes.first(bytes.size() - kHashSize);
    if (QCryptographicHash::hash(body, QCryptographicHash::Sha1) != bytes.last(kHashSize))
        return std::nullopt;
    Journal j;
    j.inode = take<quint64>(body, kMarkSize);
    j.size = take<qint64>(body, kMarkSize + 8);
    const quint32 count = take<quint32>(body, kMarkSize + 16);
    qsizetype at = kHeadSize;
    for (quint32 i = 0; i < count; ++i) {
        if (body.size() - at < 12)
            return std::nullopt;
        const qint64 offset = take<qint64>(body, at);
        const qsizetype length = take<quint32>(body, at + 8);
        at += 12;
        if (body.size() - at < length || offset < 0 || offset + length > j.size)
            return std::nullopt;
        j.pieces.push_back({offset, body.mid(at, length)});
        at += length;
    }
    if (at != body.size())
        return std::nullopt;
    return j;
}

bool writeAll(int fd, const char* data, qint64 size, qint64 offset) {
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size_t(size), offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        data += n;
        size -= n;
        offset += n;
    }
    return true;
}

// Writes the pieces into the open file and has the disk keep them.
bool applyPieces(int fd, const QString& path, const std::vector<ChangedPiece>& pieces) {
    for (const ChangedPiece& p : pieces)
        if (!writeAll(fd, p.bytes.constData(), p.bytes.size(), p.offset))
            return false;
    return syncFile(fd, path);
}

bool fail(QString* why, const QString& text) {
    if (why)
        *why = text;
    return false;
}

}  // namespace

QString journalName(const QString& path) {
    return path + QStringLiteral(".jnl");
}

bool writeInPlace(const QString& path, qint64 size, const std::vector<ChangedPiece>& pieces, QString* why) {
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_WRONLY | O_CLOEXEC);
    struct stat s {};
    if (fd < 0 || ::fstat(fd, &s) != 0 || s.st_size != size) {
        const QString reason = systemReason(fd < 0 ? errno : ESTALE);
        if (fd >= 0)
            ::close(fd);
        noteSaveOutcome(path, false, reason);
        return fail(why, reason);
    }
    QString failure;
    if (!pieces.empty()) {
        // 1. The journal, kept with its folder entry before the file is touched.
        const QString journal = journalName(path);
        const QByteArray bytes = journalBytes(s.st_ino, size, pieces);
        const int jfd = ::open(QFile::encodeName(journal).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC,
                               0666);
        bool journalKept = jfd >= 0 && writeAll(jfd, bytes.constData(), bytes.size(), 0) && syncFile(jfd, journal);
        if (!journalKept)
            failure = systemReason(errno);
        if (jfd >= 0)
            ::close(jfd);
        if (journalKept && !syncFolder(QFileInfo(journal).absolutePath())) {
            journalKept = false;
            failure = systemReason(errno);
        }
        if (!journalKept) {
            // The file is untouched: the journal goes.
            ::unlink(QFile::encodeName(journal).constData());
        } else if (!applyPieces(fd, path, pieces)) {
            // 2. The file; a failure leaves the journal for the next save or start to apply.
            failure = systemReason(errno);
        } else {
            // 3. Done: a journal that comes back after a cut only writes the same bytes again.
            ::unlink(QFile::encodeName(journal).constData());
        }
    }
    ::close(fd);
    noteSaveOutcome(path, failure.isEmpty(), failure);
    return failure.isEmpty() || fail(why, failure);
}

JournalSettled settleJournal(const QString& path) {
    const QString journal = journalName(path);
    QFile file(journal);
    if (!file.open(QIODevice::ReadOnly))
        return JournalSettled::None;
    const std::optional<Journal> j = parseJournal(file.readAll());
    file.close();
    JournalSettled outcome = JournalSettled::Dropped;
    if (j) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
        struct stat s {};
        const bool belongs = fd >= 0 && ::fstat(fd, &s) == 0 && s.st_ino == j->inode && s.st_size == j->size;
        if (belongs)
            outcome = applyPieces(fd, path, j->pieces) ? JournalSettled::Applied : JournalSettled::Failed;
        else if (fd < 0 && errno != ENOENT)
            outcome = JournalSettled::Failed;  // there, but not writable now: a later start tries again
        if (fd >= 0)
            ::close(fd);
    }
    if (outcome == JournalSettled::Failed)
        return outcome;
    ::unlink(QFile::encodeName(journal).constData());
    syncFolder(QFileInfo(journal).absolutePath());
    return outcome;
}

}  // namespace foundation::util
