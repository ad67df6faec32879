#pragma once
// The simulated controller for one test: capisimd with a script in a fresh home folder, reached
// through CAPISIM_SOCKET and the plug-ins' setting "CapiLibrary" (libcapisim.so), and its JSON-lines
// log read back. The rig's folder is also the home, program and runtime folder of the test.

#include "plugins/plugin_test_support.h"
#include "support/child_process.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace plugins::testing {

class SimRig {
public:
    // "@DIR@" in the script stands for the rig's folder (record files).
    explicit SimRig(const QByteArray& scriptJson);

    QString path(const QString& name) const { return dir_.filePath(name); }
    QString home() const { return dir_.path(); }
    // Every log line so far.
    QList<QJsonObject> log() const;
    // The lines of one event ("dial", "overlap", ...).
    QList<QJsonObject> events(const QString& event) const;
    // The messages of one name and direction ("in": from the application).
    QList<QJsonObject> messages(const QString& name, const QString& dir) const;

private:
    QTemporaryDir dir_;
    ScopedEnv home_{"HOME", dir_.path()};
    ScopedEnv config_{"XDG_CONFIG_HOME", std::nullopt};
    ScopedEnv program_{"VRG_PROGRAM_DIR", dir_.path()};
    // The ISDN mutex's lock file of this test only: tests running at the same time in other
    // processes do not wait for each other's calls.
    ScopedEnv runtime_{"XDG_RUNTIME_DIR", dir_.path()};
    std::unique_ptr<rig::ChildProcess> daemon_;
    std::unique_ptr<ScopedEnv> socket_;
};

}  // namespace plugins::testing
