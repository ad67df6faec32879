#pragma once
// One error window at a time: the formula error sink's display on the main thread. While a window is
// open, an error equal to the one shown or to one already waiting is dropped, and others wait and are
// opened one after the other once it closed. So an error that a running cycle raises again and again
// is shown once.
//
// Opening a window returns at once: the window is modal for the user but runs no event loop of its
// own. A window that waited in a nested loop would do so inside the delivery of the sink's queued call,
// and the event dispatcher does not reliably deliver further posted events there: the cycle thread's
// value-table lock, a blocking message to the main thread, could then wait until the window closed.

#include <QStringList>

#include <functional>
#include <memory>

namespace measuring::formula {

class OneErrorAtATime {
public:
    // Called once the window is closed; harmless after the display is gone.
    using Closed = std::function<void()>;
    // Opens a window with the lines and returns without waiting for it.
    using Open = std::function<void(const QStringList& lines, Closed closed)>;
    explicit OneErrorAtATime(Open open);

    // Main thread.
    void operator()(const QStringList& lines);
    bool showing() const;

private:
    struct State;
    static void openNext(const std::shared_ptr<State>& state);
    std::shared_ptr<State> state_;
};

}  // namespace measuring::formula
