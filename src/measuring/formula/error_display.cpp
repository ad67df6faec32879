#include "measuring/formula/error_display.h"

#include <algorithm>
#include <deque>

namespace measuring::formula {

struct OneErrorAtATime::State {
    Open open;
    bool showing = false;
    QStringList current;
    std::deque<QStringList> waiting;
};

OneErrorAtATime::OneErrorAtATime(Open open) : state_(std::make_shared<State>()) {
    state_->open = std::move(open);
}

bool OneErrorAtATime::showing() const {
    return state_->showing;
}

void OneErrorAtATime::operator()(const QStringList& lines) {
    State& s = *state_;
    if (s.showing) {
        if (lines != s.current && std::find(s.waiting.begin(), s.waiting.end(), lines) == s.waiting.end()) {
            s.waiting.push_back(lines);
        }
        return;
    }
    s.waiting.push_back(lines);
    openNext(state_);
}

void OneErrorAtATime::openNext(const std::shared_ptr<State>& state) {
    if (state->waiting.empty()) {
        state->current.clear();
        state->showing = false;
        return;
    }
    state->showing = true;
    state->current = state->waiting.front();
    state->waiting.pop_front();
    // The window may outlive this display (it is replaced at the end of a test or of the program):
    // its close then opens nothing.
    std::weak_ptr<State> weak = state;
    state->open(state->current, [weak] {
        if (const std::shared_ptr<State> s = weak.lock()) {
            openNext(s);
        }
    });
}

}  // namespace measuring::formula
