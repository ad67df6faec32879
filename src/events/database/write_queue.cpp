/*
 * Keeps unsent event records in memory and mirrors them to a file after each change, so that
 * memory and disk hold the same queue whenever the last save succeeded. push, popFront and
 * renumber change the entries and then rewrite the whole file through save. adoptLeftovers reads
 * the files of ended instances, puts their entries first and deletes those files only once the own
 * file holds everything. An flock on a separate lock file, held as long as its descriptor stays
 * open, marks a queue file as in use.
 */
#include "events/database/write_queue.h"

#include "foundation/util/whole_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <atomic>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace events::database {
namespace {

constexpr char kMagic[8] = {'V', 'R', 'G', 'E', 'V', 'Q', '1', '\n'};
constexpr char kPrefix[] = "EventQueue-";

// Answers a descriptor that holds the exclusive lock, or -1. Without wait, a lock held elsewhere
// fails at once; a signal during the wait only repeats the call. Closing the descriptor releases
// the lock.
int openLocked(const QString& path, bool wait) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return -1;
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB));
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

WriteQueue::WriteQueue(QString folder) : folder_(std::move(folder)) {
    // Several stores of one process (tests) each keep a file of their own.
    static std::atomic<int> serial{0};
    const QString stem = QLatin1String(kPrefix) + QString::number(QCoreApplication::applicationPid()) +
                         QLatin1Char('-') + QString::number(serial.fetch_add(1));
    file_ = QDir(folder_).filePath(stem + QLatin1String(".dat"));
    lockFile_ = QDir(folder_).filePath(QLatin1Char('.') + stem + QLatin1String(".lock"));
}

WriteQueue::~WriteQueue() {
    if (lockFd_ >= 0)
        ::close(lockFd_);
}

int WriteQueue::adoptLeftovers() {
    std::deque<Entry> adopted;
    QStringList done;
    const QDir dir(folder_);
    const QStringList files =
        dir.entryList({QLatin1String(kPrefix) + QLatin1String("*.dat")}, QDir::Files, QDir::Name);
    for (const QString& name : files) {
        const QString path = dir.filePath(name);
        // "EventQueue-70-0.dat" belongs to ".EventQueue-70-0.lock": the last four characters are
        // cut and a dot is put in front.
        const QString lock = dir.filePath(QLatin1Char('.') + name.chopped(4) + QLatin1String(".lock"));
        const int fd = openLocked(lock, false);
        if (fd < 0)
            continue;  // its instance still runs
        // An unreadable file or one with a foreign header is not noted in done, so it stays on
        // disk.
        if (readFile(path, adopted))
            done << path << lock;
        ::close(fd);
    }
    // The own lock is taken after the look round, so a file left under this process id is adopted too.
    if (lockFd_ < 0)
        lockFd_ = openLocked(lockFile_, true);
    if (adopted.empty()) {
        for (const QString& f : done)
            QFile::remove(f);
        return 0;
    }
    const int count = static_cast<int>(adopted.size());
    // Adopted entries are older, so they go in first and own ones replace them by handle: adopted
    // 5, 7 and own 7, 9 give 5, 7 (own record), 9. The count was taken before this merging and is
    // 2.
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
        adopted.push_back(*it);
    entries_.clear();
    for (auto& e : adopted)
        insert(e.record, e.provisionalHandle);
    save();
    if (saved_) {
        for (const QString& f : done) {
            if (f != file_ && f != lockFile_)
                QFile::remove(f);
        }
    }
    return count;
}

void WriteQueue::push(const EventRecord& record, bool provisionalHandle) {
    insert(record, provisionalHandle);
    save();
}

void WriteQueue::insert(const EventRecord& record, bool provisionalHandle) {
    for (auto& e : entries_) {
        if (e.record.handle() == record.handle()) {
            // The entry keeps its place and its provisional flag; only the record is exchanged.
            e.record = record;
            return;
        }
    }
    entries_.push_back({record, provisionalHandle});
}

void WriteQueue::popFront() {
    if (entries_.empty())
        return;
    entries_.pop_front();
    save();
}

void WriteQueue::renumber(std::int32_t from, std::int32_t to) {
    for (auto& e : entries_) {
        // A final handle that happens to equal from is left alone, since only provisional entries
        // are renumbered.
        if (e.record.handle() == from && e.provisionalHandle) {
            e.record.set(field::Handle, to);
            e.provisionalHandle = false;
        }
    }
    save();
}

void WriteQueue::save() {
    // The lock must be held before the file appears, or another instance would take it for a
    // leftover.
    if (lockFd_ < 0)
        lockFd_ = openLocked(lockFile_, true);
    // An empty queue is represented by no file at all.
    if (entries_.empty()) {
        saved_ = !QFile::exists(file_) || QFile::remove(file_);
        if (!saved_)
            lastError_ = QStringLiteral("%1 cannot be removed").arg(file_);
        return;
    }
    foundation::util::WholeFile out(file_);
    if (!out.open(QIODevice::WriteOnly)) {
        saved_ = false;
        lastError_ = out.errorString();
        return;
    }
    out.write(kMagic, sizeof kMagic);
    for (const auto& e : entries_) {
        const char flag = e.provisionalHandle ? 1 : 0;
        out.write(&flag, 1);
        out.write(reinterpret_cast<const char*>(e.record.bytes().data()), qint64(kEventRecordSize));
    }
    saved_ = out.commit();
    if (!saved_)
        lastError_ = out.failure();
}

bool WriteQueue::readFile(const QString& path, std::deque<Entry>& into) {
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = in.readAll();
    if (bytes.size() < qsizetype(sizeof kMagic) || std::memcmp(bytes.constData(), kMagic, sizeof kMagic) != 0)
        return false;
    const qsizetype step = qsizetype(kEventRecordSize) + 1;
    // Each entry is one flag byte and the record. An incomplete entry at the end is dropped, and
    // the complete ones before it are kept.
    for (qsizetype at = sizeof kMagic; at + step <= bytes.size(); at += step) {
        Entry e;
        e.provisionalHandle = bytes.at(at) != 0;
        std::memcpy(e.record.bytes().data(), bytes.constData() + at + 1, kEventRecordSize);
        into.push_back(e);
    }
    return true;
}

}  // namespace events::database
