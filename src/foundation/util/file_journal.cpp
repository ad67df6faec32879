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

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <optional>

namespace foundation::util {

namespace {

// Layout: the mark, the file's inode, its size before and after, the piece count, each piece
// (offset, length, the new bytes, then the bytes they replace: those of them inside the old size),
// and the SHA-1 of all before it.
constexpr char kMark[] = "VRGJNL02";
constexpr qsizetype kMarkSize = 8;
constexpr qsizetype kHashSize = 20;
constexpr qsizetype kHeadSize = kMarkSize + 8 + 8 + 8 + 4;
constexpr qsizetype kPieceHeadSize = 12;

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

// A piece with the bytes it replaces.
struct JournalPiece {
    qint64 offset = 0;
    QByteArray bytes;
    QByteArray replaced;  // the file's bytes before, as far as the piece lies inside the old size
};

struct Journal {
    std::uint64_t inode = 0;
    qint64 oldSize = 0;
    qint64 newSize = 0;
    std::vector<JournalPiece> pieces;
};

qsizetype replacedLength(qint64 offset, qsizetype length, qint64 oldSize) {
    return qsizetype(std::clamp<qint64>(oldSize - offset, 0, length));
}

QByteArray journalBytes(const Journal& j) {
    qsizetype total = kHeadSize + kHashSize;
    for (const JournalPiece& p : j.pieces)
        total += kPieceHeadSize + p.bytes.size() + p.replaced.size();
    QByteArray out;
    out.reserve(total);
    out.append(kMark, kMarkSize);
    put<quint64>(out, j.inode);
    put<qint64>(out, j.oldSize);
    put<qint64>(out, j.newSize);
    put<quint32>(out, quint32(j.pieces.size()));
    for (const JournalPiece& p : j.pieces) {
        put<qint64>(out, p.offset);
        put<quint32>(out, quint32(p.bytes.size()));
        out.append(p.bytes);
        out.append(p.replaced);
    }
    out.append(QCryptographicHash::hash(out, QCryptographicHash::Sha1));
    return out;
}

// The journal's content; nothing for a torn or foreign one.
std::optional<Journal> parseJournal(const QByteArray& bytes) {
    if (bytes.size() < kHeadSize + kHashSize || !bytes.startsWith(QByteArray(kMark, kMarkSize)))
        return std::nullopt;
    const QByteArray body = bytes.first(bytes.size() - kHashSize);
    if (QCryptographicHash::hash(body, QCryptographicHash::Sha1) != bytes.last(kHashSize))
        return std::nullopt;
    Journal j;
    j.inode = take<quint64>(body, kMarkSize);
    j.oldSize = take<qint64>(body, kMarkSize + 8);
    j.newSize = take<qint64>(body, kMarkSize + 16);
    const quint32 count = take<quint32>(body, kMarkSize + 24);
    if (j.oldSize < 0 || j.newSize < 0)
        return std::nullopt;
    qsizetype at = kHeadSize;
    for (quint32 i = 0; i < count; ++i) {
        if (body.size() - at < kPieceHeadSize)
            return std::nullopt;
        const qint64 offset = take<qint64>(body, at);
        const qsizetype length = take<quint32>(body, at + 8);
        at += kPieceHeadSize;
        if (offset < 0 || offset + length > j.newSize)
            return std::nullopt;
        const qsizetype replaced = replacedLength(offset, length, j.oldSize);
        if (body.size() - at < length + replaced)
            return std::nullopt;
        j.pieces.push_back({offset, body.mid(at, length), body.mid(at + length, replaced)});
        at += length + replaced;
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

// The size bytes at offset, fewer where the file ends before; nothing when the read failed.
std::optional<QByteArray> readAt(int fd, qint64 offset, qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    qsizetype got = 0;
    while (got < size) {
        const ssize_t n = ::pread(fd, bytes.data() + got, size_t(size - got), offset + got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        got += n;
    }
    bytes.truncate(got);
    return bytes;
}

// Whether the file holds, at every place of every piece, the bytes the piece replaces or already
// its new ones (a cut may have left a piece written in part); where the file grew, the new bytes or
// the zeros of a size that got ahead of its bytes.
bool fileHoldsOldOrNew(int fd, const Journal& j) {
    for (const JournalPiece& p : j.pieces) {
        const std::optional<QByteArray> now = readAt(fd, p.offset, p.bytes.size());
        if (!now)
            return false;
        for (qsizetype i = 0; i < now->size(); ++i) {
            const char held = (*now)[i];
            const char before = i < p.replaced.size() ? p.replaced[i] : '\0';
            if (held != p.bytes[i] && held != before)
                return false;
        }
        if (now->size() < p.replaced.size())
            return false;  // the file ends before bytes it held when the journal was written
    }
    return true;
}

// Writes the pieces into the open file, gives it its new size, and has the disk keep them.
bool applyPieces(int fd, const QString& path, const Journal& j) {
    for (const JournalPiece& p : j.pieces)
        if (!writeAll(fd, p.bytes.constData(), p.bytes.size(), p.offset))
            return false;
    if (::ftruncate(fd, j.newSize) != 0)
        return false;
    return syncFile(fd, path);
}

std::mutex& listenerLock() {
    static std::mutex lock;
    return lock;
}

JournalSettledListener& settledListener() {
    static JournalSettledListener listener;
    return listener;
}

void tellSettled(const QString& path, JournalSettled outcome) {
    if (outcome != JournalSettled::Applied && outcome != JournalSettled::Dropped)
        return;
    JournalSettledListener listener;
    {
        std::lock_guard guard(listenerLock());
        listener = settledListener();
    }
    if (listener)
        listener(path, outcome);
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

void setJournalSettledListener(JournalSettledListener listener) {
    std::lock_guard guard(listenerLock());
    settledListener() = std::move(listener);
}

bool writeInPlace(const QString& path, qint64 size, const std::vector<ChangedPiece>& pieces, QString* why,
                  qint64 newSize) {
    if (newSize < 0)
        newSize = size;
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDWR | O_CLOEXEC);
    struct stat s {};
    if (fd < 0 || ::fstat(fd, &s) != 0 || s.st_size != size) {
        const QString reason = systemReason(fd < 0 ? errno : ESTALE);
        if (fd >= 0)
            ::close(fd);
        noteSaveOutcome(path, false, reason);
        return fail(why, reason);
    }
    QString failure;
    if (!pieces.empty() || newSize != size) {
        // 0. What the pieces replace, so that a leftover journal is applied only to these bytes.
        Journal j{std::uint64_t(s.st_ino), size, newSize, {}};
        j.pieces.reserve(pieces.size());
        for (const ChangedPiece& p : pieces) {
            const std::optional<QByteArray> replaced =
                p.offset + p.bytes.size() <= newSize
                    ? readAt(fd, p.offset, replacedLength(p.offset, p.bytes.size(), size))
                    : std::nullopt;
            if (!replaced) {
                failure = systemReason(p.offset + p.bytes.size() <= newSize ? errno : EINVAL);
                break;
            }
            j.pieces.push_back({p.offset, p.bytes, *replaced});
        }
        // 1. The journal, kept with its folder entry before the file is touched.
        const QString journal = journalName(path);
        bool journalKept = failure.isEmpty();
        if (journalKept) {
            const QByteArray bytes = journalBytes(j);
            const int jfd = ::open(QFile::encodeName(journal).constData(),
                                   O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
            journalKept = jfd >= 0 && writeAll(jfd, bytes.constData(), bytes.size(), 0) && syncFile(jfd, journal);
            if (!journalKept)
                failure = systemReason(errno);
            if (jfd >= 0)
                ::close(jfd);
            if (journalKept && !syncFolder(QFileInfo(journal).absolutePath())) {
                journalKept = false;
                failure = systemReason(errno);
            }
        }
        if (!journalKept) {
            // The file is untouched: the journal goes.
            ::unlink(QFile::encodeName(journal).constData());
        } else if (!applyPieces(fd, path, j)) {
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
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
        struct stat s {};
        const bool belongs = fd >= 0 && ::fstat(fd, &s) == 0 && s.st_ino == j->inode &&
                             s.st_size >= std::min(j->oldSize, j->newSize) &&
                             s.st_size <= std::max(j->oldSize, j->newSize) && fileHoldsOldOrNew(fd, *j);
        if (belongs)
            outcome = applyPieces(fd, path, *j) ? JournalSettled::Applied : JournalSettled::Failed;
        else if (fd < 0 && errno != ENOENT)
            outcome = JournalSettled::Failed;  // there, but not writable now: a later start tries again
        if (fd >= 0)
            ::close(fd);
    }
    if (outcome != JournalSettled::Failed) {
        ::unlink(QFile::encodeName(journal).constData());
        syncFolder(QFileInfo(journal).absolutePath());
    }
    tellSettled(path, outcome);
    return outcome;
}

}  // namespace foundation::util
