/*
 * Runs one logger connection over a serial port, optionally with a modem, or over TCP. connect and
 * Disconnect drive the transport, while incoming data arrives as events and goes either to the
 * modem dialogue or to the registered observers, depending on inConnectPhase_. Serial work is
 * passed to the I/O thread through io_.call, and the TCP connector is shared under connectorLock_.
 * A line that fails while connected is marked lost, and later sends try to bring it back.
 */
#include "logger/connect/connection.h"

#include <QScopeGuard>

#include <algorithm>

#include "foundation/app/user_messages.h"
#include "foundation/settings/accessors.h"
#include "logger/connect/connection_errors.h"
#include "logger/connect/connection_manager.h"
#include "logger/connect/host_lookup.h"
#include "logger/connect/io_thread.h"
#include "logger/connect/serial_line.h"
#include "logger/connect/serial_settings.h"
#include "logger/connect/tcp_connector.h"
#include "platform/event_wait.h"

namespace logger::connect {

namespace {

// Handles are never reused, so that a handle kept by a network or a window can never name another
// connection later.
std::atomic<std::int32_t> handleCounter{0};

// Upper bound for one TCP send; a longer block is sent in part, and the returned count tells the
// caller how much went.
constexpr std::size_t kTcpBlockLimit = 1024;
constexpr std::chrono::milliseconds kSettleBeforeClose{150};
constexpr std::chrono::milliseconds kSettleAfterClose{200};

}  // namespace

TBasisConnection::TBasisConnection(TCustomConnectionManager& manager, ConnectionKind kind)
    : manager_(manager),
      io_(manager.io()),
      handle_(++handleCounter),
      kind_(kind),
      resetPort_(manager.serverResetPort()) {}

TBasisConnection::~TBasisConnection() {
    // Destroying an open connection frees its transport without the pauses of an orderly close.
    if (std::shared_ptr<TTCPIPConnector> c = connector()) {
        // The callbacks capture this, and another holder of the shared pointer may keep the
        // connector alive longer than this object.
        c->SetOnTriggerAvail({});
        c->SetOnWSError({});
    }
    // The serial line was created on the I/O thread, so it is destroyed there as well.
    io_.call([this] { serial_.reset(); });
}

bool TBasisConnection::isModem() const {
    return isSerial() && foundation::settings::ShouldUseModem();
}

void TBasisConnection::DelRef() {
    // Counts down without going below zero: a failed exchange reloads count and tries again, and a
    // surplus DelRef at zero changes nothing.
    std::int32_t count = references_.load();
    while (count > 0 && !references_.compare_exchange_weak(count, count - 1)) {
    }
}

void TBasisConnection::SetIpAdress(const QString& host) {
    // textLock_ guards host_, port_ and number_; the getters return copies, so no caller holds a
    // reference into them.
    std::lock_guard lock(textLock_);
    host_ = host;
}

void TBasisConnection::SetIpPort(const QString& port) {
    std::lock_guard lock(textLock_);
    port_ = port;
}

QString TBasisConnection::ipHost() const {
    std::lock_guard lock(textLock_);
    return host_;
}

QString TBasisConnection::ipPort() const {
    std::lock_guard lock(textLock_);
    return port_;
}

QString TBasisConnection::GetIpAdress() const {
    // ipHost has released the lock by the time the lookup starts, so a slow lookup does not block
    // the setters.
    return HostNameToIP(ipHost());
}

QString TBasisConnection::number() const {
    std::lock_guard lock(textLock_);
    return number_;
}

// Stores the number and, on a connected modem line, hangs up and dials again. The same number in
// other letter case is no change and causes no dialling. During opening or closing it throws,
// since the dialogue then under way would meet a changed number.
void TBasisConnection::SetNumber(const QString& number) {
    if (opening_)
        throw eModemNowNewNumber(connectText(kTextNewNumberWhileOpening));
    if (closing_)
        throw eModemNowNewNumber(connectText(kTextNewNumberWhileClosing));
    {
        // The lock ends with this block, before any dialling, so that number() can be read during
        // the dial.
        std::lock_guard lock(textLock_);
        if (number.compare(number_, Qt::CaseInsensitive) == 0)
            return;
        number_ = number;
    }
    const ConnectionServices& services = manager_.services();
    // Without a live modem line or without both services the number is just stored.
    if (!isModem() || !connected_ || !services.connectModem || !services.disconnectModem)
        return;
    // A connected modem line dials the new number at once.
    inConnectPhase_ = true;
    try {
        services.disconnectModem(*this);
        services.connectModem(*this);
    } catch (...) {
        // Disconnect hangs up and closes the port, so a failed dial leaves the connection closed
        // rather than connected to nobody.
        inConnectPhase_ = false;
        try {
            Disconnect();
        } catch (...) {  // the failed dial is what the caller needs to see
        }
        throw;
    }
    inConnectPhase_ = false;
}

void TBasisConnection::prepareUnConnect() {
    const ConnectionServices& services = manager_.services();
    if (!isModem() || !connected_ || !services.disconnectModem)
        return;
    try {
        services.disconnectModem(*this);
    } catch (...) {  // hanging up before a switch is best effort
    }
    // Until it is dialled again or closed, what the line receives belongs to the modem dialogue.
    inConnectPhase_ = true;
}

// Reads the values from the open port itself, not from the stored settings; nullopt for a closed
// line or a TCP connection.
std::optional<SerialSettings> TBasisConnection::serialSetUp() const {
    return io_.call([this]() -> std::optional<SerialSettings> {
        if (!serial_ || !serial_->port().isOpen())
            return std::nullopt;
        const QSerialPort& port = serial_->port();
        return SerialSettings{port.portName(), port.baudRate(), port.dataBits(), port.stopBits(),
                              port.parity()};
    });
}

bool TBasisConnection::detectnoCarrier(const QString& text) const {
    const ConnectionServices& services = manager_.services();
    return services.detectNoCarrier && services.detectNoCarrier(const_cast<TBasisConnection&>(*this), text);
}

// Opens the transport and, for a modem, dials. An already open connection answers true without
// touching the line. Failure is reported by exception, never by false.
bool TBasisConnection::connect() {
    if (connected_)
        return true;
    inConnectPhase_ = true;
    opening_ = true;
    // A new opening forgets an earlier loss, and a zero due time lets the first reopening after a
    // later loss go ahead at once.
    lineLost_ = false;
    nextReopenMs_ = 0;
    lastWakeUp_ = kNoWakeUpTime;
    // Runs on return and on throw alike. On success connected_ is already true when the phase
    // flags fall, so the line never appears both idle and closed in between.
    const auto endPhase = qScopeGuard([this] {
        inConnectPhase_ = false;
        opening_ = false;
    });
    try {
        if (isTCPIP()) {
            connectTcpIp();
        } else {
            connectSerial();
            const ConnectionServices& services = manager_.services();
            if (isModem() && services.connectModem)
                services.connectModem(*this);
        }
    } catch (...) {
        try {
            // Frees whatever was opened before the error, such as a port whose modem did not get
            // through.
            Disconnect();
        } catch (...) {  // the opening error is what the caller needs to see
        }
        connected_ = false;
        throw;
    }
    connected_ = true;
    return true;
}

// Opens the port and registers the triggers on the I/O thread. An eMultiConnectError keeps its own
// type and text; any other failure becomes an eSerielConnectError.
void TBasisConnection::connectSerial() {
    try {
        const SerialSettings settings = readSerialSettings();
        io_.call([&] {
            serial_ = std::make_unique<SerialLine>(SerialLine::Events{
                [this](int count) { bytesAvailable(count); },
                [this](std::uint16_t trigger) { triggerFired(trigger); },
                [this] { lineFailed(); },
            });
            serial_->open(settings);
            serial_->addTriggers();
            // The trigger numbers are copied out of the serial line; disconnectSerial sets them
            // back to 0.
            crTrigger_ = serial_->crTrigger();
            etxTrigger_ = serial_->etxTrigger();
        });
    } catch (const eMultiConnectError&) {
        throw;
    } catch (...) {
        throw eSerielConnectError(connectText(kTextSerialSetUpError));
    }
}

void TBasisConnection::connectTcpIp() {
    // Cleared before opening, because the error callback may set it while SetOpen is running.
    tcpErrorSeen_ = false;
    auto c = std::make_shared<TTCPIPConnector>(io_, manager_.services().automaticRestart);
    c->setResetPort(resetPort_);
    c->SetHost(HostNameToIP(ipHost()));
    c->SetPort(ipPort());
    c->SetOnTriggerAvail([this](int count) { bytesAvailable(count); });
    c->SetOnWSError([this](std::int32_t) {
        tcpErrorSeen_ = true;
        lineFailed();
    });
    {
        // Published before the opening, so that data events arriving during SetOpen already find
        // the connector.
        std::lock_guard lock(connectorLock_);
        connector_ = c;
    }
    c->SetOpen(true);
    // Either sign is enough: an error reported on the way or a connector that is not open
    // afterwards. The connector stays in connector_ until connect() calls Disconnect.
    if (tcpErrorSeen_ || !c->getOpen())
        throw eTCPIPConnectError(QString());
    // Starts the session with empty buffers, so nothing from the opening is taken for a reply.
    c->FlushInBuffer();
    c->FlushOutBuffer();
}

// Closes the transport whatever state it is in. connected_ stays true until the guard runs, so
// PutBlock still sends during the modem's hang-up; afterwards it is false even when closing threw.
void TBasisConnection::Disconnect() {
    inConnectPhase_ = true;
    closing_ = true;
    const auto endPhase = qScopeGuard([this] {
        connected_ = false;
        inConnectPhase_ = false;
        closing_ = false;
    });
    if (isTCPIP()) {
        disconnectTcpIp();
        return;
    }
    // A failed hang-up must not leave the port open, so its error waits until the port is closed.
    // If closing fails too, that error is thrown instead.
    std::exception_ptr hangUpError;
    const ConnectionServices& services = manager_.services();
    if (isModem() && services.disconnectModem) {
        try {
            services.disconnectModem(*this);
        } catch (...) {
            hangUpError = std::current_exception();
        }
    }
    disconnectSerial();
    if (hangUpError)
        std::rethrow_exception(hangUpError);
}

// Closes in a fixed order: triggers off, pause, close, pause, free. The pauses of 150 and 200 ms
// run on the calling thread, which leaves the I/O thread free to finish its work. A port that is
// not open skips both.
void TBasisConnection::disconnectSerial() {
    bool failed = false;
    try {
        const bool open = io_.call([this] {
            crTrigger_ = 0;
            etxTrigger_ = 0;
            if (!serial_)
                return false;
            serial_->removeTriggers();
            return serial_->port().isOpen();
        });
        if (open) {
            // Let what is under way settle before and after the port closes.
            platform::waitUntil(platform::Deadline::after(kSettleBeforeClose));
            io_.call([this] { serial_->close(); });
            platform::waitUntil(platform::Deadline::after(kSettleAfterClose));
        }
    } catch (...) {
        failed = true;
    }
    // Stands outside the try block so that the line is freed even after a failed close.
    io_.call([this] { serial_.reset(); });
    if (failed)
        throw eSerielDisconnectError(connectText(kTextSerialCloseError));
}

void TBasisConnection::disconnectTcpIp() {
    std::shared_ptr<TTCPIPConnector> c;
    {
        // Taking the pointer out under the lock means other threads find no connector from here
        // on, while c keeps it alive until the closing is done. A second call finds nothing and
        // returns.
        std::lock_guard lock(connectorLock_);
        c.swap(connector_);
    }
    if (!c)
        return;
    // The callbacks are still attached here; an error they report while closing is ignored by
    // lineFailed because closing_ is set.
    c->SetOpen(false);
    c->SetOnTriggerAvail({});
    c->SetOnWSError({});
}

std::shared_ptr<TTCPIPConnector> TBasisConnection::connector() const {
    // The returned copy keeps the connector alive for its user even if another thread disconnects
    // meanwhile.
    std::lock_guard lock(connectorLock_);
    return connector_;
}

// Answers 0 also when there is no transport, so a 0 alone does not prove that a byte arrived.
std::uint8_t TBasisConnection::GetChar() {
    if (isTCPIP()) {
        const std::shared_ptr<TTCPIPConnector> c = connector();
        return c ? c->GetChar() : 0;
    }
    return io_.call([this] { return serial_ ? readSerialDataByte() : std::uint8_t(0); });
}

std::uint8_t TBasisConnection::readSerialDataByte() {
    // Needs serial_ set and the I/O thread. Bytes read here are also shown to onModemData_, which
    // readByte leaves out.
    const std::uint8_t byte = serial_->getChar();
    if (onModemData_)
        onModemData_(*this, byte);
    return byte;
}

void TBasisConnection::PutChar(std::uint8_t byte) {
    PutBlock({&byte, 1});
}

int TBasisConnection::PutBlock(std::span<const std::uint8_t> bytes) {
    // connected_ is still false while connect() runs, so a dialogue during the first dial has to
    // send through PutBlockToPort.
    return connected_ ? PutBlockToPort(bytes) : 0;
}

int TBasisConnection::PutBlockToPort(std::span<const std::uint8_t> bytes) {
    if (isTCPIP()) {
        const std::shared_ptr<TTCPIPConnector> c = connector();
        if (!c)
            return 0;
        // A broken connector reopens itself before it sends. A server may take the connection and
        // drop it again at once (its serial device is away): the line is back only when a send goes
        // through a connection that has lasted since an earlier send.
        const bool reopens = c->isBroken();
        // Of 3000 bytes at most the first 1024 are handed over.
        const int sent = c->PutBlock(bytes.first(std::min(bytes.size(), kTcpBlockLimit)));
        if (sent > 0 && !reopens && !c->isBroken())
            lineBack();
        return sent;
    }
    // The send below is tried even when reopening was put off or failed.
    if (lineLost_)
        reopenSerial();
    return io_.call([&] { return serial_ ? serial_->putBlock(bytes) : 0; });
}

QString TBasisConnection::lineName() const {
    if (isTCPIP())
        return ipHost() + QLatin1Char(':') + ipPort();
    return io_.call([this] { return serial_ ? serial_->port().portName() : QString(); });
}

// Any thread; the serial port's failure comes on the I/O thread, the socket's too.
void TBasisConnection::lineFailed() {
    // An error while the line opens or closes is the opening's or closing's own to report.
    if (!connected_ || opening_ || closing_ || lineLost_.exchange(true))
        return;
    // The exchange above lets just the first failure of a loss through, which gives one log entry;
    // the zero makes the next send try to reopen without waiting.
    nextReopenMs_ = 0;
    foundation::app::logMessage(connectText(kTextLineLost).arg(lineName()));
}

void TBasisConnection::lineBack() {
    // The exchange logs the return once, and only after a loss had been marked.
    if (lineLost_.exchange(false))
        foundation::app::logMessage(connectText(kTextLineBack).arg(lineName()));
}

// The serial device is looked for again at most once in kReopenPause: a send of every logger query
// would otherwise open it again and again while it is away.
void TBasisConnection::reopenSerial() {
    // Opening the port alone would not restore a modem's call, which needs dialling as well.
    if (isModem())
        return;
    // The steady clock keeps the pause right when the system time is changed.
    const std::int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::steady_clock::now().time_since_epoch())
                                 .count();
    std::int64_t due = nextReopenMs_.load();
    // Among several senders at once, the one whose exchange succeeds makes the attempt and moves
    // the due time on by kReopenPause; the others return without trying.
    if (now < due || !nextReopenMs_.compare_exchange_strong(due, now + kReopenPause.count()))
        return;
    if (io_.call([this] { return serial_ && serial_->reopen(); }))
        lineBack();
}

void TBasisConnection::FlushInBuffer() {
    flush(true);
}

void TBasisConnection::FlushOutBuffer() {
    flush(false);
}

void TBasisConnection::flush(bool input) {
    // Errors are swallowed here, so callers cannot tell from a flush whether the line still works.
    try {
        if (isTCPIP()) {
            if (const std::shared_ptr<TTCPIPConnector> c = connector())
                input ? c->FlushInBuffer() : c->FlushOutBuffer();
            return;
        }
        io_.call([&] {
            if (!serial_)
                return;
            if (!input) {
                serial_->flushOut();
                return;
            }
            // What the engine throws away may hold the modem's report of a lost carrier.
            const QByteArray discarded = serial_->flushIn();
            // During the connect phase the bytes belong to the modem dialogue and are not reported
            // as line data.
            if (onModemData_ && !inConnectPhase_) {
                for (const char byte : discarded)
                    onModemData_(*this, std::uint8_t(byte));
            }
        });
    } catch (...) {  // flushing is best effort
    }
}

void TBasisConnection::setOnBytesAvailable(BytesAvailableObserver observer) {
    // Observers are replaced on the I/O thread, where the serial events call them, so no event
    // meets one that is half replaced.
    io_.call([&] { onBytesAvailable_ = std::move(observer); });
}

void TBasisConnection::setOnTrigger(TriggerObserver observer) {
    io_.call([&] { onTrigger_ = std::move(observer); });
}

void TBasisConnection::setOnConnectPhaseChar(CharObserver observer) {
    io_.call([&] { onConnectPhaseChar_ = std::move(observer); });
}

void TBasisConnection::setOnModemData(CharObserver observer) {
    io_.call([&] { onModemData_ = std::move(observer); });
}

void TBasisConnection::setModemObservers(ModemObservers observers) {
    io_.call([&] { modemObservers_ = std::move(observers); });
}

TBasisConnection::ModemObservers TBasisConnection::modemObservers() const {
    return io_.call([this] { return modemObservers_; });
}

int TBasisConnection::waitingBytes() {
    // Touches serial_ directly, without io_.call, so it belongs in code that already runs on the
    // I/O thread, such as the event handlers below.
    if (serial_)
        return serial_->waiting();
    const std::shared_ptr<TTCPIPConnector> c = connector();
    return c ? c->bytesWaiting() : 0;
}

std::uint8_t TBasisConnection::readByte() {
    if (serial_)
        return serial_->getChar();
    const std::shared_ptr<TTCPIPConnector> c = connector();
    return c ? c->GetChar() : 0;
}

// Sends arriving data one of three ways: to the dialogue during the connect phase, to the
// observer, or away when nobody listens. Even dropped serial bytes pass onModemData_, so a lost
// carrier can still be noticed.
void TBasisConnection::bytesAvailable(int count) {
    if (inConnectPhase_) {
        // The modem dialogue's replies.
        for (int i = 0; i < count && waitingBytes() > 0; ++i) {
            // The loop above also checks waitingBytes, since fewer bytes may be left than the
            // event announced.
            const std::uint8_t byte = readByte();
            if (onConnectPhaseChar_)
                onConnectPhaseChar_(*this, byte);
        }
        return;
    }
    if (onBytesAvailable_) {
        // The observer gets just the count and has to fetch the bytes itself.
        onBytesAvailable_(*this, count);
        return;
    }
    // Nobody listens: what arrived is dropped, so that it cannot pass for a later reply.
    while (waitingBytes() > 0)
        serial_ ? readSerialDataByte() : readByte();
}

void TBasisConnection::triggerFired(std::uint16_t trigger) {
    // Triggers during the connect phase stem from the modem's replies, not from logger data, and
    // are dropped.
    if (!inConnectPhase_ && onTrigger_)
        onTrigger_(*this, trigger);
}

}  // namespace logger::connect
