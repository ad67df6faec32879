#pragma once
// Helpers of the window tests: the application object, driving modal dialogs, a hand-driven clock for
// the edits' shared timers, and screenshots for review.

#include <QString>

#include <cstdint>
#include <functional>

class QWidget;

namespace dialogs_test {

void ensureApplication();

// Runs action on the next modal dialog once it is shown (from inside its event loop).
void whenModal(std::function<void(QWidget* dialog)> action);

// Saves what widget shows into <build>/screenshots/<name>.png; returns the file's path.
QString saveScreenshot(QWidget* widget, const QString& name);

// The hub's shared timer pool on a clock that only moves when the test says so.
class ManualTimers {
public:
    ManualTimers();
    ~ManualTimers();
    // Moves the clock on by ms and runs what has come due.
    void advance(std::int64_t ms);
    int count() const;

private:
    std::int64_t now_ = 0;
};

}  // namespace dialogs_test
