#pragma once
// Helpers of the window tests: the application object, driving modal dialogs, a hand-driven clock for
// the edits' shared timers, and screenshots for review.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

class QFileDialog;
class QWidget;

namespace dialogs_test {

void ensureApplication();

// Runs action on the next modal dialog once it is shown (from inside its event loop).
void whenModal(std::function<void(QWidget* dialog)> action);

// Saves what widget shows into <build>/screenshots/<name>.png; returns the file's path.
QString saveScreenshot(QWidget* widget, const QString& name);
// The same into another folder.
QString saveScreenshot(QWidget* widget, const QString& name, const QString& folder);

// Puts path into the file dialog as a user does: its folder (when path has one) and its name typed
// into the name field. QFileDialog::selectFile leaves the field as it is once the field has the focus,
// and the dialog's Ok then takes the folder for the answer and stays open.
void typeFileName(QFileDialog& dialog, const QString& path);

// Answers every modal message box shown while it lives with the first of the named buttons ("YES",
// "NO", "OK") that the box has, and keeps the texts of the boxes' labels. Polling stops when it goes,
// so a box that was not expected cannot be answered by a later test.
class BoxAnswerer {
public:
    explicit BoxAnswerer(const char* button) : BoxAnswerer(QStringList{QString::fromLatin1(button)}) {}
    explicit BoxAnswerer(QStringList buttons);
    ~BoxAnswerer();
    int count() const;
    QStringList texts() const;
    QString lastText() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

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
