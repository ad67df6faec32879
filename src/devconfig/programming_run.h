#pragma once
// One programming run: a series of devices of a logger network written over one opened connection,
// each followed, once accepted, by the system tables taking over its image (audit trail, store,
// channels re-linked, data lines made again), and at the end the CAN displays that no longer match a
// programmed device adapted and written too. The configuration dialog runs it for one device, the
// service menu for many.
//
// A write that fails may have reached the device in part or in whole (a block cut off, the last
// verdict lost). After a failed write the device's image CRC is asked once: the old image's CRC means
// the device kept it (the plain failure), the new one's means it took the new image (counted as
// programmed); anything else, or no answer, leaves the device in an unknown state that the user is
// told to program again. The system tables keep the old image in both failure cases.
//
// Main thread only. The transfer window waits in its own event loop, so the windows keep painting
// and the cycle thread goes on measuring meanwhile.

#include "logger/images/ixon200.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace logger::images {
class TCanDisplayMediator;
}
namespace logger::protocol {
class TTransfer;
}
namespace logger::setup {
class DArudezo;
}
namespace logger::tables {
class DisplayProgrammer;
class DisplayProgrammingSession;
class TSystemtabelle;
class tIxonArray;
}  // namespace logger::tables

namespace devconfig {

// The boxes a run shows; the windows fill them, tests record them.
enum class BoxKind { Warning, Error, Information };
struct ProgrammingPrompts {
    // A question with Yes and No: true for Yes.
    std::function<bool(const QString& text, BoxKind kind)> ask;
    // A message with OK; help context 0 for none.
    std::function<void(const QString& text, BoxKind kind, int helpContext)> tell;
};

// Where a run writes and what it updates.
struct ProgrammingTarget {
    logger::tables::TSystemtabelle& tables;
    logger::tables::tIxonArray& network;
    logger::setup::DArudezo* setup = nullptr;  // its data lines are made again after each success
    std::int32_t connectionHandle = -1;
};

// What a run writes with.
struct ProgrammingTools {
    logger::protocol::TTransfer& engine;
    logger::tables::DisplayProgrammer& transferWindow;
    const logger::images::TCanDisplayMediator& mediator;
    ProgrammingPrompts prompts;
};

// What became of one write.
// NotConnected: nothing was sent, the connection did not open (which the user was told once).
enum class WriteOutcome { Programmed, Refused, Unknown, NotConnected };

inline constexpr int kProgrammingHelpContext = 1000;
// The device type code of a CAN display.
inline constexpr std::uint8_t kCanDisplayTypeCode = 30;

class ProgrammingRun {
public:
    ProgrammingRun(ProgrammingTarget target, ProgrammingTools tools);
    // Closes the connection and empties the lists, also when an exception ends the run.
    ~ProgrammingRun();
    ProgrammingRun(const ProgrammingRun&) = delete;
    ProgrammingRun& operator=(const ProgrammingRun&) = delete;

    // `CanDisplayMessage`: asks `StResCanDisplayAutoConfig` only when the network has a CAN display;
    // true when the run may go on.
    bool CanDisplayMessage() const;
    // `OpenCom` / `CloseCom`: the connection opened for the run alone (the engine reports its own
    // connection errors; a run without a connection says so itself). A connection already open, as
    // a running measurement's, is used and left open.
    bool OpenCom();
    void CloseCom();
    // `prepareBrannorTrans`: the transfer window of the run and the opened connection.
    void prepareBrannorTrans();
    void UnprepareBrannorTrans();

    // `getEEPromData`: a new working image holding the stored image of the CAN id, of its kind (an
    // empty two-channel image when none is stored).
    std::unique_ptr<logger::images::TIxon200> getEEPromData(std::int32_t canId) const;

    // `LowProgrammIxon`: writes the image into the device of the CAN id and, once it holds it, makes
    // it the stored image; the CAN id then joins the programmed devices. A refused write shows
    // `StResIxonCfgProgIDError`, an unknown outcome `StResIxonCfgProgIncomplete`.
    bool LowProgrammIxon(std::int32_t canId, const logger::images::TIxon200& image);
    // The write alone, with the same boxes on failure; the caller takes a programmed image over.
    WriteOutcome programImage(std::int32_t canId, const logger::images::TIxon200& image);
    WriteOutcome lastOutcome() const { return lastOutcome_; }

    // `pruefeCandisplays` of the service menu: the network's CAN displays that no longer match the
    // stored image of a programmed device join the displays to adapt.
    void pruefeCandisplays(std::int32_t programmedCanId);
    // `pruefeCandisplays` of the dialog, before the image is sent: with the image's own CAN id, the
    // displays that do not match it; with another CAN id (a loaded image that renames the device),
    // those with an image that show canId. True when any was collected.
    bool collectDisplaysFor(const logger::images::TIxon200& image, std::int32_t canId);
    void AddToCanDirty(std::int32_t displayCanId);
    // `BildeFehlerString`: the question naming the collected displays.
    QString BildeFehlerString() const;
    // `pruefeCandisplays` for every programmed device from the last to the first, then
    // `PasseAlleCanDisplaysan` when any display was collected.
    void followUpDisplays();
    // `PasseAlleCanDisplaysan`: every collected display, last to first, adapted to each programmed
    // device in turn and to the network, then written; a failing display gets one error box and keeps
    // its stored image. The list is empty afterwards.
    void PasseAlleCanDisplaysan();
    void clearDisplays() { displays_.clear(); }
    // Marks a device as programmed without writing it (a device the caller programmed itself).
    void addProgrammed(std::int32_t canId) { programmed_.push_back(canId); }

    const std::vector<std::int32_t>& programmed() const { return programmed_; }
    const std::vector<std::int32_t>& displaysToAdapt() const { return displays_; }

private:
    WriteOutcome write(std::int32_t canId, const logger::images::TIxon200& image);
    WriteOutcome judgeFailedWrite(std::int32_t canId, const logger::images::TIxon200& image);
    void tellNotConnected();
    void takeOver(std::int32_t canId, const logger::images::TIxon200& image);
    void adaptAndWriteDisplay(std::int32_t displayCanId);

    ProgrammingTarget target_;
    ProgrammingTools tools_;
    std::unique_ptr<logger::tables::DisplayProgrammingSession> session_;
    bool open_ = false;
    bool openedHere_ = false;
    bool toldNotConnected_ = false;
    WriteOutcome lastOutcome_ = WriteOutcome::Refused;
    // Growable: a network may hold any number of devices and displays.
    std::vector<std::int32_t> programmed_;
    std::vector<std::int32_t> displays_;
};

// The message of the transfer window while a device is written: `StResIxonCfgProgID` with the CAN id
// in decimal.
QString programmingMessage(std::int32_t canId);

}  // namespace devconfig
