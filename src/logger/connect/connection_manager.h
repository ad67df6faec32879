#pragma once
// All connections of the program, shared by the logger networks by reference count: exactly one
// serial connection, which every serial and modem network uses, and one TCP connection per server
// address and port. At most one connection is the active one; the protocol engine writes through it
// and receives its bytes through the manager's two observers.
//
// Threads: the manager owns the I/O thread that owns every transport (io_thread.h). Its methods may
// be called from any thread; the list is guarded by a lock that is never held while a connection
// opens, closes or sends. The engine's two observers are called on the I/O thread.

#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "logger/connect/connection.h"
#include "logger/connect/connection_errors.h"
#include "logger/connect/io_thread.h"
#include "logger/connect/services.h"

namespace logger::connect {

class TCustomConnectionManager {
public:
    explicit TCustomConnectionManager(ConnectionServices services = {});
    ~TCustomConnectionManager();
    TCustomConnectionManager(const TCustomConnectionManager&) = delete;
    TCustomConnectionManager& operator=(const TCustomConnectionManager&) = delete;

    // The serial connection (created at the front of the list when there is none); adds a reference.
    std::int32_t AddStandardSerial(bool& created);
    // The TCP connection to the same resolved address and the same port text (created at the end of
    // the list when there is none); adds a reference.
    std::int32_t AddTcpIp(const QString& host, const QString& port, bool& created);
    // The same for an entry "host,port"; an empty port is "8000".
    std::int32_t AddTcpIp(const QString& entry, bool& created);
    // Drops one reference; at none the connection is closed (if connected) and removed. False for an
    // unknown handle.
    bool DeleteMe(std::int32_t handle, bool& removed);

    std::shared_ptr<TBasisConnection> GetConnectionClass(std::int32_t handle) const;
    int GetConnectionCount() const;

    // Makes the connection with this handle the active one (nothing when it already is).
    void Attach(std::int32_t handle, bool prepare);
    // Releases the active connection; with prepare a modem line is hung up first.
    void DettachActive(bool prepare);
    std::int32_t GetActiveConnection() const { return active_.load(); }

    void SetStandardConnection(std::int32_t handle) { standard_ = handle; }
    std::int32_t GetStandardConnection() const { return standard_.load(); }
    void SetIsReallyNeeded(std::int32_t handle, bool needed);
    void SetOpenShouldHandleExceptions(bool show) { showErrors_ = show; }

    // True when there are connections and every needed one is connected.
    bool getOpen() const;
    // Opens or closes all connections; errors are recorded (and shown) here, never raised.
    void SetOpen(bool open);
    bool GetSingleOpen(std::int32_t handle) const;
    void SetSingleOpen(std::int32_t handle, bool open);
    // The last open or close error report; cleared when opening starts.
    QString lastErrorText() const;

    // Sets the number of the serial connection (modem lines).
    void SetNewPhoneNumber(const QString& number);

    // The engine's receive observers, called on the I/O thread for the active connection.
    void SetComTriggerAvail(TBasisConnection::BytesAvailableObserver observer);
    void SetComTriggerData(TBasisConnection::TriggerObserver observer);

    // The active connection's last wake-up time; the invalid-time marker without one.
    std::int32_t GetLastAufweckzeit() const;
    void SetLastAufweckzeit(std::int32_t time);

    IoThread& io() { return io_; }
    const ConnectionServices& services() const { return services_; }
    // The port the serial-port servers reset on (9084); for tests, which run their own stand-in.
    void setServerResetPort(quint16 port) { resetPort_ = port; }
    quint16 serverResetPort() const { return resetPort_.load(); }

protected:
    std::shared_ptr<TBasisConnection> activeConnection() const;
    std::vector<std::shared_ptr<TBasisConnection>> connections() const;

private:
    std::int32_t addTcpIpResolved(const QString& host, const QString& port, bool& created);
    // Opens the connections given; the report's first line is the catalogue text given.
    void openAll(const std::vector<std::shared_ptr<TBasisConnection>>& targets, ConnectText firstLine);
    void closeAll(const std::vector<std::shared_ptr<TBasisConnection>>& targets);
    void report(const QString& text);
    void forwardBytes(TBasisConnection& connection, int count);
    void forwardTrigger(TBasisConnection& connection, std::uint16_t trigger);

    // The I/O thread goes last: the connections free their transports on it.
    IoThread io_;
    const ConnectionServices services_;
    // Held across a whole find-or-create (host names are resolved meanwhile) and a reference drop;
    // never while a connection opens or closes.
    std::mutex addLock_;
    mutable std::mutex lock_;
    std::vector<std::shared_ptr<TBasisConnection>> connections_;
    QString lastError_;
    std::atomic<std::int32_t> active_{-1};
    std::atomic<std::int32_t> standard_{-1};
    std::atomic<bool> showErrors_{true};
    std::atomic<quint16> resetPort_{9084};
    // I/O thread only.
    TBasisConnection::BytesAvailableObserver engineBytes_;
    TBasisConnection::TriggerObserver engineTrigger_;
};

class TConnectionManager : public TCustomConnectionManager {
public:
    using TCustomConnectionManager::TCustomConnectionManager;

    // Queries about the active connection; "no", 0 or nothing when there is none.
    bool ConnectionUseModem() const;
    bool ConnectionUseTCPIP() const;
    std::uint16_t GetCRTrig() const;
    std::uint16_t GetEOFTrig() const;
    bool detectnoCarrier(const QString& text) const;
    void FlushInBuffer();
    void FlushOutBuffer();
    int PutBlock(std::span<const std::uint8_t> bytes);
    void PutChar(std::uint8_t byte);

    // Queries about all connections.
    bool IsModemUsed() const;
    bool IsTCPUsed() const;
};

// The services the program's manager is created with (program entry, before the first use).
void InstallConnectionServices(ConnectionServices services);
// A copy of the services installed (the program's start-up check).
ConnectionServices installedConnectionServices();
// The program's manager, created on first use.
TConnectionManager& ConnectionManager();
// Frees the program's manager with all its connections (program end, before the application object
// goes).
void FreeConnectionManager();

}  // namespace logger::connect
