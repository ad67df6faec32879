#pragma once
// Need-to-save coalescing: every change of the document tells the notification hub, which calls the
// main window; the window posts one WM_USER+125 at a time and refreshes its menu (and the "*" of its
// caption) at most once in 2 s through this path. The 500 ms menu refresh catches up on the rest.

#include <atomic>
#include <cstdint>
#include <functional>

namespace mainwindow {

class NeedToSaveCoalescing {
public:
    static constexpr std::int64_t kIntervalMs = 2000;
    using Clock = std::function<std::int64_t()>;

    // Milliseconds on a steady clock; the program's steady clock by default.
    explicit NeedToSaveCoalescing(Clock clock = {});

    // (Re)starts the 2 s timer.
    void startTimer();
    // `CallNeedToSave`, from any thread: true when the message is to be posted now (none is pending).
    bool callNeedToSave();
    // The handler of the posted message: true when the menu is to be refreshed now, which restarts
    // the timer.
    bool handle();

private:
    std::int64_t now() const;

    Clock clock_;
    std::atomic<bool> posted_{false};
    std::int64_t due_ = 0;
};

}  // namespace mainwindow
