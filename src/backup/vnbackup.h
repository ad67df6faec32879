#pragma once
// Tvnbackup, the module's automation object on the session bus: interface "Ruzoruruz.Ivnbackup" at
// "/vnbackup" (names in foundation/backup_client/backup_names.h). It holds no state of its own;
// every member acts on the queue (SaveScheduler) or, through hooks, on the queue window.
//
// Members: the methods Show, Hide, AddFileToBackup(s), RevokeBackupOnErrorFiles, StartBackup,
// Stopbackup, DeleteAllEntries, BeginUpdate, EndUpdate, and the read-write properties BackupPath (s),
// Priority (i), GuiLanguage (i) and BackupVersion (i) through org.freedesktop.DBus.Properties. A
// member that fails inside answers with the error kErrorName and the reason; nothing else leaves it.
// Calls arrive on the main thread, between two blocks of a running copy.

#include <QDBusVirtualObject>
#include <QString>
#include <QVariant>

#include <functional>

class QDBusMessage;

namespace backup {

class SaveScheduler;

class Tvnbackup : public QDBusVirtualObject {
    Q_OBJECT

public:
    struct WindowHooks {
        std::function<void()> show;  // shows the window and brings it to the front
        std::function<void()> hide;
    };

    explicit Tvnbackup(SaveScheduler& scheduler, QObject* parent = nullptr);

    void setWindowHooks(WindowHooks hooks) { hooks_ = std::move(hooks); }

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

    // The longest file name AddFileToBackup queues; longer names are cut.
    static constexpr int kMaxFileName = 255;

signals:
    // The unique bus name of every caller, before its call is served.
    void called(const QString& caller);

private:
    // The reply to message; throws when a member fails inside.
    QDBusMessage answer(const QDBusMessage& message);
    QDBusMessage callMethod(const QDBusMessage& message);
    QVariant property(const QString& name) const;
    // False when name is no property of the interface or value has the wrong type.
    bool setProperty(const QString& name, const QVariant& value);

    SaveScheduler& scheduler_;
    WindowHooks hooks_;
};

}  // namespace backup
