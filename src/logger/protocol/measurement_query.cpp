// The measurement query of one logger (IxonCycle) and its receive handler.
//
// A reply is taken only from bytes that came after its try's request and only from the reply's head
// on: a try that timed out may still be answered (a reply tail can come late), and such stray bytes
// must never head the next try's buffer, where a short reply's first five bytes are covered by no
// sum. So a retry first waits for a quiet line, the buffer is armed just before the request goes
// out, and the handler drops whatever comes before the head "$?N".
#include "foundation/settings/accessors.h"
#include "foundation/time/rlm.h"
#include "logger/images/channel.h"
#include "logger/protocol/transfer.h"
#include "logger/protocol/transfer_internals.h"
#include "logger/services.h"

#include <QStringList>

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
        return;
    }
    // At most 27 bytes are stored; any more stay in the connection's buffer.
    const int headLength = int(kMeasurementReplyHead.size());
    for (int i = 0; i < count && received_ < kReplyBufferSize; ++i) {
        const std::uint8_t byte = line.getChar();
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

void TTransfer::waitForQuietLine(std::int64_t quietTicks, const platform::TickTimer& limit) {
    const platform::TickClock& clock = platform::tickClock();
    while (!stopMeasurement_.load() && !limit.expired()) {
        const std::int64_t last = lastMeasurementByte_.load();
        // Quiet once the clock has gone beyond the last byte's tick plus quietTicks.
        const std::int64_t quietAfter = last + quietTicks;
        const std::int64_t now = clock.now();
        if (now > quietAfter)
            return;
        const platform::TickTimer quiet(clock, quietAfter - now);
        waitUntil(quiet, [&] {
            return lastMeasurementByte_.load() != last || stopMeasurement_.load() || limit.expired();
        });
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
            {
                std::lock_guard l(receiveLock_);
                measurementArmed_ = false;
            }
            const platform::TickTimer limit(platform::tickClock(), tryTicks);
            waitForQuietLine(timeoutTicks(kQuietLineTicks), limit);
            if (stopped())
                return;
        }
        // Everything received so far is flushed; from the request on, bytes are stored again.
        FlushInBuffer();
        FlushOutBuffer();
        {
            std::lock_guard l(receiveLock_);
            buffer_.fill(0);
            received_ = 0;
            measurementArmed_ = true;
        }
        platform::TickTimer timer(platform::tickClock(), tryTicks);
        send(query);
        waitUntil(timer, [&] { return received_.load() >= expected || stopMeasurement_.load(); });
        if (stopped())
            return;
        timedOut = received_.load() < expected;
        if (timedOut) {
            platform::waitUntil(platform::Deadline::after(std::chrono::milliseconds(10)));
            timedOut = received_.load() < expected;
        }
        if (timedOut)
            continue;
        {
            std::lock_guard l(receiveLock_);
            copy = buffer_;
        }
        sums = takeMeasurementSums(copy, expected);
        if (sums.match())
            break;
        logMeasurementFailure(false, canId, channel, expected, expected, &sums);
    }

    if (timedOut) {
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
