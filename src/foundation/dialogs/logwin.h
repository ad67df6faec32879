#pragma once
// The log window: a diagnostic window with a text memo that shows the lines written to the log device
// (foundation/util/log_device.h). At most one is open; it keeps its place in the settings section
// "LOGWIN" and stays usable while a modal dialog runs.

#include "foundation/dialogs/modal_wing.h"

#include <QWidget>

class QPlainTextEdit;
class QPushButton;

namespace foundation::dialogs {

class TLogwin : public QWidget {
    Q_OBJECT
public:
    // The memo counts as full beyond this many characters: it is then cleared before the next line.
    static constexpr int kMemoCapacity = 1'000'000;

    explicit TLogwin(QWidget* parent = nullptr);
    ~TLogwin() override;

    // Appends line; a full memo is cleared first.
    void Add(const QString& line);
    QPlainTextEdit* memo() const { return memo_; }

protected:
    bool event(QEvent* event) override;

private:
    QPlainTextEdit* memo_;
    QPushButton* clear_;
    foundation::dialogs::ModalWing wing_;  // keeps the window usable under a modal dialog
};

// The open log window, made and shown when none is open.
TLogwin* getLogwin();
// The open log window or nullptr.
TLogwin* openLogwin();
// Adds line to the open log window; without one the line is dropped. Any thread.
void LogwinAdd(const QString& line);

// Connects the program-wide log device to the log window (at program start) and closes it again.
void AssignLogDevice();
void CloseLogDevice();

}  // namespace foundation::dialogs
