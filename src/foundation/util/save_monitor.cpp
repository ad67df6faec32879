#include "foundation/util/save_monitor.h"

#include <QSet>

#include <mutex>

namespace foundation::util {
namespace {

struct Monitor {
    std::mutex lock;
    QStringList failed;   // files that failed since saving worked last, in the order they failed
    QSet<QString> told;   // those of them the user has been told of
    QString firstReason;  // why the first of them failed
    std::function<void(const SaveState&)> listener;
    std::function<void(const QString&)> furtherListener;
};

Monitor& monitor() {
    static Monitor instance;
    return instance;
}

}  // namespace

void noteSaveOutcome(const QString& path, bool saved, const QString& reason) {
    Monitor& m = monitor();
    std::function<void(const SaveState&)> listener;
    std::function<void(const QString&)> further;
    SaveState changed;
    {
        const std::lock_guard guard(m.lock);
        if (saved) {
            // A file that failed is written again: the disk has room. A file that never failed says
            // nothing (a small stamp may still fit where a document does not).
            if (!m.failed.contains(path))
                return;
            m.failed.clear();
            m.told.clear();
            changed = SaveState{false, path, {}};
            listener = m.listener;
        } else {
            if (m.failed.contains(path))
                return;
            m.failed.append(path);
            if (m.failed.size() == 1)
                m.firstReason = reason;
            if (m.failed.size() > 1) {
                further = m.furtherListener;
            } else {
                changed = SaveState{true, path, reason};
                listener = m.listener;
            }
        }
    }
    if (further)
        further(path);
    else if (listener)
        listener(changed);
}

bool savingFails() {
    Monitor& m = monitor();
    const std::lock_guard guard(m.lock);
    return !m.failed.isEmpty();
}

SaveState saveState() {
    Monitor& m = monitor();
    const std::lock_guard guard(m.lock);
    if (m.failed.isEmpty())
        return {};
    return SaveState{true, m.failed.first(), m.firstReason};
}

QStringList failingSaves() {
    Monitor& m = monitor();
    const std::lock_guard guard(m.lock);
    return m.failed;
}

QStringList takeUntoldFailures(const QString& only) {
    Monitor& m = monitor();
    const std::lock_guard guard(m.lock);
    QStringList untold;
    for (const QString& path : std::as_const(m.failed)) {
        if ((only.isEmpty() || path == only) && !m.told.contains(path))
            untold << path;
    }
    for (const QString& path : std::as_const(untold))
        m.told.insert(path);
    return untold;
}

void setSaveStateListener(std::function<void(const SaveState&)> listener) {
    Monitor& m = monitor();
    const std::lock_guard guard(m.lock);
    m.listener = std::move(listener);
}

void setFurtherFailureListener(std::function<void(const QString& path)> listener) {
    Monitor& m = monitor();
    const std::lock_guard guard(m.lock);
    m.furtherListener = std::move(listener);
}

}  // namespace foundation::util
