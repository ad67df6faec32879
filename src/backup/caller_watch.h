#pragma once
// The callers of the automation object, by their unique bus names. The module runs for its callers:
// when the last one has left the bus (or the bus itself is gone) it ends, as a server started for its
// clients ends after the last one released it.

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

namespace backup {

class CallerWatch : public QObject {
    Q_OBJECT

public:
    explicit CallerWatch(const QDBusConnection& bus, QObject* parent = nullptr);

    // Records a caller; one that is already gone counts as having left.
    void add(const QString& uniqueName);
    qsizetype count() const { return callers_.size(); }

signals:
    void lastCallerLeft();

private:
    void left(const QString& uniqueName);

    QDBusConnection bus_;
    QDBusServiceWatcher watcher_;
    QSet<QString> callers_;
    QTimer busCheck_;
};

}  // namespace backup
