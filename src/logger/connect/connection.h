#pragma once
// One physical connection to a logger network: the serial port (with a dial-up modem behind it when
// the settings ask for one) or a TCP connection to a serial-port server. Several networks may share
// a connection; the manager (connection_manager.h) counts their references.
//
// Threads: the transport (serial port or TCP connector) lives on the I/O thread; every method may be
// called from any thread and reaches it through the I/O thread. Opening and closing wait on the
// caller's thread (the main thread keeps its events flowing meanwhile). The observers are called on
// the I/O thread; they must not open or close connections, and must not wait for another thread.

#include <QString>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>

#include "foundation/time/time_scale.h"
#include "logger/connect/serial_settings.h"

namespace logger::connect {

class IoThread;
class SerialLine;
class TTCPIPConnector;
class TCustomConnectionManager;

enum class ConnectionKind : std::uint8_t { Serial = 0, TcpIp = 1 };

// The last wake-up time of a freshly opened connection: none.
inline constexpr std::int32_t kNoWakeUpTime = foundation::time::kInvalidTime;

class TBasisConnection {
public:
    using BytesAvailableObserver = std::function<void(TBasisConnection&, int count)>;
    using TriggerObserver = std::function<void(TBasisConnection&, std::uint16_t trigger)>;
    using CharObserver = std::function<void(TBasisConnection&, std::uint8_t byte)>;
    using ConnectionObserver = std::function<void(TBasisConnection&)>;

    // The modem dialogue's observers (the modem monitor fills them).
    struct ModemObservers {
        ConnectionObserver modemConnected;
        ConnectionObserver modemDisconnected;
        std::function<void(int remainingSeconds)> dialCount;
        ConnectionObserver dialStarted;
        ConnectionObserver dialEnded;
        std::function<void(const QString&)> modemEvent;
    };

    // A closed connection with the next handle of the program-wide counter, no references.
    TBasisConnection(TCustomConnectionManager& manager, ConnectionKind kind);
    ~TBasisConnection();
    TBasisConnection(const TBasisConnection&) = delete;
    TBasisConnection& operator=(const TBasisConnection&) = delete;

    // Opens the connection; true when connected (at once when it already is). Raises the connection
    // errors after taking the connection down completely.
    bool connect();
    // Closes the connection and frees its transport; raises eModemDisconnectError or
    // eSerielDisconnectError after taking it down as far as possible.
    void Disconnect();

    bool getIsConnected() const { return connected_.load(); }
    std::int32_t GetConnectionHandle() const { return handle_; }
    ConnectionKind GetConnectionType() const { return kind_; }
    bool isSerial() const { return kind_ == ConnectionKind::Serial; }
    bool isTCPIP() const { return kind_ == ConnectionKind::TcpIp; }
    // A serial connection while the settings ask for the modem (asked anew every time).
    bool isModem() const;

    void AddRef() { ++references_; }
    void DelRef();
    std::int32_t GetReferenceCount() const { return references_.load(); }

    void SetIpAdress(const QString& host);
    void SetIpPort(const QString& port);
    // The host resolved to a dotted IPv4 address.
    QString GetIpAdress() const;
    QString ipHost() const;
    QString ipPort() const;

    // Stores the number for the next opening; raises eModemNowNewNumber while the connection opens
    // or closes. Re-dialling an open modem line is the modem dialogue's work.
    void SetNumber(const QString& number);
    QString number() const;

    // Hangs up a connected modem line, ignoring errors; the port stays open and the connection stays
    // connected.
    void prepareUnConnect();

    void SetisNeeded(bool needed) { needed_ = needed; }
    bool isNeeded() const { return needed_.load(); }

    // The next received byte, or 0 when none is waiting or there is no transport.
    std::uint8_t GetChar();
    void PutChar(std::uint8_t byte);
    // Bytes the transport accepted; nothing is written (0) while the connection is not connected. The
    // TCP kind sends at most the first 1024 bytes of a block.
    int PutBlock(std::span<const std::uint8_t> bytes);
    void FlushInBuffer();
    void FlushOutBuffer();
    // Writes to the open port or socket whether or not the connection counts as connected yet: the
    // modem dialogue talks to the modem while the connection opens.
    int PutBlockToPort(std::span<const std::uint8_t> bytes);

    // Handles of the CR and ETX data triggers: 0 before the serial port is open, always 0 for TCP.
    std::uint16_t GetCRTrig() const { return crTrigger_.load(); }
    std::uint16_t GetEOFTrig() const { return etxTrigger_.load(); }

    // The set-up of the open serial port as it was applied to it; nothing for the TCP kind or while
    // the port is closed.
    std::optional<SerialSettings> serialSetUp() const;

    // Whether the modem entry's no-carrier reply occurs in text; false without a modem dialogue.
    bool detectnoCarrier(const QString& text) const;

    void SetLastAufweckzeit(std::int32_t time) { lastWakeUp_ = time; }
    std::int32_t GetLastAufweckzeit() const { return lastWakeUp_.load(); }

    bool isOpening() const { return opening_.load(); }
    bool isClosing() const { return closing_.load(); }
    // While set, received bytes go to the connect-phase observer and not to the manager.
    bool inConnectPhase() const { return inConnectPhase_.load(); }
    void setInConnectPhase(bool on) { inConnectPhase_ = on; }
    bool tcpErrorSeen() const { return tcpErrorSeen_.load(); }
    // The open line failed under the program (a serial device gone or failing, the server's socket
    // dropped) and has not been reopened yet. The loss and the return are each logged once; every send
    // meanwhile tries to reopen (the serial kind at most once in kReopenPause, a modem line not at all:
    // it needs dialling). A TCP line is back once a send goes through a connection that lasted since
    // an earlier send: a server whose serial device is away takes each connection and drops it again.
    bool lineLost() const { return lineLost_.load(); }
    static constexpr std::chrono::milliseconds kReopenPause{1000};

    // Observer slots. Setting one takes effect on the I/O thread before the setter returns, so after
    // clearing a slot its observer is not called any more.
    void setOnBytesAvailable(BytesAvailableObserver observer);
    void setOnTrigger(TriggerObserver observer);
    void setOnConnectPhaseChar(CharObserver observer);
    void setModemObservers(ModemObservers observers);
    // Every byte read from the serial port outside the connect phase (what the engine reads, and what
    // is dropped while nobody listens): a modem reports a lost carrier within the data.
    void setOnModemData(CharObserver observer);
    ModemObservers modemObservers() const;

    // The TCP kind's server reset port (9084; tests use another).
    void setResetPort(quint16 port) { resetPort_ = port; }

private:
    void connectSerial();
    void connectTcpIp();
    void disconnectSerial();
    void disconnectTcpIp();
    std::shared_ptr<TTCPIPConnector> connector() const;
    void flush(bool input);
    void lineFailed();
    void lineBack();
    void reopenSerial();
    QString lineName() const;

    // Called on the I/O thread by the transport.
    void bytesAvailable(int count);
    void triggerFired(std::uint16_t trigger);
    std::uint8_t readByte();
    // A data byte of the serial port, shown to the modem data observer.
    std::uint8_t readSerialDataByte();
    int waitingBytes();

    TCustomConnectionManager& manager_;
    IoThread& io_;
    const std::int32_t handle_;
    const ConnectionKind kind_;
    std::atomic<std::int32_t> references_{0};
    std::atomic<bool> connected_{false};
    std::atomic<bool> needed_{true};
    std::atomic<bool> opening_{false};
    std::atomic<bool> closing_{false};
    std::atomic<bool> inConnectPhase_{false};
    std::atomic<bool> tcpErrorSeen_{false};
    std::atomic<bool> lineLost_{false};
    std::atomic<std::int64_t> nextReopenMs_{0};  // steady clock
    std::atomic<std::int32_t> lastWakeUp_{kNoWakeUpTime};
    std::atomic<std::uint16_t> crTrigger_{0};
    std::atomic<std::uint16_t> etxTrigger_{0};
    std::atomic<quint16> resetPort_;

    mutable std::mutex textLock_;  // host, port and number
    QString host_;
    QString port_;
    QString number_;

    // Transports: the serial port is touched on the I/O thread only; the connector pointer is shared
    // so that a send on another thread keeps it alive while the connection closes.
    std::unique_ptr<SerialLine> serial_;
    mutable std::mutex connectorLock_;
    std::shared_ptr<TTCPIPConnector> connector_;

    // Observer slots: I/O thread only.
    BytesAvailableObserver onBytesAvailable_;
    TriggerObserver onTrigger_;
    CharObserver onConnectPhaseChar_;
    CharObserver onModemData_;
    ModemObservers modemObservers_;
};

}  // namespace logger::connect
