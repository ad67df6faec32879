#include "backup/caller_watch.h"

#include <QDBusConnectionInterface>

namespace backup {
namespace {
// How often the bus connection itself is looked at; a bus that is gone tells nobody.
constexpr int kBusCheckMs = 1000;
}  // namespace

CallerWatch::CallerWatch(const QDBusConnection& bus, QObject* parent)
    : QObject(parent), bus_(bus), watcher_(QString(), bus, QDBusServiceWatcher::WatchForUnregistration) {
    connect(&watcher_, &QDBusServiceWatcher::serviceUnregistered, this, &CallerWatch::left);
    connect(&busCheck_, &QTimer::timeout, this, [this] {
        if (!bus_.isConnected()) {
            busCheck_.stop();
            emit lastCallerLeft();
        }
    });
    busCheck_.start(kBusCheckMs);
}

void CallerWatch::add(const QString& uniqueName) {
    if (callers_.contains(uniqueName)) {
        return;
    }
    callers_.insert(uniqueName);
    watcher_.addWatchedService(uniqueName);
    // A caller that left before the watch was set up is reported by nobody else.
    if (bus_.interface() != nullptr && !bus_.interface()->isServiceRegistered(uniqueName).value()) {
        left(uniqueName);
    }
}

void CallerWatch::left(const QString& uniqueName) {
    if (!callers_.remove(uniqueName)) {
        return;
    }
    watcher_.removeWatchedService(uniqueName);
    if (callers_.isEmpty()) {
        emit lastCallerLeft();
    }
}

}  // namespace backup
