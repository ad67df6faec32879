/*
 * Builds the surroundings the alarm plug-ins need, in one constructor whose steps depend on each
 * other: program files, announcement, controller script, controller process, plug-in settings,
 * environment variables. The first step that fails leaves its text in error_ and returns, so
 * ready() is false and the global pointer stays as it was. Afterwards the object is only read:
 * log(), events() and heardOnTheVoiceLine() open files in the temporary folder anew on each call,
 * so they show what has been written up to that moment.
 */
#include "plugin_rig.h"

#include "support/child_process.h"
#include "support/test_paths_qt.h"
#include "support/test_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QThread>

#include <chrono>

namespace acceptance {

namespace {

// Not owned. It is set as the last step of a constructor that got through, so it never points to a
// rig that failed to set up.
PlugInRig* theRig = nullptr;

// A 16-bit PCM, mono, 8000 Hz wave file of the samples.
QByteArray waveFile(const QList<qint16>& samples) {
    QByteArray data;
    for (const qint16 s : samples) {
        // Low byte first, as the format wants: 1000 (0x03E8) becomes E8 03 and -1000 (0xFC18)
        // becomes 18 FC.
        data += static_cast<char>(s & 0xFF);
        data += static_cast<char>((s >> 8) & 0xFF);
    }
    auto dword = [](quint32 v) {
        QByteArray b;
        // Appending single characters keeps the zero bytes, which a C string would end at: 16
        // becomes 10 00 00 00.
        for (int i = 0; i < 4; ++i)
            b += static_cast<char>((v >> (8 * i)) & 0xFF);
        return b;
    };
    auto word = [](quint16 v) {
        QByteArray b;
        b += static_cast<char>(v & 0xFF);
        b += static_cast<char>(v >> 8);
        return b;
    };
    // The RIFF size counts what follows its own field, 36 header bytes plus the data. The 4000
    // samples of the announcement are 8000 data bytes, so it holds 8036 and the file has 8044
    // bytes. 16000 is bytes per second (8000 samples of 2 bytes).
    return "RIFF" + dword(36 + data.size()) + "WAVE" + "fmt " + dword(16) + word(1) + word(1) + dword(8000) +
           dword(16000) + word(2) + word(16) + "data" + dword(data.size()) + data;
}

// An unreadable file gives the same result as an empty one; the constructor notices a missing demo
// script only by its lack of peers.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// QFile::copy does not overwrite, so a file of that name already in the folder makes this fail.
// The copy loses write permission for group and others: 0775 becomes 0755.
bool copyInto(const QString& file, const QString& folder) {
    const QString target = QDir(folder).filePath(QFileInfo(file).fileName());
    return QFile::copy(file, target) &&
           QFile::setPermissions(target, QFileInfo(file).permissions() &
                                             ~(QFile::WriteGroup | QFile::WriteOther));
}

}  // namespace

// Members are destroyed in reverse order, so the controller's process object goes before the
// folder with its socket and log.
struct PlugInRig::Parts {
    QTemporaryDir home;  // the plug-ins' configuration folder and the controller's files
    std::unique_ptr<rig::ChildProcess> controller;
    QList<qint16> announcement;
    QString file(const QString& name) const { return home.filePath(name); }
};

PlugInRig::PlugInRig(const QString& programFolder) : parts_(std::make_unique<Parts>()) {
    const QDir program(programFolder);
    if (!program.mkpath("Plugin") ||
        !copyInto(testpaths::qBinary("/bin/Plugin/libisdn.so"), program.filePath("Plugin")) ||
        !copyInto(testpaths::qBinary("/bin/Plugin/libsms.so"), program.filePath("Plugin")) ||
        !copyInto(testpaths::qBinary("/bin/vrg_plugin_probe"), programFolder)) {
        error_ = "the plug-ins or their probe are missing under " + testpaths::qBinary("/bin");
        return;
    }
    // The announcement: four levels, an eighth of a second each.
    for (const qint16 level : {0, 1000, -1000, 8000})
        for (int i = 0; i < 1000; ++i)
            parts_->announcement << level;
    const QString wave = program.filePath("Alarm.wav");
    if (!writeFile(wave, waveFile(parts_->announcement))) {
        error_ = "cannot write the announcement";
        return;
    }

    // The network behind the controller: the demo's (its SMS centre of D1, which speaks TAP) and a voice
    // line that answers and hears the announcement.
    QJsonObject script = QJsonDocument::fromJson(readFile(testpaths::qSource("/data/demo/capisim.json"))).object();
    // The demo's own peers stay in the list; only the voice line is added behind them.
    QJsonArray peers = script.value(QStringLiteral("peers")).toArray();
    peers.append(QJsonObject{{"number", QLatin1String(kVoiceDialled)},
                             {"action", "answer"},
                             {"afterMs", 300},
                             {"record", parts_->file("voice.raw")}});
    script.insert(QStringLiteral("peers"), peers);
    const QString socket = parts_->file("capi.sock");
    // The voice line alone makes one peer, so fewer than two means that the demo's script gave
    // none, be it missing, unreadable or without a list.
    if (peers.size() < 2 || !writeFile(parts_->file("script.json"), QJsonDocument(script).toJson())) {
        error_ = "cannot write the controller's script";
        return;
    }
    parts_->controller = std::make_unique<rig::ChildProcess>(
        testpaths::tools("/capisim/capisimd"),
        std::vector<std::string>{"--socket", socket.toStdString(), "--script",
                                 parts_->file("script.json").toStdString(), "--log",
                                 parts_->file("log.jsonl").toStdString()},
        parts_->file("capisimd.out").toStdString());
    // The socket file appearing is taken as the sign that the controller is up. A steady clock
    // keeps the limit of 60 seconds independent of changes to the system time.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!QFileInfo::exists(socket) && std::chrono::steady_clock::now() < until)
        QThread::msleep(10);
    // Asks for the file again instead of the clock, so a socket that appears just at the limit
    // still counts.
    if (!QFileInfo::exists(socket)) {
        error_ = "the simulated ISDN controller did not start";
        return;
    }

    // The plug-ins' settings ("registry" of the current user) as ./x run gives the demo: the CAPI
    // library is the simulator's, the SMS provider D1 reaches the demo's centre; the user enters the
    // SMS's receiver and text in the plug-in's window (a row). The voice plug-in calls one number and
    // plays the announcement.
    QString settings;
    for (const QString& line : QString::fromUtf8(readFile(testpaths::qSource("/data/demo/ZIV-Plugins.ini")))
                                   .split(QLatin1Char('\n')))
        if (!line.startsWith(QLatin1Char('#')))
            settings += QString(line).replace(QStringLiteral("@CAPILIB@"), testpaths::qTools("/capisim/libcapisim.so")) +
                        QLatin1Char('\n');
    // Both places are filled in one call, so a "%2" inside the wave file's path would not be
    // replaced. The number's entry becomes 1="0711 1234567,4".
    settings += QStringLiteral(
                    "[Software\\Varnel\\FM\\ZIV-Plugins\\VoiceOverIsdn]\nEnabled=dword:00000001\n"
                    "WaveFile=\"%1\"\nTimeOut=dword:0000005a\nLoopCount=dword:00000001\nDialCount=dword:00000001\n"
                    "[Software\\Varnel\\FM\\ZIV-Plugins\\VoiceOverIsdn\\Call]\nItems=dword:00000001\n1=\"%2,4\"\n")
                    .arg(wave, QString::fromUtf8(kVoiceNumber));
    const QString config = parts_->file("config");
    if (!QDir().mkpath(config + "/Varnel") ||
        !writeFile(config + "/Varnel/ZIV-Plugins.ini", settings.toUtf8())) {
        error_ = "cannot write the plug-ins' settings";
        return;
    }
    // These change the whole process and stay set after the rig is destroyed. Code that reads
    // them, and child processes that inherit them, must start after this point.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    qputenv("HOME", QFile::encodeName(parts_->home.path()));
    qputenv("CAPISIM_SOCKET", QFile::encodeName(socket));
    theRig = this;
}

// Clears the pointer only if it is this rig's own; a rig that failed must not unset one that is in
// use.
PlugInRig::~PlugInRig() {
    if (theRig == this)
        theRig = nullptr;
}

QList<QJsonObject> PlugInRig::log() const {
    QList<QJsonObject> out;
    QFile f(parts_->file("log.jsonl"));
    if (!f.open(QIODevice::ReadOnly))
        return out;
    // The newline at the end of the log leaves an empty last piece, which is skipped. A line
    // caught half written does not parse and becomes an empty object, which events() passes over
    // for any event with a name.
    for (const QByteArray& line : f.readAll().split('\n'))
        if (!line.isEmpty())
            out << QJsonDocument::fromJson(line).object();
    return out;
}

QList<QJsonObject> PlugInRig::events(const QString& event) const {
    QList<QJsonObject> out;
    for (const QJsonObject& o : log())
        if (o.value("event").toString() == event)
            out << o;
    return out;
}

QByteArray PlugInRig::heardOnTheVoiceLine() const {
    QFile f(parts_->file("voice.raw"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const QList<qint16>& PlugInRig::announcement() const {
    return parts_->announcement;
}

// Needs a living rig whose constructor succeeded, as the pointer is dereferenced unchecked; look
// at ready() first.
PlugInRig& plugInRig() {
    return *theRig;
}

}  // namespace acceptance
