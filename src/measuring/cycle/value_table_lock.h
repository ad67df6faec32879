#pragma once
// The value-table lock: before the measuring code changes lines on the cycle thread it has the main
// thread lock the value tables (the global value list and the open value-list windows) and unlocks
// them afterwards. Locking is a blocking send of WM_USER+149 to the main window, unlocking a
// blocking send of WM_USER+150, so the main thread has locked before any data changes. It is the
// first lock the cycle thread takes, before any line or protocol lock; the main thread never waits
// for the cycle thread.

#include "platform/message_target.h"

namespace measuring::cycle {

inline constexpr int kLockValueTables = platform::WM_USER + 149;    // `WMLOCKALLOVCTABLES`
inline constexpr int kUnlockValueTables = platform::WM_USER + 150;  // `WMUNLOCKALLOVCTABLES`

class ValueTableLock {
public:
    virtual ~ValueTableLock() = default;
    virtual void lock() = 0;
    virtual void unlock() = 0;
};

// The program's form: the two messages sent to a message target (the main window's by default).
// A target that is gone answers nothing and the send returns at once.
class MessageValueTableLock final : public ValueTableLock {
public:
    explicit MessageValueTableLock(platform::TargetHandle target = 0) : target_(target) {}
    void lock() override;
    void unlock() override;

private:
    platform::TargetHandle target() const;
    const platform::TargetHandle target_;
};

// Locks for its scope; unlocks also when an exception passes.
class ValueTableLockGuard {
public:
    explicit ValueTableLockGuard(ValueTableLock& lock) : lock_(lock) { lock_.lock(); }
    ~ValueTableLockGuard() { lock_.unlock(); }
    ValueTableLockGuard(const ValueTableLockGuard&) = delete;
    ValueTableLockGuard& operator=(const ValueTableLockGuard&) = delete;

private:
    ValueTableLock& lock_;
};

}  // namespace measuring::cycle
