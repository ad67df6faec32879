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

    // False, with the old file untouched, when any write, the flush, the sync or the rename failed,
    // or when the writing was cancelled.
    bool commit();
    // The writer gave up: the commit then removes the temporary file. It is a failure to save only
    // when a write had failed before (the writer gave up because of it).
    void cancelWriting();
    // Why the last commit failed, in words of the operating system; empty after a success.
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

// Appends bytes to the file at path (made when missing) as one piece: all of it, or nothing. why, when
// given, receives the reason of a failure.
bool appendWhole(const QString& path, const QByteArray& bytes, QString* why = nullptr);

}  // namespace foundation::util
