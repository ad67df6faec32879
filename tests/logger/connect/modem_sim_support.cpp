/*
 * Runs a simulated modem as a child process on one end of a pty pair and follows it through files
 * in a scratch folder. The constructor writes the network files and the fixture, opens the pair,
 * starts the process and waits for its ready and pid files; a standard exception on the way
 * becomes the error text. The log is read and parsed anew at every query, so the texts and dialled
 * numbers are those written up to that moment. Injecting uses the control file and a signal, then
 * watches the same log for the answer.
 */
#include "modem_sim_support.h"

#include "support/peer_files.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QThread>

#include <signal.h>

#include <chrono>
#include <stdexcept>

namespace modemtest {

ModemSimProcess::ModemSimProcess(const QByteArray& fixture,
                                 const std::vector<std::pair<QString, QByteArray>>& networks) {
    try {
        for (const auto& [name, json] : networks)
            rig::writeFile(QDir(QString::fromStdString(scratch_.path())).filePath(name).toStdString(),
                           json.toStdString());
        rig::writeFile(file("modem.json").toStdString(), fixture.toStdString());
        pair_ = std::make_unique<rig::PtyPair>(scratch_);
        ptyPath_ = QString::fromStdString(pair_->a());
        modem_ = std::make_unique<rig::ChildProcess>(
            rig::toolPath("modemsim"),
            std::vector<std::string>{"--tty", pair_->b(), "--fixture", file("modem.json").toStdString(),
                                     "--log", file("modem.jsonl").toStdString(), "--control",
                                     file("control").toStdString(), "--pid-file", file("pid").toStdString(),
                                     "--ready-file", file("ready").toStdString()},
            file("modemsim.out").toStdString());
        rig::awaitFile(file("ready").toStdString(), "modem");
        pid_ = pid_t(QByteArray::fromStdString(rig::awaitFile(file("pid").toStdString(), "modem")).toInt());
    } catch (const std::exception& e) {
        error_ = QString::fromStdString(e.what());
    }
}

ModemSimProcess::~ModemSimProcess() {
    // The process ends before the pair goes, because it has one end of the pair open as its tty.
    modem_.reset();
    pair_.reset();
}

QString ModemSimProcess::file(const char* name) const {
    return QDir(QString::fromStdString(scratch_.path())).filePath(QString::fromLatin1(name));
}

std::vector<ModemLogEntry> ModemSimProcess::log() const {
    std::vector<ModemLogEntry> entries;
    QFile f(file("modem.jsonl"));
    if (!f.open(QIODevice::ReadOnly))
        return entries;
    for (const QByteArray& line : f.readAll().split('\n')) {
        // A piece that is no JSON object, such as the empty one after the last newline or a line
        // only half written, parses to an empty object and is passed over.
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        if (!o.isEmpty())
            entries.push_back(
                {o.value("t").toDouble(), o.value("dir").toString(), o.value("text").toString()});
    }
    return entries;
}

QStringList ModemSimProcess::texts(const QString& dir) const {
    QStringList texts;
    for (const ModemLogEntry& e : log()) {
        if (e.dir == dir)
            texts.append(e.text);
    }
    return texts;
}

QStringList ModemSimProcess::dialled() const {
    QStringList numbers;
    for (const QString& event : texts("event")) {
        // "dial aborted" has the same prefix but carries no number; "dial 0816" gives "0816".
        if (event.startsWith("dial ") && event != "dial aborted")
            numbers.append(event.mid(5));
    }
    return numbers;
}

bool ModemSimProcess::inject(const QString& what) {
    // Counted before the request, so that an equal injection logged earlier is not taken for the
    // answer to this one.
    const qsizetype before = texts("event").count("inject " + what);
    // The word must be in the file before the signal goes out, since the signal carries no text.
    rig::writeFile(file("control").toStdString(), (what.toLatin1() + "\n").toStdString());
    ::kill(pid_, SIGUSR1);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < end) {
        if (texts("event").count("inject " + what) > before)
            return true;
        QThread::msleep(5);
    }
    return false;
}

}  // namespace modemtest
