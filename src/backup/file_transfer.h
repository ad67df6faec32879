#pragma once
// TFileTransfer copies one file into the backup folder and reports the outcome as a state code with
// its text (copier_texts.h). The blocks are copied on a worker thread of the copier, by the kernel
// (copy_file_range) where it can, else read and written through a buffer; every report and callback
// reaches the copier's own thread as a queued call, in order, so that thread goes on serving its
// events during the copy. A stop request ends the copy after the current block; the kernel copies
// runs of 16 blocks (about a mebibyte) and is stopped after the current run, still reporting the
// progress of every block. A whole copy is synced to the disk once, before it takes its name.
//
// The copy goes to a temporary name in the backup folder and takes the final name only when it is
// whole, so an earlier backup of the file stays until then and no half file ever carries the name.
// The source is compared before and after (size, modification time): a file that others changed
// meanwhile gives a copy error instead of a mixed copy.

#include "platform/message_target.h"

#include <QObject>
#include <QString>

#include <sys/types.h>

#include <atomic>
#include <cstddef>
#include <functional>
#include <thread>

namespace backup {

class TFileTransfer : public QObject {
    Q_OBJECT

public:
    using ReportCallback = std::function<void(int code, const QString& text)>;
    using SizeCallback = std::function<void(qint64 bytes)>;
    using EndCallback = std::function<void()>;
    // Reads up to size bytes of the source into buffer, as read(2) does.
    using BlockReader = std::function<ssize_t(int fd, void* buffer, std::size_t size)>;

    // 65537, not 65536.
    static constexpr qint64 kBlockSize = 0x10001;

    // Reports code 1 with an empty text at once.
    explicit TFileTransfer(ReportCallback report = {}, QObject* parent = nullptr);
    // Stops a running copy and waits for its current block.
    ~TFileTransfer() override;
    TFileTransfer(const TFileTransfer&) = delete;
    TFileTransfer& operator=(const TFileTransfer&) = delete;

    // Starts copying source into folder and returns at once. start receives the source size, progress
    // the bytes copied so far after each block, end nothing once a copy that created its target ends;
    // then comes the final report (code 2 on success, an error code otherwise) and finished().
    // A copier copies one file.
    void CopyOneFile(const QString& source, const QString& folder, EndCallback end = {},
                     SizeCallback progress = {}, SizeCallback start = {});
    // Any thread.
    void StopCopy() { stop_ = true; }
    bool stopRequested() const { return stop_.load(); }
    // Hands code and text to the report callback; without one the text goes to the warning log.
    void ReportState(int code, const QString& text);

    // folder with a trailing "/" and the source's file name.
    static QString BuildTargetName(const QString& source, const QString& folder);
    // The name a copy is written under until it is whole: a hidden file beside the target.
    static QString TemporaryName(const QString& target);

    // Copies through a buffer filled by reader instead of in the kernel (tests inject failing and
    // racing reads). Before CopyOneFile.
    void setBlockReader(BlockReader reader) { reader_ = std::move(reader); }

signals:
    // After the final report.
    void finished();

private:
    struct Outcome;
    void work(const QString& source, const QString& folder);
    void copyBlocks(int in, int out, qint64 size, Outcome& outcome);
    // Queues call onto the copier's thread; dropped when the copier is gone by then.
    void post(std::function<void()> call);
    void postReport(int code, const QString& source, const QString& target, int error);

    // The copier's thread, to which the worker hands its calls.
    platform::MessageTarget owner_;
    ReportCallback report_;
    EndCallback end_;
    SizeCallback progress_;
    SizeCallback start_;
    BlockReader reader_;
    std::atomic<bool> stop_{false};
    std::thread worker_;
    // Declared last: the calls it queued are dropped before anything they use goes.
    platform::CallOwner queuedCalls_;
};

}  // namespace backup
