#pragma once
// Helpers of the backup tests: a program folder of the test's own, files with known bytes, the
// event loop, a private session bus with connections to it, and calls that wait for their answer
// while the loop runs (so the test thread can also serve the object it calls).

#include "backup/backup_job.h"
#include "backup/file_transfer.h"
#include "support/session_bus.h"

#include <QByteArray>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>
#include <QTemporaryDir>
#include <QVariantList>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

// Readable texts and jobs in test failures.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace backup {
inline void PrintTo(const TBackupJob& job, std::ostream* os) {
    *os << '{' << job.fileName.toStdString() << ", " << int(job.state) << ", \"" << job.text.toStdString()
        << "\"}";
}
}  // namespace backup

namespace backup_test {

// A temporary folder that is the program folder (VRG_PROGRAM_DIR) while the object lives.
class ProgramFolder {
public:
    ProgramFolder();
    ~ProgramFolder();
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }
    // The settings file of this test program, and that of rlmback (named after the executables).
    QString iniFile() const;
    QString moduleIniFile() const { return file(QStringLiteral("rlmback.INI")); }
    void writeIni(const QString& text) const;

private:
    QTemporaryDir dir_;
    QByteArray previous_;
};

// size bytes of a pattern that differs from block to block, so a misplaced block shows.
QByteArray patternBytes(qint64 size, char seed = 'a');
void writeBytes(const QString& file, const QByteArray& bytes);
QByteArray readBytes(const QString& file);

// Runs the event loop until done() holds; false after the generous limit (a broken test).
bool pumpUntil(const std::function<bool()>& done, int limitMs = 30000);

// A copier read that holds the copy before a given block until the test opens the gate, so the
// test acts while a copy is surely in progress. Open it before the copier goes (its end waits).
class BlockGate {
public:
    explicit BlockGate(int heldRead = 2) : state_(std::make_shared<State>()) { state_->heldRead = heldRead; }
    ~BlockGate() { open(); }
    backup::TFileTransfer::BlockReader reader() const;
    // The held read has been reached.
    bool reached() const { return state_->reads >= state_->heldRead; }
    void open();

private:
    struct State {
        std::mutex lock;
        std::condition_variable opened;
        bool isOpen = false;
        int heldRead = 2;
        std::atomic<int> reads{0};
    };
    std::shared_ptr<State> state_;
};

// A private bus (rig::SessionBus) in folder, and a named connection of the test to it.
class PrivateBus {
public:
    explicit PrivateBus(const QString& folder, const std::vector<std::string>& environment = {});
    ~PrivateBus();
    rig::SessionBus& bus() { return *bus_; }
    // A new connection of the test to the bus; it leaves the bus when disconnected.
    QDBusConnection connect(const QString& name);
    void disconnect(const QString& name);

private:
    std::unique_ptr<rig::SessionBus> bus_;
    QStringList names_;
};

// A call of a member of the module's automation object, answered while the loop runs.
QDBusMessage callModule(const QDBusConnection& connection, const QString& member,
                        const QVariantList& args = {}, const QString& interface = QString());
QDBusMessage getProperty(const QDBusConnection& connection, const QString& name);
QDBusMessage setProperty(const QDBusConnection& connection, const QString& name, const QVariant& value);
// A call to the bus itself (org.freedesktop.DBus).
QDBusMessage callBus(const QDBusConnection& connection, const QString& member, const QVariantList& args);

}  // namespace backup_test
