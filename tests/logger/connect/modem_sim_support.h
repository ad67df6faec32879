#pragma once
// The simulated AT modem (tools/modemsim) on one end of a socat pty pair; the program opens the other
// end as its serial port. Each instance has its own scratch folder, fixture and log.

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <sys/types.h>

#include <memory>
#include <vector>

#include "support/child_process.h"
#include "support/pty_rig.h"

namespace modemtest {

struct ModemLogEntry {
    double ms = 0;
    QString dir;  // "rx" command, "tx" reply, "event"
    QString text;
};

class ModemSimProcess {
public:
    // fixture: the modem fixture's JSON (tools/modemsim/main.cpp); its networks name files written
    // beside it with networks (name -> JSON).
    ModemSimProcess(const QByteArray& fixture, const std::vector<std::pair<QString, QByteArray>>& networks);
    ~ModemSimProcess();
    ModemSimProcess(const ModemSimProcess&) = delete;
    ModemSimProcess& operator=(const ModemSimProcess&) = delete;

    bool ok() const { return error_.isEmpty(); }
    const QString& error() const { return error_; }
    // The program's end of the line.
    QString ptyPath() const { return ptyPath_; }

    std::vector<ModemLogEntry> log() const;
    // The texts of the log entries of one direction, in order.
    QStringList texts(const QString& dir) const;
    // The numbers dialled so far, in order.
    QStringList dialled() const;
    // Injects hangup, silent, ring, mute-next, mute or unmute, and waits until the modem took it.
    bool inject(const QString& what);

private:
    QString file(const char* name) const;

    rig::ScratchDir scratch_;
    std::unique_ptr<rig::PtyPair> pair_;
    std::unique_ptr<rig::ChildProcess> modem_;
    pid_t pid_ = 0;
    QString error_;
    QString ptyPath_;
};

}  // namespace modemtest
