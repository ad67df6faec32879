/*
 * Gives the backup tests a program folder of their own, files with known content, a gate that
 * holds a file transfer at a chosen read, and a private session bus with helpers to call the
 * module on it. Waiting goes through pumpUntil, which keeps the event loop of the calling thread
 * running, so objects on that thread can still answer. The D-Bus helpers build a message and hand
 * it to one function that sends it and pumps until the reply is there. Environment and connection
 * names are process-wide, so the destructors put them back.
 */
#include "backup_test_support.h"

#include "foundation/backup_client/backup_names.h"
#include "foundation/settings/program_folder.h"

#include <QCoreApplication>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <unistd.h>

#include <stdexcept>

namespace backup_test {
namespace bc = foundation::backup_client;

ProgramFolder::ProgramFolder() : previous_(qgetenv("VRG_PROGRAM_DIR")) {
    qputenv("VRG_PROGRAM_DIR", dir_.path().toLocal8Bit());
}

ProgramFolder::~ProgramFolder() {
    // qgetenv gives an empty array for an unset variable too, so an empty earlier value ends as
    // unset.
    if (previous_.isEmpty()) {
        qunsetenv("VRG_PROGRAM_DIR");
    } else {
        qputenv("VRG_PROGRAM_DIR", previous_);
    }
}

QString ProgramFolder::iniFile() const {
    return foundation::settings::returnIniFile();
}

void ProgramFolder::writeIni(const QString& text) const {
    writeBytes(iniFile(), text.toUtf8());
}

QByteArray patternBytes(qint64 size, char seed) {
    QByteArray bytes(size, Qt::Uninitialized);
    // With seed 0, byte 250 is 250 and byte 251 is 0 again. Byte 65537 is 26 + 7 = 33, where the
    // short cycle alone would give 26. Sums above 255 keep their low eight bits.
    for (qint64 i = 0; i < size; ++i) {
        // The block number shows in the bytes, so a block out of place changes the copy.
        bytes[i] = static_cast<char>(seed + (i % 251) + (i / 65537) * 7);
    }
    return bytes;
}

void writeBytes(const QString& file, const QByteArray& bytes) {
    QFile out(file);
    // A short write counts as a failure as well, so a test does not go on with a truncated file.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size()) {
        throw std::runtime_error("cannot write " + file.toStdString());
    }
}

QByteArray readBytes(const QString& file) {
    QFile in(file);
    // A file that cannot be opened reads the same as an empty one.
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

bool pumpUntil(const std::function<bool()>& done, int limitMs) {
    QDeadlineTimer limit(limitMs);
    QTimer wake;  // wakes the loop when done() turns true without an event of its own
    wake.start(5);
    // The condition is tested before the limit, so one that already holds returns true even with a
    // limit of 0.
    while (!done()) {
        if (limit.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

backup::TFileTransfer::BlockReader BlockGate::reader() const {
    // The lambda copies the pointer, so every reader and open() work on the same state.
    return [state = state_](int fd, void* buffer, std::size_t size) {
        // Only the read whose number equals heldRead waits, and it does so before any of its bytes
        // are read; later reads pass.
        if (++state->reads == state->heldRead) {
            std::unique_lock guard(state->lock);
            // The flag is the condition, so a gate opened beforehand does not block and a spurious
            // wake-up does not let the read through.
            state->opened.wait(guard, [&] { return state->isOpen; });
        }
        return ::read(fd, buffer, size);
    };
}

void BlockGate::open() {
    {
        // Set under the lock, so a reader between testing the flag and falling asleep cannot miss
        // the notification.
        std::lock_guard guard(state_->lock);
        state_->isOpen = true;
    }
    state_->opened.notify_all();
}

PrivateBus::PrivateBus(const QString& folder, const std::vector<std::string>& environment)
    : bus_(std::make_unique<rig::SessionBus>(folder.toStdString(), environment)) {}

PrivateBus::~PrivateBus() {
    // Closed before the bus stops; otherwise a later bus using the same name would be handed the
    // dead connection.
    for (const QString& name : names_) {
        QDBusConnection::disconnectFromBus(name);
    }
    bus_->stop();
}

QDBusConnection PrivateBus::connect(const QString& name) {
    // A second connect with the same name returns the connection already open, so the name is
    // listed once.
    if (!names_.contains(name)) {
        names_.append(name);
    }
    return QDBusConnection::connectToBus(QString::fromStdString(bus_->address()), name);
}

void PrivateBus::disconnect(const QString& name) {
    names_.removeAll(name);
    QDBusConnection::disconnectFromBus(name);
}

namespace {

QDBusMessage answered(const QDBusConnection& connection, const QDBusMessage& message) {
    // Sent asynchronously because a blocking call would stop a service living on this thread from
    // answering. After 20 s without a reply the call finishes with an error.
    QDBusPendingCall pending = connection.asyncCall(message, 20000);
    pumpUntil([&] { return pending.isFinished(); });
    return pending.reply();
}

}  // namespace

QDBusMessage callModule(const QDBusConnection& connection, const QString& member, const QVariantList& args,
                        const QString& interface) {
    // Only a null interface selects the module's own; the property helpers below pass the standard
    // one.
    QDBusMessage message =
        QDBusMessage::createMethodCall(bc::kServiceName, bc::kObjectPath,
                                       interface.isNull() ? QString(bc::kInterfaceName) : interface, member);
    message.setArguments(args);
    return answered(connection, message);
}

QDBusMessage getProperty(const QDBusConnection& connection, const QString& name) {
    return callModule(connection, QStringLiteral("Get"), {QString(bc::kInterfaceName), name},
                      QStringLiteral("org.freedesktop.DBus.Properties"));
}

QDBusMessage setProperty(const QDBusConnection& connection, const QString& name, const QVariant& value) {
    // Set expects a D-Bus variant as its third argument. Without the QDBusVariant around it, a
    // value such as 1 would go out as a plain integer and the signature would not match.
    return callModule(connection, QStringLiteral("Set"),
                      {QString(bc::kInterfaceName), name, QVariant::fromValue(QDBusVariant(value))},
                      QStringLiteral("org.freedesktop.DBus.Properties"));
}

QDBusMessage callBus(const QDBusConnection& connection, const QString& member, const QVariantList& args) {
    QDBusMessage message = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                          QStringLiteral("/org/freedesktop/DBus"),
                                                          QStringLiteral("org.freedesktop.DBus"), member);
    message.setArguments(args);
    return answered(connection, message);
}

}  // namespace backup_test
