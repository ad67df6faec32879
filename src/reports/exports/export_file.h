#pragma once
// `TOneExportFile`: one set of data lines written into text files, one row per time stamp with ";"
// between the cells and CR LF at the end, a block of header rows at the top of every new file. The
// files may be split by day, week or month; an existing file is appended to when it holds rows of the
// same layout, never with rows of another.
//
// Offline the set writes every sample time of its lines in (start, end]; online it writes one row per
// cycle at the latest sample of its lines. Lines are kept by handle and looked up again for every
// row, so a line removed while pending events run gives empty cells instead of a stale read. Offline
// the values and decimals of a batch of rows are read a line at a time before the batch is written
// (export_cells.h).
//
// Main thread.

#include "foundation/time/stamp_text.h"
#include "foundation/time/time_scale.h"
#include "measuring/line/line_view.h"
#include "reports/exports/export_cells.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace reports::exports {

class ExportLineSource;

// A text file that could not be created, appended to or written.
class ExportFileError : public std::runtime_error {
public:
    explicit ExportFileError(const QString& text) : std::runtime_error(text.toLocal8Bit().toStdString()) {}
};

// Bytes gathered for a file, written in place: the buffer grows and is kept between rows, so a row
// costs no allocation and no append per cell.
class RowBytes {
public:
    // At least n free bytes at the end of the gathered ones; valid until the next call.
    char* room(std::size_t n) {
        if (bytes_.size() - used_ < n)
            bytes_.resize(used_ + std::max(n, bytes_.size()));
        return bytes_.data() + used_;
    }
    // Takes the bytes written into the room up to end.
    void setEnd(const char* end) { used_ = static_cast<std::size_t>(end - bytes_.data()); }
    const char* data() const { return bytes_.data(); }
    std::size_t size() const { return used_; }
    bool empty() const { return used_ == 0; }
    void clear() { used_ = 0; }

private:
    std::vector<char> bytes_;
    std::size_t used_ = 0;
};

// [EXTEXPORT] EXTFORMAT: the period of the files.
enum class ExportFileKind : std::int16_t { OneFile = 0, Days = 1, Weeks = 2, Months = 3 };

// The text of one cell: ";" becomes "," and CR or LF a blank (no quoting exists), then the leading
// and trailing blanks go.
QString exportCell(QString text);

class TOneExportFile {
public:
    explicit TOneExportFile(ExportLineSource& source) : source_(source) {}
    ~TOneExportFile() { file_.close(); }
    TOneExportFile(const TOneExportFile&) = delete;
    TOneExportFile& operator=(const TOneExportFile&) = delete;

    // Appends the line unless it is in the set already.
    void Add(measuring::line::TDLineView line);
    void SetBasisName(const QString& name) { baseName_ = name; }
    void SetStartTime(std::int32_t time) { start_ = time; }
    void SetEndTime(std::int32_t time) { end_ = time; }
    void SetFileSubType(ExportFileKind kind) { kind_ = kind; }
    // Runs once before every row is written (the pending events of the program).
    void SetPendingEvents(std::function<void()> pass) { pendingEvents_ = std::move(pass); }

    const std::vector<std::int32_t>& handles() const { return handles_; }
    const QString& basisName() const { return baseName_; }
    ExportFileKind fileKind() const { return kind_; }

    // Builds the time list: every sample time of the lines in (start, end], sorted by seconds and
    // milliseconds, each once.
    void PrepareDoIt();
    int GetExportCount() const { return static_cast<int>(times_.size()); }
    // Writes a row per entry of the time list, switching files as the period changes; `afterRow` gets
    // the counter after each row. The time list is freed and the file closed also after an error.
    // Throws ExportFileError.
    void DoIt(int& counter, const std::function<void(int counter)>& afterRow);
    // One online row at the latest sample of the lines, when there is one. partFile: the data file the
    // row goes with (the part the measurement writes); a new file's first header row names it, and so
    // does the name of a single file without base name. Empty: the program's current data file.
    // Throws ExportFileError.
    void OnlineRun(const QString& partFile = {});

    // The file of the row at `time`: the export folder, the base name and the period's part, ".txt".
    QString BuildRealFileName(std::int32_t time) const;

private:
    using RowTime = ExportRow;

    // The file name of a row at `time`; the span of times that share it, when asked for.
    QString fileNameIn(const QString& folder, std::int32_t time, std::int32_t* spanFrom = nullptr,
                       std::int32_t* spanTo = nullptr) const;
    // The data file the rows go with: the online run's, else the program's current one.
    QString dataFile() const;
    std::vector<std::optional<measuring::line::TDLineView>> currentLines() const;
    void currentLinesInto(std::vector<std::optional<measuring::line::TDLineView>>& lines) const;
    void OeffneDatei(bool online);
    // The file the rows of `name` go to: `name` itself unless it holds rows of another layout (the
    // other of offline and online, other lines); then the first of "<name>_1", "<name>_2" ... that is
    // new or holds this layout.
    QString fileOfLayout(const QString& name, bool online) const;
    bool holdsLayout(const QString& name, bool online) const;
    void WriteHeader(bool online);
    void WriteLine(bool online);
    // An offline row from the cells read for its batch, appended to the rows to write; a line that
    // is gone since gives empty cells, a line that came or changed since is looked up.
    // Hands the offline rows gathered so far to the file. Throws ExportFileError.
    void flushRows();
    // Appends rows whole: on a failed write the file is cut back to its length before them and
    // ExportFileError is thrown.
    void appendRows(const QByteArray& bytes);
    // What a batch of offline rows read of its lines before its rows are written: the lines, their
    // cells at the batch's rows and their decimals.
    struct RowBatch {
        std::vector<std::optional<measuring::line::TDLineView>> lines;
        std::vector<std::vector<ExportCell>> cells;
        std::vector<int> decimals;
    };
    void writeOfflineRow(const RowBatch& batch, std::size_t row, const std::string& point);
    void write(const QString& row);
    QString valueCell(const std::optional<measuring::line::TDLineView>& line, bool withMs, const QString& point) const;
    QString statisticCells(int field);

    ExportLineSource& source_;
    std::vector<std::int32_t> handles_;
    QString baseName_;
    QString currentName_;
    QString onlineDataFile_;
    // The time of the last online row written: a cycle that brought no newer sample (one that a stop
    // cut short) writes no second row of it.
    std::int32_t lastOnlineRow_ = foundation::time::kInvalidTime;
    QFile file_;
    std::int32_t start_ = foundation::time::kInvalidTime;
    std::int32_t end_ = foundation::time::kInvalidTime;
    ExportFileKind kind_ = ExportFileKind::OneFile;
    std::vector<RowTime> times_;
    // Per line (as handles_): its walk over the rows.
    std::vector<ExportLineCells> cells_;
    RowBytes rowBytes_;
    std::vector<std::optional<measuring::line::TDLineView>> rowLines_;
    foundation::time::StampTextWriter stampWriter_;
    bool msUsed_ = false;
    RowTime row_;
    std::function<void()> pendingEvents_;
    // Mean, minimum and maximum of every line over the whole run, made for the first offline header.
    std::vector<measuring::line::TStatistics> runStatistics_;
};

}  // namespace reports::exports
