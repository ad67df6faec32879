// The actuators' telegrams ("&B", "&G", "&R", "&L", "&Z") and the particle pump of an eight-channel
// logger ("%P", "?P").
#include "logger/protocol/transfer.h"
#include "logger/protocol/transfer_internals.h"

namespace logger::protocol {

namespace {
constexpr std::int64_t kAlarmSeconds = 4;
constexpr std::int64_t kResetSeconds = 2;
constexpr std::int64_t kPumpTicks = 9;  // half a second
}  // namespace

bool TTransfer::SendAlarmTele(int group) {
    const connect::ExchangeGate::Turn turn = gate_.enter();
    // The turn lives until the method returns, so the wake-up, the telegram and the wait for its
    // reply all happen within one turn.
    if (!turn || !getOpen())
        return false;
    wakeUp();
    // A group of zero or less addresses the central, so 0 and -1 give the same telegram.
    return shortExchange(receive_mode::kAlarm,
                         group <= 0 ? telegram::centralAlarm() : telegram::groupAlarm(group), kAlarmSeconds);
}

bool TTransfer::SendResetTele(int group, bool resetFlag) {
    const connect::ExchangeGate::Turn turn = gate_.enter();
    if (!turn || !getOpen())
        return false;
    wakeUp();
    return shortExchange(receive_mode::kReset,
                         group <= 0 ? telegram::centralReset(resetFlag) : telegram::groupReset(group),
                         kResetSeconds);
}

bool TTransfer::SendAlarmzeit(std::int32_t seconds) {
    const connect::ExchangeGate::Turn turn = gate_.enter();
    if (!turn || !getOpen())
        return false;
    wakeUp();
    return shortExchange(receive_mode::kAlarmTime, telegram::alarmSupervisionTime(seconds), kResetSeconds);
}

// --- particle pump --------------------------------------------------------------------------------

namespace {
// Opens the engine for one exchange when it is not open, and closes it again afterwards.
class OpenForOne {
public:
    explicit OpenForOne(TTransfer& engine) : engine_(engine) {
        if (!engine_.getOpen()) {
            engine_.SetOpen(true);
            // Reads the state back because opening can fail. opened_ stays false for an engine
            // that was already open, so the destructor leaves such an engine open.
            opened_ = engine_.getOpen();
        }
    }
    ~OpenForOne() {
        if (opened_)
            engine_.SetOpen(false);
    }

private:
    TTransfer& engine_;
    bool opened_ = false;
};
}  // namespace

bool TTransfer::PartikelPumpeSchalten(std::int32_t canId, bool on) {
    // Declared before the turn and therefore destroyed after it: the turn is given back first,
    // then the engine is closed.
    OpenForOne open(*this);
    const connect::ExchangeGate::Turn turn = gate_.enter();
    if (!turn || !getOpen())
        return false;
    ModeScope scope(*this, receive_mode::kPumpSwitch);
    // The telegram counts the other way round from the parameter: 0 switches on, 1 switches off.
    // PartikelPumpeStatus reads the reported state in the same sense.
    send(telegram::pumpSwitch(on ? 0 : 1, canId));
    platform::TickTimer timer(platform::tickClock(), timeoutTicks(kPumpTicks));
    waitUntil(timer, [&] { return accepted_.load() || refused_.load(); });
    // A refusal outweighs an acceptance, and a wait that ran out leaves both flags false, which
    // also counts as failure.
    return accepted_.load() && !refused_.load();
}

bool TTransfer::PartikelPumpeStatus(std::int32_t canId, bool& running) {
    OpenForOne open(*this);
    const connect::ExchangeGate::Turn turn = gate_.enter();
    if (!turn || !getOpen())
        return false;
    ModeScope scope(*this, receive_mode::kPumpQuery);
    send(telegram::pumpQuery(canId));
    platform::TickTimer timer(platform::tickClock(), timeoutTicks(kPumpTicks));
    waitUntil(timer, [&] { return accepted_.load() || refused_.load(); });
    const bool ok = accepted_.load() && !refused_.load();
    if (ok) {
        // pumpState_ is written by the receive side, hence the lock. Without a valid answer,
        // running keeps the caller's value.
        std::lock_guard l(receiveLock_);
        running = pumpState_ == 0;
    }
    return ok;
}

// Takes bytes as they arrive, in pieces of any size: position_ and phase_ carry a half-received
// reply over to the next call.
void TTransfer::pumpAvail(ReceivedBytes& line, int count, bool query) {
    for (int i = 0; i < count; ++i) {
        area_[position_++] = line.getChar();
        if (phase_ == 0) {
            if (position_ < int(kShortReplyLength))
                continue;
            // The first short reply can only refuse; any other content just leads on to the second
            // reply, which decides.
            if (area_[0] == kRefuseByte)
                refused_ = true;
            position_ = 0;
            phase_ = 1;
            continue;
        }
        const int length = query ? int(kPumpStateLength) : int(kShortReplyLength);
        if (position_ < length)
            continue;
        position_ = 0;
        if (area_[0] == kRefuseByte)
            refused_ = true;
        else if (query && area_[0] == '?') {
            // The state is stored before accepted_ is set, because the waiting thread reads it as
            // soon as it sees that flag.
            pumpState_ = area_[3];
            accepted_ = true;
        } else if (!query && area_[0] == kAcceptByte) {
            accepted_ = true;
        }
    }
}

}  // namespace logger::protocol
