#include "logger/connect/tcp_connector.h"

#include <QNetworkProxy>
#include <QScopeGuard>
#include <QTcpSocket>
#include <QTimer>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <algorithm>
#include <climits>

#include "logger/connect/io_thread.h"

namespace logger::connect {

namespace {

constexpr std::int64_t kOpenSeconds = 5;
constexpr std::int64_t kReopenSeconds = 2;
constexpr std::int64_t kLongResetTicks = 18;
constexpr std::int64_t kShortResetTicks = 9;
constexpr int kFlushPiece = 1024;
// While received bytes stay unread, they are announced again at this period, as the old polling did.
constexpr int kReannounceMs = 5;

// The Windows Sockets codes under which these errors have always been reported.
std::int32_t winsockCode(QAbstractSocket::SocketError error) {
    switch (error) {
        case QAbstractSocket::ConnectionRefusedError:
            return 10061;
        case QAbstractSocket::RemoteHostClosedError:
            return 10054;
        case QAbstractSocket::HostNotFoundError:
            return 11001;
        case QAbstractSocket::SocketTimeoutError:
            return 10060;
        case QAbstractSocket::NetworkError:
            return 10050;
        case QAbstractSocket::SocketAccessError:
            return 10013;
        case QAbstractSocket::AddressInUseError:
            return 10048;
        default:
            return 10000;
    }
}
// A send on a data socket that is not connected.
constexpr std::int32_t kNotConnectedCode = 10057;

// Asks the kernel to acknowledge received segments at once instead of holding the acknowledgement
// back for a reply to carry it. The server sends a reply in pieces; with Nagle's algorithm on its side,
// a later piece waits for the acknowledgement of the first, and a held acknowledgement costs the
// exchange up to 40 ms. Linux drops the request after it has acknowledged, so it is made again after
// every read.
void askQuickAcks(const QTcpSocket& socket) {
#ifdef TCP_QUICKACK
    const qintptr fd = socket.socketDescriptor();
    if (fd < 0)
        return;
    const int on = 1;
    ::setsockopt(static_cast<int>(fd), IPPROTO_TCP, TCP_QUICKACK, &on, sizeof on);
#else
    (void)socket;
#endif
}

}  // namespace

// The two sockets and what only the I/O thread touches.
class TTCPIPConnector::Sockets {
public:
    explicit Sockets(TTCPIPConnector& owner) : owner_(owner) {
        data.setProxy(QNetworkProxy::NoProxy);
        reset.setProxy(QNetworkProxy::NoProxy);
        reannounce.setSingleShot(true);
        QObject::connect(&reannounce, &QTimer::timeout, &data, [this] { announce(); });
        QObject::connect(&data, &QTcpSocket::stateChanged, &data, [this](QAbstractSocket::SocketState state) {
            owner_.active_ = state != QAbstractSocket::UnconnectedState;
            owner_.changed_.wake();
        });
        QObject::connect(&data, &QTcpSocket::connected, &data, [this] {
            // Our sends are whole requests: they go out at once, not held back for an acknowledgement.
            data.setSocketOption(QAbstractSocket::LowDelayOption, 1);
            askQuickAcks(data);
            everConnected = true;
            owner_.connected_ = true;
            owner_.changed_.wake();
        });
        QObject::connect(&data, &QTcpSocket::disconnected, &data, [this] {
            owner_.connected_ = false;
            owner_.changed_.wake();
        });
        QObject::connect(
            &data, &QTcpSocket::errorOccurred, &data,
            [this](QAbstractSocket::SocketError error) { dataError(winsockCode(error), !everConnected); });
        QObject::connect(&data, &QTcpSocket::readyRead, &data, [this] {
            askQuickAcks(data);
            announce();
        });
        // Errors of the reset socket raise nothing; a failed connect closes it so that the next
        // reset connects anew.
        QObject::connect(&reset, &QTcpSocket::errorOccurred, &reset, [this] {
            if (reset.state() != QAbstractSocket::ConnectedState)
                reset.abort();
        });
    }

    ~Sockets() {
        // Closing on destruction reports nothing any more.
        QObject::disconnect(&data, nullptr, nullptr, nullptr);
        QObject::disconnect(&reset, nullptr, nullptr, nullptr);
    }

    bool active() const { return data.state() != QAbstractSocket::UnconnectedState; }

    void connectData() {
        everConnected = false;
        data.connectToHost(host, port);
    }

    void dataError(std::int32_t code, bool connectError) {
        if (connectError)
            data.abort();
        owner_.errorSeen_ = true;
        if (onError)
            onError(code);
        if (!owner_.closing_)
            owner_.broken_ = true;
        owner_.closing_ = false;
        owner_.changed_.wake();
    }

    void announce() {
        if (!pumpEnabled || !active() || announcing)
            return;
        announcing = true;
        // Again while the observer takes bytes: bytes that arrive inside an observer's wait are not
        // signalled once more.
        for (qint64 waiting = data.bytesAvailable(); waiting > 0 && onAvail && pumpEnabled && active();) {
            onAvail(int(std::min<qint64>(waiting, INT_MAX)));
            const qint64 left = data.bytesAvailable();
            if (left >= waiting)
                break;
            waiting = left;
        }
        announcing = false;
        if (pumpEnabled && active() && data.bytesAvailable() > 0)
            reannounce.start(kReannounceMs);
    }

    QTcpSocket data;
    QTcpSocket reset;
    QTimer reannounce;
    QString host;
    quint16 port = kDefaultDataPort;
    quint16 resetPort = kDefaultResetPort;
    bool pumpEnabled = false;
    bool announcing = false;
    bool everConnected = false;
    std::function<void(int)> onAvail;
    std::function<void(std::int32_t)> onError;

private:
    TTCPIPConnector& owner_;
};

TTCPIPConnector::TTCPIPConnector(IoThread& io, std::function<bool()> automaticRestart)
    : io_(io), automaticRestart_(std::move(automaticRestart)) {
    io_.call([this] { sockets_ = std::make_unique<Sockets>(*this); });
}

TTCPIPConnector::~TTCPIPConnector() {
    io_.call([this] { sockets_.reset(); });
}

void TTCPIPConnector::SetHost(const QString& host) {
    io_.call([&] {
        if (!sockets_->active())
            sockets_->host = host;
    });
}

void TTCPIPConnector::SetPort(const QString& port) {
    bool isNumber = false;
    const int number = port.trimmed().toInt(&isNumber);
    const quint16 value = isNumber && number > 0 && number <= 65535 ? quint16(number) : kDefaultDataPort;
    io_.call([&] {
        if (!sockets_->active())
            sockets_->port = value;
    });
}

void TTCPIPConnector::setResetPort(quint16 port) {
    io_.call([&] { sockets_->resetPort = port; });
}

quint16 TTCPIPConnector::port() const {
    return io_.call([&] { return sockets_->port; });
}

bool TTCPIPConnector::getOpen() const {
    return active_.load();
}

bool TTCPIPConnector::waitForConnect(std::int64_t ticks) {
    const platform::TickTimer timer(platform::secondsToTicks(ticks));
    return platform::waitFor(
        changed_, [this] { return connected_.load() || errorSeen_.load(); }, platform::Deadline::at(timer));
}

void TTCPIPConnector::SetOpen(bool open) {
    if (open) {
        if (getOpen())
            return;
        if (automaticRestart_ && automaticRestart_())
            RemoteResetComServerPort(true);
        errorSeen_ = false;
        connected_ = false;
        io_.call([this] { sockets_->connectData(); });
        if (!waitForConnect(kOpenSeconds)) {
            io_.call([this] {
                sockets_->data.abort();
                if (sockets_->onError)
                    sockets_->onError(kOpenTimeoutCode);
            });
            return;
        }
        // An error during the wait has been reported already and leaves the announcements off.
        io_.call([this] {
            if (sockets_->active() && !errorSeen_) {
                sockets_->pumpEnabled = true;
                sockets_->announce();
            }
        });
        return;
    }
    if (!getOpen())
        return;
    closing_ = true;
    const auto clearFlags = qScopeGuard([this] {
        closing_ = false;
        broken_ = false;
    });
    io_.call([this] {
        sockets_->pumpEnabled = false;
        sockets_->data.disconnectFromHost();  // sends what is still buffered, then closes
    });
    // A peer that does not take the last bytes must not hold the program: after about a second
    // the socket is dropped.
    const platform::TickTimer limit(platform::secondsToTicks(1));
    if (!platform::waitFor(
            changed_, [this] { return !active_.load(); }, platform::Deadline::at(limit))) {
        io_.call([this] { sockets_->data.abort(); });
    }
}

void TTCPIPConnector::RemoteResetComServerPort(bool longWait) {
    io_.call([this] {
        QTcpSocket& reset = sockets_->reset;
        if (reset.state() == QAbstractSocket::UnconnectedState)
            reset.connectToHost(sockets_->host, sockets_->resetPort);
    });
    platform::waitTicks(longWait ? kLongResetTicks : kShortResetTicks);
}

bool TTCPIPConnector::CharReady() {
    return bytesWaiting() > 0;
}

bool TTCPIPConnector::sendsWithoutDelay() const {
    return io_.call(
        [this] { return sockets_->data.socketOption(QAbstractSocket::LowDelayOption).toInt() != 0; });
}

int TTCPIPConnector::bytesWaiting() {
    return io_.call([this] { return int(std::min<qint64>(sockets_->data.bytesAvailable(), INT_MAX)); });
}

std::uint8_t TTCPIPConnector::GetChar() {
    return io_.call([this] {
        char byte = 0;
        return sockets_->data.getChar(&byte) ? static_cast<std::uint8_t>(byte) : std::uint8_t(0);
    });
}

void TTCPIPConnector::FlushInBuffer() {
    io_.call([this] {
        char piece[kFlushPiece];
        while (sockets_->data.bytesAvailable() > 0) {
            if (sockets_->data.read(piece, kFlushPiece) <= 0)
                break;
        }
    });
}

void TTCPIPConnector::TryToReOpen() {
    if (getOpen()) {
        connected_ = true;
        return;
    }
    RemoteResetComServerPort(false);
    errorSeen_ = false;
    connected_ = false;
    io_.call([this] { sockets_->connectData(); });
    if (waitForConnect(kReopenSeconds) && connected_)
        broken_ = false;
}

int TTCPIPConnector::PutBlock(std::span<const std::uint8_t> bytes) {
    if (broken_)
        TryToReOpen();
    return io_.call([&] {
        QTcpSocket& data = sockets_->data;
        if (data.state() != QAbstractSocket::ConnectedState) {
            // As a send on a closed socket always did: an error that marks the connector broken,
            // so that the next send tries to reopen.
            sockets_->dataError(kNotConnectedCode, false);
            return 0;
        }
        const qint64 written = data.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
        data.flush();
        return written < 0 ? 0 : int(written);
    });
}

void TTCPIPConnector::SetOnTriggerAvail(std::function<void(int)> observer) {
    io_.call([&] { sockets_->onAvail = std::move(observer); });
}

void TTCPIPConnector::SetOnWSError(std::function<void(std::int32_t)> observer) {
    io_.call([&] { sockets_->onError = std::move(observer); });
}

}  // namespace logger::connect
