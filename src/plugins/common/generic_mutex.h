#pragma once
// The named mutex that keeps the two plug-ins (and any other process that loads them) off the ISDN
// controller at the same time. It is an exclusive flock on a lock file named after the mutex in the
// user's runtime folder ($XDG_RUNTIME_DIR, else the temporary folder with the user id in the name).
// Every TGenericMutex opens the file for itself, and flock locks belong to the open file, so two
// holders in one process exclude each other just as two processes do. The kernel drops the lock of
// a holder that ends, also one that was killed, so a dead holder never blocks the controller.

#include <QString>

#include <stdexcept>

namespace plugins::common {

inline constexpr char kIsdnMutexName[] = "EUYLSI_BRWHTA_NEH_BPP_VDWV_CRJQW226249";
inline constexpr int kWaitForever = -1;

// The lock file could not be opened: the job that wanted the mutex is not built (a silent abort).
class GenericMutexError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TGenericMutex {
public:
    // Throws GenericMutexError when the lock file cannot be opened.
    explicit TGenericMutex(const QString& name);
    ~TGenericMutex();
    TGenericMutex(const TGenericMutex&) = delete;
    TGenericMutex& operator=(const TGenericMutex&) = delete;

    // Waits up to timeoutMs (kWaitForever: without limit); true when the mutex is now held.
    bool Get(int timeoutMs);
    // Gives the mutex up; false when it was not held.
    bool Release();

    bool held() const { return held_; }
    static QString lockFileOf(const QString& name);

private:
    int fd_ = -1;
    bool held_ = false;
};

}  // namespace plugins::common
