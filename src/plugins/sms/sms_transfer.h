#pragma once
// One SMS transfer over ISDN: registers its own CAPI application, dials the SMS centre (X.75 data
// call), brings up the B3 connection, runs the TAP or UCP dialogue (sms_dialogue) and clears down.
//
// Threads: the CAPI thread only waits for messages, fetches each one (with its data) and queues a
// copy; everything else runs on the job's thread inside Process(), which handles the queued
// messages and the 200 ms dialogue tick in one wait (a local event loop on the main thread). The
// CAPI thread is joined before the application is released.
//
// A failed registration or put ends the transfer at once (finished, no connection) instead of
// leaving the job to its time-outs.

#include "platform/event_wait.h"
#include "platform/tick_clock.h"
#include "plugins/common/capi_library.h"
#include "plugins/sms/sms_dialogue.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace plugins::sms {

class SmsLog;

// The finished event's cause when no connection existed to clear.
inline constexpr std::uint16_t kCauseNoConnection = 255;

class TMainForm {
public:
    TMainForm(const common::CapiLibrary& library, const platform::TickClock& clock);
    ~TMainForm();
    TMainForm(const TMainForm&) = delete;
    TMainForm& operator=(const TMainForm&) = delete;

    bool registered() const { return registered_; }

    // The job's posted start-up: LISTEN_REQ.
    void wmFinalInit();
    // Starts a transfer: log start block (with a log), CONNECT_REQ. False when the CONNECT_REQ could
    // not be put (the transfer has then finished).
    bool Start(const QByteArray& sender, const QByteArray& receiver, const QString& message,
               const QByteArray& dialNumber, SmsProtocol protocol, const QByteArray& table, SmsLog* log,
               const QByteArray& originator);
    // Clears whatever connection exists, or finishes at once with cause 255.
    void ForceDisconnect();
    // Handles messages and ticks until the transfer finished or the deadline passed.
    void Process(const platform::TickTimer& deadline);

    std::function<void(std::uint16_t cause)> OnFinished;
    bool success() const { return dialogue_ && dialogue_->success(); }
    bool finished() const { return finished_; }

private:
    void threadLoop();
    bool put(const QByteArray& message);
    void handle(const QByteArray& message);
    void protocolTick();
    void SendB3Data(std::uint32_t ncci, const QByteArray& text);
    void sendNextChunk(std::uint32_t ncci);
    void finish(std::uint16_t cause);
    void log(const QString& line);
    std::int64_t nowMs() const;

    const common::CapiLibrary& library_;
    const platform::TickClock& clock_;
    bool registered_ = false;
    std::uint16_t appl_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex queueLock_;
    std::deque<QByteArray> queue_;
    platform::WaitPoint arrived_;

    SmsLog* log_ = nullptr;
    std::uint32_t plci_ = 0;
    std::uint32_t ncci_ = 0;
    std::unique_ptr<SmsDialogue> dialogue_;
    QByteArray sendQueue_;
    bool taskOn_ = false;
    std::int64_t nextTickMs_ = 0;
    bool finished_ = false;
};

}  // namespace plugins::sms
