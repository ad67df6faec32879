#pragma once
// The X server goes away (the session ends, the server dies): Qt's X connection says so with a warning
// and then calls exit() on the main thread, which runs the destructors of static objects while the
// measurement's threads still work, and the process aborts with its data unsaved. A LostDisplayEnd
// hears that warning first, with every object of the program still alive, runs the program's own end
// for that case (which must not need the event loop: every turn of it would find the broken connection
// and exit again) and leaves the process with that end's status, without any destructor.
//
// One at a time per process; it chains to the message handler that was installed before it.

#include <functional>

namespace platform {

class LostDisplayEnd {
public:
    // end: runs once, on the main thread, when the display is lost; answers the exit status.
    explicit LostDisplayEnd(std::function<int()> end);
    // Gives the earlier message handler back.
    ~LostDisplayEnd();
    LostDisplayEnd(const LostDisplayEnd&) = delete;
    LostDisplayEnd& operator=(const LostDisplayEnd&) = delete;
};

}  // namespace platform
