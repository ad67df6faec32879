#include "logger/protocol/transfer.h"

#include "foundation/app/global_notify.h"
#include "foundation/services.h"
#include "foundation/settings/accessors.h"
#include "foundation/settings/program_folder.h"
#include "foundation/time/rlm.h"
#include "foundation/util/ansi.h"
#include "foundation/util/file_lookup.h"
#include "foundation/util/whole_file.h"
#include "logger/images/channel.h"
#include "logger/protocol/dect_settings.h"
#include "logger/protocol/transfer_internals.h"
#include "logger/services.h"
#include "platform/message_target.h"
#include "platform/tick_clock.h"

#include <algorithm>
#include <limits>

namespace logger::protocol {

// --- mode -----------------------------------------------------------------------------------------

TTransfer::ModeScope::ModeScope(TTransfer& engine, std::uint8_t mode, platform::TickTimer* byteTimer,
                                std::int64_t byteTimerTicks)
    : engine_(engine) {
    std::lock_guard l(engine_.receiveLock_);
    saved_ = engine_.mode_.load();
    engine_.position_ = 0;
    engine_.phase_ = 0;
    engine_.discarded_ = 0;
    engine_.area_.fill(0);
    engine_.accepted_ = false;
    engine_.refused_ = false;
    engine_.complete_ = false;
    engine_.scanRecords_.clear();
    engine_.probeReply_.clear();
    engine_.byteTimer_ = byteTimer;
    engine_.byteTimerTicks_ = byteTimerTicks;
    engine_.mode_ = mode;
}

TTransfer::ModeScope::~ModeScope() {
    std::lock_guard l(engine_.receiveLock_);
    engine_.byteTimer_ = nullptr;
    engine_.mode_ = saved_;
}

// --- engine ---------------------------------------------------------------------------------------

TTransfer::TTransfer() = default;
TTransfer::~TTransfer() = default;

TTransfer& Trans() {
    static TTransfer engine;
    return engine;
}

void TTransfer::setActiveLine(ProtocolLine* line) {
    line_ = line;
}

bool TTransfer::UsesModem() const {
    ProtocolLine* l = line_.load();
    return l && l->usesModem();
}

bool TTransfer::UsesTCPIP() const {
    ProtocolLine* l = line_.load();
    return l && l->usesTcp();
}

int TTransfer::PutBlock(std::span<const std::uint8_t> bytes) {
    ProtocolLine* l = line_.load();
    return l ? l->putBlock(bytes) : 0;
}

void TTransfer::FlushInBuffer() {
    if (ProtocolLine* l = line_.load())
        l->flushIn();
}

void TTransfer::FlushOutBuffer() {
    if (ProtocolLine* l = line_.load())
        l->flushOut();
}

void TTransfer::send(const Telegram& telegram) {
    PutBlock(telegram.bytes());
}

std::int64_t TTransfer::timeoutTicks(std::int64_t ticks) const {
    return ticks * effectiveTimeOutFactor();
}

bool TTransfer::waitUntil(const platform::TickTimer& timer, const std::function<bool()>& done) {
    {
        std::lock_guard l(waitTimersLock_);
        waitTimers_.push_back(&timer);
    }
    // The wait stops counting for clockCanMove() the moment its condition holds, before its thread
    // comes back to act on what it waited for: a hand-moved clock must not run on in between.
    bool registered = true;
    const auto unregister = [&] {
        std::lock_guard l(waitTimersLock_);
        if (registered)
            waitTimers_.erase(std::find(waitTimers_.begin(), waitTimers_.end(), &timer));
        registered = false;
    };
    const auto tested = [&] {
        // The wakes are counted before the condition reads what they announced, and the count is
        // published only once the wait has acted on the test's outcome.
        const std::uint64_t wakes = wakes_.load();
        const bool holds = done();
        if (holds)
            unregister();
        wakesTested_ = wakes;
        return holds;
    };
    ++clockWaits_;
    const bool result = platform::waitFor(wake_, tested, platform::Deadline::at(timer));
    --clockWaits_;
    unregister();
    return result;
}

void TTransfer::wakeWaits() {
    ++wakes_;
    wake_.wake();
}

bool TTransfer::clockCanMove() const {
    // Bytes or a cancel that woke the wait come first: the wait must have tested its condition since.
    // Read before the timers: a wait that has seen the last wake and ended is gone from them.
    if (wakesTested_.load() != wakes_.load())
        return false;
    std::lock_guard l(waitTimersLock_);
    return !waitTimers_.empty() && std::none_of(waitTimers_.begin(), waitTimers_.end(),
                                                [](const platform::TickTimer* t) { return t->expired(); });
}

void TTransfer::waitTicks(std::int64_t ticks) {
    platform::TickTimer timer(platform::tickClock(), ticks);
    waitUntil(timer, [] { return false; });
}

void TTransfer::setProtocolBusy(bool busy) {
    if (auto* hub = foundation::app::GlobalNotify())
        hub->setProtocolBusy(busy);
}

void TTransfer::resetMessTimer() {
    const std::int64_t ticks = foundation::settings::GetTimeOutTicksOnline();
    std::lock_guard l(receiveLock_);
    onlineTimer_ = std::make_unique<platform::TickTimer>(platform::tickClock(), ticks);
}

void TTransfer::setStopMeasurement(bool stop) {
    stopMeasurement_ = stop;
    wakeWaits();
}

void TTransfer::startCycle(std::int64_t endTick, std::function<bool()> ended) {
    cycleEndTick_ = endTick;
    cycleUnanswered_ = false;
    std::lock_guard l(cycleEndLock_);
    cycleEnded_ = std::move(ended);
}

void TTransfer::endCycle() {
    startCycle(std::numeric_limits<std::int64_t>::max());
}

bool TTransfer::cycleEnded() const {
    std::function<bool()> ended;
    {
        std::lock_guard l(cycleEndLock_);
        ended = cycleEnded_;
    }
    return ended && ended();
}

void TTransfer::setScanEvent(ScanEvent event) {
    std::lock_guard l(eventLock_);
    scanEvent_ = std::move(event);
}

// --- receive dispatch -----------------------------------------------------------------------------

void TTransfer::BasisComTriggerAvail(ReceivedBytes& line, int count) {
    std::vector<QString> traces;
    {
        std::lock_guard l(receiveLock_);
        switch (mode_.load()) {
            case receive_mode::kAscii:
                // The instrument protocol's answers (rovora_send.cpp). All announced bytes are read,
                // so nothing stale of a logger network reaches the next exchange.
                asciiAvail(line, count, traces);
                break;
            case receive_mode::kAsciiMemory:
                memoryAvail(line, count);
                break;
            case receive_mode::kMeasurement:
                measurementAvail(line, count);
                break;
            case receive_mode::kScan:
                scanAvail(line, count);
                break;
            case receive_mode::kClock:
            case receive_mode::kHeartbeat:
            case receive_mode::kAlarm:
            case receive_mode::kReset:
            case receive_mode::kAlarmTime:
                shortReplyAvail(line, count);
                break;
            case receive_mode::kWakeUp:
                discardAvail(line, count, 27);
                break;
            case receive_mode::kProbe:
                probeAvail(line, count);
                break;
            case receive_mode::kPresence:
                presenceAvail(line, count);
                break;
            case receive_mode::kImageRead:
                imageReadAvail(line, count);
                break;
            case receive_mode::kImageWrite:
                imageWriteAvail(line, count);
                break;
            case receive_mode::kImageCrc:
                crcAvail(line, count);
                break;
            case receive_mode::kMemoryClear:
            case receive_mode::kMemoryPrepare:
                memoryAckAvail(line, count);
                break;
            case receive_mode::kMemoryRead:
                memoryReadAvail(line, count);
                break;
            case receive_mode::kPumpSwitch:
                pumpAvail(line, count, false);
                break;
            case receive_mode::kPumpQuery:
                pumpAvail(line, count, true);
                break;
            default:
                break;  // the bytes stay in the connection's buffer
        }
    }
    wakeWaits();
    for (const QString& t : traces)
        TraceString(t);
}

void TTransfer::BasisComTriggerData(ReceivedBytes&, std::uint16_t) {
    // Carriage return and ETX matter only to the instrument protocol's modes, whose byte handlers
    // take them from the bytes themselves (TCP lines fire no data triggers).
}

void TTransfer::discardAvail(ReceivedBytes& line, int count, int limit) {
    for (int i = 0; i < count && discarded_ < limit; ++i, ++discarded_)
        line.getChar();
}

void TTransfer::shortReplyAvail(ReceivedBytes& line, int count) {
    for (int i = 0; i < count; ++i) {
        area_[position_++] = line.getChar();
        if (position_ < int(kShortReplyLength))
            continue;
        position_ = 0;
        const ShortReply r =
            judgeShortReply(std::span<const std::uint8_t, kShortReplyLength>(area_.data(), 5));
        if (r.verdict == Verdict::Refused)
            refused_ = true;
        if (r.verdict == Verdict::Accepted)
            accepted_ = true;
        if (!r.checksumOk) {
            // Still judged by the first byte alone; the mismatch is counted and traced.
            ++shortReplyChecksumErrors_;
            TraceString(
                QStringLiteral("Kurzantwort mit falscher Prüfsumme: ") +
                QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(area_.data()), 5).toHex(' ')));
        }
    }
}

// --- wake-up ----------------------------------------------------------------------------------------

void TTransfer::Aufwecken() {
    const connect::ExchangeGate::Turn turn = gate_.enter();
    if (turn)
        wakeUp();
}

void TTransfer::wakeUp() {
    // At most one wake-up in three seconds, counted on the monotonic tick clock: a wall clock set back
    // must not hold the wake-up back for as long as the step.
    const std::int64_t now = platform::tickClock().now();
    ProtocolLine* line = line_.load();
    if (!line) {
        setProtocolBusy(false);
        return;
    }
    const std::int32_t last = line->lastWakeUp();
    if (last != foundation::time::kInvalidTime && now - last < platform::secondsToTicks(3))
        return;
    if (line->usesModem()) {
        line->setLastWakeUp(static_cast<std::int32_t>(now));
        setProtocolBusy(false);
        return;
    }
    {
        ModeScope mode(*this, receive_mode::kWakeUp);
        setProtocolBusy(true);
        send(telegram::wakeUp());
        // Whatever the devices say to the wake-up byte within one tick is read and dropped.
        waitTicks(1);
        line->flushIn();
        line->flushOut();
    }
    line->setLastWakeUp(static_cast<std::int32_t>(now));
    setProtocolBusy(false);
}

// --- deferred main-window calls --------------------------------------------------------------------

void TTransfer::setwParamAdd(std::uint16_t parameter) {
    std::lock_guard l(callLock_);
    calls_.Push(static_cast<std::int16_t>(parameter));
}

void TTransfer::Abarbeiten() {
    for (;;) {
        std::int16_t value = 0;
        {
            std::lock_guard l(callLock_);
            if (!calls_.Pop(value))
                return;
        }
        platform::postMessage(platform::mainMessageTarget(), foundation::main_messages::kFormCallNow,
                              static_cast<platform::WParam>(static_cast<std::uint16_t>(value)), 0);
    }
}

// --- trace ------------------------------------------------------------------------------------------

void TTransfer::TraceString(const QString& text) {
    if (!foundation::settings::TraceComConnection())
        return;
    foundation::util::appendWhole(foundation::util::findFileNoCase(foundation::settings::programmPfad(),
                                                                   QStringLiteral("FM4TRACE.LOG")),
                                  foundation::util::toAnsi(text) + "\r\n");
}

}  // namespace logger::protocol
