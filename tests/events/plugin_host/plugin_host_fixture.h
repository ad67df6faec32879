/*
 * Lets a test run the plug-in host on real libraries and check the outcome in three places: the
 * log the libraries write, the lines the host reports, and the events in the store. A test
 * installs its variants first and then calls start, which hands the host its setup. After that it
 * raises the pending run counter, lets the host work, and reads calls, reported and plugInEvents.
 */
#pragma once
// A program folder with a "Plugin" folder holding chosen variants of the test plug-in, the
// program-wide event store, and the plug-in log that the variants write.

#include "events/alarms/plugin_alarm_data.h"
#include "events/plugin_host/plugin_host.h"
#include "events/store/event_file_facade.h"
#include "foundation/settings/program_dir_fixture.h"
#include "platform/qt_test_app.h"
#include "support/test_paths_qt.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <unistd.h>

namespace events::plugin_host::test {

inline QString variantFile(const QString& variant) {
    return testpaths::qTools("/test_plugin/lib%1.so").arg(variant);
}

// One line of the plug-in log: "<menu name> <call> <process id> <thread id>".
struct LoggedCall {
    QString plugIn;
    QString call;
    long pid = 0;
    long tid = 0;
};

class PlugInHostTest : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        testsupport::coreApp();
        logFile = folder() + QStringLiteral("plugin.log");
        // Set before the host starts, because the probe is a process of its own and inherits the
        // environment from this one.
        qputenv("TEST_PLUGIN_LOG", QFile::encodeName(logFile));
        QDir(folder()).mkdir(QStringLiteral("Plugin"));
        ASSERT_TRUE(CreateEventHandler(EventStoreSetup{}));
        // The counter is program-wide, so signals left by an earlier test would start runs in this
        // one.
        alarms::pendingPlugInRuns() = 0;
    }
    void TearDown() override {
        // The plug-ins are unloaded while the store that takes their run events still exists.
        unload();
        eventFileExit();
        qunsetenv("TEST_PLUGIN_LOG");
        ProgramDirTest::TearDown();
    }

    // Copies a variant into the "Plugin" folder, readable and writable by its owner only.
    void install(const QString& variant, const QString& as = {}) {
        const QString target = folder() + QStringLiteral("Plugin/") +
                               (as.isEmpty() ? QStringLiteral("lib%1.so").arg(variant) : as);
        // QFile::copy does not overwrite, so installing the same target name twice in one test
        // fails here.
        ASSERT_TRUE(QFile::copy(variantFile(variant), target)) << variantFile(variant).toStdString();
        // Group and others may read and execute but not write. The copy would otherwise keep the
        // mode of the built file, and the host refuses a library that other users may write.
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                          QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                          QFile::ExeOther);
    }

    bool start(int probeTimeoutMs = 10000, bool anotherInstanceRunning = false) {
        HostSetup setup;
        setup.anotherInstanceRunning = anotherInstanceRunning;
        setup.programFolder = folder();
        setup.programPath = QStringLiteral("/opt/vrg/VRG7");
        setup.probeProgram = testpaths::qBinary("/bin/vrg_plugin_probe");
        setup.probeTimeoutMs = probeTimeoutMs;
        setup.report = [this](const QString& line) { reported << line; };
        return PCinitialize(setup);
    }

    // Reads the log afresh at each call. A menu name may hold spaces, so the last three words are
    // split off and the rest is the name: "Voice Over ISDN NotifyRun 12 13" has six words, of
    // which the first three are joined again. The empty piece after the last line break has fewer
    // than four words and is skipped.
    QList<LoggedCall> calls() const {
        QList<LoggedCall> out;
        QFile f(logFile);
        if (!f.open(QIODevice::ReadOnly))
            return out;
        for (const QByteArray& raw : f.readAll().split('\n')) {
            const QStringList parts = QString::fromUtf8(raw).split(QLatin1Char(' '));
            if (parts.size() < 4)
                continue;
            const qsizetype n = parts.size();
            out.push_back({parts.mid(0, n - 3).join(QLatin1Char(' ')), parts[n - 3], parts[n - 2].toLong(),
                           parts[n - 1].toLong()});
        }
        return out;
    }
    // Compares the whole call name, and counts lines from the probe's process as well as from this
    // one.
    int count(const QString& plugIn, const QString& call) const {
        int n = 0;
        for (const auto& c : calls())
            n += c.plugIn == plugIn && c.call == call;
        return n;
    }
    QStringList menuNames() const {
        QStringList names;
        for (const auto& e : plugInList())
            names << e.menuName;
        return names;
    }
    // The kind-5 events in the store: "<text>|<status>".
    static QStringList plugInEvents() {
        QStringList out;
        tEventFile* store = eventFile();
        // Rows count from 1, and a row of another kind gives null.
        for (int row = 1; row <= store->getPensCount(); ++row) {
            const EventRecord* r = store->getNamedItem(row, kPlugInNotification);
            if (r)
                out << QStringLiteral("%1|%2")
                           .arg(r->text(field::PlugInText))
                           .arg(r->get(field::PlugInStatus));
        }
        // Workers may finish in any order, so the list is sorted to compare the same way each
        // time.
        out.sort();
        return out;
    }

    QString logFile;
    QStringList reported;
};

}  // namespace events::plugin_host::test
