#pragma once
// The program's one channel for what the user must learn of: every library's logic reports its
// warnings, errors and log lines here, and the program installs the one receiver that shows them (the
// log window, a message box, the text log, as the message's kind asks). No library keeps a slot of its
// own for this, so no warning is lost because one library was left unwired.
//
// Threads: any thread may report. The receiver always runs on the main thread: a message reported on
// another thread (the cycle thread, the I/O thread, a worker) is queued to it, and the reporter does not
// wait. Without an application object (headless tools) the receiver runs on the reporting thread.
// Without a receiver a message goes to the Qt message log (standard error), never nowhere.

#include <QString>

#include <cstdint>
#include <functional>

namespace foundation::app {

enum class MessageKind : std::uint8_t {
    Log,      // a line for the log window and the text log, no box
    Warning,  // a warning box with an OK button and a beep
    Error,    // an error box with an OK button and a beep
};

struct UserMessage {
    MessageKind kind = MessageKind::Log;
    QString text;
};

using MessageReceiver = std::function<void(const UserMessage& message)>;

// Installs the receiver of every message (an empty one removes it) and returns the one it replaces.
MessageReceiver installMessageReceiver(MessageReceiver receiver);
bool hasMessageReceiver();

void reportMessage(MessageKind kind, const QString& text);
inline void logMessage(const QString& text) {
    reportMessage(MessageKind::Log, text);
}
inline void showWarning(const QString& text) {
    reportMessage(MessageKind::Warning, text);
}
inline void showError(const QString& text) {
    reportMessage(MessageKind::Error, text);
}

// Installs a receiver while it lives and puts the previous one back when it goes (tests, tools).
class ScopedMessageReceiver {
public:
    explicit ScopedMessageReceiver(MessageReceiver receiver)
        : previous_(installMessageReceiver(std::move(receiver))) {}
    ~ScopedMessageReceiver() { installMessageReceiver(std::move(previous_)); }
    ScopedMessageReceiver(const ScopedMessageReceiver&) = delete;
    ScopedMessageReceiver& operator=(const ScopedMessageReceiver&) = delete;

private:
    MessageReceiver previous_;
};

}  // namespace foundation::app
