// The instrument protocol's sending and receiving: texts go out unchanged (nothing is appended), each
// "|"-part of a command waits for the ETX that ends its answer, and the answer is the last complete
// line before that ETX. A part whose wait ran out gets no answer; as an instrument answers in order,
// its late answer is taken as its own, never as a later part's (AnswerMatcher tells them apart, by the
// answers' forms where these tell).

#include "foundation/app/global_notify.h"
#include "foundation/settings/accessors.h"
#include "foundation/text/cp850.h"
#include "foundation/util/ansi.h"
#include "logger/protocol/dect_settings.h"
#include "logger/protocol/rovora_text.h"
#include "logger/protocol/transfer.h"
#include "logger/protocol/transfer_internals.h"

#include <algorithm>

namespace logger::protocol {

namespace {
constexpr std::int64_t kCommandTicks = 40;
constexpr std::int64_t kStopTicks = 182;  // the stop command "X"
constexpr std::int64_t kSlowPauseTicks = 3;
constexpr int kLineCapacity = 255;
// A late answer is taken as its command's when it starts while the command's wait could have run out
// three times more.
constexpr std::int64_t kPlausibleWaits = 4;
// After an answer that came while another was owed and that the forms cannot tell apart, the
// instrument turns to the current command and answers it within the command's own wait; the line must
// stay quiet that long and this much more before the answer counts as the current command's and the
// owed one as lost. Where another instrument owed it, this long after it is enough for the instrument
// selected now to take the line (AnswerMatcher).
constexpr std::int64_t kTurnToNextTicks = 9;
}  // namespace

// --- receive mode 0 ---------------------------------------------------------------------------------

void TTransfer::asciiAvail(ReceivedBytes& line, int count, std::vector<QString>& traces) {
    const std::int64_t now = platform::tickClock().now();
    for (int i = 0; i < count; ++i) {
        const std::uint8_t b = line.getChar();
        answers_.byteReceived(now);
        // The line's pieces end at each CR and ETX: the byte itself is the trigger, on every route
        // (TCP lines have no data triggers of their own).
        if (b == 13 || b == 3) {
            asciiTrigger(b == 13, traces);
            continue;
        }
        const QChar c = foundation::text::fromCp850Byte(b);
        if (c.unicode() >= 32 && currentLine_.size() < kLineCapacity)
            currentLine_.append(c);
    }
    if (count > 0)
        asciiBytes_ += count;
}

void TTransfer::asciiTrigger(bool carriageReturn, std::vector<QString>& traces) {
    if (carriageReturn)
        ++crCount_;
    else
        answers_.answerEnded();
    if (carriageReturn && !currentLine_.isEmpty() && crCount_ >= 1) {
        answers_.lineEnded(currentLine_);
        traces.push_back(QStringLiteral("R: ") + currentLine_);
    }
    currentLine_.clear();
}

void TTransfer::traceLateAnswers(int count) {
    for (int i = 0; i < count; ++i)
        TraceString(QStringLiteral("Späte Antwort eines früheren Befehls"));
}

bool TTransfer::awaitAnswer(const QString& command, platform::TickTimer& timer, std::int64_t ticks) {
    const platform::TickClock& clock = platform::tickClock();
    const std::int64_t turnTicks = timeoutTicks(kTurnToNextTicks);
    for (;;) {
        const std::int64_t seen = asciiBytes_.load();
        AnswerMatcher::Match m;
        {
            std::lock_guard l(receiveLock_);
            m = answers_.match(command, clock.now(), ticks, turnTicks);
            if (m.own && m.own->hasLine)
                lastLine_ = m.own->line;
        }
        traceLateAnswers(m.lateAnswers);
        if (m.own)
            return true;
        // The instrument turns to this command only after the answers it owed before; another
        // instrument's late answer holds the line only while it is on it.
        if (m.turnsAfterLate)
            timer.restart(ticks);
        else if ((m.lateAnswers > 0 || m.owedUnderWay) && timer.expiryTick() < clock.now() + turnTicks)
            timer.restart(turnTicks);
        if (userCancel_)
            return false;
        if (m.decideAt) {
            const platform::TickTimer decide(clock, *m.decideAt - clock.now());
            waitUntil(decide, [&] { return asciiBytes_.load() != seen || userCancel_.load(); });
        } else if (timer.expired()) {
            return false;
        } else {
            waitUntil(timer, [&] { return asciiBytes_.load() != seen || userCancel_.load(); });
        }
    }
}

void TTransfer::letOwedAnswersCome() {
    const platform::TickClock& clock = platform::tickClock();
    std::optional<std::int64_t> until;
    const auto settled = [&] {
        int late = 0;
        {
            std::lock_guard l(receiveLock_);
            late = answers_.settle(clock.now());
            until = answers_.owedUntil();
        }
        traceLateAnswers(late);
        return !until;
    };
    if (settled())
        return;
    // Nothing is out now: each owed answer that comes ends a wait; the rest are let go at the last
    // tick they could plausibly come on.
    const platform::TickTimer limit(clock, *until - clock.now());
    if (!waitUntil(limit, [&] { return settled() || userCancel_.load(); }) && !userCancel_)
        settled();
}

void TTransfer::SetWaitOnReceiveChar() {
    std::lock_guard l(receiveLock_);
    waitForEtx_ = true;
}

QString TTransfer::lastAnswer() const {
    std::lock_guard l(const_cast<std::mutex&>(receiveLock_));
    return lastLine_;
}

// --- sending ----------------------------------------------------------------------------------------

bool TTransfer::sendSt(const QString& text) {
    if (foundation::settings::useSlowCom() || effectiveCharDelayMs() > 0)
        return sendSlow(foundation::util::toAnsi(text));
    if (sending_.exchange(true))
        return false;
    TraceString(QStringLiteral("S: ") + text);
    {
        std::lock_guard l(receiveLock_);
        crCount_ = 0;
    }
    const QByteArray bytes = foundation::util::toAnsi(text);
    PutBlock(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())));
    sending_ = false;
    return true;
}

bool TTransfer::sendSlow(const QByteArray& bytes) {
    if (sending_.exchange(true))
        return false;
    TraceString(QStringLiteral("S: ") + foundation::util::fromAnsi(bytes));
    {
        std::lock_guard l(receiveLock_);
        crCount_ = 0;
    }
    // The radio-modem line's character delay replaces the slow mode's pause of three ticks.
    const int ms = foundation::settings::useSlowCom() ? 0 : effectiveCharDelayMs();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (i > 0) {
            if (ms > 0)
                platform::waitUntil(platform::Deadline::after(std::chrono::milliseconds(ms)));
            else
                waitTicks(kSlowPauseTicks);
        }
        if (bytes[i] != '|') {
            const std::uint8_t b = static_cast<std::uint8_t>(bytes[i]);
            PutBlock(std::span(&b, 1));
        }
    }
    sending_ = false;
    return true;
}

bool TTransfer::sendCommand(const QString& command, const CommandTiming& timing) {
    const connect::ExchangeGate::Turn turn = gate_.enter();
    if (!turn) {
        // Another exchange runs on this thread (a message handler inside its wait): this command is
        // not sent and must not take the other one's ETX as its answer.
        commandOk_ = false;
        return false;
    }
    ModeScope mode(*this, receive_mode::kAscii);
    for (const QString& part : command.split(u'|')) {
        int late = 0;
        {
            std::lock_guard l(receiveLock_);
            // What came since the last part is owed answers' (or stray): none of it is this part's.
            late = answers_.settle(platform::tickClock().now());
            commandOk_ = false;
            if (timing.clearLast)
                lastLine_.clear();
            waitForEtx_ = true;
            etx_ = false;
        }
        traceLateAnswers(late);
        const bool sent = timing.delayed ? sendSlow(foundation::util::toAnsi(part)) : sendSt(part);
        if (!sent)
            continue;
        std::int64_t ticks = timing.delayed ? kCommandTicks : timing.ticks;
        if (!timing.delayed && part == QStringLiteral("X"))
            ticks = kStopTicks;
        ticks = timeoutTicks(ticks);
        const std::int64_t sentAt = platform::tickClock().now();
        {
            std::lock_guard l(receiveLock_);
            answers_.sent(part, sentAt);
        }
        platform::TickTimer timer(platform::tickClock(), ticks);
        const bool answered = !userCancel_ && awaitAnswer(part, timer, ticks);
        std::lock_guard l(receiveLock_);
        if (answered) {
            etx_ = true;
            commandOk_ = true;
        } else if (!part.isEmpty()) {  // an empty entry is sent as nothing and owes no answer
            answers_.owe(part, sentAt + kPlausibleWaits * std::max(ticks, timeoutTicks(kCommandTicks)));
        }
    }
    {
        std::lock_guard l(receiveLock_);
        waitForEtx_ = false;
    }
    return commandOk_;
}

bool TTransfer::sendAQSt(const QString& command) {
    return sendCommand(command, {kCommandTicks, false, false, true});
}

bool TTransfer::sendAQStDelayed(const QString& command) {
    return sendCommand(command, {kCommandTicks, true, false, false});
}

bool TTransfer::sendAQSTOwnDelayedAlive(std::int64_t ticks, const QString& command) {
    return sendCommand(command, {ticks, false, true, false});
}

bool TTransfer::MySendAQString(std::int16_t address, const QString& command) {
    return address < 0 ? sendAQStDelayed(command) : sendAQSt(command);
}

void TTransfer::SendBefehl(const QString& command) {
    if (commandBusy_.exchange(true))
        return;
    bool openedHere = false;
    if (!getOpen()) {
        SetOpen(true);
        openedHere = true;
    }
    if (getOpen()) {
        sendAQSt(command);
        if (openedHere)
            SetOpen(false);
    }
    commandBusy_ = false;
}

// --- selection and relays ---------------------------------------------------------------------------

bool TTransfer::BildeUndSendeAdresseAQ(std::int16_t address, bool force) {
    if (lastAddress_.load() == address && !force) {
        commandOk_ = true;
        return true;
    }
    const bool answered = sendAQSt(rovora::BildeAdresse(address));
    if (!answered)
        TraceString(QStringLiteral("Adressenwechsel Timeout"));
    lastAddress_ = address;
    return answered;
}

bool TTransfer::SchalteRelais(std::int16_t address, const QString& relayCommand) {
    const QString command = relayCommand.left(30);
    auto* hub = foundation::app::GlobalNotify();
    if (!getOpen() || (hub && hub->InMessung()))
        return false;
    if (hub)
        hub->SetInMessung(true);
    bool answered = false;
    // Only while no other exchange waits: a relay never queues behind a read-out.
    if (mode_.load() == receive_mode::kAscii && !gate_.busy()) {
        TraceString(QStringLiteral("Relais schalten für ") + rovora::BildeAdresse(address));
        TraceString(QStringLiteral("Relaisbefehl :") + command);
        answered = sendAQSTOwnDelayedAlive(10, rovora::BildeAdresse(address) + u'|' + command);
        // The relay's instrument is the selected one on the bus now, answered or not.
        lastAddress_ = address;
    }
    if (hub)
        hub->SetInMessung(false);
    return answered;
}

}  // namespace logger::protocol
