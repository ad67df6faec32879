/*
 * Requests leave from the caller's thread, and their effects come back through HandleMessage,
 * which splits confirmations from indications, updates the call state, the PLCI and the slots, and
 * then wakes the waits. Outgoing data is copied into a slot's blocks by SendData and put by
 * SendNextBlock, and each block becomes free again when its DATA_B3 confirmation arrives, which
 * also starts the next one. A connection can carry data only once its slot has an NCCI, from the
 * CONNECT_B3 confirmation for an outgoing one or from the indication for an incoming one. Slot
 * contents are touched under lock_, while the call state is kept in atomics.
 */
#include "plugins/isdn/capi20_handler.h"

#include "plugins/isdn/alaw.h"

#include <algorithm>
#include <cstring>
#include <thread>

namespace plugins::isdn {
namespace {

// Covers only the wait for the CONNECT confirmation, not the time the other side takes to answer.
constexpr auto kConnectConfWait = std::chrono::milliseconds(5000);
// Applies to each wait separately: Disconnect with four connections that do not clear can take
// about 4 x 10 s plus 10 s for the call itself.
constexpr auto kClearingWait = std::chrono::milliseconds(10000);
constexpr std::uint16_t kRejectIgnore = 1;
constexpr std::uint16_t kRejectBusy = 3;

// Reads a little-endian value, so the bytes 01 02 00 00 give 0x0201. A message too short for it
// gives 0 instead of a read past the end. The top byte is widened before the shift so that a value
// from 0x80 up does not run into the sign bit of int.
std::uint32_t dwordAt(const std::vector<std::uint8_t>& raw, std::size_t at) {
    if (raw.size() < at + 4) {
        return 0;
    }
    return static_cast<std::uint32_t>(raw[at] | raw[at + 1] << 8 | raw[at + 2] << 16 |
                                      static_cast<std::uint32_t>(raw[at + 3]) << 24);
}

std::uint16_t wordAt(const std::vector<std::uint8_t>& raw, std::size_t at) {
    if (raw.size() < at + 2) {
        return 0;
    }
    return static_cast<std::uint16_t>(raw[at] | raw[at + 1] << 8);
}

QByteArray cut32(const QByteArray& b) {
    return b.left(32);
}

}  // namespace

// Services 0 and 8 and numbers outside the table give CIP 0; service 3, for example, gives 16.
std::uint16_t cipOfService(int service) {
    static constexpr std::uint16_t kCip[] = {0, 1, 4, 16, 17, 18, 2, 8, 0};
    return service >= 0 && service <= 8 ? kCip[service] : 0;
}

// Searches only 1 to 7, because 0 and 8 share CIP 0. Any value not found there becomes 8, so CIP
// 16 gives 3, while CIP 0 and CIP 5 give 8.
int serviceOfCip(std::uint16_t cip) {
    for (int s = 1; s <= 7; ++s) {
        if (cipOfService(s) == cip) {
            return s;
        }
    }
    return 8;
}

// The enum order differs from CAPI's bit order, so each bit is mapped by itself: infos 0x21
// (Gebuehren and DisconnectCause) becomes 0x40 | 0x01 = 0x41.
std::uint32_t infoMaskOf(unsigned infos) {
    auto has = [infos](TCapiInfo i) { return (infos & (1u << static_cast<unsigned>(i))) != 0; };
    std::uint32_t mask = 0;
    mask |= has(TCapiInfo::Gebuehren) ? 0x40 : 0;
    mask |= has(TCapiInfo::DatumZeit) ? 0x02 : 0;
    mask |= has(TCapiInfo::Display) ? 0x04 : 0;
    mask |= has(TCapiInfo::UserToUser) ? 0x08 : 0;
    mask |= has(TCapiInfo::Facilities) ? 0x20 : 0;
    mask |= has(TCapiInfo::DisconnectCause) ? 0x01 : 0;
    mask |= has(TCapiInfo::RufStatus) ? 0x10 : 0;
    return mask;
}

std::uint32_t cipMaskOf(unsigned services) {
    // Bit 0 overrides the other services: the wide mask is returned without looking at them.
    if ((services & 1u) != 0) {
        return 0x1FFF03FF;
    }
    std::uint32_t mask = 0;
    mask |= (services & (1u << 2)) != 0 ? 0x10 : 0;
    mask |= (services & (1u << 3)) != 0 ? 0x2 : 0;
    mask |= (services & (1u << 4)) != 0 ? 0x20010 : 0;
    mask |= (services & (1u << 5)) != 0 ? 0x40004 : 0;
    mask |= (services & (1u << 6)) != 0 ? 0x4 : 0;
    return mask;
}

// One cell stays unused so that equal indexes can mean empty. With 4 cells, three pushes leave
// write_ at 3 and read_ at 0; a fourth brings write_ to 0, so read_ moves on to 1 and the first
// value is lost.
void TFiFoBuffer::Push(int value) {
    entries_[write_] = value;
    write_ = (write_ + 1) % entries_.size();
    if (write_ == read_) {
        read_ = (read_ + 1) % entries_.size();
    }
}

int TFiFoBuffer::Pop() {
    if (write_ == read_) {
        return -1;
    }
    const int v = entries_[read_];
    read_ = (read_ + 1) % entries_.size();
    return v;
}

TCapi20Handler::TCapi20Handler() = default;

TCapi20Handler::~TCapi20Handler() {
    // Must happen here and not be left to the base destructor: by then the slots and the lock are
    // destroyed, and virtual calls no longer reach this class.
    releaseBeforeDestruction();
}

void TCapi20Handler::SetInfos(unsigned infos) {
    if (infos != infos_) {
        infos_ = infos;
        if (registered()) {
            // The info mask travels in the same request as the services, so the last services are
            // sent again with it. Before registration the new set is only stored.
            Listen(listenServices_);
        }
    }
}

// On the CAPI thread a plain wait would never end, since this thread is the one that fetches the
// awaited message; it therefore pumps messages itself. Handlers can thus run nested inside a wait,
// and state read before the wait may have changed after it.
bool TCapi20Handler::waitUntil(const std::function<bool()>& done, const platform::Deadline& deadline) {
    if (!onCapiThread()) {
        return platform::waitFor(changed_, done, deadline);
    }
    for (;;) {
        PumpMessages();
        if (done()) {
            return true;
        }
        // Without a registration no further message can come, so the wait ends even when its
        // deadline is unlimited. The condition is tested once more for a change made since the
        // last look.
        if (deadline.passed() || !registered()) {
            return done();
        }
        // At most 5 ms per round, so that the deadline and changes made by other threads are
        // noticed even when no message arrives.
        timeval timeout{0, 5000};
        library().entry().capi20_waitformessage(applicationId(), &timeout);
    }
}

QByteArray TCapi20Handler::partyNumber(bool /*connected*/) const {
    if (OwnNumber.isEmpty()) {
        // The length is given because the leading zero byte would otherwise end the string. 0xA0
        // marks the number as restricted from presentation, 0x80 below as allowed.
        return QByteArray("\x00\xA0", 2);
    }
    return QByteArray("\x00\x80", 2) + cut32(OwnNumber);
}

// The enumerators are cast straight to CAPI's protocol numbers, so their order must not change.
// The fax settings are filled in only for T30_B3.
BProtocol TCapi20Handler::BuildBProtocol() const {
    BProtocol b;
    b.b1 = static_cast<std::uint16_t>(B1Protokol);
    b.b2 = static_cast<std::uint16_t>(B2Protokol);
    b.b3 = static_cast<std::uint16_t>(B3Protokol);
    if (B3Protokol == TProtokolB3::T30_B3) {
        b.resolution = static_cast<std::uint16_t>(FaxSendInfo.Resolution);
        b.format = static_cast<std::uint16_t>(FaxSendInfo.Format);
        b.stationId = FaxSendInfo.StationID;
        b.headLine = FaxSendInfo.HeaderLine;
    }
    return b;
}

// True means that CAPI has assigned a PLCI and the call is being set up; that it is answered is
// told later by OnConnect. A refused or missing confirmation leaves plci_ at -1 and gives false.
bool TCapi20Handler::Connect(const QByteArray& number, const QByteArray& subAddress, int service) {
    if (!registered()) {
        DoError(0, 0, kErrNotRegistered);
        return false;
    }
    if (state_ != 0) {
        DoError(0, 0, kErrCallInProgress);
        return false;
    }
    CapiParameters p;
    p.id = static_cast<std::uint32_t>(Controller);
    p.cip = cipOfService(service);
    p.calledPartyNumber = QByteArray("\x80") + number;
    p.callingPartyNumber = partyNumber(false);
    if (!subAddress.isEmpty()) {
        p.calledPartySubaddress = QByteArray("\x80") + subAddress;
    }
    if (!OwnSubAdr.isEmpty()) {
        p.callingPartySubaddress = QByteArray("\x80") + OwnSubAdr;
    }
    p.bProtocol = BuildBProtocol();
    // Reset before the request is put, because the confirmation can be handled on the CAPI thread
    // before PutRequest returns, and a later reset would wipe out its result.
    plci_ = -1;
    direction_ = 1;
    connectConf_ = false;
    if (!PutRequest(capi::kConnect, p)) {
        return false;
    }
    waitUntil([this] { return connectConf_.load(); }, platform::Deadline::after(kConnectConfWait));
    return plci_ != -1;
}

bool TCapi20Handler::AnswerCall(std::uint16_t reject) {
    // The exchange lets only one caller take the pending message number; a second answer to the
    // same ring finds -1 and gets the error.
    const int pending = pendingRing_.exchange(-1);
    if (pending < 0) {
        DoError(0, 0, kErrNoIncomingCall);
        return false;
    }
    CapiParameters p;
    p.id = static_cast<std::uint32_t>(plci_.load());
    bool result = true;
    // State 0 is an answer given straight from OnRing, state 1 one given after alerting. From 2 on
    // another call is active and the ring is turned down as busy.
    if (state_ < 2) {
        p.reject = reject;
        p.bProtocol = BuildBProtocol();
        p.connectedNumber = partyNumber(true);
        if (!OwnSubAdr.isEmpty()) {
            p.connectedSubaddress = QByteArray("\x80") + OwnSubAdr;
        }
        // Marks the call as incoming, which keeps the CONNECT_ACTIVE handling from opening a B3
        // connection by itself.
        direction_ = 2;
    } else {
        DoError(0, 0, kErrCallInProgress);
        p.reject = kRejectBusy;
        result = false;
    }
    PutResponse(capi::kConnect, static_cast<std::uint16_t>(pending), p);
    return result;
}

// The NCCI is not known yet, so a slot is reserved and its number queued in ring_. The
// confirmation takes the oldest number from there, which relies on confirmations arriving in the
// order of the requests.
bool TCapi20Handler::ConnectB() {
    if (state_ != 2 && state_ != 3) {
        return false;
    }
    int slot = -1;
    {
        std::lock_guard l(lock_);
        slot = AllocConnection();
        if (slot < 0) {
            return false;
        }
        // Queued before the request goes out, since the confirmation may be handled at once on the
        // CAPI thread.
        ring_.Push(slot);
    }
    CapiParameters p;
    p.id = static_cast<std::uint32_t>(plci_.load());
    return PutRequest(capi::kConnectB3, p);
}

// An unknown NCCI counts as already disconnected. Otherwise the wait ends when the slot is freed,
// which the DISCONNECT_B3 indication does, not the confirmation; false means it was still held
// after the time limit.
bool TCapi20Handler::DisconnectB(std::uint32_t ncci) {
    {
        std::lock_guard l(lock_);
        if (slotOf(ncci) == nullptr) {
            return true;
        }
    }
    CapiParameters p;
    p.id = ncci;
    PutRequest(capi::kDisconnectB3, p);
    return waitUntil(
        [this, ncci] {
            std::lock_guard l(lock_);
            return slotOf(ncci) == nullptr;
        },
        platform::Deadline::after(kClearingWait));
}

bool TCapi20Handler::Disconnect() {
    if (plci_ == -1 && state_ == 0) {
        return true;
    }
    // The NCCIs are copied first because DisconnectB waits while slots change, and holding lock_
    // over that wait would block the CAPI thread that has to free them.
    std::vector<std::uint32_t> nccis;
    {
        std::lock_guard l(lock_);
        for (int i = 1; i <= kSlots; ++i) {
            if (slots_[i].inUse && slots_[i].ncci >= 0) {
                nccis.push_back(static_cast<std::uint32_t>(slots_[i].ncci));
            }
        }
    }
    for (std::uint32_t ncci : nccis) {
        DisconnectB(ncci);
    }
    // Looked at again because the other side may have cleared the call during the waits above, in
    // which case there is no PLCI left to disconnect.
    if (plci_ != -1) {
        CapiParameters p;
        p.id = static_cast<std::uint32_t>(plci_.load());
        PutRequest(capi::kDisconnect, p);
    }
    return waitUntil([this] { return state_ == 0; }, platform::Deadline::after(kClearingWait));
}

bool TCapi20Handler::Listen(unsigned services) {
    // Kept so that SetInfos can repeat the request. An empty set gives CIP mask 0, with which CAPI
    // signals no incoming calls.
    listenServices_ = services;
    CapiParameters p;
    p.id = static_cast<std::uint32_t>(Controller);
    p.infoMask = infoMaskOf(infos_);
    p.cipMask = cipMaskOf(services);
    p.cipMask2 = 0;
    return PutRequest(capi::kListen, p);
}

// The caller must hold lock_. The returned slot is reserved but has no NCCI, so slotOf cannot find
// it until the caller or the CONNECT_B3 confirmation stores one.
int TCapi20Handler::AllocConnection() {
    for (int i = 1; i <= kSlots; ++i) {
        Slot& s = slots_[i];
        if (s.inUse) {
            continue;
        }
        s.inUse = true;
        s.ncci = -1;
        // Sizes are fixed for the life of the connection; changed properties apply to later slots
        // only. The smaller value is taken because BDataBlockSize may have been lowered after the
        // buffer size was set.
        s.blockSize = std::min(bufferSize_, BDataBlockSize());
        s.blockCount = std::clamp(buffers_, 1, kMaxBuffers);
        s.unconfirmed = 0;
        s.received = 0;
        s.queued = 0;
        s.recvWrite = s.recvRead = s.sendWrite = s.sendRead = 1;
        s.dtmf->Reset();
        for (int b = 1; b <= s.blockCount; ++b) {
            s.receive[b] = Block{};
            s.receive[b].data.assign(static_cast<std::size_t>(s.blockSize), 0);
            s.send[b] = Block{};
            s.send[b].data.assign(static_cast<std::size_t>(s.blockSize), 0);
        }
        return i;
    }
    return -1;
}

// The pointer is valid only while the caller holds lock_. NCCIs are compared as 64-bit values, so
// the -1 of a slot without one does not match even 0xFFFFFFFF.
TCapi20Handler::Slot* TCapi20Handler::slotOf(std::uint32_t ncci) {
    for (int i = 1; i <= kSlots; ++i) {
        if (slots_[i].inUse && slots_[i].ncci == static_cast<std::int64_t>(ncci)) {
            return &slots_[i];
        }
    }
    return nullptr;
}

const TCapi20Handler::Slot* TCapi20Handler::slotOf(std::uint32_t ncci) const {
    return const_cast<TCapi20Handler*>(this)->slotOf(ncci);
}

void TCapi20Handler::FreeSlot(Slot& s) {
    s.inUse = false;
    s.ncci = -1;
    for (auto& b : s.receive) {
        b = Block{};
    }
    for (auto& b : s.send) {
        b = Block{};
    }
}

void TCapi20Handler::FreeConnection(std::uint32_t ncci) {
    std::lock_guard l(lock_);
    if (Slot* s = slotOf(ncci)) {
        FreeSlot(*s);
    }
}

// Also reaches reserved slots without an NCCI, which FreeConnection cannot find.
void TCapi20Handler::FreeAllConnections() {
    std::lock_guard l(lock_);
    for (int i = 1; i <= kSlots; ++i) {
        if (slots_[i].inUse) {
            FreeSlot(slots_[i]);
        }
    }
}

int TCapi20Handler::QueuedBytes(std::uint32_t ncci) const {
    std::lock_guard l(lock_);
    const Slot* s = slotOf(ncci);
    return s != nullptr ? s->queued : 0;
}

int TCapi20Handler::Unconfirmed(std::uint32_t ncci) const {
    std::lock_guard l(lock_);
    const Slot* s = slotOf(ncci);
    return s != nullptr ? s->unconfirmed : 0;
}

std::uint32_t TCapi20Handler::ReceivedBytes(std::uint32_t ncci) const {
    std::lock_guard l(lock_);
    const Slot* s = slotOf(ncci);
    return s != nullptr ? s->received : 0;
}

// Returns 0 when the connection is unknown at the start and count otherwise, so the result is no
// measure of confirmed bytes. With two blocks of 2048, 5000 bytes go as 2048, 2048 and 904, and
// the third part waits until block 1 is confirmed and free.
int TCapi20Handler::SendData(std::uint32_t ncci, const std::uint8_t* data, int count) {
    {
        std::lock_guard l(lock_);
        if (slotOf(ncci) == nullptr) {
            return 0;
        }
    }
    int done = 0;
    while (done < count) {
        bool gone = false;
        // Ends the wait for a lost connection as well as for a free block; gone tells the two
        // apart. The wait has no deadline, so freeing the slot is what releases a sender whose
        // connection ends.
        auto blockFree = [&] {
            std::lock_guard l(lock_);
            Slot* s = slotOf(ncci);
            gone = s == nullptr;
            return gone || s->send[s->sendWrite].state == 0;
        };
        waitUntil(blockFree, platform::Deadline::never());
        if (gone) {
            break;
        }
        {
            std::lock_guard l(lock_);
            // Looked up again because the lock was released after the wait and the slot may have
            // been freed since.
            Slot* s = slotOf(ncci);
            if (s == nullptr) {
                break;
            }
            Block& b = s->send[s->sendWrite];
            const int n = std::min(s->blockSize, count - done);
            std::memcpy(b.data.data(), data + done, static_cast<std::size_t>(n));
            b.length = n;
            b.state = 1;
            // Steps through 1 to blockCount: with two blocks, 1 becomes 2 and 2 becomes 1.
            s->sendWrite = s->sendWrite % s->blockCount + 1;
            s->queued += n;
            done += n;
        }
        SendNextBlock(ncci);
    }
    return count;
}

// Called both by senders and by the DATA_B3 confirmation. Choosing the block, marking it sent and
// moving the index happen under one lock, so two threads cannot put the same block.
void TCapi20Handler::SendNextBlock(std::uint32_t ncci) {
    CapiParameters p;
    {
        std::lock_guard l(lock_);
        Slot* s = slotOf(ncci);
        if (s == nullptr || s->unconfirmed >= 2 || s->send[s->sendRead].state != 1) {
            return;
        }
        Block& b = s->send[s->sendRead];
        p.id = ncci;
        p.b3Data = QByteArray(reinterpret_cast<const char*>(b.data.data()), b.length);
        // The block's index serves as the data handle, by which the confirmation finds the block
        // to free.
        p.dataHandle = static_cast<std::uint16_t>(s->sendRead);
        p.flags = 0;
        b.state = 2;
        ++s->unconfirmed;
        s->sendRead = s->sendRead % s->blockCount + 1;
    }
    PutRequest(capi::kDataB3, p);
}

// The queued count falls only with confirmations, so reaching 0 means that the last block was
// confirmed, not just put. A connection that ends meanwhile also finishes the wait with true.
bool TCapi20Handler::WaitAllSent(std::uint32_t ncci) {
    auto held = [this, ncci] {
        std::lock_guard l(lock_);
        const Slot* s = slotOf(ncci);
        return s != nullptr && s->queued > 0;
    };
    {
        std::lock_guard l(lock_);
        if (slotOf(ncci) == nullptr) {
            return true;
        }
    }
    SendNextBlock(ncci);
    waitUntil(
        [&] {
            SendNextBlock(ncci);
            return !held();
        },
        platform::Deadline::never());
    return true;
}

void TCapi20Handler::ReceiveData(std::uint32_t ncci, const IndicationDatenType& d) {
    std::uint32_t total = 0;
    {
        std::lock_guard l(lock_);
        Slot* s = slotOf(ncci);
        if (s == nullptr) {
            return;
        }
        Block& b = s->receive[s->recvWrite];
        // Limits the copy to the buffer made at allocation. The received count below grows by the
        // full size of the message.
        const int n = std::min<int>(static_cast<int>(d.b3Data.size()), s->blockSize);
        b.length = n;
        b.handle = wordAt(d.raw, 10);
        b.state = 0;
        std::memcpy(b.data.data(), d.b3Data.constData(), static_cast<std::size_t>(n));
        // With BITTRANS the bytes are taken as A-law samples, decoded one by one. OnReceiveDTMF
        // runs with lock_ held: the recursive mutex lets the handler query this object, but other
        // threads that need the lock wait until it returns.
        if (B2Protokol == TProtokolB2::BITTRANS && OnReceiveDTMF) {
            for (char c : d.b3Data) {
                const char key = s->dtmf->Detect(ALawToLinear(static_cast<std::uint8_t>(c)));
                if (key != '\0') {
                    OnReceiveDTMF(key);
                }
            }
        }
        s->received += static_cast<std::uint32_t>(d.b3Data.size());
        s->recvWrite = s->recvWrite % s->blockCount + 1;
        // When the write index catches up, the oldest block is given up: with two blocks, the
        // second message brings recvWrite back to 1 and moves recvRead to 2.
        if (s->recvWrite == s->recvRead) {
            s->recvRead = s->recvRead % s->blockCount + 1;
        }
        // Copied under the lock, because the event below runs without it.
        total = s->received;
    }
    if (OnReceive) {
        OnReceive(ncci, total);
    }
}

void TCapi20Handler::HandleMessage(std::uint32_t command, std::uint32_t sub, std::uint32_t msgId,
                                   IndicationDatenType& d) {
    if (sub == capi::kConf) {
        confirmation(command, msgId, d);
    } else if (sub == capi::kInd) {
        indication(command, msgId, d);
    } else if (OnMessage) {
        OnMessage(command, sub, msgId, d);
    }
    // After the handling, so that woken threads test the new state; the early returns in the two
    // handlers still lead here.
    changed_.wake();
}

void TCapi20Handler::confirmation(std::uint32_t command, std::uint32_t msgId, IndicationDatenType& d) {
    // Most confirmations carry a 4-byte id and then the info word. DATA_B3 has its handle at that
    // place and the info at 6, so its case reads both itself.
    const std::uint16_t info = wordAt(d.raw, 4);
    switch (command) {
        case capi::kConnect:
            if (info != 0) {
                DoError(command, capi::kConf, info);
            } else {
                state_ = 1;
                plci_ = dwordAt(d.raw, 0);
            }
            // Set last, and for a failure too: Connect reads plci_ as soon as this flag is true,
            // and a refusal ends its wait early.
            connectConf_ = true;
            return;
        case capi::kDisconnect:
            if (info != 0) {
                DoError(command, capi::kConf, info);
            }
            FreeAllConnections();
            return;
        case capi::kConnectB3: {
            if (info != 0) {
                DoError(command, capi::kConf, info);
            }
            // CAPI uses values up to 0x0FFF for notices on an accepted request, so the NCCI is
            // still stored after the value was reported.
            if (info <= 0x0FFF) {
                std::lock_guard l(lock_);
                const int slot = ring_.Pop();
                if (slot >= 1 && slot <= kSlots) {
                    slots_[slot].ncci = dwordAt(d.raw, 0);
                }
            }
            return;
        }
        case capi::kDataB3: {
            const std::uint32_t ncci = dwordAt(d.raw, 0);
            const std::uint16_t handle = wordAt(d.raw, 4);
            const std::uint16_t dataInfo = wordAt(d.raw, 6);
            if (dataInfo != 0) {
                DoError(command, capi::kConf, dataInfo);
            }
            {
                std::lock_guard l(lock_);
                Slot* s = slotOf(ncci);
                if (s == nullptr) {
                    return;
                }
                s->unconfirmed = std::max(0, s->unconfirmed - 1);
                // The handle indexes the block array, so values outside 1 to blockCount are
                // ignored. The length is taken off the queued count before it is cleared.
                if (handle >= 1 && handle <= s->blockCount) {
                    s->queued -= s->send[handle].length;
                    s->send[handle].state = 0;
                    s->send[handle].length = 0;
                }
            }
            if (OnSend) {
                OnSend(ncci);
            }
            // One of the two unconfirmed places is free now, so a block that was filled but had to
            // wait goes out here without help from the sender.
            SendNextBlock(ncci);
            return;
        }
        case capi::kAlert:
        case capi::kListen:
        case capi::kInfo:
        case capi::kSelectBProtocol:
        case capi::kFacility:
        case capi::kDisconnectB3:
        case capi::kResetB3:
        case capi::kConnectActive:
            if (info != 0) {
                DoError(command, capi::kConf, info);
            }
            return;
        default:
            if (OnMessage) {
                OnMessage(command, capi::kConf, msgId, d);
            }
    }
}

// Each known indication is answered with its own message number, as CAPI expects. Only the one for
// an incoming call may stay open, with its number kept in pendingRing_ until AnswerCall.
void TCapi20Handler::indication(std::uint32_t command, std::uint32_t msgId, IndicationDatenType& d) {
    switch (command) {
        case capi::kConnect: {
            TCallDaten call;
            call.cip = d.cip;
            call.service = serviceOfCip(d.cip);
            lastService_ = call.service;
            call.calledPartyNumber = cut32(d.calledPartyNumber.content());
            call.callingPartyNumber = cut32(d.callingPartyNumber.content());
            call.calledPartySubaddress = cut32(d.calledPartySubaddress.content());
            call.callingPartySubaddress = cut32(d.callingPartySubaddress.content());
            // Both are set before OnRing, because answering needs the PLCI and the message number.
            // Without a handler the call is ignored.
            plci_ = d.plci;
            pendingRing_ = static_cast<int>(msgId);
            const std::uint32_t answer = OnRing ? OnRing(call) : kRejectIgnore;
            if (answer == kAnswerAlert) {
                CapiParameters p;
                p.id = d.plci;
                PutRequest(capi::kAlert, p);
                state_ = 1;
            } else {
                AnswerCall(static_cast<std::uint16_t>(answer));
            }
            return;
        }
        case capi::kConnectActive: {
            // The call is up, so there is no ring left to answer.
            pendingRing_ = -1;
            plci_ = dwordAt(d.raw, 0);
            state_ = 2;
            CapiParameters p;
            p.id = dwordAt(d.raw, 0);
            PutResponse(capi::kConnectActive, static_cast<std::uint16_t>(msgId), p);
            if (OnConnect) {
                OnConnect();
            }
            // Only the calling side opens the B3 connection; the called side waits for the
            // indication. If OnConnect has already cleared the call, ConnectB sees the state and
            // does nothing.
            if (AutoBConnect && direction_ == 1) {
                ConnectB();
            }
            return;
        }
        // The response comes last, after the B3 connections are cleared, because it gives the PLCI
        // back to CAPI. The DisconnectB waits dispatch further messages in between, so the PLCI is
        // kept in a local copy for it.
        case capi::kDisconnect: {
            const std::uint32_t plci = dwordAt(d.raw, 0);
            if (OnDisconnect) {
                OnDisconnect(wordAt(d.raw, 4));
            }
            direction_ = 0;
            state_ = 0;
            std::vector<std::uint32_t> nccis;
            {
                std::lock_guard l(lock_);
                for (int i = 1; i <= kSlots; ++i) {
                    if (slots_[i].inUse && slots_[i].ncci >= 0) {
                        nccis.push_back(static_cast<std::uint32_t>(slots_[i].ncci));
                    }
                }
            }
            for (std::uint32_t ncci : nccis) {
                DisconnectB(ncci);
            }
            activeB3_ = 0;
            CapiParameters p;
            p.id = plci;
            PutResponse(capi::kDisconnect, static_cast<std::uint16_t>(msgId), p);
            plci_ = -1;
            return;
        }
        case capi::kInfo: {
            const std::uint16_t number = wordAt(d.raw, 4);
            QByteArray element;
            if (d.raw.size() > 6) {
                // Byte 6 holds the element's length and the data starts at 7. The length is
                // limited to what is there: in a message of 10 bytes a stated length of 5 yields
                // 3.
                const std::size_t n = std::min<std::size_t>(d.raw[6], d.raw.size() - 7);
                element =
                    QByteArray(reinterpret_cast<const char*>(d.raw.data() + 7), static_cast<qsizetype>(n));
            }
            if (OnInfo) {
                OnInfo(number, element);
            }
            CapiParameters p;
            p.id = dwordAt(d.raw, 0);
            PutResponse(capi::kInfo, static_cast<std::uint16_t>(msgId), p);
            return;
        }
        case capi::kConnectB3: {
            const std::uint32_t ncci = dwordAt(d.raw, 0);
            const bool accepted = OnRequestBConnect ? OnRequestBConnect() : true;
            // Turned down unless the owner agrees and a slot is free, so a fifth connection is
            // refused whatever OnRequestBConnect says.
            std::uint16_t reject = 1;
            if (accepted) {
                std::lock_guard l(lock_);
                const int slot = AllocConnection();
                if (slot > 0) {
                    slots_[slot].ncci = ncci;
                    reject = 0;
                }
            }
            CapiParameters p;
            p.id = ncci;
            p.reject = reject;
            PutResponse(capi::kConnectB3, static_cast<std::uint16_t>(msgId), p);
            return;
        }
        case capi::kConnectB3Active: {
            const std::uint32_t ncci = dwordAt(d.raw, 0);
            ++activeB3_;
            state_ = 3;
            CapiParameters p;
            p.id = ncci;
            PutResponse(capi::kConnectB3Active, static_cast<std::uint16_t>(msgId), p);
            bool known = false;
            {
                std::lock_guard l(lock_);
                known = slotOf(ncci) != nullptr;
            }
            if (known && OnBConnect) {
                OnBConnect(ncci);
            }
            return;
        }
        case capi::kDisconnectB3: {
            const std::uint32_t ncci = dwordAt(d.raw, 0);
            // The event comes before the slot is freed, so its handler can still read the
            // counters. Freeing it is what a waiting DisconnectB looks for.
            if (OnBDisconnect) {
                OnBDisconnect(ncci, wordAt(d.raw, 4));
            }
            FreeConnection(ncci);
            if (activeB3_ > 0) {
                --activeB3_;
            }
            // Only state 3 falls back to 2; during a DISCONNECT indication the state is already 0
            // and must stay so.
            if (activeB3_ == 0 && state_ == 3) {
                state_ = 2;
            }
            CapiParameters p;
            p.id = ncci;
            PutResponse(capi::kDisconnectB3, static_cast<std::uint16_t>(msgId), p);
            return;
        }
        case capi::kDataB3: {
            const std::uint32_t ncci = dwordAt(d.raw, 0);
            ReceiveData(ncci, d);
            // Answered even when no slot took the data, since CAPI stops delivering once too many
            // blocks are left without a response. The handle names the block being returned.
            CapiParameters p;
            p.id = ncci;
            p.dataHandle = wordAt(d.raw, 10);
            PutResponse(capi::kDataB3, static_cast<std::uint16_t>(msgId), p);
            return;
        }
        default:
            if (OnMessage) {
                OnMessage(command, capi::kInd, msgId, d);
            }
    }
}

// Ends a call locally, without requests or waits: each connection is reported and freed, then the
// call is reported with the same reason, so the owner sees the usual order of events.
void TCapi20Handler::BeforeRelease() {
    if (state_ != 0) {
        std::vector<std::uint32_t> nccis;
        {
            std::lock_guard l(lock_);
            for (int i = 1; i <= kSlots; ++i) {
                if (slots_[i].inUse && slots_[i].ncci >= 0) {
                    nccis.push_back(static_cast<std::uint32_t>(slots_[i].ncci));
                }
            }
        }
        for (std::uint32_t ncci : nccis) {
            if (OnBDisconnect) {
                OnBDisconnect(ncci, kReasonReleased);
            }
            if (activeB3_ > 0) {
                --activeB3_;
            }
            FreeConnection(ncci);
        }
        state_ = 2;
        if (OnDisconnect) {
            OnDisconnect(kReasonReleased);
        }
        // Frees what is left, such as slots reserved by ConnectB that never got an NCCI.
        FreeAllConnections();
    }
    direction_ = 0;
    state_ = 0;
    // Lets waits on other threads see the freed slots and state 0, above all those in SendData and
    // WaitAllSent, which have no deadline.
    changed_.wake();
}

}  // namespace plugins::isdn
