// EEPROM image read ("?E"), write ("%E" and "%R") and the image CRC query ("?C"), and the replies the
// program owes the device during a block transfer.
#include "logger/protocol/transfer.h"
#include "logger/protocol/transfer_internals.h"

#include <cmath>

namespace logger::protocol {

namespace {

// Base times in seconds, each passed through timeoutTicks before use. kSilencePauseSeconds is a
// pause that is waited out; the others are limits for an answer.
constexpr std::int64_t kWriteVerdictSeconds = 2;
constexpr std::int64_t kBlockVerdictSeconds = 5;
constexpr std::int64_t kSilencePauseSeconds = 7;
constexpr std::int64_t kCrcSeconds = 2;
constexpr int kWriteAttempts = 3;
// Counters compared with this start at 1, so two refusals are tolerated and the third ends the
// attempt.
constexpr int kRefusalLimit = 3;

// Overall time of an image read: 7 s for one block, else 1.666666667 s a block, rounded.
std::int64_t imageReadSeconds(int blocks) {
    if (blocks == 1)
        return 7;
    // Four blocks get 7 s, six get 10 s and ten get 17 s.
    return std::llround(blocks * 1.666666667);
}

}  // namespace

// --- owed replies ---------------------------------------------------------------------------------

void TTransfer::armReplies() {
    // Must run before the request is sent: without the timer scheduleReply does nothing, and the
    // device would get no answer to its first block.
    std::lock_guard l(receiveLock_);
    replyTimer_ = std::make_unique<platform::TickTimer>(platform::tickClock(), 0);
    pendingReply_.reset();
    replyPending_ = false;
}

// Drops a reply still owed and removes the timer, so blocks arriving later are no longer answered.
void TTransfer::disarmReplies() {
    std::lock_guard l(receiveLock_);
    pendingReply_.reset();
    replyPending_ = false;
    replyTimer_.reset();
}

// Only notes the reply; sendDueReply sends it from the waiting thread once one tick has passed. It
// takes no lock itself, while sendDueReply reads these members under receiveLock_, so the caller
// has to hold that lock. A reply not yet sent is replaced by the newer one.
void TTransfer::scheduleReply(const Telegram& telegram, bool flushFirst) {
    if (!replyTimer_)
        return;
    pendingReply_ = telegram;
    pendingFlush_ = flushFirst;
    replyTimer_->restart(1);
    replyPending_ = true;
}

void TTransfer::sendDueReply() {
    Telegram telegram;
    bool flush = false;
    {
        // The reply is taken out under the lock but sent after its release, so reception is not
        // blocked while the telegram goes out. Clearing it here also ensures it is sent once.
        std::lock_guard l(receiveLock_);
        if (!replyPending_ || !replyTimer_ || !replyTimer_->expired() || !pendingReply_)
            return;
        telegram = *pendingReply_;
        flush = pendingFlush_;
        pendingReply_.reset();
        replyPending_ = false;
        if (dump_)
            dump_->append(telegram.toByteArray());
    }
    if (flush)
        FlushInBuffer();
    send(telegram);
}

// Waits for done while sending the replies that fall due in the meantime. Returns true only when
// done holds and no reply is owed, and false when the timer runs out first. The idle function, if
// given, runs once per pass.
bool TTransfer::waitServingReplies(const platform::TickTimer& timer, const std::function<bool()>& done,
                                   const std::function<void()>& idle) {
    for (;;) {
        sendDueReply();
        if (idle)
            idle();
        // The last block sets complete_ and schedules its acknowledgement together, so stopping on
        // done alone would leave the device without that reply.
        if (done() && !replyPending_)
            return true;
        if (timer.expired())
            return false;
        if (replyPending_) {
            const platform::TickTimer* reply = nullptr;
            {
                std::lock_guard l(receiveLock_);
                reply = replyTimer_.get();
            }
            // With a reply owed, the next thing to wait for is its due time, cut short if the
            // overall time ends first.
            if (reply)
                waitUntil(*reply, [&] { return timer.expired(); });
        } else {
            // A newly scheduled reply also ends this wait, so that the next pass can serve it.
            waitUntil(timer, [&] { return done() || replyPending_.load(); });
        }
    }
}

// Clears the verdict of the previous exchange and must come before the send, or a quick answer
// would be wiped. For image writing, phase 0 expects two replies and judges the second, while
// phase 1 judges the next one.
void TTransfer::resetReply(int phase) {
    std::lock_guard l(receiveLock_);
    position_ = 0;
    phase_ = phase;
    accepted_ = false;
    refused_ = false;
    complete_ = false;
}

void TTransfer::setImageProgress(ImageProgress progress) {
    std::lock_guard l(eventLock_);
    imageProgress_ = std::move(progress);
}

void TTransfer::reportImageProgress(int step) {
    ImageProgress progress;
    {
        // The callback is copied and then called without the lock, so it may itself call
        // setImageProgress without a deadlock.
        std::lock_guard l(eventLock_);
        progress = imageProgress_;
    }
    if (progress)
        progress(*this, step);
}

// --- read -----------------------------------------------------------------------------------------

bool TTransfer::IxonQueryE2(std::int32_t canId, std::uint8_t typeCode) {
    const connect::ExchangeGate::Turn turn = gate_.enter();
    if (!turn || !getOpen())
        return false;
    wakeUp();
    const int blocks = readBlockCountOfType(typeCode);
    {
        // Done before the request goes out, because imageReadAvail needs the expected block count
        // as soon as data arrives.
        std::lock_guard l(receiveLock_);
        blockBuffer_.clear();
        imageBlocks_ = blocks;
    }
    platform::TickTimer timer(platform::tickClock(),
                              timeoutTicks(platform::secondsToTicks(imageReadSeconds(blocks))));
    ModeScope scope(*this, receive_mode::kImageRead);
    armReplies();
    send(telegram::readImage(canId));
    // complete_ is tested again because the wait also ends successfully when the query was
    // cancelled.
    const bool ok =
        waitServingReplies(timer, [&] { return complete_.load() || queryCancelled(); }) && complete_.load();
    disarmReplies();
    std::lock_guard l(receiveLock_);
    // What arrived of a failed read stays in the buffer, but it does not count as an image.
    blockBuffer_.setComplete(ok ? blocks : 0);
    return ok;
}

// Sorts the incoming bytes by phase: 0 is the acknowledgement, 1 the head, and from 2 on phase_ -
// 1 is the block number. State is kept between calls, so a block may arrive in pieces of any
// length.
void TTransfer::imageReadAvail(ReceivedBytes& line, int count) {
    for (int i = 0; i < count; ++i) {
        const std::uint8_t b = line.getChar();
        if (phase_ == 0 || phase_ == 1) {
            // The acknowledgement of "?E" (5 bytes), then the head (7 bytes); neither is examined.
            area_[position_++] = b;
            if (position_ == (phase_ == 0 ? int(kShortReplyLength) : int(kTransferHeadLength))) {
                ++phase_;
                position_ = 0;
            }
            continue;
        }
        const int k = phase_ - 1;
        if (k > imageBlocks_ || k > kImageBufferBlocks)
            continue;  // beyond the expected blocks
        auto block = blockBuffer_.block(k);
        block[std::size_t(position_++)] = b;
        if (position_ < kImageBlockSize)
            continue;
        // Reset before the check, so a refused block is overwritten from its start when it comes
        // again; phase_ stays the same in that case.
        position_ = 0;
        if (PruefeBlockCRC16(block)) {
            ++phase_;
            // With six blocks, phase 7 is the last block, and its good CRC moves phase_ to 8,
            // which completes the read.
            if (phase_ > imageBlocks_ + 1)
                complete_ = true;
            scheduleReply(telegram::acknowledge('?', 'E'), false);
        } else {
            // The device sends the same block again after the refusal.
            scheduleReply(telegram::refuse('?', 'E'), true);
        }
    }
}

// --- write ----------------------------------------------------------------------------------------

bool TTransfer::IxonSendE2(std::int32_t canId, const images::TIxon200& image) {
    // The bytes sent come from blockBuffer_, while image supplies only its kind and struct size.
    // The same image must therefore have been packed beforehand; the check covers only the number
    // of blocks.
    const connect::ExchangeGate::Turn turn = gate_.enter();
    if (!turn || !getOpen() || blockBuffer_.completeBlocks() < blockCountOfKind(image.kind()))
        return false;
    ModeScope scope(*this, receive_mode::kImageWrite);
    bool accepted = false;
    // Each attempt starts again with the announcement, also when the previous one failed in the
    // middle of the blocks.
    for (int attempt = 0; attempt < kWriteAttempts && !accepted; ++attempt) {
        wakeUp();
        resetReply(0);
        send(telegram::announceImageWrite(image.GetStructSize(), canId));
        platform::TickTimer timer(platform::tickClock(),
                                  timeoutTicks(platform::secondsToTicks(kWriteVerdictSeconds)));
        waitUntil(timer, [&] { return accepted_.load() || refused_.load(); });
        // A refusal outweighs an acceptance if both have arrived.
        accepted = accepted_.load() && !refused_.load();
        if (accepted)
            accepted = sendImageBlocks(image);
    }
    return accepted;
}

bool TTransfer::sendImageBlocks(const images::TIxon200& image) {
    const int blocks = blockCountOfKind(image.kind());
    // One count for the whole sending: a device that refuses block after block is not written on.
    int refusals = 1;
    for (int j = 1; j <= blocks;) {
        bool accepted = false;
        while (!accepted) {
            resetReply(1);
            // Returns no result: success or failure shows only in the flags that the following
            // wait examines.
            sendOneBlock(j);
            platform::TickTimer timer(platform::tickClock(),
                                      timeoutTicks(platform::secondsToTicks(kBlockVerdictSeconds)));
            waitUntil(timer, [&] { return accepted_.load() || refused_.load(); });
            if (refused_.load()) {
                if (++refusals > kRefusalLimit)
                    return false;
                // The refused block is sent again from its first telegram.
                continue;
            }
            if (!accepted_.load())
                return false;  // no verdict: the whole sending ends
            accepted = true;
        }
        reportImageProgress(j * kWriteStepsPerBlock);
        ++j;
    }
    return true;
}

// Sends one block as 16 telegrams of 8 bytes, waiting for a verdict after each but the last. The
// last carries bytes 120 to 127 and with them the CRC, so its answer judges the whole block.
void TTransfer::sendOneBlock(int block) {
    const auto bytes = blockBuffer_.block(block);
    int refusals = 1;
    for (int i = 1; i <= kWriteStepsPerBlock;) {
        // The last telegram is answered by two replies, of which the second counts, hence phase 0
        // there.
        resetReply(i < kWriteStepsPerBlock ? 1 : 0);
        send(telegram::imageBytes(std::span<const std::uint8_t, 8>(bytes.data() + (i - 1) * 8, 8)));
        if (i == kWriteStepsPerBlock)
            return;  // its two replies are the block verdict the caller waits for
        platform::TickTimer timer(platform::tickClock(),
                                  timeoutTicks(platform::secondsToTicks(kWriteVerdictSeconds)));
        waitUntil(timer, [&] { return accepted_.load() || refused_.load(); });
        if (refused_.load()) {
            if (++refusals > kRefusalLimit) {
                // The block is given up: the caller's wait for its verdict runs out, and the
                // sending ends. Sending the block again would start it anew at a device that
                // is still inside it.
                resetReply(1);
                // The reset just above removed the refusal, since the caller would otherwise take
                // it as a refused block and repeat it.
                return;
            }
            // i is unchanged, so the same 8 bytes go out again.
            continue;
        }
        if (!accepted_.load()) {
            // Step -1 tells the progress callback that the device is silent. After the pause the
            // caller still waits for its block verdict, so a device that stays silent costs 2 + 7
            // + 5 s in base times before the sending ends.
            reportImageProgress(-1);
            waitTicks(timeoutTicks(platform::secondsToTicks(kSilencePauseSeconds)));
            return;
        }
        // Steps run on across blocks: telegram 5 of block 3 is step 2 * 16 + 5 = 37.
        reportImageProgress((block - 1) * kWriteStepsPerBlock + i);
        ++i;
    }
}

// Collects replies of 5 bytes and judges one by its first byte. Any other first byte sets neither
// flag, and the waiting side then runs into its time limit.
void TTransfer::imageWriteAvail(ReceivedBytes& line, int count) {
    for (int i = 0; i < count; ++i) {
        area_[position_++] = line.getChar();
        if (position_ < int(kShortReplyLength))
            continue;
        position_ = 0;
        if (phase_ == 0) {
            phase_ = 1;  // the first of two replies is not judged
            continue;
        }
        phase_ = 0;
        if (area_[0] == kRefuseByte)
            refused_ = true;
        else if (area_[0] == kAcceptByte)
            accepted_ = true;
    }
}

// --- CRC ------------------------------------------------------------------------------------------

TTransfer::CrcAnswer TTransfer::queryImageCrc(std::int32_t canId, std::uint16_t expected,
                                              std::uint16_t& deviceCrc) {
    // Stays 0 whenever the result is NoAnswer.
    deviceCrc = 0;
    const connect::ExchangeGate::Turn turn = gate_.enter();
    if (!turn || !getOpen())
        return CrcAnswer::NoAnswer;
    wakeUp();
    ModeScope scope(*this, receive_mode::kImageCrc);
    send(telegram::queryImageCrc(canId));
    platform::TickTimer timer(platform::tickClock(), timeoutTicks(platform::secondsToTicks(kCrcSeconds)));
    waitUntil(timer, [&] { return accepted_.load() || refused_.load() || queryCancelled(); });
    if (refused_.load()) {
        // A refusal is known by its first byte; the rest of it must not reach the next exchange.
        waitUntil(timer, [&] {
            std::lock_guard l(receiveLock_);
            return position_ >= int(kShortReplyLength);
        });
        return CrcAnswer::NoAnswer;
    }
    // Also the way out after a cancelled query, which sets neither flag.
    if (!accepted_.load())
        return CrcAnswer::NoAnswer;
    {
        std::lock_guard l(receiveLock_);
        deviceCrc =
            judgeCrcReply(std::span<const std::uint8_t, kCrcReplyLength>(area_.data(), kCrcReplyLength)).crc;
    }
    return deviceCrc == expected ? CrcAnswer::Same : CrcAnswer::Differs;
}

// True means only that no difference was found: a refusal, a silent device or a closed line gives
// true as well, with deviceCrc 0. Callers that must tell these apart need queryImageCrc.
bool TTransfer::QueryCRC16(std::int32_t canId, std::uint16_t expected, std::uint16_t& deviceCrc) {
    return queryImageCrc(canId, expected, deviceCrc) != CrcAnswer::Differs;
}

void TTransfer::crcAvail(ReceivedBytes& line, int count) {
    for (int i = 0; i < count; ++i) {
        // position_ stays at the full length, unlike in imageWriteAvail, so the finished reply
        // remains in area_ for queryImageCrc to read. Surplus bytes are still fetched to take them
        // off the line.
        if (position_ >= int(kCrcReplyLength)) {
            line.getChar();  // beyond the reply
            continue;
        }
        area_[position_++] = line.getChar();
        // Tested after every byte because a refusal is shorter than a CRC reply and would never
        // fill it.
        if (refusedSoFar(std::span<const std::uint8_t>(area_.data(), position_)))
            refused_ = true;
        // A full reply with another beginning is not accepted, and the query then ends by its time
        // limit.
        if (position_ == int(kCrcReplyLength) && area_[0] == '$' && area_[1] == '?' && area_[2] == 'C')
            accepted_ = true;
    }
}

}  // namespace logger::protocol
