/*
 * Keeps sessions in a map by id and the same ids in a list ordered by last use, so that both a
 * lookup and the choice of what to drop are quick. A found session moves to the front of the list,
 * a new one enters there, and both the size cap and the cleaner thread remove from the back. One
 * lock guards map and list together; a second one guards the cleaner's stop flag.
 */
#include "mainwindow/web/web_sessions.h"

#include <QRandomGenerator>

#include <array>

namespace mainwindow::web {

SessionStore::SessionStore(Options options) : options_(std::move(options)) {}

SessionStore::~SessionStore() {
    stopCleaner();
}

std::chrono::steady_clock::time_point SessionStore::now() const {
    return options_.clock ? options_.clock() : std::chrono::steady_clock::now();
}

std::shared_ptr<WebSession> SessionStore::find(const QString& id) {
    const auto t = now();
    std::lock_guard guard(lock_);
    const auto it = sessions_.find(id);
    if (it == sessions_.end())
        return nullptr;
    if (t - it->second.lastUsed > options_.idleLimit) {
        byUse_.erase(it->second.order);
        sessions_.erase(it);
        return nullptr;
    }
    it->second.lastUsed = t;
    // Splicing moves the node without copying it, so the iterator kept in the entry stays valid.
    byUse_.splice(byUse_.begin(), byUse_, it->second.order);
    return it->second.session;
}

std::pair<QString, std::shared_ptr<WebSession>> SessionStore::create() {
    std::array<quint32, 4> random{};
    QRandomGenerator::system()->generate(random.begin(), random.end());
    const QString id =
        QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(random.data()), sizeof(random)).toHex());
    auto session = std::make_shared<WebSession>();
    const auto t = now();
    std::lock_guard guard(lock_);
    // With a limit of 1000 and 1000 sessions still live, one is dropped here and the new one makes
    // 1000 again.
    if (sessions_.size() >= options_.maxSessions) {
        expireLocked(t);
        while (!byUse_.empty() && sessions_.size() >= options_.maxSessions) {
            sessions_.erase(byUse_.back());
            byUse_.pop_back();
        }
    }
    byUse_.push_front(id);
    sessions_[id] = Entry{session, t, byUse_.begin()};
    return {id, session};
}

void SessionStore::expire() {
    const auto t = now();
    std::lock_guard guard(lock_);
    expireLocked(t);
}

void SessionStore::expireLocked(std::chrono::steady_clock::time_point t) {
    // The list runs from the most to the least recently used: ended sessions sit at its end.
    while (!byUse_.empty()) {
        // The result is used unchecked because every id in the list is also in the map; the two
        // must change together.
        const auto it = sessions_.find(byUse_.back());
        if (t - it->second.lastUsed <= options_.idleLimit)
            break;
        sessions_.erase(it);
        byUse_.pop_back();
    }
}

std::size_t SessionStore::count() const {
    std::lock_guard guard(lock_);
    return sessions_.size();
}

void SessionStore::startCleaner() {
    // Assigning to a thread that is still joinable would terminate the program, so an earlier
    // cleaner is joined first.
    stopCleaner();
    {
        std::lock_guard guard(cleanerLock_);
        cleanerStop_ = false;
    }
    cleaner_ = std::thread([this] {
        std::unique_lock guard(cleanerLock_);
        while (!cleanerStop_) {
            if (cleanerWake_.wait_for(guard, options_.cleanerInterval, [this] { return cleanerStop_; }))
                break;
            // Released during the sweep, so that stopCleaner can set its flag without waiting for
            // the sweep to finish.
            guard.unlock();
            expire();
            guard.lock();
        }
    });
}

void SessionStore::stopCleaner() {
    {
        std::lock_guard guard(cleanerLock_);
        cleanerStop_ = true;
    }
    cleanerWake_.notify_all();
    if (cleaner_.joinable())
        cleaner_.join();
}

}  // namespace mainwindow::web
