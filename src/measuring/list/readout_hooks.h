#pragma once
// What the memory read-out of the line list asks of the protocol engine, the system tables and the
// transfer window, each as one replaceable function: the program uses its engine (`Trans()`) and
// system tables; the program entry plugs in the transfer window; tests put a scripted memory in
// their place. Set up on the main thread before a read-out.

#include "measuring/line/dline.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>

namespace measuring::list {

// The shared transfer window (`TfrmBrannorTrans`) as the read-out uses it.
class ReadOutWindow {
public:
    virtual ~ReadOutWindow() = default;
    virtual void SetMldString(const QString& text) = 0;
    virtual void InitializeGetLines(int total) = 0;
    virtual void ProgressgetLines(int n) = 0;
    virtual void InitializeGetBlocks(int total) = 0;
    virtual void ProgressgetBlocks(int n) = 0;
    virtual void MetersUnvisible() = 0;
    // Hides and frees the window (`DestroyBrannorTrans`).
    virtual void close() = 0;
};

struct ReadOutHooks {
    // `TSystemtabelle.LeseKanalDaten`: reads the channel's memory from the time (kInvalidTime: all)
    // into the engine's memory stream, with the cancel button armed. On the main thread it waits
    // while processing events.
    std::function<void(std::int32_t canId, std::int16_t channel, std::int32_t from)> readChannel;
    // The engine's cancel flag: the transfer window's cancel button was pressed.
    std::function<bool()> cancelled;
    // The engine's dump option and folder: the stream of each channel goes into "sp_<CAN>_<ch>.mem".
    std::function<bool()> dumpFiles;
    std::function<QString()> dumpFolder;
    // The master device list (`TSystemtabelle.GetCanIDExists`).
    std::function<bool(std::int32_t canId)> deviceExists;
    // The transfer window, created on first use; none without windows.
    std::function<ReadOutWindow*()> window;
    // Keeps windows responsive while a long channel is decoded.
    std::function<void()> processMessages;
    // Optional: installs or removes the list's text-line and new-address callbacks in the protocol
    // engine; the program's read-out installs the list's listener itself. The running program fills
    // every other member (its start-up check names one left empty).
    std::function<void(bool install)> textCallbacks;

    // The slots above, for the start-up check of the wiring (foundation/app/slot_walk.h).
    template <class Walk>
    void listSlots(Walk& walk) const {
        walk.need("readChannel", readChannel);
        walk.need("cancelled", cancelled);
        walk.need("dumpFiles", dumpFiles);
        walk.need("dumpFolder", dumpFolder);
        walk.need("deviceExists", deviceExists);
        walk.need("window", window);
        walk.need("processMessages", processMessages);
        walk.optional("textCallbacks", textCallbacks);
    }
};

// The program's hooks, made on first use from the program's engine and system tables.
ReadOutHooks& readOutHooks();

}  // namespace measuring::list
