#pragma once
// TMemoryReadout: reading the loggers' channel memories into the lines, by hand from the menu and on
// behalf of the read-out scheduler (WM_USER+156), clearing every device memory (WM_USER+218), the
// scheduler's start and stop, and the text export after a scheduled read.
//
// A read-out takes the connections (opening them when they are closed and closing them again), sets
// the measuring flag so that nothing else starts meanwhile, and walks the online system tables in
// order: each becomes the active one and the line list reads the memories of its channels. A table
// whose connection is not up ends the walk; what was read stays. The scheduler runs unattended, so
// its reads show no boxes: what goes wrong goes into the scheduler's log.
//
// Main thread. The engine's waits process events, so a second read-out or a clearing can be asked
// for while one runs: it is refused.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace logger::protocol {
class TransferDisplay;
}
namespace platform {
class MessageTarget;
}

namespace mainwindow {

class TDocuments;

// What the read-out asks of the window. Without windows nothing is shown.
class ReadoutHost {
public:
    virtual ~ReadoutHost() = default;
    virtual void warning(const QString& /*text*/) {}
    // A read-out by hand that found no new samples says so.
    virtual void information(const QString& text) { warning(text); }
    // The scheduler cannot start while the document has no name: a warning with a Cancel button.
    virtual void noDocumentName(const QString& text) { warning(text); }
    // The configuration error window with the lines of the failed check, modal.
    virtual void configurationErrors(const QStringList& /*lines*/) {}
    virtual void menuRefresh() {}
};

// Parts of other subsystems the read-out drives; each may stay empty.
struct ReadoutPeers {
    // The time entry dialog: from when to read, preset with the latest time already read (the
    // missing-time marker when unknown); nothing: Cancel. Without it there is no read-out by hand.
    std::function<std::optional<std::int32_t>(std::int32_t latestRead)> askStartTime;
    // The diagram manager starts and ends a memory read with the lines.
    std::function<void()> diagramsStartReadout;
    std::function<void()> diagramsEndReadout;
    // The shared transfer window: shown for the read-out, closed at its end.
    std::function<logger::protocol::TransferDisplay*()> showTransferWindow;
    std::function<void()> closeTransferWindow;
    // The read-out status window, shown (not modally) while a network is read; freed with the handle.
    std::function<std::shared_ptr<void>()> showReadingStatus;
    // The scheduler window's log.
    std::function<void(const QString& text)> schedulerLog;
    // Errors of unattended work (the text export after a scheduled read).
    std::function<void(const QString& text)> log;
};

class TMemoryReadout {
public:
    // target: the main window's message target; it gets the handlers of WM_USER+156 and +218.
    TMemoryReadout(ReadoutHost& host, TDocuments& documents, platform::MessageTarget& target);
    ~TMemoryReadout();
    TMemoryReadout(const TMemoryReadout&) = delete;
    TMemoryReadout& operator=(const TMemoryReadout&) = delete;

    ReadoutPeers& peers() { return peers_; }

    // Menu "Speicherauslesen": a read-out by hand (needs the time entry dialog).
    void SpeicherauslesenClick();
    // The read-out itself; scheduled: on behalf of the scheduler (no dialog, the log hears of it).
    void AutoAuslesen(bool scheduled);
    // WM_USER+156: a scheduled read with the scheduler's lock around it, then the document is saved when
    // the read brought samples or events.
    void wmretreiveAutoSP();
    // WM_USER+218: the memories of every device of the online tables are deleted.
    void wmRetreiveSPDel();

    // The scheduler's start after its settings dialog: false (with the warning shown) while the
    // document has no name; else the export marks are reset when asked or when no line holds data,
    // the offline export is prepared and the scheduler counts as running.
    bool startScheduler();
    // The scheduler window closed.
    void AutoStopped();
    // The scheduler window's lock handler, called with true before and false after each scheduled
    // read; an empty handler removes it.
    void SetDoLockOrUnLock(std::function<void(bool locked)> handler);

    // The text export after a scheduled read: the standard export of all lines, or the extended one.
    void PrepareExport();
    void BrannorAsciiExp();
    void BrannorAsciiExpStandard();
    // All lines as a value list's text export into the file; an error text, empty on success.
    static QString ExportAllAsAscii(const QString& fileName);

    bool readoutBusy() const { return readoutBusy_; }
    bool autoReadActive() const { return autoReadActive_; }

private:
    // True when at least one network's memories were read (the walk got past its checks).
    bool readTables(bool scheduled, std::int32_t from, logger::protocol::TransferDisplay* window,
                    bool& cancelled);
    void schedulerLog(const QString& text) const;

    ReadoutHost& host_;
    TDocuments& documents_;
    platform::MessageTarget& target_;
    ReadoutPeers peers_;
    std::function<void(bool)> lockHandler_;
    bool readoutBusy_ = false;
    bool autoReadActive_ = false;
};

}  // namespace mainwindow
