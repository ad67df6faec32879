#pragma once
// One error window at a time: the formula error sink's display on the main thread. While a window is
// open (it is modal, so further queued errors arrive inside its event loop), an error equal to the
// one shown or to one already waiting is dropped, and others wait and are shown one after the other
// once it closed. So an error that a running cycle raises again and again is shown once.

#include <QStringList>

#include <deque>
#include <functional>

namespace measuring::formula {

class OneErrorAtATime {
public:
    using Show = std::function<void(const QStringList& lines)>;
    explicit OneErrorAtATime(Show show) : show_(std::move(show)) {}

    // Main thread.
    void operator()(const QStringList& lines);
    bool showing() const { return showing_; }

private:
    Show show_;
    bool showing_ = false;
    QStringList current_;
    std::deque<QStringList> waiting_;
};

}  // namespace measuring::formula
