/*
 * Starts the simulated controller for one test and reads back what it has logged. The constructor
 * writes the script, starts the daemon and waits for its socket before it sets the variable and
 * the registry entry that lead the plug-ins there. log() reads the file anew on every call, and
 * events() and messages() filter its result, so each answer shows the log as it stands at that
 * moment.
 */
#include "plugins/sim_rig_support.h"

#include "plugins/common/capi_library.h"
#include "plugins/common/plugin_registry.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QJsonDocument>
#include <QThread>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

namespace plugins::testing {
namespace {

// Tries a real connection and closes it at once, because the mere existence of the file does not
// show that anyone is listening.
bool acceptsConnections(const QString& socketPath) {
    const QByteArray path = QFile::encodeName(socketPath);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // The path must leave room for its terminating zero, which the copy below takes along with the
    // + 1.
    if (path.size() >= static_cast<qsizetype>(sizeof addr.sun_path)) {
        return false;
    }
    std::memcpy(addr.sun_path, path.constData(), static_cast<std::size_t>(path.size()) + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return connected;
}

}  // namespace

SimRig::SimRig(const QByteArray& scriptJson) {
    QFile script(dir_.filePath("script.json"));
    if (script.open(QIODevice::WriteOnly)) {
        // The replacement is done on a copy, as the caller's script is const.
        script.write(QByteArray(scriptJson).replace("@DIR@", QFile::encodeName(dir_.path())));
        script.close();
    }
    const QString socket = dir_.filePath("capi.sock");
    daemon_ = std::make_unique<rig::ChildProcess>(
        capisimDaemon().toStdString(), std::vector<std::string>{"--socket", socket.toStdString(), "--script",
                                                                script.fileName().toStdString(), "--log",
                                                                dir_.filePath("log.jsonl").toStdString()});
    // The daemon makes its socket file before it listens on it, and a busy machine may keep it from
    // either for long: the rig is ready once the socket takes a connection (or the daemon has died,
    // which the test's first call reports). The limit only keeps a hung daemon from hanging the test.
    QDeadlineTimer limit(std::chrono::minutes(2));
    while (!acceptsConnections(socket) && daemon_->running() && !limit.hasExpired()) {
        QThread::msleep(10);
    }
    socket_ = std::make_unique<ScopedEnv>("CAPISIM_SOCKET", socket);
    common::PluginRegistry().writeString(common::kPluginsKey, common::kCapiLibraryValue, capisimLibrary());
}

QList<QJsonObject> SimRig::log() const {
    QList<QJsonObject> out;
    QFile f(dir_.filePath("log.jsonl"));
    if (!f.open(QIODevice::ReadOnly)) {
        return out;
    }
    for (const QByteArray& line : f.readAll().split('\n')) {
        // The newline at the end of the last line yields an empty piece, which is no entry.
        if (!line.isEmpty()) {
            out << QJsonDocument::fromJson(line).object();
        }
    }
    return out;
}

QList<QJsonObject> SimRig::events(const QString& event) const {
    QList<QJsonObject> out;
    for (const QJsonObject& o : log()) {
        // A line without this key gives an empty string and so does not match a named event.
        if (o.value("event").toString() == event) {
            out << o;
        }
    }
    return out;
}

QList<QJsonObject> SimRig::messages(const QString& name, const QString& dir) const {
    QList<QJsonObject> out;
    for (const QJsonObject& o : log()) {
        if (o.value("msg").toString() == name && o.value("dir").toString() == dir) {
            out << o;
        }
    }
    return out;
}

}  // namespace plugins::testing
