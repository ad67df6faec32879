#pragma once
// The TCP client behind a connection to a serial-port server: the server passes the bytes of the
// data socket to and from its serial port. A second socket only connects to the server's reset port
// (9084) to make the server reset its serial port.
//
// Both sockets live on the I/O thread; the methods may be called from any thread and wait, where the
// algorithm waits, on the caller's thread (platform/event_wait.h). Received bytes are announced on
// the I/O thread as soon as the socket reports them. Socket errors never raise: they go to the error
// observer and mark the connector broken, and the next send first tries once to reopen.

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "platform/event_wait.h"

namespace logger::connect {

class IoThread;

class TTCPIPConnector {
public:
    static constexpr quint16 kDefaultDataPort = 8000;
    static constexpr quint16 kDefaultResetPort = 9084;
    // Reported through the error observer when the data socket did not open within its time.
    static constexpr std::int32_t kOpenTimeoutCode = 10060;

    TTCPIPConnector(IoThread& io, std::function<bool()> automaticRestart = {});
    ~TTCPIPConnector();
    TTCPIPConnector(const TTCPIPConnector&) = delete;
    TTCPIPConnector& operator=(const TTCPIPConnector&) = delete;

    // Both are ignored while the data socket is active. The host is an address or a name; a port text
    // that is no number gives 8000.
    void SetHost(const QString& host);
    void SetPort(const QString& port);
    void setResetPort(quint16 port);
    quint16 port() const;

    // The data socket is active (connecting or connected).
    bool getOpen() const;
    // Opens (waits until connected, an error, or 5 s) or closes the data socket.
    void SetOpen(bool open);
    bool isBroken() const { return broken_.load(); }
    // The connected data socket sends each write at once (no Nagle delay).
    bool sendsWithoutDelay() const;

    // Makes the server reset its serial port: connects the reset socket and waits 18 ticks (long) or
    // 9 ticks.
    void RemoteResetComServerPort(bool longWait);

    bool CharReady();
    // The next received byte, 0 when none is waiting.
    std::uint8_t GetChar();
    int bytesWaiting();
    void FlushInBuffer();
    void FlushOutBuffer() {}  // the socket keeps no send buffer of ours

    // Bytes the socket accepted. A broken connector first tries once to reopen (at most 2 s).
    int PutBlock(std::span<const std::uint8_t> bytes);
    void PutChar(std::uint8_t byte) { PutBlock({&byte, 1}); }

    // Observers, called on the I/O thread: received bytes waiting (count), and socket errors (a
    // Windows Sockets error code, as the program has always reported them).
    void SetOnTriggerAvail(std::function<void(int count)> observer);
    void SetOnWSError(std::function<void(std::int32_t code)> observer);

private:
    class Sockets;

    bool waitForConnect(std::int64_t ticks);
    void TryToReOpen();

    IoThread& io_;
    std::function<bool()> automaticRestart_;
    std::unique_ptr<Sockets> sockets_;  // used on the I/O thread only
    platform::WaitPoint changed_;
    std::atomic<bool> active_{false};  // mirror of the data socket's state, kept by the I/O thread
    std::atomic<bool> connected_{false};
    std::atomic<bool> errorSeen_{false};
    std::atomic<bool> closing_{false};
    std::atomic<bool> broken_{false};
};

}  // namespace logger::connect
