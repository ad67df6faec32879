#pragma once
// The file stream that documents, layouts and part files are saved and loaded through.
//
// Writing never touches the named file until the stream is finished: the bytes go into a temporary
// file in the same folder, and Commit (also close() and the destructor) puts it into place with one
// rename. A crash, a kill or a full disk before that leaves the previous file whole. With makeBackup the
// previous file becomes "<name without extension>.BAK" at that moment (an older .BAK is replaced).
//
// Written bytes are gathered into large writes, and the disk starts writing them while the stream
// goes on, so that the one sync before the rename finds little left to wait for. A write that fails
// late is reported by Commit.
//
// Reading opens the file read-only; when that fails the stream stays closed (Opened() is false) and
// nothing is raised.

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <memory>
#include <stdexcept>

class QFile;

namespace foundation::util {

class WholeFile;

// Raised when a file cannot be created for writing.
class FileCreateError : public std::runtime_error {
public:
    explicit FileCreateError(const QString& fileName);
    QString text() const { return QString::fromUtf8(what()); }
};

class TQJAFileStream : public QIODevice {
public:
    // Throws FileCreateError when writing and the file cannot be created.
    TQJAFileStream(const QString& fileName, bool makeBackup, bool forReading);
    ~TQJAFileStream() override;

    bool Opened() const { return isOpen(); }

    // Bytes moved; 0 when the stream is closed or not open in that direction.
    qint64 Read(void* buffer, qint64 count);
    qint64 Write(const void* buffer, qint64 count);
    // origin 0 from the start, 1 from the current position, 2 from the end; any other origin keeps the
    // position. Answers the new position.
    qint64 Seek(qint64 offset, int origin);
    qint64 Position() const { return pos(); }
    qint64 GetSize() const { return size(); }
    // Only moves the position to size: the file is neither cut nor extended.
    void SetSize(qint64 size);

    // Writing: puts the written file into place (keeping the previous one as .BAK when asked) and
    // answers whether that succeeded; on failure the previous file stays as it was. Reading: closes.
    // Later calls answer the first result.
    bool Commit();
    // Writing: drops what was written; the named file stays as it was. Later Commit calls answer false.
    void Cancel();

    // The backup name of a file: its extension replaced by ".BAK".
    static QString backupName(const QString& fileName);

    bool isSequential() const override { return false; }
    qint64 size() const override;
    bool seek(qint64 pos) override;
    void close() override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

private:
    bool putIntoPlace();
    // Hands the gathered bytes to the file; false (with the error string set) when it refuses.
    bool writePending();
    // Writes to the file at once; bytes written, -1 on failure.
    qint64 writeThrough(const char* data, qint64 size);

    QString fileName_;
    bool makeBackup_ = false;
    std::unique_ptr<QFile> reader_;
    std::unique_ptr<WholeFile> writer_;
    bool finished_ = false;
    bool result_ = false;
    QByteArray pending_;      // written bytes not yet handed to the file, to go at its position
    qint64 writtenBack_ = 0;  // bytes before this offset were handed to the disk
};

}  // namespace foundation::util
