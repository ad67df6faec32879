// The measurement query of one logger (IxonCycle) and its receive handler.
//
// A reply is taken only from bytes that came after its try's request: a try that timed out may
// still be answered (a reply tail can come late), and such stray bytes must never head the next
// try's buffer, where a short reply's first five bytes are covered by no sum. So a retry first waits
// for a quiet line, and the buffer is armed just before the request goes out.
//
// Two readings of the bytes run side by side. The usual one starts at the device's head "$?N" and
// drops whatever comes before it. The other takes the first bytes after the request as the reply
// whatever their head holds (the head is covered by no sum and can be damaged on the line). A
// tail is not told by its sums: the end of a long reply (its second group and sum) has the form of
// a whole short reply's body. So the first bytes are taken only when they cannot be a tail:
// - exactly the reply's length came in the try and the line fell quiet after it: a tail that is
//   followed by the try's own reply makes the try longer than one reply;
// - no cut reply can still send that many bytes on its own. Bytes come in order, so every byte that
//   comes after a reply was cut shortens what that reply can still send. A reply is cut where a
//   try timed out after some of its bytes had come, or where bytes came between tries; what may
//   still follow is then below the longest reply. A try that heard nothing cuts no reply: its reply,
//   should it come late, comes whole.
// The usual reading's reply with nothing before it ends what an earlier reply could still send.
#include "foundation/settings/accessors.h"
#include "foundation/time/rlm.h"
#include "logger/images/channel.h"
#include "logger/protocol/transfer.h"
#include "logger/protocol/transfer_internals.h"
#include "logger/services.h"

#include <QStringList>

#include <algorithm>
#include <limits>

namespace logger::protocol {

namespace {
// Last-byte tick of a query that has received nothing yet: the line counts as quiet.
constexpr std::int64_t kNoByteYet = std::numeric_limits<std::int64_t>::min() / 4;
}  // namespace

void TTransfer::measurementAvail(ReceivedBytes& line, int count) {
    if (count > 0)
        lastMeasurementByte_ = platform::tickClock().now();
    if (!measurementArmed_) {
        // Between tries: whatever comes is read away, it belongs to no request that is out.
        for (int i = 0; i < count; ++i)
            line.getChar();
        if (count > 0)
            staleBytes_ = std::max(staleBytes_.load() - count, kMaxReplyLength - 1);
        return;
    }
    // At most 27 bytes are stored; any more stay in the connection's buffer.
    const int headLength = int(kMeasurementReplyHead.size());
    for (int i = 0; i < count && received_ < kReplyBufferSize; ++i) {
        const std::uint8_t byte = line.getChar();
        ++armedBytes_;
        if (const int first = firstCount_.load(); first < expectedReply_) {
            firstBytes_[std::size_t(first)] = byte;
            firstCount_ = first + 1;
            if (first + 1 == expectedReply_)
                firstFits_ = staleBytes_.load() < expectedReply_ && firstBytesFit();
        }
        const int at = received_.load();
        if (at < headLength && byte != kMeasurementReplyHead[at]) {
            // Not a reply's head: what came so far is stray; this byte may start the real head.
            received_ = 0;
            if (byte == kMeasurementReplyHead[0])
                buffer_[received_++] = byte;
            continue;
        }
        buffer_[received_++] = byte;
    }
}

bool TTransfer::firstBytesFit() const {
    // A reply with the usual head is the usual reading's.
    if (std::equal(kMeasurementReplyHead.begin(), kMeasurementReplyHead.end(), firstBytes_.begin()))
        return false;
    ReplyBuffer copy = firstBytes_;
    return takeMeasurementSums(copy, expectedReply_).match();
}

void TTransfer::waitForQuietLine(std::int64_t quietTicks, const platform::TickTimer& limit) {
    waitForQuiet(lastMeasurementByte_, std::numeric_limits<std::int64_t>::min(), quietTicks, limit,
                 [this] { return stopMeasurement_.load(); });
}

void TTransfer::waitForQuiet(const std::atomic<std::int64_t>& lastByte, std::int64_t earliest,
                             std::int64_t quietTicks, const platform::TickTimer& limit,
                             const std::function<bool()>& done) {
    const platform::TickClock& clock = platform::tickClock();
    while (!done() && !limit.expired()) {
        const std::int64_t last = std::max(earliest, lastByte.load());
        // Quiet once the clock has gone beyond the last byte's tick plus quietTicks.
        const std::int64_t quietAfter = last + quietTicks;
        const std::int64_t now = clock.now();
        if (now > quietAfter)
            return;
        const platform::TickTimer quiet(clock, quietAfter - now);
        waitUntil(quiet, [&] { return lastByte.load() > last || done() || limit.expired(); });
    }
}

void TTransfer::IxonCycle(std::int32_t canId, std::int32_t channel, const images::ChannelObject* first,
                          const images::ChannelObject* second, MeasurementRecord& reply) {
    const connect::ExchangeGate::Turn turn = gate_.enter();
    reply.clear();
    if (!turn || !first)
        return;
    wakeUp();

    const bool eightChannel = first->getMIxonTyp() == 1;
    const ChannelModes firstModes{first->getLoggingModus(), first->getSpeicherModus()};
    std::optional<ChannelModes> secondModes;
    if (first->getMIxonTyp() == 0 && second)
        secondModes = ChannelModes{second->getLoggingModus(), second->getSpeicherModus()};
    const int expected = expectedReplyLength(firstModes, secondModes ? &*secondModes : nullptr);
    if (expected == 0)
        return;  // nothing is logged: no query

    ProtocolLine* line = line_.load();
    const bool tcp = line && line->usesTcp();
    const bool modem = line && line->usesModem();
    const std::int64_t tryTicks = timeoutTicks(modem ? kMeasurementTicksModem
                                               : tcp ? kMeasurementTicksTcp
                                                     : kMeasurementTicksSerial);
    const auto cycleTimeOver = [this] { return platform::tickClock().now() >= cycleEndTick_.load(); };
    if (cycleUnanswered_ && cycleTimeOver()) {
        // The cycle could not reach its loggers within its time: no query goes out any more.
        markMeasurementFailed(reply, ReplyFailure::Timeout);
        return;
    }
    const Telegram query =
        eightChannel ? telegram::measurementQuery208(channel, canId) : telegram::measurementQuery(canId);
    ModeScope mode(*this, receive_mode::kMeasurement);
    {
        std::lock_guard l(receiveLock_);
        measurementArmed_ = false;
        lastMeasurementByte_ = kNoByteYet;
    }
    setProtocolBusy(true);
    const auto stopped = [&] {
        if (!stopMeasurement_.load())
            return false;
        setProtocolBusy(false);
        Abarbeiten();
        return true;
    };
    bool timedOut = false;
    ReplyBuffer copy{};
    MeasurementSums sums;
    const int tries = tcp ? 5 : 3;
    for (int attempt = 0; attempt < tries; ++attempt) {
        if (attempt > 0) {
            if (cycleTimeOver())
                break;  // the cycle's time is over: no try again
            {
                std::lock_guard l(receiveLock_);
                measurementArmed_ = false;
            }
            const platform::TickTimer limit(platform::tickClock(), tryTicks);
            waitForQuietLine(timeoutTicks(kQuietLineTicks), limit);
            if (stopped())
                return;
        }
        // Whatever held the query up (a line reopened, a heartbeat waiting out a noisy line, a clock set
        // meanwhile), it does not go out once its cycle's time is over: its value would be stored under
        // the grid point before it.
        if (cycleEnded()) {
            if (attempt > 0)
                break;  // the tries made so far decide
            setProtocolBusy(false);
            Abarbeiten();
            markMeasurementFailed(reply, ReplyFailure::Timeout);
            return;
        }
        // Everything received so far is flushed; from the request on, bytes are stored again.
        FlushInBuffer();
        FlushOutBuffer();
        {
            std::lock_guard l(receiveLock_);
            buffer_.fill(0);
            received_ = 0;
            firstBytes_.fill(0);
            firstCount_ = 0;
            firstFits_ = false;
            armedBytes_ = 0;
            expectedReply_ = expected;
            measurementArmed_ = true;
        }
        platform::TickTimer timer(platform::tickClock(), tryTicks);
        send(query);
        const auto replied = [&] { return received_.load() >= expected || firstFits_.load(); };
        waitUntil(timer, [&] { return replied() || stopMeasurement_.load(); });
        if (stopped())
            return;
        if (received_.load() < expected && firstFits_.load()) {
            // Its own limit: a reply that came at the end of the try still gets its quiet check.
            const platform::TickTimer settle(platform::tickClock(), tryTicks);
            waitForQuietLine(timeoutTicks(kQuietLineTicks), settle);
            if (stopped())
                return;
        }
        const auto firstBytesAlone = [&] {
            return firstFits_.load() && received_.load() < expected && armedBytes_.load() == expected;
        };
        const auto answered = [&] { return received_.load() >= expected || firstBytesAlone(); };
        timedOut = !answered();
        if (timedOut) {
            platform::waitUntil(platform::Deadline::after(std::chrono::milliseconds(10)));
            timedOut = !answered();
        }
        {
            std::lock_guard l(receiveLock_);
            const int heard = armedBytes_.load();
            int stale = std::max(staleBytes_.load() - heard, 0);
            if (timedOut) {
                if (heard > 0)
                    stale = std::max(stale, kMaxReplyLength - 1);  // a reply may have been cut
            } else if (received_.load() >= expected) {
                copy = buffer_;
                // Head first and nothing before it: whatever was cut before has ended.
                if (std::equal(buffer_.begin(), buffer_.begin() + expected, firstBytes_.begin()))
                    stale = 0;
            } else {
                copy = firstBytes_;
                stale = 0;  // it came alone
            }
            staleBytes_ = stale;
        }
        if (timedOut)
            continue;
        sums = takeMeasurementSums(copy, expected);
        if (sums.match())
            break;
        logMeasurementFailure(false, canId, channel, expected, expected, &sums);
    }

    ++(timedOut || !sums.match() ? queriesUnanswered_ : queriesAnswered_);
    if (timedOut) {
        cycleUnanswered_ = true;
        logMeasurementFailure(true, canId, channel, expected, received_.load(), nullptr);
        FlushInBuffer();
        heartbeat();
        markMeasurementFailed(reply, ReplyFailure::Timeout);
    } else {
        // The last try's copy, its sums already taken and zeroed.
        reply = makeMeasurementRecord(copy, sums.match() ? ReplyFailure::None : ReplyFailure::Checksum);
    }
    setProtocolBusy(false);
    Abarbeiten();
}

void TTransfer::logMeasurementFailure(bool timeout, std::int32_t canId, std::int32_t channel, int expected,
                                      int received, const MeasurementSums* sums) {
    if (!foundation::settings::cachedSettings().logTimeouts)
        return;
    auto& rlm = foundation::time::rlm();
    QStringList lines = {
        QStringLiteral(" "), timeout ? QStringLiteral("Timeout.") : QStringLiteral("Prüfsummenfehler"),
        QStringLiteral("-----------------"), QStringLiteral("CanID: %1 Kanal: %2").arg(canId).arg(channel),
        QStringLiteral("Datum/Zeit: ") + rlm.ReturnDateTimeString(rlm.GetMomentanesDatum())};
    if (timeout) {
        lines << QStringLiteral("Bytes erwartet: %1 Erhalten: %2").arg(expected).arg(received);
    } else {
        lines << QStringLiteral("   Q1:        %1").arg(sums->q1)
              << QStringLiteral("   Q1-Ber.:   %1").arg(sums->q1Computed);
        if (sums->longForm)
            lines << QStringLiteral("   Q2:        %1").arg(sums->q2)
                  << QStringLiteral("   Q2-Ber.:   %1").arg(sums->q2Computed);
    }
    logfileAdd(lines);
}

}  // namespace logger::protocol
