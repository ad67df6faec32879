/*
 * Carries one transfer through CAPI 2.0 as a chain of messages. The worker thread puts copies into
 * queue_, and Process takes them out on the caller's thread and passes them to handle, which
 * answers them, keeps the connection ids and asks for the next stage. Once the B3 connection is
 * active, timed ticks drive the dialogue, whose output leaves in small chunks, each one released
 * by the confirmation of the one before. Clearing runs the other way, B3 connection first, and
 * finish reports the end once. Start has to come before Process.
 */
#include "plugins/sms/sms_transfer.h"

#include "plugins/sms/sms_capi.h"
#include "plugins/sms/sms_log.h"

#include <QDateTime>

#include <cstring>

namespace plugins::sms {
namespace {

// Bounds how long the destructor waits for the thread: stop_ is looked at again after at most
// about 200 ms without a message.
constexpr long kWaitMicroseconds = 200 * 1000;
constexpr int kChunk = 10;

// Reads a little-endian value: 01 02 00 00 gives 0x201. A message that is too short gives 0, which
// plci_ and ncci_ use for "no connection".
std::uint32_t dwordAt(const QByteArray& m, int at) {
    if (m.size() < at + 4) {
        return 0;
    }
    // The step through uint8_t keeps a byte such as 0x86 from being sign-extended where char is
    // signed.
    auto b = [&](int i) { return static_cast<std::uint32_t>(static_cast<std::uint8_t>(m[at + i])); };
    return b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24;
}

std::uint16_t wordAt(const QByteArray& m, int at) {
    if (m.size() < at + 2) {
        return 0;
    }
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(m[at]) | static_cast<std::uint8_t>(m[at + 1])
                                                                             << 8);
}

}  // namespace

// On failure the object stays usable but unregistered: no thread runs, and put finishes the
// transfer with kCauseNoConnection.
TMainForm::TMainForm(const common::CapiLibrary& library, const platform::TickClock& clock)
    : library_(library), clock_(clock) {
    if (!library_.loaded()) {
        return;
    }
    unsigned id = 0;
    // MessageBufferSize 3881 is only computed: libcapi20 sizes its buffers itself.
    if (library_.entry().capi20_register(2, 8, 130, &id) != 0) {
        return;
    }
    appl_ = static_cast<std::uint16_t>(id);
    registered_ = true;
    // Started last, because the loop reads appl_ and needs the queue members to be constructed.
    thread_ = std::thread([this] { threadLoop(); });
}

TMainForm::~TMainForm() {
    stop_ = true;
    if (thread_.joinable()) {
        thread_.join();
    }
    if (registered_) {
        library_.entry().capi20_release(appl_);
    }
    // Still set when the log was opened but no DISCONNECT_IND was handled.
    if (log_ != nullptr) {
        log_->CloseProtFile();
    }
}

void TMainForm::threadLoop() {
    const auto& e = library_.entry();
    while (!stop_) {
        timeval timeout{0, kWaitMicroseconds};
        if (e.capi20_waitformessage(appl_, &timeout) != 0 || stop_) {
            continue;
        }
        unsigned char* buffer = nullptr;
        while (!stop_ && e.capi20_get_message(appl_, &buffer) == 0 && buffer != nullptr) {
            // A CAPI message starts with its total length, low byte first, and has a header of 8
            // bytes; anything shorter ends this round of fetching.
            const int length = buffer[0] | buffer[1] << 8;
            if (length < 8) {
                break;
            }
            QByteArray copy(reinterpret_cast<const char*>(buffer), length);
            // DATA_B3_IND: the data lie behind the 64-bit pointer at offset 22; keep them after the message.
            if (buffer[4] == 0x86 && buffer[5] == 0x82 && length >= 30) {
                std::uint64_t pointer = 0;
                // Offset 22 is not aligned for a 64-bit value, hence memcpy instead of a cast.
                std::memcpy(&pointer, buffer + 22, sizeof pointer);
                const int dataLength = buffer[16] | buffer[17] << 8;
                if (pointer != 0) {
                    // The data are copied before handle can send DATA_B3_RESP, which gives the
                    // block back to CAPI. Behind a message of 30 bytes they start at offset 30,
                    // where handle looks for them.
                    copy += QByteArray(reinterpret_cast<const char*>(static_cast<std::uintptr_t>(pointer)),
                                       dataLength);
                }
            }
            {
                std::lock_guard l(queueLock_);
                queue_.push_back(std::move(copy));
            }
            // Woken after the lock is released, since the waiter's condition takes the same lock.
            arrived_.wake();
        }
    }
}

std::int64_t TMainForm::nowMs() const {
    return clock_.now() * platform::kTickMilliseconds;
}

void TMainForm::log(const QString& line) {
    if (log_ != nullptr) {
        log_->WriteInProtFile(line);
    }
}

// A failure has already finished the transfer when this returns, so callers in handle can ignore
// the result.
bool TMainForm::put(const QByteArray& message) {
    if (!registered_) {
        finish(kCauseNoConnection);
        return false;
    }
    log(capimsg::sentLogLine(message));
    QByteArray copy = message;
    if (library_.entry().capi20_put_message(appl_, reinterpret_cast<unsigned char*>(copy.data())) != 0) {
        finish(kCauseNoConnection);
        return false;
    }
    return true;
}

// The first cause wins; later calls do nothing. The flags are set before the callback, so it sees
// a finished transfer with its ticks stopped.
void TMainForm::finish(std::uint16_t cause) {
    if (finished_) {
        return;
    }
    finished_ = true;
    taskOn_ = false;
    if (OnFinished) {
        OnFinished(cause);
    }
}

void TMainForm::wmFinalInit() {
    if (!finished_) {
        put(capimsg::listenReq(appl_));
    }
}

// An empty sender is replaced by the originator for the dialogue, while the log block shows the
// sender as passed. finished_ is not reset, so an object serves one transfer.
bool TMainForm::Start(const QByteArray& sender, const QByteArray& receiver, const QString& message,
                      const QByteArray& dialNumber, SmsProtocol protocol, const QByteArray& table,
                      SmsLog* log, const QByteArray& originator) {
    const QByteArray text = translateMessage(message, table);
    dialogue_ =
        std::make_unique<SmsDialogue>(protocol, receiver, text, sender.isEmpty() ? originator : sender);
    plci_ = ncci_ = 0;
    nextTickMs_ = 0;
    log_ = log;
    if (log_ != nullptr && log_->OpenProtFile()) {
        const QStringList lines = {
            QStringLiteral("Protokoll vom ") +
                QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")),
            QStringLiteral(" "),
            QStringLiteral("Information"),
            QStringLiteral("-----------"),
            QStringLiteral("Sender:    ") + QString::fromLatin1(sender),
            QStringLiteral("Receiver:  ") + QString::fromLatin1(receiver),
            QStringLiteral("MSG:       ") + message,
            QStringLiteral("Provider   ") + QString::fromLatin1(dialNumber),
            protocol == SmsProtocol::Tap ? QStringLiteral("Typ:       TAP")
                                         : QStringLiteral("Typ:       UCP"),
            QStringLiteral("--"),
            QStringLiteral(" "),
            QStringLiteral("Capi-Messages"),
            QStringLiteral("-------------"),
        };
        for (const QString& line : lines) {
            log_->WriteInProtFile(line);
        }
    } else {
        // Without an open file the pointer is dropped, which turns log() into a no-op.
        log_ = nullptr;
    }
    if (dialNumber.size() > capimsg::kMaxDialDigits) {
        finish(kCauseNoConnection);
        return false;
    }
    return put(capimsg::connectReq(appl_, dialNumber));
}

// Starts the clearing but does not wait for it; Process must run on to handle the replies. With a
// B3 connection, DISCONNECT_B3_IND leads to DISCONNECT_REQ, and DISCONNECT_IND then finishes.
void TMainForm::ForceDisconnect() {
    if (ncci_ != 0) {
        put(capimsg::disconnectB3Req(appl_, ncci_));
    } else if (plci_ != 0) {
        put(capimsg::disconnectReq(appl_, plci_));
    } else {
        finish(kCauseNoConnection);
    }
}

// Replaces whatever was still waiting to be sent.
void TMainForm::SendB3Data(std::uint32_t ncci, const QByteArray& text) {
    sendQueue_ = text;
    sendNextChunk(ncci);
}

// Called once by SendB3Data and then for each DATA_B3_CONF: 25 bytes leave as 10, 10 and 5, and
// the last confirmation finds the queue empty.
void TMainForm::sendNextChunk(std::uint32_t ncci) {
    if (sendQueue_.isEmpty()) {
        return;
    }
    const QByteArray chunk = sendQueue_.left(kChunk);
    sendQueue_.remove(0, chunk.size());
    put(capimsg::dataB3Req(appl_, ncci, chunk));
}

void TMainForm::handle(const QByteArray& m) {
    if (m.size() < 8) {
        return;
    }
    log(capimsg::receivedLogLine(m));
    // Offsets into params are 8 less than offsets into the message; the first four bytes hold the
    // connection id.
    const QByteArray params = m.mid(8);
    const std::uint32_t id = dwordAt(params, 0);
    switch (capimsg::commandWord(m)) {
        case capimsg::kConnectConf:
            plci_ = id;
            return;
        case capimsg::kConnectB3Conf:
            ncci_ = id;
            return;
        case capimsg::kDataB3Conf:
            sendNextChunk(id);
            return;
        case capimsg::kConnectInd:
            put(capimsg::connectResp(appl_, id, 7));
            return;
        case capimsg::kConnectActiveInd:
            put(capimsg::idResp(appl_, 0x03, id));
            // The B3 connection is requested just while the dialogue is in state 0; otherwise the
            // call is cleared.
            if (dialogue_ && dialogue_->state() == 0) {
                put(capimsg::connectB3Req(appl_, id));
            } else {
                put(capimsg::disconnectReq(appl_, id));
            }
            return;
        case capimsg::kDisconnectInd: {
            put(capimsg::idResp(appl_, 0x04, id));
            plci_ = 0;
            // The reason follows the PLCI: bytes 90 34 give 0x3490.
            const std::uint16_t reason = wordAt(params, 4);
            if (log_ != nullptr) {
                log_->WriteInProtFile(QStringLiteral("    "));
                log_->CloseProtFile();
                log_ = nullptr;
            }
            finish(reason);
            return;
        }
        case capimsg::kInfoInd:
            put(capimsg::idResp(appl_, 0x08, id));
            return;
        case capimsg::kConnectB3ActiveInd:
            put(capimsg::idResp(appl_, 0x83, id));
            sendQueue_.clear();
            if (dialogue_) {
                dialogue_->connected();
            }
            taskOn_ = true;
            nextTickMs_ = nowMs() + kTickMs;
            return;
        case capimsg::kDisconnectB3Ind:
            put(capimsg::idResp(appl_, 0x84, id));
            taskOn_ = false;
            // With ncci_ at 0, a later ForceDisconnect clears the call itself.
            ncci_ = 0;
            put(capimsg::disconnectReq(appl_, plci_));
            return;
        case capimsg::kDataB3Ind: {
            const int length = wordAt(params, 8);
            // Skips a block whose data were not appended; the response below is sent in either
            // case, so that CAPI can reuse the block.
            if (dialogue_ && m.size() >= 30 + length) {
                dialogue_->received(m.mid(30, length));
            }
            put(capimsg::dataB3Resp(appl_, id, wordAt(params, 10)));
            return;
        }
        default:
            return;  // logged only
    }
}

void TMainForm::protocolTick() {
    if (!dialogue_) {
        return;
    }
    const StepOutput out = dialogue_->tick(nowMs());
    for (const QString& line : out.log) {
        log(line);
    }
    if (!out.send.isEmpty()) {
        SendB3Data(ncci_, out.send);
    }
    if (out.disconnectB3) {
        put(capimsg::disconnectB3Req(appl_, ncci_));
    }
}

// Each pass empties the queue first, then runs one due tick, and looks at the deadline when
// neither is left. The dialogue thus has the received bytes before its tick.
void TMainForm::Process(const platform::TickTimer& deadline) {
    for (;;) {
        for (;;) {
            QByteArray next;
            {
                std::lock_guard l(queueLock_);
                if (queue_.empty()) {
                    break;
                }
                next = std::move(queue_.front());
                queue_.pop_front();
            }
            handle(next);
            if (finished_) {
                return;
            }
        }
        if (taskOn_ && nowMs() >= nextTickMs_) {
            // Advances from the due time, not from now, so late ticks are made up: with 200 ms
            // ticks, one due at 1000 and handled at 1450 is followed at once by those for 1200 and
            // 1400.
            nextTickMs_ += kTickMs;
            protocolTick();
            continue;
        }
        if (finished_ || deadline.expired()) {
            return;
        }
        // Wait for a message, the next dialogue tick or the deadline, whichever comes first.
        std::int64_t expiry = deadline.expiryTick();
        if (taskOn_) {
            // Rounded up, so as not to wake before the tick is due: with 10 ms per clock tick,
            // 1005 ms becomes 101, not 100.
            const std::int64_t tickAt =
                (nextTickMs_ + platform::kTickMilliseconds - 1) / platform::kTickMilliseconds;
            expiry = std::min(expiry, tickAt - 1);
        }
        platform::TickTimer until(clock_, 0);
        until.restart(expiry - clock_.now());
        platform::waitFor(
            arrived_,
            [this] {
                std::lock_guard l(queueLock_);
                return !queue_.empty();
            },
            platform::Deadline::at(until));
    }
}

}  // namespace plugins::sms
