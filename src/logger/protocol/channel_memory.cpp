// Channel memory of the loggers: preparing ("?" + channel) and reading ("?T") a channel's memory in
// CRC-checked blocks into the read-out stream, clearing it ("%" + channel), and the raw dump of
// everything that passed the line during a read-out.
#include "foundation/text/lang.h"
#include "foundation/time/rlm.h"
#include "foundation/util/whole_file.h"
#include "logger/protocol/readout_stream.h"
#include "logger/protocol/transfer.h"
#include "logger/protocol/transfer_display.h"
#include "logger/protocol/transfer_internals.h"

#include <QDir>

namespace logger::protocol {

namespace {

constexpr std::int64_t kPrepareSeconds = 3;
constexpr std::int64_t kClearSeconds = 5;
constexpr int kDefaultBlockLength = 128;
constexpr int kRefusalsInARow = 5;  // the sixth refusal in a row ends the read

}  // namespace

void TTransfer::setSharedTransferWindow(std::function<TransferDisplay*()> window) {
    std::lock_guard l(eventLock_);
    sharedWindow_ = std::move(window);
}

void TTransfer::setTransferBlockLenLookup(std::function<std::uint16_t(std::int32_t)> lookup) {
    std::lock_guard l(eventLock_);
    blockLenLookup_ = std::move(lookup);
}

void TTransfer::SetMemFilePath(const QString& folder) {
    std::lock_guard l(eventLock_);
    memFilePath_ = folder;
}

QString TTransfer::getMemFilePath() const {
    std::lock_guard l(eventLock_);
    return memFilePath_;
}

void TTransfer::cancelReadout() {
    // The flag is set before the waits are woken, so that a woken wait finds it when it checks its
    // condition again.
    readoutCancel_ = true;
    wakeWaits();
}

int TTransfer::memoryBlockLength(std::int32_t canId) const {
    std::function<std::uint16_t(std::int32_t)> lookup;
    {
        // The function is copied under the lock and called after its release, so it may itself use
        // the methods that take eventLock_.
        std::lock_guard l(eventLock_);
        lookup = blockLenLookup_;
    }
    const int length = lookup ? lookup(canId) : 0;
    // A length below 3 would leave no data bytes beside the CRC.
    return length < 3 ? kDefaultBlockLength : length;
}

// --- the short exchanges ----------------------------------------------------------------------------

bool TTransfer::memoryShortExchange(std::uint8_t mode, const Telegram& telegram, int phase,
                                    std::int64_t seconds) {
    ModeScope scope(*this, mode);
    // The starting phase fixes how many short replies memoryAckAvail expects, as it accepts only
    // on reaching phase 2: starting at 1 takes one reply, starting at 0 takes two. It has to be
    // set before the telegram goes out.
    resetReply(phase);
    send(telegram);
    platform::TickTimer timer(platform::tickClock(), timeoutTicks(platform::secondsToTicks(seconds)));
    const bool answered = waitUntil(timer, [&] { return accepted_.load() || refused_.load(); });
    return answered && accepted_.load() && !refused_.load();
}

// Collects short replies until phase 2. Any of them can refuse, but only the last can accept, so
// for a clear command an accept byte in the first reply is not yet success.
void TTransfer::memoryAckAvail(ReceivedBytes& line, int count) {
    for (int i = 0; i < count; ++i) {
        const std::uint8_t b = line.getChar();
        // Recorded before the phase check, so the dump also keeps bytes that arrive after the last
        // expected reply.
        if (dump_)
            dump_->append(char(b));
        if (phase_ >= 2)
            continue;
        area_[position_++] = b;
        if (position_ < int(kShortReplyLength))
            continue;
        ++phase_;
        position_ = 0;
        if (area_[0] == kRefuseByte)
            refused_ = true;
        if (phase_ == 2 && area_[0] == kAcceptByte)
            accepted_ = true;
    }
}

bool TTransfer::SpVorbereiten(std::int32_t canId, int channel) {
    const connect::ExchangeGate::Turn turn = gate_.enter();
    if (!turn || !getOpen())
        return false;
    return memoryShortExchange(receive_mode::kMemoryPrepare,
                               telegram::prepareChannelMemoryRead(channel, canId), 1, kPrepareSeconds);
}

bool TTransfer::LoescheKanalSpeicher(std::int32_t canId, int channel) {
    const connect::ExchangeGate::Turn turn = gate_.enter();
    if (!turn || !getOpen())
        return false;
    wakeUp();
    return memoryShortExchange(receive_mode::kMemoryClear, telegram::clearChannelMemory(channel, canId), 0,
                               kClearSeconds);
}

// --- the read -----------------------------------------------------------------------------------------

bool TTransfer::LeseKanalDaten(std::int32_t canId, int channel, std::int32_t startTime) {
    std::function<TransferDisplay*()> windowOf;
    QString folder;
    {
        std::lock_guard l(eventLock_);
        windowOf = sharedWindow_;
        folder = memFilePath_;
    }
    const QString text =
        foundation::text::GetText(1387, QStringLiteral("StResIxonGetChannelData")).arg(channel).arg(canId);
    // The window is asked for anew at each call and may be absent; the read-out then runs without
    // a display.
    auto show = [&] {
        if (TransferDisplay* w = windowOf ? windowOf() : nullptr) {
            w->SetMldString(text);
            w->ProgressgetBlocks(0);
            w->repaintNow();
        }
    };
    // Shown before entering the gate, so the window already names the channel while this call
    // waits for its turn.
    show();

    const connect::ExchangeGate::Turn turn = gate_.enter();
    if (!turn || !getOpen())
        return false;
    waitTicks(platform::secondsToTicks(1));
    // Whatever arrived during the second's pause is discarded here, so that it cannot be counted
    // as part of the reply to the prepare command.
    FlushInBuffer();
    FlushOutBuffer();
    wakeUp();

    QByteArray dump;
    const bool dumping = createMemFiles_.load();
    if (dumping) {
        std::lock_guard l(receiveLock_);
        // dump_ points to a local array that the receive handler appends to, so it is set and
        // cleared under the receive lock and must be null again before this method returns.
        dump_ = &dump;
    }
    bool ok = memoryShortExchange(receive_mode::kMemoryPrepare,
                                  telegram::prepareChannelMemoryRead(channel, canId), 1, kPrepareSeconds);
    if (ok) {
        show();
        ok = readBlocks(canId, startTime);
        waitTicks(10);
    }
    if (dumping) {
        {
            // Once the lock has been held here, the handler no longer touches the array, and it
            // can be written to the file without locking.
            std::lock_guard l(receiveLock_);
            dump_ = nullptr;
        }
        QString path = folder;
        if (!path.isEmpty() && !path.endsWith(QLatin1Char('/')))
            path += QLatin1Char('/');
        // Written after a failed read too, with whatever had passed by then. Station 5 and channel
        // 2 give Raw_5_2.mem; a failure to write does not change the result.
        foundation::util::WholeFile f(path + QStringLiteral("Raw_%1_%2.mem").arg(canId).arg(channel));
        if (f.open(QIODevice::WriteOnly)) {
            f.write(dump);
            f.commit();
        }
    }
    return ok;
}

bool TTransfer::SpTimeSenden(std::int32_t canId, std::int32_t startTime) {
    const connect::ExchangeGate::Turn turn = gate_.enter();
    if (!turn || !getOpen())
        return false;
    // The query names no channel, only a start time, so the channel must have been prepared with
    // SpVorbereiten beforehand.
    return readBlocks(canId, startTime);
}

bool TTransfer::readBlocks(std::int32_t canId, std::int32_t startTime) {
    // Clears a cancel left from an earlier read, which would otherwise end this one at once.
    readoutCancel_ = false;
    stopMeasurement_ = false;
    const int length = memoryBlockLength(canId);

    std::optional<ClockFields> from;
    // An invalid start time leaves the fields empty, and the query is then built without a time.
    if (startTime != foundation::time::kInvalidTime) {
        std::uint16_t month = 0, second = 0, minute = 0, hour = 0, year = 0, day = 0;
        // The conversion returns its parts in the order month, second, minute, hour, year, day,
        // whereas ClockFields is filled from year down to second; swapped arguments would compile
        // unnoticed, as all are of the same type.
        foundation::time::rlm().ConvertSecsToDateTime(startTime, month, second, minute, hour, year, day);
        from = ClockFields{year, month, day, hour, minute, second};
    }
    const Telegram query = telegram::channelMemoryFrom(from);

    std::function<TransferDisplay*()> windowOf;
    {
        std::lock_guard l(eventLock_);
        windowOf = sharedWindow_;
    }
    const std::int64_t ticks = timeoutTicks(platform::secondsToTicks(SpLeseDelay()));
    platform::TickTimer byteTimer(platform::tickClock(), ticks);
    // Hands the timer to the receive handler, which restarts it on every byte. The timer is
    // declared first so that it outlives the scope.
    ModeScope scope(*this, receive_mode::kMemoryRead, &byteTimer, ticks);
    {
        std::lock_guard l(receiveLock_);
        // The handler records only received bytes, so the query is added here, ahead of its
        // answer.
        if (dump_)
            dump_->append(query.toByteArray());
        // Sized before the query goes out, because memoryReadAvail drops block bytes while this
        // buffer is empty.
        memoryBlock_.assign(std::size_t(length), 0);
        memoryBlocks_ = 0;
        blockCounter_ = 0;
        memoryRefusals_ = 0;
        // -1 means that no head has arrived yet; it equals the initial shownHead, so nothing is
        // drawn until then.
        headBlocks_ = -1;
        blocksDone_ = 0;
    }
    armReplies();
    send(query);
    // Restarted after sending, so the time spent on preparation is not taken from the wait for the
    // first byte.
    byteTimer.restart(ticks);

    int shownHead = -1;
    int shownBlocks = 0;
    auto showProgress = [&] {
        TransferDisplay* w = windowOf ? windowOf() : nullptr;
        const int head = headBlocks_.load();
        const int done = blocksDone_.load();
        if (!w || (head == shownHead && done == shownBlocks))
            return;
        if (head != shownHead)
            w->InitializeGetBlocks(head);
        if (done != shownBlocks)
            w->ProgressgetBlocks(done);
        shownHead = head;
        shownBlocks = done;
        w->repaintNow();
    };
    // The timer measures silence, not the whole read: a long memory may take any time as long as
    // bytes keep coming. The replies scheduled by the handler are sent from within this wait.
    waitServingReplies(
        byteTimer, [&] { return refused_.load() || complete_.load() || readoutCancel_.load(); },
        showProgress);
    // The last block may end the wait before its progress was drawn, so the display is brought up
    // to date once more.
    showProgress();
    disarmReplies();
    const bool ok = complete_.load() && !refused_.load() && !readoutCancel_.load();
    std::lock_guard l(receiveLock_);
    memoryBlock_.clear();
    return ok;
}

// Runs through three phases: the short reply, the head with the number of blocks, then the blocks
// themselves, each as long as memoryBlock_. Position and phase persist between calls, so a block
// may arrive in several pieces.
void TTransfer::memoryReadAvail(ReceivedBytes& line, int count) {
    for (int i = 0; i < count; ++i) {
        const std::uint8_t b = line.getChar();
        if (dump_)
            dump_->append(char(b));
        if (byteTimer_)
            byteTimer_->restart(byteTimerTicks_);
        if (phase_ == 0) {
            area_[position_++] = b;
            if (position_ == int(kShortReplyLength)) {
                if (area_[0] == kRefuseByte)
                    refused_ = true;
                position_ = 0;
                phase_ = 1;
            }
            continue;
        }
        if (phase_ == 1) {
            area_[position_++] = b;
            if (position_ == int(kTransferHeadLength)) {
                memoryBlocks_ = blockCountOfHead(
                    std::span<const std::uint8_t, kTransferHeadLength>(area_.data(), kTransferHeadLength));
                // Holds the number of the block being received, counted from 1, not the number of
                // blocks finished.
                blockCounter_ = 1;
                headBlocks_ = memoryBlocks_;
                position_ = 0;
                phase_ = 2;
            }
            continue;
        }
        if (memoryBlock_.empty())
            continue;
        memoryBlock_[std::size_t(position_++)] = b;
        if (position_ < int(memoryBlock_.size()))
            continue;
        position_ = 0;
        // Only a block with a matching CRC reaches the stream and moves the counter. After a
        // mismatch the next block overwrites the buffer and counts under the same number.
        if (blockCrcMatches(memoryBlock_)) {
            blocksDone_ = blockCounter_;
            WriteSPInStream(memoryBlock_);
            ++blockCounter_;
            // With three blocks in the head, the counter becomes 4 after the third good one and
            // the read is complete; that block is still acknowledged below.
            if (memoryBlocks_ < blockCounter_)
                complete_ = true;
            scheduleReply(telegram::acknowledge('?', 'T'), false);
            // Refusals count only in a row: five bad blocks, a good one and five more bad ones do
            // not end the read.
            memoryRefusals_ = 0;
        } else {
            scheduleReply(telegram::refuse('?', 'T'), true);
            if (++memoryRefusals_ > kRefusalsInARow)
                refused_ = true;
        }
    }
}

}  // namespace logger::protocol
