#pragma once
// The online text export: after every measuring cycle one row (date and time, then the last value of
// every active line, ";" separated) is appended to "<export folder>/<document name>.TXT". The table head
// goes before the first row into a file (after a part switch, or when the target differs from the
// last one, also when that file already exists); an existing file is never written anew, so no row of
// an earlier measurement is lost. Errors never stop the measurement: they are handed to the log and the
// row is dropped.
//
// Main thread.

#include "foundation/time/time_scale.h"

#include <QString>

#include <cstdint>

#include <functional>

namespace mainwindow {

class OnlineTextExport {
public:
    using Log = std::function<void(const QString& text)>;

    void setLog(Log log) { log_ = std::move(log); }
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
    // Writes the line list's prepared rows to the target, afresh or appended. A file that cannot be
    // opened drops the rows (the next cycle starts afresh); the first failure of a run goes to the log.
    void writeRows(const QString& target, bool afresh);

    QString lastExportFile_;
    Log log_;
    bool fixedFile_ = false;
    bool failing_ = false;  // the last rows could not be written
};

}  // namespace mainwindow
