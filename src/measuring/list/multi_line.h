#pragma once
// `tMultiLine`: the one list of all data lines of the open measurement, and the only way the rest of
// the program reaches a line (by device and channel, handle, text or index). It owns the lines,
// creates one per channel record with the next colour, width and style, removes lines whose channel
// went away, and runs the whole-list operations: the measuring cycle (multi_line_cycle.cpp), the
// export rows and web texts (multi_line_export.cpp).
//
// Threads: only the main thread changes the list. The cycle thread and the web server's threads
// walk it at the same time, so the list is guarded by a reader-writer lock that is held only to copy
// the list: a walk works on a snapshot of shared line pointers, and no line is freed while anyone
// still holds it. A line taken out of the list is freed on the main thread once the last walk that
// held it has let it go (collectRetired, called by every change and after every cycle). The main
// thread therefore never waits for a walk, and a walk never waits for more than a copy.

#include "foundation/time/time_scale.h"
#include "measuring/line/dline.h"
#include "measuring/line/text_scan.h"
#include "measuring/list/document_hooks.h"
#include "measuring/list/readout_hooks.h"
#include "measuring/services.h"

#include "logger/tables/ixon_array.h"

#include <QIODevice>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <vector>

namespace measuring::list {

using line::TDLine;
using LinePtr = std::shared_ptr<TDLine>;

class tMultiLine {
public:
    // Returns -1 to go on; any other value stops the walk and is its result.
    using Visitor = std::function<int(TDLine&)>;
    using LineDeleteEvent = std::function<void(tMultiLine&, TDLine&)>;
    using NotifyEvent = std::function<void()>;
    using EnumerateEvent = std::function<void(TDLine&, const QString& text, std::int32_t count)>;

    tMultiLine();
    virtual ~tMultiLine();
    tMultiLine(const tMultiLine&) = delete;
    tMultiLine& operator=(const tMultiLine&) = delete;

    // --- iteration (any thread) ---
    // The lines as they are now, in list order; the pointers keep the lines alive.
    std::vector<LinePtr> snapshot() const;
    int ForAll(const Visitor& visitor) const;

    // --- creation and deletion (main thread) ---
    void FreeListe();
    void ClearListe();
    void Add(TKanalRecord* record);
    void loescheAlleNichtBelegte();
    void DeleteAllLinesWithCanId(std::int32_t canId);
    void DoLineListChange();
    void SetLineListChanged(NotifyEvent handler);
    void SetOnLineDelete(LineDeleteEvent handler);
    void RecoverOneUsedChannel(TDLine* line);
    void RecoverAllUsedChannels(const std::vector<TDLine*>& lines);
    // Frees the lines taken out of the list that no walk holds any more.
    void collectRetired();

    // --- lookups: the first match in list order, or null. The raw pointer is for the main thread,
    // which alone removes lines; other threads use the shared forms. ---
    TDLine* FindALineByDeviceAndChannel(std::int32_t canId, std::int32_t channel) const;
    LinePtr findShared(std::int32_t canId, std::int32_t channel) const;
    TDLine* FindALineByGXXMXX(const QString& text) const;
    TDLine* FindALineByDeviceAndChannelText(const QString& text) const;
    TDLine* FindALineByText(const QString& text) const;
    TDLine* FindALineByHandle(std::int32_t handle) const;
    TDLine* FindALineByNumber(int index) const;
    TDLine* findeKanal(const TKanalRecord* record) const;
    std::int16_t GetLineCount() const;
    void FillLineListWithActive(std::vector<TDLine*>& list) const;

    // --- questions ---
    bool canStartMessung() const { return HasLines(); }
    bool HasLines() const { return GetLineCount() > 0; }
    bool HasDatas() const;
    bool CanDelete(std::int32_t handle) const;
    bool NeedToSave() const;
    bool IsNormalChannel(const QString& text) const;

    // --- whole-list operations (main thread) ---
    void SetNTS(bool flag);
    bool GetNTS() const { return needToSave_; }
    void deleteAllDaten();
    void DoLineUpdate();
    void LetItUpdate(const TKanalRecord* record);
    void FilterToDates(std::int32_t from, std::int32_t to);
    void BackUpAchsList();
    void RestorBackUp();
    void destroyBackUp();
    int CountLinesForDiaWithAchse(std::int32_t diagram, std::uint8_t axis) const;
    void eNumerate_Lines(std::int32_t flags, const EnumerateEvent& callback) const;
    void OpcEnumerateLines(const std::function<void(TDLine&)>& callback) const;
    std::int32_t getFirstTime() const;
    std::int32_t GetLastTime() const;
    void GetErsteUndLetzteZeit(std::int32_t& first, std::int32_t& last) const;

    // --- the measuring cycle (multi_line_cycle.cpp) ---
    // Cycle thread: polls the primary lines of one network / gives them the no-value marker.
    void MesseAlleIxon(const logger::tables::tIxonArray& network);
    void AllSensBroken(const logger::tables::tIxonArray& network);
    void BerechnungenNachZyklus();
    // Cycle thread.
    void BeforeCycle();
    // Main thread.
    void AfterCycle();
    virtual void DoAllAdded();
    void SetOnAllAdded(NotifyEvent handler);
    void StartMessung();
    void BeendeMessung();
    bool Messung() const { return measuring_; }
    void AddPumpenStartStopDaten(std::int32_t canId, std::uint8_t state);

    // --- export rows and web texts (multi_line_export.cpp) ---
    // One row of the lines' last values under the time (none: the time the cycle thread holds now),
    // after the head rows when withHead. Main thread.
    void exportOnline(bool withHead, std::int32_t time = foundation::time::kInvalidTime);
    // Writes every export row with CR LF and empties the list; false when writing failed.
    bool WriteExportListToFile(QIODevice& file);
    QStringList exportRows() const;
    // Any thread.
    QString BuildValuesForHTTP() const;
    QString BuildChannelDescForHTTP() const;
    std::int32_t GetLastExportedTime() const;
    std::int32_t GetLastTimeToExport() const;
    void SetLastExportTime(std::int32_t time);
    void ResetExportFlags();

    // --- the line-list block of documents (multi_line_document.cpp), main thread ---
    // Each answers false with lastError() set when the stream refused, a count does not fit the
    // stored int16 (then nothing is written) or a read line is damaged (then the lines before it
    // and the whole part of the damaged one stay, and nothing after it is read).
    bool SaveListe(QIODevice& stream);
    bool SavePartListe(QIODevice& stream, std::int32_t from, std::int32_t to);
    bool OPartSave(QIODevice& stream, std::int32_t from, std::int32_t to);
    bool LoadListe(QIODevice& stream);
    bool LoadALot(QIODevice& stream);
    void EndMerging(const MergeProgress* progress);
    QString lastError() const { return lastError_; }
    // The handle counter goes past the largest line handle (0 without lines).
    void SetLineHandleToNext();

    // --- memory read-out (multi_line_readout.cpp), main thread ---
    void StartSpLesen();
    void BeendeSpLesen();
    bool SpLesen() const { return spLesen_; }
    // Reads the memories of the logging primary lines of the network (all networks for null) from
    // the time (kInvalidTime: what the lines do not hold yet). False when a read-out runs already:
    // the engine's wait processes events, and a second read-out must not start inside it.
    bool LeseKanalDaten(std::int32_t from, const logger::tables::tIxonArray* network);
    // The earliest newest-sample time over all lines that hold samples; kInvalidTime when none does.
    std::int32_t ErmittleLastTimeRead() const;
    // ROVORA text lines: the engine tells the next instrument's form and device range, then hands
    // every text line of a device (its text line buffer, which the scan overwrites).
    void SetLoadingModulData(std::int16_t first, std::int16_t last, bool tableForm);
    bool ModulMode() const { return modulMode_; }
    void NewAdress(std::int16_t device);
    void spLesenLine(std::int16_t device, QByteArray& buffer);
    // Called with the time of every text data row (splitting into period files).
    std::function<void(tMultiLine& list, std::int32_t time)> OnNewDate;
    // What the text scanning of a line does with a buffer: the line's text-device value scan
    // (line/text_scan.h); tests may put their own in.
    struct TextScan {
        std::function<void(TDLine& line, const QByteArray& buffer)> extractAndAdd =
            line::ExtractAndAddmesswert;
        std::function<void(TDLine& line, const QByteArray& buffer, std::int16_t device)> scanPlace =
            line::ScanPlaceTabForModul;
        std::function<void(TDLine& line, const QByteArray& buffer)> scanOver = line::ScanOverTabForModul;
    };
    TextScan textScan;

private:
    void readChannelMemory(TDLine& line, std::int32_t from);
    void spLesenNormal(std::int16_t device, QByteArray& buffer);
    void spLesenTable(std::int16_t device, QByteArray& buffer);

    enum class LineWriter { Whole, Part, PeriodFile };
    bool saveBlock(QIODevice& stream, LineWriter writer, std::int32_t from, std::int32_t to);
    bool fail(const QString& error);
    bool readTrailingBlocks(QIODevice& stream);
    // The line records of a document block: the int16 count, then each record, handed with its 1-based
    // number and its device and channel to readRecord, which reads it and answers whether it was whole.
    // Reading ends at the first damaged record (false); nothing when even the count is missing.
    using LineRecordReader = std::function<bool(int number, const TDLine::StreamIdentity& id)>;
    std::optional<bool> readLineRecords(QIODevice& stream, const LineRecordReader& readRecord);
    // Sets the "line damaged" error for the record; false.
    bool lineDamaged(int number, const TDLine& line, const TDLine::StreamIdentity& id, const QString& error);
    bool writeTrailingBlocks(QIODevice& stream);
    // A new line for the record at the end of the list (main thread).
    LinePtr appendLine(TKanalRecord* record);
    void ExportTabellenKopf();
    void measureLine(TDLine& line, const logger::tables::tIxonArray& network, const std::vector<LinePtr>& all,
                     logger::protocol::MeasurementRecord& reply, std::int32_t& lastCanId);
    LinePtr makeShared(std::unique_ptr<TDLine> line);
    TDLine* findIf(const std::function<bool(const TDLine&)>& test) const;

    mutable std::shared_mutex lock_;
    std::vector<LinePtr> lines_;  // `Lines`, under lock_

    NotifyEvent onLineListChanged_;
    LineDeleteEvent onLineDelete_;
    mutable std::mutex handlerLock_;  // the all-added handler is called on the cycle thread
    NotifyEvent onAllAdded_;
    std::atomic<bool> needToSave_{false};
    std::atomic<bool> measuring_{false};       // `Messung`
    std::unique_ptr<QStringList> exportRows_;  // `ExportRows`, main thread
    QString lastError_;                        // main thread
    // Read-out state (main thread).
    bool spLesen_ = false;
    bool readingChannels_ = false;
    bool modulMode_ = false;
    std::int16_t erstesGeraet_ = 0;
    std::int16_t letztesGeraet_ = 0;
    QString leseDatum_;
    std::int32_t kopfZeilen_ = 0;
    std::int32_t kopfZeilenSoll_ = 7;
    // The rules and variables blocks of the last document, kept while no reader is plugged in.
    QByteArray rulesBlock_;
    QByteArray variablesBlock_;

    // Lines whose last holder was let go; freed on the main thread.
    struct Graveyard;
    std::shared_ptr<Graveyard> graveyard_;
};

// The program's one line list.
tMultiLine& MultiLine();

}  // namespace measuring::list
