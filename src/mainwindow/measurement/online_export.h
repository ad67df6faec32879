#pragma once
// The online text export: after every measuring cycle one row (date and time, then the last value of
// every active line, ";" separated) is appended to "<export folder>/<document name>.TXT". The table head
// goes before the first row into a file (after a part switch, or when the target differs from the
// last one, also when that file already exists); an existing file is never written anew, so no row of
// an earlier measurement is lost. Errors never stop the measurement: they are handed to the log, and
// the rows that could not be written wait in memory and go, in their order, before the next cycle's
// rows once the file takes them again (a disk that was full has room again). Beyond a limit the oldest
// waiting rows are given up; the log then says from which row to which one the file lacks them.
// A power cut may tear the end of the rows appended last: the first rows of a start (and a file kept
// with an earlier part) go on after the file's last whole row, and the log names the mended file.
//
// Main thread.

#include "foundation/time/time_scale.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <deque>
#include <functional>

namespace mainwindow {

class OnlineTextExport {
public:
    using Log = std::function<void(const QString& text)>;

    void setLog(Log log) { log_ = std::move(log); }
    // The most bytes of rows kept while they cannot be written.
    void setWaitingLimit(qsizetype bytes) { waitingLimit_ = bytes; }
    // The installation's one fixed online file: every cycle's row replaces the file named like the
    // export folder with ".TXT" (by default "Export.TXT" in the program folder), and nothing else is
    // written.
    void setFixedFile(bool on) { fixedFile_ = on; }
    static QString fixedFileName();
    // A measurement start forgets the last target, so its first row carries the head.
    void forgetLastFile() { lastExportFile_.clear(); }
    QString lastExportFile() const { return lastExportFile_; }

    // The target of a document: export folder, the document's file-name part, ".TXT".
    static QString targetOf(const QString& document);
    // The part file `part` of an earlier measurement was kept as `keptPart`: its export file goes with
    // it (to the kept part's target, or the first free numbered name beside that), so that the next
    // measurement's rows start a file of their own and never follow the earlier ones.
    // Returns the new name; empty when there was no export file or it could not be renamed.
    static QString keepWithPart(const QString& part, const QString& keptPart);

    // Writes this cycle's row for the document (the current document, or the last part written when
    // that differs). Nothing without a name. cycleTime: the row's time (the cycle's); none: the time
    // the cycle thread holds now.
    void PrepareOnlineAscii(const QString& document, const QString& lastPartName, bool partSwitched,
                            std::int32_t cycleTime = foundation::time::kInvalidTime);

private:
    // Replaces the fixed file with the line list's prepared rows; nothing waits for a later cycle,
    // since the file holds only the newest row.
    void replaceFixedFile();
    // Appends the line list's prepared rows to the target after the rows that still wait.
    void appendRows(const QString& target);
    // Writes the waiting rows in order until a file refuses them; the reason then.
    QString writeWaiting();
    // The oldest waiting rows beyond the limit are given up.
    void giveUpBeyondLimit();
    void noteFailure(const QString& target, const QString& error);

    struct WaitingRows {
        QString target;
        QByteArray bytes;    // head rows, if any, then the cycle's row
        qsizetype headSize;  // bytes of the head rows
        QString time;        // the date and time of the cycle's row
    };

    QString lastExportFile_;
    Log log_;
    bool fixedFile_ = false;
    bool failing_ = false;  // the last rows could not be written
    std::deque<WaitingRows> waiting_;
    qsizetype waitingBytes_ = 0;
    qsizetype waitingLimit_ = qsizetype(8) << 20;
    QString givenUpFrom_;  // the first and the last row given up since the rows went last
    QString givenUpTo_;
};

}  // namespace mainwindow
