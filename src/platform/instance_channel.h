#pragma once
// Messages between instances of the program on one machine: a job instance (a report, a printout, a
// value list in its own process) sends short texts to the instance that started it, which names its
// channel in the job file. One message carries a kind number, a block of bytes and the sender's
// channel name; the sender returns once the receiver's handler has run.
//
// A channel is a local socket in the user's runtime folder ($XDG_RUNTIME_DIR, else the temporary
// folder), named <prefix>-<process id>-<number>. Both ends check that the other end belongs to the
// same user (the socket's peer credentials), the socket file is for the user only, only names with
// the program's own prefix are used or accepted, and the receiver refuses a message whose data is
// longer than kMaxChannelData before it reads it.
//
// Wire form of one message (little-endian): "VRGC", version 1 (1 byte), kind (int32), sender name
// length (uint16), data length (uint32), sender name (ASCII), data. The receiver answers one byte
// (ChannelReply) and closes.

#include <QByteArray>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QLocalServer;
class QLocalSocket;

namespace platform {

inline constexpr qsizetype kMaxChannelData = 64 * 1024;
inline constexpr qsizetype kMaxChannelName = 100;

struct ChannelMessage {
    std::int32_t kind = 0;
    QByteArray data;
    QString sender;  // the sender's channel name
};

enum class ChannelReply : std::uint8_t {
    Handled = 1,
    RefusedSender = 2,  // the sender's name is not one of the program's
    TooLong = 3,
    Malformed = 4,
};

enum class SendResult {
    Delivered,   // the receiver's handler ran
    Refused,     // the receiver refused the message
    NoReceiver,  // no channel of that name, or it did not answer
    BadName,     // the target or sender name is not one of the program's
    TooLong,     // more data than a channel message carries
    WrongUser,   // the socket of that name belongs to another user
};

// <prefix>-<letters, digits, ".", "_", "-">, at most kMaxChannelName characters; never a path.
bool isChannelName(const QString& name, const QString& prefix);
// The folder that holds the channel sockets.
QString channelFolder();
// Removes the channel sockets with the prefix that nobody listens on any more (left by killed
// instances); answers how many went. Every channel's listen does this first.
int removeAbandonedChannels(const QString& prefix);

class InstanceChannel : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(const ChannelMessage&)>;

    explicit InstanceChannel(QString prefix, QObject* parent = nullptr);
    ~InstanceChannel() override;

    // Opens the channel under a new name; false (see errorString) when the socket cannot be made.
    bool listen();
    QString name() const { return name_; }
    QString errorString() const { return error_; }
    // Runs on the thread the channel belongs to, one message at a time.
    void setHandler(Handler handler) { handler_ = std::move(handler); }

    // Sends one message and waits until the receiver's handler ran (or the receiver refused it, went
    // away, or timeoutMs passed; -1 waits without limit). A channel of this process that belongs to
    // the calling thread gets the message directly.
    static SendResult send(const QString& target, const QString& sender, std::int32_t kind,
                           const QByteArray& data, const QString& prefix, int timeoutMs = -1);

private:
    struct Connection;
    void accept();
    void readFrom(Connection* connection);
    void finish(Connection* connection, ChannelReply reply);
    void deliver(const ChannelMessage& message);

    QString prefix_;
    QString name_;
    QString error_;
    Handler handler_;
    QLocalServer* server_ = nullptr;
};

}  // namespace platform
