#include "platform/instance_channel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>

namespace platform {
namespace {

constexpr char kMagic[4] = {'V', 'R', 'G', 'C'};
constexpr std::uint8_t kVersion = 1;
constexpr qsizetype kHeaderSize = 4 + 1 + 4 + 2 + 4;
// A sender that has not delivered its whole message by then is cut off.
constexpr int kStallMs = 10000;
// How long a sender tries to reach a receiver that does not accept at once.
constexpr int kConnectMs = 30000;

// Channels of this process, for the direct way of a sender on the channel's own thread.
struct LocalChannels {
    std::mutex lock;
    std::map<QString, InstanceChannel*> byName;
};

LocalChannels& localChannels() {
    static LocalChannels channels;
    return channels;
}

bool validNameChar(QChar c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.';
}

QString socketPath(const QString& name) {
    return channelFolder() + '/' + name;
}

// The user id of the process at the other end of a local socket.
std::optional<uid_t> peerUid(qintptr descriptor) {
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (descriptor < 0 ||
        getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) {
        return std::nullopt;
    }
    return credentials.uid;
}

bool sameUser(const QLocalSocket& socket) {
    const auto uid = peerUid(socket.socketDescriptor());
    return uid && *uid == getuid();
}

QByteArray encode(std::int32_t kind, const QString& sender, const QByteArray& data) {
    const QByteArray name = sender.toLatin1();
    QByteArray frame;
    frame.reserve(kHeaderSize + name.size() + data.size());
    frame.append(kMagic, 4);
    frame.append(static_cast<char>(kVersion));
    char field[4];
    qToLittleEndian<std::int32_t>(kind, field);
    frame.append(field, 4);
    qToLittleEndian<std::uint16_t>(static_cast<std::uint16_t>(name.size()), field);
    frame.append(field, 2);
    qToLittleEndian<std::uint32_t>(static_cast<std::uint32_t>(data.size()), field);
    frame.append(field, 4);
    frame.append(name);
    frame.append(data);
    return frame;
}

// True when nobody listens on the socket file at path any more: connecting is refused at once (the
// process that made it was killed, so it could not remove it).
bool abandonedSocket(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    sockaddr_un address{};
    if (native.size() >= qsizetype(sizeof address.sun_path))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    const bool refused = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 &&
                         errno == ECONNREFUSED;
    ::close(fd);
    return refused;
}

}  // namespace

int removeAbandonedChannels(const QString& prefix) {
    int removed = 0;
    const QDir folder(channelFolder());
    for (const QString& name : folder.entryList({prefix + QStringLiteral("-*")}, QDir::System | QDir::Hidden)) {
        if (!isChannelName(name, prefix))
            continue;
        const QString path = folder.filePath(name);
        struct stat info {};
        const QByteArray native = QFile::encodeName(path);
        // Only the user's own sockets; a file of another kind with such a name is not ours to remove.
        if (::lstat(native.constData(), &info) != 0 || !S_ISSOCK(info.st_mode) || info.st_uid != ::getuid())
            continue;
        // A socket just made by an instance that starts right now refuses too until it listens: only
        // one whose process is gone, or that has refused for a while, is abandoned.
        const QStringList fields = name.mid(prefix.size() + 1).split(QLatin1Char('-'));
        bool isPid = false;
        const pid_t pid = fields.isEmpty() ? 0 : pid_t(fields.first().toInt(&isPid));
        const bool processGone = isPid && pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH;
        const bool old = info.st_mtime < ::time(nullptr) - 10;
        if ((processGone || old) && abandonedSocket(path) && QFile::remove(path))
            ++removed;
    }
    return removed;
}

bool isChannelName(const QString& name, const QString& prefix) {
    if (prefix.isEmpty() || name.size() > kMaxChannelName || name.size() <= prefix.size() + 1)
        return false;
    if (!name.startsWith(prefix + '-'))
        return false;
    for (QChar c : name) {
        if (!validNameChar(c))
            return false;
    }
    return true;
}

QString channelFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return QDir::cleanPath(runtime);
    return QDir::cleanPath(QDir::tempPath());
}

// One incoming message being read.
struct InstanceChannel::Connection : QObject {
    explicit Connection(QLocalSocket* s) : QObject(s), socket(s) {}
    QLocalSocket* socket;
    QByteArray buffer;
    bool done = false;
    QTimer stall;
};

InstanceChannel::InstanceChannel(QString prefix, QObject* parent)
    : QObject(parent), prefix_(std::move(prefix)) {}

InstanceChannel::~InstanceChannel() {
    if (!name_.isEmpty()) {
        std::lock_guard guard(localChannels().lock);
        localChannels().byName.erase(name_);
    }
}

bool InstanceChannel::listen() {
    if (server_)
        return true;
    static std::atomic<int> counter{0};
    const QString name =
        QStringLiteral("%1-%2-%3").arg(prefix_).arg(QCoreApplication::applicationPid()).arg(++counter);
    if (!isChannelName(name, prefix_)) {
        error_ = QStringLiteral("not a channel name: %1").arg(name);
        return false;
    }
    // Sockets of instances that were killed stay behind in the shared folder: they go now.
    removeAbandonedChannels(prefix_);
    auto server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    const QString path = socketPath(name);
    bool ok = server->listen(path);
    if (!ok && server->serverError() == QAbstractSocket::AddressInUseError) {
        // Left by a crashed process that had our process id; nobody listens there any more.
        QLocalServer::removeServer(path);
        ok = server->listen(path);
    }
    if (!ok) {
        error_ = server->errorString();
        return false;
    }
    server->setParent(this);
    server_ = server.release();
    name_ = name;
    connect(server_, &QLocalServer::newConnection, this, &InstanceChannel::accept);
    std::lock_guard guard(localChannels().lock);
    localChannels().byName[name_] = this;
    return true;
}

void InstanceChannel::accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!sameUser(*socket)) {
            socket->abort();
            continue;
        }
        socket->setReadBufferSize(kHeaderSize + kMaxChannelName + kMaxChannelData);
        auto* connection = new Connection(socket);
        connection->stall.setSingleShot(true);
        connect(&connection->stall, &QTimer::timeout, socket, &QLocalSocket::abort);
        connection->stall.start(kStallMs);
        connect(socket, &QLocalSocket::readyRead, connection, [this, connection] { readFrom(connection); });
        readFrom(connection);
    }
}

void InstanceChannel::readFrom(Connection* c) {
    if (c->done)
        return;
    c->buffer.append(c->socket->readAll());
    if (c->buffer.size() < kHeaderSize)
        return;

    const char* header = c->buffer.constData();
    if (std::memcmp(header, kMagic, 4) != 0 || static_cast<std::uint8_t>(header[4]) != kVersion) {
        finish(c, ChannelReply::Malformed);
        return;
    }
    const auto kind = qFromLittleEndian<std::int32_t>(header + 5);
    const auto nameLength = qFromLittleEndian<std::uint16_t>(header + 9);
    const auto dataLength = qFromLittleEndian<std::uint32_t>(header + 11);
    if (nameLength > kMaxChannelName) {
        finish(c, ChannelReply::RefusedSender);
        return;
    }
    if (dataLength > static_cast<std::uint32_t>(kMaxChannelData)) {
        finish(c, ChannelReply::TooLong);
        return;
    }
    const qsizetype total = kHeaderSize + nameLength + static_cast<qsizetype>(dataLength);
    if (c->buffer.size() < total)
        return;
    if (c->buffer.size() > total) {
        finish(c, ChannelReply::Malformed);
        return;
    }

    ChannelMessage message;
    message.kind = kind;
    message.sender = QString::fromLatin1(c->buffer.mid(kHeaderSize, nameLength));
    message.data = c->buffer.mid(kHeaderSize + nameLength);
    if (!isChannelName(message.sender, prefix_)) {
        finish(c, ChannelReply::RefusedSender);
        return;
    }
    c->done = true;
    c->stall.stop();
    QPointer<QLocalSocket> socket = c->socket;
    deliver(message);
    if (socket)
        finish(c, ChannelReply::Handled);  // the handler may have closed the channel
}

void InstanceChannel::finish(Connection* c, ChannelReply reply) {
    c->done = true;
    c->stall.stop();
    const char byte = static_cast<char>(reply);
    c->socket->write(&byte, 1);
    // Out at once: work the handler queued must not run before the sender is released.
    c->socket->flush();
    c->socket->disconnectFromServer();  // after the answer has been written
}

void InstanceChannel::deliver(const ChannelMessage& message) {
    if (handler_)
        handler_(message);
}

SendResult InstanceChannel::send(const QString& target, const QString& sender, std::int32_t kind,
                                 const QByteArray& data, const QString& prefix, int timeoutMs) {
    if (!isChannelName(target, prefix) || !isChannelName(sender, prefix))
        return SendResult::BadName;
    if (data.size() > kMaxChannelData)
        return SendResult::TooLong;

    // A receiver on this very thread cannot read the socket while the sender waits: call it directly.
    {
        std::unique_lock guard(localChannels().lock);
        const auto it = localChannels().byName.find(target);
        if (it != localChannels().byName.end() && it->second->thread() == QThread::currentThread()) {
            InstanceChannel* channel = it->second;
            guard.unlock();
            channel->deliver(ChannelMessage{kind, data, sender});
            return SendResult::Delivered;
        }
    }

    QLocalSocket socket;
    socket.connectToServer(socketPath(target));
    const int connectMs = timeoutMs < 0 ? kConnectMs : std::min(timeoutMs, kConnectMs);
    if (!socket.waitForConnected(connectMs))
        return SendResult::NoReceiver;
    if (!sameUser(socket))
        return SendResult::WrongUser;

    socket.write(encode(kind, sender, data));
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(timeoutMs))
            return SendResult::NoReceiver;
    }
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(timeoutMs))
            return SendResult::NoReceiver;
    }
    char reply = 0;
    socket.read(&reply, 1);
    socket.disconnectFromServer();
    return static_cast<std::uint8_t>(reply) == static_cast<std::uint8_t>(ChannelReply::Handled)
               ? SendResult::Delivered
               : SendResult::Refused;
}

}  // namespace platform
