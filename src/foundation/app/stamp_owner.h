#pragma once
// Who owns the watch-dog stamp of the program folder. A measuring instance holds an exclusive lock
// (flock) on "WatchDog.lock" beside the stamp for as long as the stamp is its own. The kernel drops the
// lock when the instance ends, also by a crash, a kill or a power cut, so a stamp without a live owner
// tells of an interruption, and a stamp whose owner still runs tells of none: a second instance
// restarting in that folder must leave it alone. Main thread.

#include <QString>

namespace foundation::app {

inline constexpr char kStampLockFileName[] = "WatchDog.lock";

// <program folder>/WatchDog.lock
QString stampLockFile();

class StampOwnership {
public:
    StampOwnership() = default;
    ~StampOwnership();
    StampOwnership(const StampOwnership&) = delete;
    StampOwnership& operator=(const StampOwnership&) = delete;

    // Takes the lock of the program folder's stamp without waiting; false when another instance holds
    // it or the lock file cannot be made (a read-only folder: the instance measures as it would alone).
    bool take();
    void release();
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// Whether a running instance other than this process's own measurement holds the program folder's
// stamp. A lock file that cannot be opened tells of nobody.
bool stampOwnedElsewhere(const StampOwnership& own);

}  // namespace foundation::app
