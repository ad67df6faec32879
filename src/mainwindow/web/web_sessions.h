#pragma once
// The web server's sessions (the library has none): a client is known by a random id in a cookie;
// each session has its own lock and a string map (StartTime, NumViews, UserName). A session ends
// after 20 minutes without requests; a cleaner thread removes ended sessions, and the number of
// sessions is capped (the one used longest ago goes first), so clients that send no cookie cannot
// fill the memory.
//
// Threads: any thread; the store has one lock, held only to find, add or remove a session.

#include <QString>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace mainwindow::web {

inline constexpr char kSessionCookie[] = "CORVADASESSION";

struct WebSession {
    std::mutex lock;
    std::map<QString, QString> values;  // under lock
};

class SessionStore {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    struct Options {
        std::chrono::milliseconds idleLimit{20 * 60 * 1000};
        std::size_t maxSessions = 1000;
        std::chrono::milliseconds cleanerInterval{30 * 1000};
        Clock clock;  // empty: the steady clock
    };

    explicit SessionStore(Options options);
    ~SessionStore();
    SessionStore(const SessionStore&) = delete;
    SessionStore& operator=(const SessionStore&) = delete;

    // The session of id, touched; null when there is none (or it has ended).
    std::shared_ptr<WebSession> find(const QString& id);
    // A new session with a fresh id.
    std::pair<QString, std::shared_ptr<WebSession>> create();
    // Removes the sessions idle for longer than the limit.
    void expire();
    std::size_t count() const;

    // The cleaner thread: runs expire() every cleaner interval until stopped.
    void startCleaner();
    void stopCleaner();

private:
    struct Entry {
        std::shared_ptr<WebSession> session;
        std::chrono::steady_clock::time_point lastUsed;
        std::list<QString>::iterator order;
    };
    std::chrono::steady_clock::time_point now() const;
    void expireLocked(std::chrono::steady_clock::time_point now);

    Options options_;
    mutable std::mutex lock_;
    std::map<QString, Entry> sessions_;
    std::list<QString> byUse_;  // most recently used first
    std::mutex cleanerLock_;
    std::condition_variable cleanerWake_;
    bool cleanerStop_ = false;
    std::thread cleaner_;
};

}  // namespace mainwindow::web
