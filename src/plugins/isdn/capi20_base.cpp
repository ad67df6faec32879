#include "plugins/isdn/capi20_base.h"

#include <sys/time.h>

namespace plugins::isdn {
namespace {

// How long the CAPI thread waits for a message before it looks at its stop flag again.
constexpr long kWaitMicroseconds = 200 * 1000;
// CAPI 2.0: illegal command or subcommand, or a message shorter than its header.
constexpr std::uint32_t kIllegalMessage = 0x1102;

}  // namespace

TCapi20Base::TCapi20Base() = default;

TCapi20Base::~TCapi20Base() {
    releaseBeforeDestruction();
    library_.unload();
}

void TCapi20Base::releaseBeforeDestruction() {
    destroying_ = true;
    releaseInternal(true);
    stopThread();
}

bool TCapi20Base::onCapiThread() const {
    return thread_.joinable() && std::this_thread::get_id() == thread_.get_id();
}

void TCapi20Base::SetLogicalConnection(int v) {
    if (v != logicalConnection_) {
        logicalConnection_ = v;
        sizeChanged();
    }
}

void TCapi20Base::SetBDataBlocks(int v) {
    if (v != bDataBlocks_) {
        bDataBlocks_ = v;
        sizeChanged();
    }
}

void TCapi20Base::SetBDataBlockSize(int v) {
    if (v != bDataBlockSize_) {
        bDataBlockSize_ = v;
        sizeChanged();
    }
}

void TCapi20Base::sizeChanged() {
    if (prepared_) {
        Register();
    }
}

void TCapi20Base::DoError(std::uint32_t command, std::uint32_t subCommand, std::uint32_t errorNumber) {
    lastError_ = errorNumber;
    if (OnError) {
        OnError(command, subCommand, errorNumber);
    }
}

void TCapi20Base::Loaded() {
    if (!prepared_) {
        prepared_ = true;
        if (library_.load() != common::CapiLoadResult::Loaded) {
            DoError(0, 0, kErrNoLibrary);
        }
    }
    if (!library_.loaded()) {
        return;
    }
    if (library_.entry().capi20_isinstalled() != 0) {
        DoError(0, 0, kErrNotInstalled);
        return;
    }
    if (autoRegister_) {
        Register();
    }
}

void TCapi20Base::Register() {
    Release();
    stopThread();  // a thread that ended on its own flag is joined here
    if (!library_.loaded()) {
        DoError(0, 0, kErrNoLibrary);
        return;
    }
    const auto& e = library_.entry();
    if (e.capi20_isinstalled() != 0) {
        DoError(0, 0, kErrNotInstalled);
        return;
    }
    unsigned id = 0;
    const unsigned result =
        e.capi20_register(static_cast<unsigned>(logicalConnection_), static_cast<unsigned>(bDataBlocks_),
                          static_cast<unsigned>(bDataBlockSize_), &id);
    if (result != 0) {
        DoError(0, 0, result);
        return;
    }
    applId_ = static_cast<std::uint16_t>(id);
    messageNumber_ = 0;
    lastError_ = 0;
    stop_ = false;
    registered_ = true;
    thread_ = std::thread([this] { threadLoop(); });
}

void TCapi20Base::Release() {
    releaseInternal(destroying_);
}

void TCapi20Base::releaseInternal(bool destroying) {
    if (!registered_) {
        return;
    }
    if (!destroying) {
        BeforeRelease();
    }
    stop_ = true;  // before the registration ends, so the CAPI thread sees why its fetch fails
    registered_ = false;
    // Joined before the release, so the thread never waits on a released application. Called on
    // the CAPI thread itself (from a handler), the thread ends after the handler returns and is
    // joined by the next Register or the destructor.
    if (!onCapiThread() && thread_.joinable()) {
        thread_.join();
    }
    if (library_.loaded()) {
        library_.entry().capi20_release(applId_);
    }
}

void TCapi20Base::stopThread() {
    stop_ = true;
    if (thread_.joinable() && !onCapiThread()) {
        thread_.join();
    }
}

void TCapi20Base::threadLoop() {
    const auto& e = library_.entry();
    while (!stop_ && registered_) {
        timeval timeout{0, kWaitMicroseconds};
        const unsigned waited = e.capi20_waitformessage(applId_, &timeout);
        if (stop_ || !registered_) {
            break;
        }
        if (waited == 0) {
            DispatchMessages();
        }
    }
}

bool TCapi20Base::put(const std::vector<std::uint8_t>& message, std::uint8_t command, std::uint8_t sub) {
    // libcapi20 takes a non-const buffer; it reads it only.
    std::vector<std::uint8_t> copy = message;
    const unsigned result = library_.entry().capi20_put_message(applId_, copy.data());
    if (result != 0) {
        DoError(command, sub, result);
        return false;
    }
    return true;
}

bool TCapi20Base::PutRequest(std::uint8_t command, const CapiParameters& parameters) {
    if (!registered_) {
        DoError(0, 0, kErrNotRegistered);
        return false;
    }
    // The number counts on after every request, also a failed one.
    const std::uint16_t number = messageNumber_.fetch_add(1);
    return put(encodeRequest(applId_, command, number, parameters), command, capi::kReq);
}

bool TCapi20Base::PutResponse(std::uint8_t command, std::uint16_t msgId, const CapiParameters& parameters) {
    if (!registered_) {
        DoError(0, 0, kErrNotRegistered);
        return false;
    }
    return put(encodeResponse(applId_, command, msgId, parameters), command, capi::kResp);
}

std::uint32_t TCapi20Base::GetMessage(std::uint32_t& command, std::uint32_t& subCommand, std::uint32_t& msgId,
                                      IndicationDatenType& daten) {
    daten = IndicationDatenType{};
    if (!registered_) {
        // A release may end the registration while the CAPI thread is still fetching what it was
        // told had arrived: that thread stops there, which is no error to report.
        if (!(stop_ && onCapiThread())) {
            DoError(0, 0, kErrNotRegistered);
        }
        return kErrNotRegistered;
    }
    std::lock_guard lock(getLock_);
    unsigned char* buffer = nullptr;
    const unsigned result = library_.entry().capi20_get_message(applId_, &buffer);
    if (result != 0 || buffer == nullptr) {
        return result != 0 ? result : kErrNotRegistered;
    }
    const MessageHeader h = decodeHeader(buffer);
    if (h.length < capi::kHeaderSize) {
        return kIllegalMessage;
    }
    command = h.command;
    subCommand = h.subCommand;
    msgId = h.number;
    daten = decodeMessage(buffer);  // copies everything, data block included
    return 0;
}

void TCapi20Base::DispatchMessages() {
    if (destroying_) {
        return;
    }
    while (registered_) {
        std::uint32_t command = 0;
        std::uint32_t sub = 0;
        std::uint32_t id = 0;
        IndicationDatenType daten;
        if (GetMessage(command, sub, id, daten) != 0) {
            break;
        }
        if (MessageDump) {
            MessageDump(command, sub, daten);
        }
        if (MessageReceived) {
            MessageReceived(command, sub, id, daten);
        } else {
            HandleMessage(command, sub, id, daten);
        }
    }
}

void TCapi20Base::PumpMessages() {
    if (onCapiThread()) {
        DispatchMessages();
    }
}

}  // namespace plugins::isdn
