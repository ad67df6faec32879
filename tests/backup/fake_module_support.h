#pragma once
// A stand-in for the backup module on a private bus, for the client's tests: it offers the members
// it is given, records the calls it gets and answers them on a thread of its own, so that the
// client's waiting calls from the test thread are answered.

#include "backup/backup_test_support.h"

#include <QDBusVirtualObject>
#include <QStringList>
#include <QThread>
#include <QVariant>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace backup_test {

class FakeModule : public QDBusVirtualObject {
public:
    FakeModule(QStringList members, QVariant version)
        : members_(std::move(members)), version_(std::move(version)) {}

    QString introspect(const QString&) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;
    // "Introspect", "Get BackupVersion", "Set GuiLanguage=1", "AddFileToBackup <name>", "Show", ...
    QStringList calls() const;

    // AddFileToBackup answers with the error kErrorName "disk full".
    std::atomic<bool> failAdd{false};

private:
    QStringList members_;
    QVariant version_;
    mutable std::mutex lock_;
    QStringList calls_;
};

// Fake modules on one bus, each served on the one thread of the set.
class FakeModules {
public:
    explicit FakeModules(PrivateBus& bus);
    ~FakeModules();
    // Puts a module with these members on the bus as "fake", with a service file as an installed
    // module has (the bus starts a service by name only when it has one, even when the name is taken).
    FakeModule& serve(const QStringList& members, const QVariant& version = 11);

private:
    PrivateBus& bus_;
    QThread thread_;
    std::vector<std::unique_ptr<FakeModule>> fakes_;  // freed once their thread has ended
};

}  // namespace backup_test
