// The short exchanges of the engine: clock setting, heartbeat, bus scan, the system probe and the
// presence query.
#include "foundation/settings/accessors.h"
#include "foundation/time/rlm.h"
#include "logger/protocol/clock_throttle.h"
#include "logger/protocol/transfer.h"
#include "logger/protocol/transfer_internals.h"

namespace logger::protocol {

namespace {

constexpr std::int64_t kScanSeconds = 7;
constexpr std::int64_t kPresenceSeconds = 5;

// The conversion fills its references in the order month, second, minute, hour, year, day, while
// ClockFields starts with the year. All six share one type, so a swapped pair would still compile.
ClockFields clockFieldsOf(std::int32_t secs) {
    std::uint16_t month = 0, second = 0, minute = 0, hour = 0, year = 0, day = 0;
    foundation::time::rlm().ConvertSecsToDateTime(secs, month, second, minute, hour, year, day);
    return {year, month, day, hour, minute, second};
}

}  // namespace

// A refusal ends the wait early but gives the same false as a timeout; callers cannot tell the two
// apart. SendUhrZeit and heartbeat both call wakeUp first, as this method does not.
bool TTransfer::shortExchange(std::uint8_t mode, const Telegram& telegram, std::int64_t seconds) {
    ModeScope scope(*this, mode);
    send(telegram);
    platform::TickTimer timer(platform::tickClock(), timeoutTicks(platform::secondsToTicks(seconds)));
    waitUntil(timer, [&] { return accepted_.load() || refused_.load(); });
    return accepted_.load();
}

// --- clock ------------------------------------------------------------------------------------------

void TTransfer::QueryOnlineUhrZeit() {
    // Selects the throttle's MultiCouldSetNext rule for the following SendUhrZeit calls and starts
    // a new pass, so failures left from an earlier pass do not count in this one.
    onlineClock_ = true;
    clockFailedInPass_ = false;
}

// Leaves clockFailedInPass_ as it is: the normal SendUhrZeit that closes the pass still has to see
// whether an earlier network failed.
void TTransfer::QueryNormalUhrzeit() {
    onlineClock_ = false;
}

// True means either that the device accepted the time or that the throttle held the setting back,
// so it does not prove that a telegram went out.
bool TTransfer::SendUhrZeit() {
    const connect::ExchangeGate::Turn turn = gate_.enter();
    if (!turn)
        return false;
    const std::int32_t now = foundation::time::rlm().GetMomentanesDatum();
    const bool online = onlineClock_.load();
    TLastTimeSet& throttle = TLastTimeSet::LastTimeSet();
    const bool allowed = online ? throttle.MultiCouldSetNext(now) : throttle.CouldSetNext(now);
    if (!allowed) {
        // A throttled normal call closes the pass too. If the failure mark stayed set, it would
        // make a later successful setting revert the throttle.
        if (!online)
            clockFailedInPass_ = false;
        return true;
    }
    bool ok = false;
    // A connection that is not open leaves ok false and so counts as a failure of the pass.
    if (getOpen()) {
        wakeUp();
        // The second is added before the split into calendar fields, so it carries over correctly:
        // 23:59:59 becomes 00:00:00 of the next day.
        ok = shortExchange(receive_mode::kClock, telegram::setClock(clockFieldsOf(now + 1)));
    }
    if (!ok)
        clockFailedInPass_ = true;
    // The normal rule ends a pass over the networks (or is the only setting). When any network of
    // the pass failed, the throttle does not move, so the next cycle tries again; after a success
    // the interval holds.
    if (!online) {
        if (clockFailedInPass_)
            throttle.RevertLastSetting();
        clockFailedInPass_ = false;
    }
    // The result speaks for this network alone. If an earlier network failed and this closing one
    // succeeded, the throttle has been reverted and true is still returned.
    return ok;
}

// --- heartbeat --------------------------------------------------------------------------------------

bool TTransfer::SendHeartbeat() {
    const connect::ExchangeGate::Turn turn = gate_.enter();
    return turn && heartbeat();
}

// Takes no turn at the gate itself; SendHeartbeat holds one around the call.
bool TTransfer::heartbeat() {
    if (!getOpen())
        return false;
    wakeUp();
    return shortExchange(receive_mode::kHeartbeat, telegram::heartbeat());
}

// --- bus scan ---------------------------------------------------------------------------------------

void TTransfer::ScanCanBus() {
    const connect::ExchangeGate::Turn turn = gate_.enter();
    if (!turn || !getOpen())
        return;
    wakeUp();
    // The same tick count starts the timer and is handed to the scope as the restart value. As
    // scanAvail restarts the timer at each byte, the seven seconds limit the silence on the line,
    // not the whole scan.
    const std::int64_t ticks = timeoutTicks(platform::secondsToTicks(kScanSeconds));
    platform::TickTimer timer(platform::tickClock(), ticks);
    // Declared after the timer it points to, so it is destroyed before it.
    ModeScope scope(*this, receive_mode::kScan, &timer, ticks);
    send(telegram::scanBus());
    std::vector<std::array<std::uint8_t, kScanRecordLength>> found;
    // Moves the queued records into the local list under receiveLock_. Used as a wait condition,
    // it ends the wait as soon as one record is there.
    auto takeFound = [&] {
        std::lock_guard l(receiveLock_);
        found.insert(found.end(), scanRecords_.begin(), scanRecords_.end());
        scanRecords_.clear();
        return !found.empty();
    };
    for (;;) {
        // The devices found so far are reported here, on the caller's thread, not on the thread
        // that receives the bytes.
        const bool done = waitUntil(timer, [&] { return complete_.load() || takeFound(); });
        ScanEvent event;
        {
            // The handler is copied under the lock and called after its release, so a handler that
            // needs eventLock_ does not block on it.
            std::lock_guard l(eventLock_);
            event = scanEvent_;
        }
        // When complete_ ends the wait, the condition stops before takeFound, so the last records
        // may still be queued and are fetched here.
        takeFound();
        for (const auto& r : found) {
            const ScanRecord record = readScanRecord(r);
            if (event)
                event(*this, record.canId, record.typeCode);
        }
        // Records left in the list would end the next wait at once and be reported a second time.
        found.clear();
        if (!done || complete_.load())
            break;
    }
}

// phase_ and position_ are members because a reply may arrive split over several calls; each call
// goes on where the last one stopped.
void TTransfer::scanAvail(ReceivedBytes& line, int count) {
    for (int i = 0; i < count; ++i) {
        if (byteTimer_)
            byteTimer_->restart(byteTimerTicks_);
        area_[position_++] = line.getChar();
        if (phase_ == 0) {
            // The acknowledgement of "&S".
            if (position_ == int(kShortReplyLength)) {
                phase_ = 1;
                position_ = 0;
            }
            continue;
        }
        // The end telegram is shorter than a record, so the test is made once the length of a
        // short reply is in. If it fails, the bytes stay in area_ and the record goes on filling.
        if (position_ == int(kShortReplyLength) &&
            isScanEnd(std::span<const std::uint8_t>(area_.data(), 5))) {
            complete_ = true;
            position_ = 0;
        } else if (position_ == int(kScanRecordLength)) {
            std::array<std::uint8_t, kScanRecordLength> record;
            std::copy_n(area_.begin(), kScanRecordLength, record.begin());
            scanRecords_.push_back(record);
            position_ = 0;
        }
    }
}

// --- system probe -----------------------------------------------------------------------------------

bool TTransfer::isSystemAvailable() {
    // With the setting off, the system counts as available and nothing is sent.
    if (!foundation::settings::querySysAvailable())
        return true;
    const connect::ExchangeGate::Turn turn = gate_.enter();
    if (!turn || !getOpen())
        return false;
    wakeUp();
    // The first character may take kProbeTicks; after each one probeAvail restarts the timer with
    // the much shorter value given to the scope.
    platform::TickTimer timer(platform::tickClock(), timeoutTicks(kProbeTicks));
    ModeScope scope(*this, receive_mode::kProbe, &timer, timeoutTicks(1));
    send(telegram::systemProbe());
    // Any text counts; the wait ends one tick after the last character.
    waitUntil(timer, [] { return false; });
    std::lock_guard l(receiveLock_);
    return !probeReply_.isEmpty();
}

void TTransfer::probeAvail(ReceivedBytes& line, int count) {
    for (int i = 0; i < count; ++i) {
        probeReply_.append(char(line.getChar()));
        if (byteTimer_)
            byteTimer_->restart(byteTimerTicks_);
    }
}

// --- presence ---------------------------------------------------------------------------------------

bool TTransfer::DeviceIsThere(std::int32_t canId) {
    // Over a modem the device is taken as present without a query.
    if (UsesModem())
        return true;
    const connect::ExchangeGate::Turn turn = gate_.enter();
    if (!turn || !getOpen())
        return false;
    wakeUp();
    const std::int64_t ticks = timeoutTicks(platform::secondsToTicks(kPresenceSeconds));
    platform::TickTimer timer(platform::tickClock(), ticks);
    ModeScope scope(*this, receive_mode::kPresence, &timer, ticks);
    send(telegram::presenceQuery(canId));
    waitUntil(timer, [&] { return accepted_.load() || refused_.load() || queryCancelled(); });
    // A refusal outweighs an acceptance here, unlike in shortExchange. A cancelled query gives
    // false unless an acceptance had already come in.
    return accepted_.load() && !refused_.load();
}

void TTransfer::presenceAvail(ReceivedBytes& line, int count) {
    for (int i = 0; i < count; ++i) {
        if (byteTimer_)
            byteTimer_->restart(byteTimerTicks_);
        area_[position_++] = line.getChar();
        // Tested after every byte, so a refusal is noticed without waiting for
        // kPresenceReplyLength bytes.
        if (refusedSoFar(std::span<const std::uint8_t>(area_.data(), position_)))
            refused_ = true;
        if (position_ == int(kPresenceReplyLength)) {
            // Reset whatever the verdict: a complete reply that is not accepted is dropped, and
            // the next one is collected from the start while the wait goes on.
            position_ = 0;
            if (judgePresenceReply(std::span<const std::uint8_t, kPresenceReplyLength>(area_.data(), 10)) ==
                Verdict::Accepted)
                accepted_ = true;
        }
    }
}

}  // namespace logger::protocol
