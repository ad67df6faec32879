#pragma once
// Call control and B-channel data on top of the CAPI access component: makes and answers calls,
// brings B3 connections up and down, sends data in blocks with at most two DATA_B3_REQ unconfirmed,
// keeps received blocks in a ring per connection, runs received audio through a DTMF detector when
// asked, and turns CAPI messages into events.
//
// Up to four B3 connections (slots 1..4). Call state: 0 no call, 1 being set up, 2 active without
// B3 connection, 3 at least one B3 connection active.
//
// Threads: messages and every event run on the CAPI thread. The waiting operations (Connect,
// SendData, WaitAllSent, DisconnectB, Disconnect) may run on the CAPI thread itself (inside an event)
// or on any other thread: on the CAPI thread their waits keep dispatching CAPI messages, elsewhere
// they park on a wait point that every handled message wakes (a local event loop on the main thread).
// The slot counters and indexes are guarded by one lock between the sender and the CAPI thread.

#include "platform/event_wait.h"
#include "plugins/isdn/capi20_base.h"
#include "plugins/isdn/dtmf_detector.h"

#include <QByteArray>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace plugins::isdn {

inline constexpr std::uint32_t kErrCallInProgress = 0x6006;
inline constexpr std::uint32_t kErrNoIncomingCall = 0x6007;
// The reason given to OnDisconnect and OnBDisconnect when the application is released during a call.
inline constexpr std::uint32_t kReasonReleased = 0x8005;
// OnRing's answer that alerts the caller instead of answering.
inline constexpr std::uint32_t kAnswerAlert = 0xF000;

enum class TProtokolB1 { HDLC_64K, TRANS_64K, V110_ASYNCH, V110_SYNCH, T30_B1, INV_HDLC_64K, ADD_56K };
enum class TProtokolB2 { X75, BITTRANS, SDLC, LAPD, T30_B2, PPP, B2_TRANSPARENT };
enum class TProtokolB3 { B3_TRANSPARENT, T90NL, ISO8208, X25, T30_B3 };
enum class TCapiInfo {
    Gebuehren,
    DatumZeit,
    Display,
    UserToUser,
    Facilities,
    DisconnectCause,
    RufStatus,
    CalledNumber
};

// Service number <-> CIP value.
std::uint16_t cipOfService(int service);
int serviceOfCip(std::uint16_t cip);
// The LISTEN_REQ masks of a set of infos and of a set of services (bit n = service n).
std::uint32_t infoMaskOf(unsigned infos);
std::uint32_t cipMaskOf(unsigned services);

struct TCallDaten {
    int service = 8;
    std::uint16_t cip = 0;
    QByteArray callingPartyNumber, callingPartySubaddress, calledPartyNumber, calledPartySubaddress;
};

struct TFaxSendInfo {
    int Resolution = 0;
    int Format = 0;
    QByteArray StationID;
    QByteArray HeaderLine;
};

// A ring of integers that keeps at most capacity - 1 entries (a push onto a full ring drops the oldest).
class TFiFoBuffer {
public:
    explicit TFiFoBuffer(int capacity) : entries_(static_cast<std::size_t>(std::clamp(capacity, 1, 128))) {}
    void Push(int value);
    int Pop();  // -1 when empty
    void Clear() { write_ = read_ = 0; }

private:
    std::vector<int> entries_;
    std::size_t write_ = 0;
    std::size_t read_ = 0;
};

class TCapi20Handler : public TCapi20Base {
public:
    static constexpr int kSlots = 4;
    static constexpr int kMaxBuffers = 4;

    TCapi20Handler();
    ~TCapi20Handler() override;

    // Properties.
    TProtokolB1 B1Protokol = TProtokolB1::HDLC_64K;
    TProtokolB2 B2Protokol = TProtokolB2::X75;
    TProtokolB3 B3Protokol = TProtokolB3::B3_TRANSPARENT;
    int Buffers() const { return buffers_; }
    void SetBuffers(int v) { buffers_ = std::clamp(v, 1, kMaxBuffers); }
    int BufferSize() const { return bufferSize_; }
    void SetBufferSize(int v) { bufferSize_ = std::clamp(v, 1, BDataBlockSize()); }
    unsigned Infos() const { return infos_; }
    void SetInfos(unsigned infos);  // a set of 1 << TCapiInfo
    QByteArray OwnNumber;           // at most 32 characters
    int Controller = 1;
    bool AutoBConnect = true;
    QByteArray OwnSubAdr;
    TFaxSendInfo FaxSendInfo;

    // Events (CAPI thread).
    std::function<std::uint32_t(const TCallDaten&)> OnRing;
    std::function<void()> OnConnect;
    std::function<void(std::uint32_t reason)> OnDisconnect;
    std::function<bool()> OnRequestBConnect;
    std::function<void(std::uint32_t ncci)> OnBConnect;
    std::function<void(std::uint32_t ncci, std::uint32_t reason)> OnBDisconnect;
    std::function<void(std::uint32_t ncci, std::uint32_t count)> OnReceive;
    std::function<void(std::uint32_t ncci)> OnSend;
    std::function<void(std::uint16_t info, const QByteArray& element)> OnInfo;
    std::function<void(std::uint32_t command, std::uint32_t sub, std::uint32_t msgId, IndicationDatenType&)>
        OnMessage;
    std::function<void(char key)> OnReceiveDTMF;

    bool Connect(const QByteArray& number, const QByteArray& subAddress, int service);
    bool AnswerCall(std::uint16_t reject);
    bool ConnectB();
    bool DisconnectB(std::uint32_t ncci);
    bool Disconnect();
    int SendData(std::uint32_t ncci, const std::uint8_t* data, int count);
    bool WaitAllSent(std::uint32_t ncci);
    bool Listen(unsigned services);
    int GetState() const { return state_; }
    int Direction() const { return direction_; }
    std::int64_t Plci() const { return plci_; }

    // For tests and the owner: the bytes queued and not yet confirmed, the unconfirmed requests and
    // the bytes received on a connection (0 when no slot holds it).
    int QueuedBytes(std::uint32_t ncci) const;
    int Unconfirmed(std::uint32_t ncci) const;
    std::uint32_t ReceivedBytes(std::uint32_t ncci) const;

    // Waits until done() holds or the deadline passed, dispatching CAPI messages when called on the
    // CAPI thread; true when done() held.
    bool waitUntil(const std::function<bool()>& done, const platform::Deadline& deadline);
    // Wakes the waits of other threads (after a change they read).
    void wakeWaiters() { changed_.wake(); }

protected:
    void HandleMessage(std::uint32_t command, std::uint32_t sub, std::uint32_t msgId,
                       IndicationDatenType& d) override;
    void BeforeRelease() override;

private:
    struct Block {
        int length = 0;
        std::uint16_t handle = 0;
        int state = 0;  // send: 0 free, 1 filled, 2 sent
        std::vector<std::uint8_t> data;
    };
    struct Slot {
        bool inUse = false;
        std::int64_t ncci = -1;
        int unconfirmed = 0;
        std::uint32_t received = 0;
        int queued = 0;
        int recvWrite = 1, recvRead = 1, sendWrite = 1, sendRead = 1;
        int blockSize = 0, blockCount = 0;
        std::unique_ptr<TDTMFDetector> dtmf = std::make_unique<TDTMFDetector>();
        std::array<Block, kMaxBuffers + 1> receive;  // 1-based
        std::array<Block, kMaxBuffers + 1> send;
    };

    int AllocConnection();
    Slot* slotOf(std::uint32_t ncci);
    const Slot* slotOf(std::uint32_t ncci) const;
    void FreeConnection(std::uint32_t ncci);
    void FreeSlot(Slot& s);
    void FreeAllConnections();
    void SendNextBlock(std::uint32_t ncci);
    void ReceiveData(std::uint32_t ncci, const IndicationDatenType& d);
    BProtocol BuildBProtocol() const;
    QByteArray partyNumber(bool connected) const;
    void confirmation(std::uint32_t command, std::uint32_t msgId, IndicationDatenType& d);
    void indication(std::uint32_t command, std::uint32_t msgId, IndicationDatenType& d);

    int buffers_ = 2;
    int bufferSize_ = 2048;
    unsigned infos_ = 0;
    unsigned listenServices_ = 0;
    std::atomic<int> state_{0};
    std::atomic<int> direction_{0};
    std::atomic<std::int64_t> plci_{-1};
    std::atomic<int> pendingRing_{-1};
    std::atomic<int> activeB3_{0};
    std::atomic<bool> connectConf_{false};
    int lastService_ = 8;
    mutable std::recursive_mutex lock_;
    std::array<Slot, kSlots + 1> slots_;  // 1-based
    TFiFoBuffer ring_{128};
    platform::WaitPoint changed_;
};

}  // namespace plugins::isdn
