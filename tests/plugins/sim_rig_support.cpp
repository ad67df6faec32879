#include "plugins/sim_rig_support.h"

#include "plugins/common/capi_library.h"
#include "plugins/common/plugin_registry.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QThread>

namespace plugins::testing {

SimRig::SimRig(const QByteArray& scriptJson) {
    QFile script(dir_.filePath("script.json"));
    if (script.open(QIODevice::WriteOnly)) {
        script.write(QByteArray(scriptJson).replace("@DIR@", QFile::encodeName(dir_.path())));
        script.close();
    }
    const QString socket = dir_.filePath("capi.sock");
    daemon_ = std::make_unique<rig::ChildProcess>(
        capisimDaemon().toStdString(), std::vector<std::string>{"--socket", socket.toStdString(), "--script",
                                                                script.fileName().toStdString(), "--log",
                                                                dir_.filePath("log.jsonl").toStdString()});
    for (int i = 0; i < 500 && !QFileInfo::exists(socket); ++i) {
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
        if (!line.isEmpty()) {
            out << QJsonDocument::fromJson(line).object();
        }
    }
    return out;
}

QList<QJsonObject> SimRig::events(const QString& event) const {
    QList<QJsonObject> out;
    for (const QJsonObject& o : log()) {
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
