// The memory read-out of the instruments: each instrument's output is received line by line into the
// line buffers (receive mode 2) and every completed line is handed to the line list.

#include "foundation/app/global_notify.h"
#include "foundation/text/cp850.h"
#include "foundation/text/lang.h"
#include "foundation/time/time_scale.h"
#include "foundation/util/ansi.h"
#include "logger/protocol/line_buffers.h"
#include "logger/protocol/memory_readout_listener.h"
#include "logger/protocol/rovora_text.h"
#include "logger/protocol/transfer.h"
#include "logger/protocol/transfer_internals.h"
#include "logger/setup/cycle_settings.h"
#include "logger/setup/darudezo.h"

#include <QMetaObject>
#include <QStringList>

namespace logger::protocol {

namespace {
// Each received byte restarts this time, so it limits the gap between bytes and not the length of
// the whole output.
constexpr std::int64_t kSilenceSeconds = 5;
// Lies below the negative addresses -1 and -2, so the test "address <= last" does not skip them in
// the first round.
constexpr std::int16_t kBeforeFirstRead = -5;

// The call is queued to the hub's thread, so the receiving side does not wait for the handler.
// OnStatus is fetched only when the queued call runs, so a handler changed in between is
// respected.
void fireStatus() {
    auto* hub = foundation::app::GlobalNotify();
    if (!hub)
        return;
    QMetaObject::invokeMethod(
        hub,
        [hub] {
            if (const auto status = hub->OnStatus())
                status(2);
        },
        Qt::QueuedConnection);
}

void showStatus(std::int16_t address) {
    if (auto* hub = foundation::app::GlobalNotify()) {
        const QString who = address < 0 ? QStringLiteral("Therm") : rovora::BildeAdresse(address);
        hub->setVariable1String(foundation::text::GetText(1032, QStringLiteral("StResQuestAdress")).arg(who));
    }
}
}  // namespace

// The pointer is not owned. Without a listener rtmNormalModeBlock refuses to start, since nobody
// would take the lines.
void TTransfer::setMemoryReadoutListener(MemoryReadoutListener* listener) {
    std::lock_guard l(receiveLock_);
    memoryListener_ = listener;
}

void TTransfer::setFinishedReading(std::function<void(TTransfer&)> event) {
    std::lock_guard l(eventLock_);
    finishedReading_ = std::move(event);
}

// --- receive mode 2 ---------------------------------------------------------------------------------

void TTransfer::memoryAvail(ReceivedBytes& line, int count) {
    // Carriage return (13) and ETX (3) steer the read-out and are not stored. Other bytes are
    // converted from code page 850 to ANSI, and characters below 32 are dropped. The timer exists
    // only while an output is awaited, hence the test for null.
    for (int i = 0; i < count; ++i) {
        const std::uint8_t b = line.getChar();
        if (readoutTimer_)
            readoutTimer_->restart(timeoutTicks(platform::secondsToTicks(kSilenceSeconds)));
        if (b == 13 || b == 3) {
            memoryTrigger(b == 13);
            continue;
        }
        const QChar c = foundation::text::fromCp850Byte(b);
        if (c.unicode() >= 32)
            LineBuffers().append(kReceiveLineBuffer, foundation::util::toAnsiByte(c));
    }
}

void TTransfer::memoryTrigger(bool carriageReturn) {
    fireStatus();
    // An ETX ends the output and hands over no line; only a carriage return does that. The flag
    // set here is what the wait in readOneInstrument looks for.
    if (!carriageReturn) {
        if (waitForEtx_)
            etx_ = true;
        return;
    }
    ++lineCounter_;
    if (auto* hub = foundation::app::GlobalNotify())
        hub->setVariable2String(
            foundation::text::GetText(1030, QStringLiteral("StResKonvertLine")).arg(lineCounter_));
    const std::int16_t target = targetIndex_;
    // The target equals the receive buffer until readOneInstrument names the instrument's own
    // buffer, so lines arriving before that are counted but not passed on.
    if (target == kReceiveLineBuffer || !LineBuffers().handOver(kReceiveLineBuffer, target))
        return;
    if (memoryListener_)
        memoryListener_->spLesenLine(*this, target);
    // Both buffers are emptied as soon as the listener returns, so it must take what it needs from
    // the line during the call.
    LineBuffers().clear(kReceiveLineBuffer);
    LineBuffers().clear(target);
}

// --- read-out -----------------------------------------------------------------------------------------

bool TTransfer::readOneInstrument(std::int16_t address, std::int16_t& lastAddress) {
    // Reads one instrument: select it, ask whether it is a module, tell the listener, then send
    // the output command and wait for its ETX. The line counter starts anew for each instrument.
    // The return value is false when the output did not come completely, but true after a cancel,
    // which the caller recognises by userCancel_.
    showStatus(address);
    lineCounter_ = 0;
    BildeUndSendeAdresseAQ(address, false);
    if (!MySendAQString(address, QStringLiteral("A1")))
        return false;
    std::int16_t first = address;
    std::int16_t last = address;
    // Negative addresses are never asked for a module; first and last then both stay at the
    // address itself.
    const bool module = address >= 0 && PruefeObModulGeraet(first, last);
    // Tells the loop in ReadToolMemoryBlock how far this read-out reached: a module at 3 that
    // covers 3 to 6 gives 6, and the loop passes over 4, 5 and 6.
    lastAddress = last;
    MemoryReadoutListener* listener = nullptr;
    {
        // Only the pointer is fetched under the lock; the listener is called without it, so that
        // it cannot hold up or deadlock the receiving side.
        std::lock_guard l(receiveLock_);
        listener = memoryListener_;
    }
    if (listener)
        listener->NewAdress(*this, address, 1);
    MySendAQString(address, QStringLiteral("A1"));
    if (listener)
        listener->SetLoadingModulData(first, last, module);
    MySendAQString(address, QStringLiteral("N2"));

    bool complete = false;
    {
        const connect::ExchangeGate::Turn turn = gate_.enter();
        if (!turn)
            return false;
        // An answer still owed to the commands before must not end the memory output.
        letOwedAnswersCome();
        ModeScope mode(*this, receive_mode::kAsciiMemory);
        LineBuffers().allocate(address);
        {
            // Target, flags and timer must be ready before the command goes out, because the first
            // bytes may arrive while it is still being sent.
            std::lock_guard l(receiveLock_);
            LineBuffers().clear(kReceiveLineBuffer);
            targetIndex_ = address;
            etx_ = false;
            waitForEtx_ = true;
            readoutTimer_ = std::make_unique<platform::TickTimer>(platform::tickClock(), 0);
        }
        // The read-out timer is the one the handler restarts; the wait watches it.
        readoutTimer_->restart(timeoutTicks(platform::secondsToTicks(kSilenceSeconds)));
        const QString command = module ? QStringLiteral("P-04") : QStringLiteral("P04");
        // Negative addresses get the command character by character with pauses, as MySendAQString
        // does for them too.
        if (address < 0)
            sendSlow(foundation::util::toAnsi(command));
        else
            sendSt(command);
        // Three things end this wait: the ETX, a cancel, or five seconds (as adapted by
        // timeoutTicks) without a byte.
        waitUntil(*readoutTimer_, [this] { return etx_.load() || userCancel_.load(); });
        complete = etx_.load();
        {
            // The handler restarts the timer through this pointer, so it is removed under the
            // receive lock, and only after the wait that watches it is over.
            std::lock_guard l(receiveLock_);
            targetIndex_ = -1;
            waitForEtx_ = false;
            readoutTimer_.reset();
        }
        LineBuffers().release(address);
    }
    // The stop command is sent after the block above has closed: sendCommand takes its own turn at
    // the gate and would be refused while this thread still holds one.
    if (userCancel_) {
        sendAQSt(QStringLiteral("X"));
        return true;
    }
    if (!complete) {
        // Silence before the end of the output: the lines that came stay, but the read-out is
        // reported incomplete.
        outputIncomplete_ = true;
        TraceString(QStringLiteral("Speicherausgabe unvollständig: ") + rovora::BildeAdresse(address));
        return false;
    }
    return true;
}

// The return value says whether a read-out was attempted at all, ok how it went. It is false
// without a listener or while another read-out runs. An engine that cannot be opened still returns
// true, with ok false, and the finished event is raised.
bool TTransfer::rtmNormalModeBlock(const QString& /*text*/, std::int16_t address, int /*mode*/,
                                   std::int32_t /*start*/, std::int32_t /*end*/, bool& ok,
                                   std::int16_t& lastAddress) {
    {
        std::lock_guard l(receiveLock_);
        if (!memoryListener_)
            return false;
    }
    // The exchange tests and sets the flag in one step, so of two simultaneous calls only one goes
    // on.
    if (memoryOperation_.exchange(true))
        return false;
    // Preset so that the caller's loop moves past this address even when the instrument does not
    // answer.
    lastAddress = address;
    ok = false;
    bool openedHere = false;
    if (!getOpen()) {
        SetOpen(true);
        openedHere = getOpen();
    }
    auto* hub = foundation::app::GlobalNotify();
    if (getOpen()) {
        if (hub)
            hub->setUserCancel([this] { userCancel(); });
        userCancel_ = false;
        showStatus(address);
        bool answered = true;
        if (rovoraSetup().ToolIsRovora()) {
            BildeUndSendeAdresseAQ(address, false);
            answered = MySendAQString(address, QStringLiteral("A1"));
        }
        if (answered && !userCancel_) {
            LineBuffers().allocate(kReceiveLineBuffer);
            {
                std::lock_guard l(receiveLock_);
                targetIndex_ = kReceiveLineBuffer;
            }
            if (hub)
                hub->setUserCancel([this] { userCancel(); });
            userCancel_ = false;
            ok = readOneInstrument(address, lastAddress);
            LineBuffers().release(kReceiveLineBuffer);
        } else {
            // Reached with answered still true after a cancel, so ok alone does not tell a cancel
            // from a success; ReadToolMemoryBlock checks userCancel_ besides.
            ok = answered;
        }
        // The hub's callback captures this object, so it is withdrawn when the read-out ends.
        if (hub)
            hub->setUserCancel({});
        if (openedHere)
            SetOpen(false);
    }
    // The flag falls before the event is raised, so the handler may start another read-out. The
    // event is copied under its lock and called outside it, which lets the handler replace it
    // without a deadlock.
    memoryOperation_ = false;
    std::function<void(TTransfer&)> finished;
    {
        std::lock_guard l(eventLock_);
        finished = finishedReading_;
    }
    if (finished)
        finished(*this);
    return true;
}

// Reads the set-up's instruments one after another and returns true only when each attempted
// read-out succeeded and nobody cancelled. The skipping relies on ascending addresses: one that is
// not above the last address read is passed over, be it a repeat or part of a module already read.
bool TTransfer::ReadToolMemoryBlock(const QString& text, bool /*tableFlag*/) {
    setup::DArudezo& set = rovoraSetup();
    std::int16_t last = kBeforeFirstRead;
    bool first = true;
    bool allOk = true;
    std::int32_t cycle = 5;
    std::int32_t printCycle = 0;
    bool cancelled = false;
    outputIncomplete_ = false;
    for (int i = 0; i < set.getNetzLineCount(); ++i) {
        const std::int16_t address = set.getNetzAdresse(i);
        if (address <= last)
            continue;
        bool ok = false;
        if (!rtmNormalModeBlock(text, address, 0, foundation::time::kInvalidTime,
                                foundation::time::kInvalidTime, ok, last))
            continue;
        allOk = allOk && ok;
        // Reading the cycle times clears the cancel flag: a cancel of the first instrument's
        // read-out must still end the loop.
        cancelled = userCancel_.load();
        // The cycle times are taken from the first instrument read and stand for the whole set-up.
        if (first) {
            GetZyklusZeiten(address, cycle, printCycle);
            first = false;
        }
        if (cancelled || userCancel_)
            break;
    }
    cancelled = cancelled || userCancel_;
    if (cancelled)
        sendAQSt(QStringLiteral("X"));
    // When no read-out was attempted, the stored cycle settings stay as they were instead of being
    // overwritten with 5 and 0.
    if (!first) {
        rovoraCycle().SetZyklusZeit(cycle);
        rovoraCycle().SetDruckZyklus(printCycle);
    }
    return allOk && !cancelled;
}

}  // namespace logger::protocol
