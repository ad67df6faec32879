#pragma once
// Keeps every message reported on the program's message channel while it lives (it is the receiver
// then), in the order they arrived; the previous receiver comes back when it goes.

#include "foundation/app/user_messages.h"

#include <QStringList>

#include <mutex>
#include <vector>

namespace foundation::app {

class MessageRecorder {
public:
    MessageRecorder()
        : receiver_([this](const UserMessage& message) {
              std::lock_guard guard(lock_);
              messages_.push_back(message);
          }) {}

    // The texts of the messages of one kind.
    QStringList texts(MessageKind kind) const {
        std::lock_guard guard(lock_);
        QStringList out;
        for (const UserMessage& message : messages_)
            if (message.kind == kind)
                out << message.text;
        return out;
    }
    std::size_t count() const {
        std::lock_guard guard(lock_);
        return messages_.size();
    }

private:
    mutable std::mutex lock_;
    std::vector<UserMessage> messages_;
    ScopedMessageReceiver receiver_;  // last: it goes first
};

}  // namespace foundation::app
