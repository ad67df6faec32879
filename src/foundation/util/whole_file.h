#pragma once
// Writing files so that a full disk never leaves a cut one.
//
// `WholeFile` replaces a file: a QSaveFile whose commit first pushes Qt's own write buffer out, checks
// that every byte reached the file and has the disk keep them (fsync), and only then renames the new
// file into place. QSaveFile alone checks only the writes that left its buffer before the commit: on a
// full disk it renames an empty or cut temporary file over the old one and answers success.
//
// `appendWhole` appends one piece (a row, a log line) and cuts the file back to its old length when
// the piece does not fit, so that the next piece never continues a half row.
//
// Both have the disk keep what they wrote through file_sync.h: the replaced file before and its folder
// after the rename; appended pieces at once or with the other appended files at the cycle's end.
//
// Both report each outcome to the save monitor (save_monitor.h), which tells the user once when saving
// starts to fail and once when it works again.

#include <QSaveFile>
#include <QString>

namespace foundation::util {

class WholeFile : public QSaveFile {
public:
    explicit WholeFile(const QString& name);
    // A writer that leaves after a failed write, without commit or cancel, has failed to save too.
    ~WholeFile() override;
    WholeFile(const WholeFile&) = delete;
    WholeFile& operator=(const WholeFile&) = delete;

    // A write that cannot start (a read-only folder or file system, a file the program may not write)
    // is a failed save as much as one that stops half-way: the save monitor hears of it, with the
    // reason in the system's words.
    bool open(OpenMode mode) override;
    // False, with the old file untouched, when any write, the flush, the sync or the rename failed,
    // or when the writing was cancelled; false with the new file in place when the folder could not
    // be synced after the rename (a power cut may still bring the old one back).
    bool commit();
    // The writer gave up: the commit then removes the temporary file. It is a failure to save only
    // when a write had failed before (the writer gave up because of it).
    void cancelWriting();
    // Why the last open or commit failed, in words of the operating system; empty after a success.
    QString failure() const { return failure_; }

protected:
    // A write that stops short (the disk filled up in the middle of it) leaves no error of Qt's own;
    // it is kept here, and every later write is refused, so that no byte lands after a gap.
    qint64 writeData(const char* data, qint64 size) override;

private:
    // Reports a failed write to the save monitor, once.
    void reportWriteFailure();

    bool cancelled_ = false;
    bool reported_ = false;
    QString writeFailure_;  // why a write failed; empty while every write went whole
    QString failure_;
};

// When appended bytes are synced: with every other appended file once the measuring cycle ends (and at
// the program's end), or before the append returns.
enum class AppendSync : bool { AtCycleEnd, Now };

// Appends bytes to the file at path (made when missing) as one piece: all of it, or nothing. why, when
// given, receives the reason of a failure.
bool appendWhole(const QString& path, const QByteArray& bytes, QString* why = nullptr,
                 AppendSync when = AppendSync::AtCycleEnd);

// A power cut among appends can tear a file's end: a cut last row, or bytes the disk never got, which
// read back as NUL bytes. Cuts the file back to the end of its last whole row (a line feed) before
// any of them and has the disk keep the cut. Answers the bytes removed: 0 for a whole file (or one
// that does not exist), -1 when the file could not be read or cut.
qint64 cutTornEnd(const QString& path);

}  // namespace foundation::util
