#include "foundation/app/user_messages.h"

#include <QCoreApplication>
#include <QThread>
#include <QtGlobal>

#include <mutex>

namespace foundation::app {

namespace {

std::mutex g_receiverLock;
MessageReceiver g_receiver;

MessageReceiver currentReceiver() {
    std::lock_guard guard(g_receiverLock);
    return g_receiver;
}

const char* kindName(MessageKind kind) {
    switch (kind) {
        case MessageKind::Warning:
            return "warning";
        case MessageKind::Error:
            return "error";
        case MessageKind::Log:
            break;
    }
    return "log";
}

// On the thread that shows messages; the receiver is taken only now, so a message queued before the
// program ends finds the receiver that is current then (or none).
void deliver(const UserMessage& message) {
    if (const MessageReceiver receiver = currentReceiver()) {
        receiver(message);
        return;
    }
    qWarning("%s: %s", kindName(message.kind), qPrintable(message.text));
}

}  // namespace

MessageReceiver installMessageReceiver(MessageReceiver receiver) {
    std::lock_guard guard(g_receiverLock);
    MessageReceiver previous = std::move(g_receiver);
    g_receiver = std::move(receiver);
    return previous;
}

bool hasMessageReceiver() {
    std::lock_guard guard(g_receiverLock);
    return static_cast<bool>(g_receiver);
}

void reportMessage(MessageKind kind, const QString& text) {
    UserMessage message{kind, text};
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread()) {
        QMetaObject::invokeMethod(
            app, [message = std::move(message)] { deliver(message); }, Qt::QueuedConnection);
        return;
    }
    deliver(message);
}

}  // namespace foundation::app
