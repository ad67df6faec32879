#pragma once
// Access to the ISDN controller through CAPI 2.0: loads the CAPI library (common/capi_library),
// registers one application, runs the CAPI thread that waits for messages and hands each one to the
// message handler, puts requests and responses built from parameter records, and reports every
// failure through one error event with its number.
//
// Own error numbers (command 0, subcommand 0): 0x6001 the library could not be loaded, 0x6002 no
// CAPI installed, 0x6004 a message was to be put or fetched without a registration. Failures of
// CAPI functions are reported with CAPI's own value.
//
// Life: construct, set the properties and events, then Loaded() (loads once and, with AutoRegister,
// registers). A derived handler overrides HandleMessage and BeforeRelease; Loaded() is the owner's
// call after construction, so the thread never sees a half-built object.
//
// Threads: the CAPI thread waits at most 200 ms at a time for a message and then looks at its stop
// flag; Release() sets the flag and joins the thread before it releases the application, so no
// thread outlives its component (or the library after the host unloads the plug-in). The message
// handler and the events run on the CAPI thread; requests may be put from any thread.

#include "plugins/common/capi_library.h"
#include "plugins/isdn/capi_messages.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace plugins::isdn {

inline constexpr std::uint32_t kErrNoLibrary = 0x6001;
inline constexpr std::uint32_t kErrNotInstalled = 0x6002;
inline constexpr std::uint32_t kErrNotRegistered = 0x6004;

using TCapiMessageEvent = std::function<void(std::uint32_t command, std::uint32_t subCommand,
                                             std::uint32_t msgId, IndicationDatenType& daten)>;
using TCapiDumpEvent =
    std::function<void(std::uint32_t command, std::uint32_t subCommand, IndicationDatenType& daten)>;
using TCapiErrorEvent =
    std::function<void(std::uint32_t command, std::uint32_t subCommand, std::uint32_t errorNumber)>;

class TCapi20Base {
public:
    TCapi20Base();
    virtual ~TCapi20Base();
    TCapi20Base(const TCapi20Base&) = delete;
    TCapi20Base& operator=(const TCapi20Base&) = delete;

    // Properties. Changing a size after loading registers again with the new sizes.
    bool AutoRegister() const { return autoRegister_; }
    void SetAutoRegister(bool v) { autoRegister_ = v; }
    int LogicalConnection() const { return logicalConnection_; }
    void SetLogicalConnection(int v);
    int BDataBlocks() const { return bDataBlocks_; }
    void SetBDataBlocks(int v);
    int BDataBlockSize() const { return bDataBlockSize_; }
    void SetBDataBlockSize(int v);
    // The message buffer size CAPI would be given: (LogicalConnection + 1) x BDataBlockSize. libcapi20
    // sizes its buffers itself, so it is only computed.
    int MessageBufferSize() const { return (logicalConnection_ + 1) * bDataBlockSize_; }

    // Events; set them before Loaded().
    TCapiMessageEvent MessageReceived;
    TCapiDumpEvent MessageDump;
    TCapiErrorEvent OnError;

    // Loads the library (once) and registers with AutoRegister.
    void Loaded();
    void Register();
    void Release();

    bool PutRequest(std::uint8_t command, const CapiParameters& parameters);
    bool PutResponse(std::uint8_t command, std::uint16_t msgId, const CapiParameters& parameters);
    // Fetches one message: 0 when one was delivered, else CAPI's value (or 0x6004).
    std::uint32_t GetMessage(std::uint32_t& command, std::uint32_t& subCommand, std::uint32_t& msgId,
                             IndicationDatenType& daten);
    void DispatchMessages();
    // On the CAPI thread: dispatches the waiting messages, so a handler may wait for later ones.
    void PumpMessages();
    void DoError(std::uint32_t command, std::uint32_t subCommand, std::uint32_t errorNumber);

    std::uint32_t LastError() const { return lastError_; }
    bool registered() const { return registered_; }
    bool libraryLoaded() const { return library_.loaded(); }
    std::uint16_t applicationId() const { return applId_; }
    const common::CapiLibrary& library() const { return library_; }
    bool onCapiThread() const;

protected:
    virtual void BeforeRelease() {}
    virtual void HandleMessage(std::uint32_t, std::uint32_t, std::uint32_t, IndicationDatenType&) {}
    // For the destructor of a derived class: release while its handlers still exist.
    void releaseBeforeDestruction();

private:
    void sizeChanged();
    void releaseInternal(bool destroying);
    void threadLoop();
    void stopThread();
    bool put(const std::vector<std::uint8_t>& message, std::uint8_t command, std::uint8_t sub);

    common::CapiLibrary library_;
    bool prepared_ = false;
    bool autoRegister_ = true;
    int logicalConnection_ = 4;
    int bDataBlocks_ = 4;
    int bDataBlockSize_ = 2048;
    std::atomic<bool> registered_{false};
    std::atomic<bool> destroying_{false};
    std::atomic<std::uint16_t> applId_{0};
    std::atomic<std::uint16_t> messageNumber_{0};
    std::atomic<std::uint32_t> lastError_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex getLock_;  // one fetch at a time (its copy must be taken before the next fetch)
};

}  // namespace plugins::isdn
