#include "logger/protocol/answer_matcher.h"

#include <algorithm>

namespace logger::protocol {

void AnswerMatcher::byteReceived(std::int64_t tick) {
    ++bytes_;
    lastByteTick_ = tick;
    if (!currentStart_)
        currentStart_ = tick;
}

void AnswerMatcher::lineEnded(const QString& line) {
    current_ = {line, true};
}

void AnswerMatcher::answerEnded() {
    answers_.push_back({current_, currentStart_.value_or(lastByteTick_), lastByteTick_, bytes_});
    current_ = {};
    currentStart_.reset();
    // Bytes of other peers while no command is out must not pile up.
    constexpr std::size_t kKept = 64;
    if (answers_.size() > kKept)
        answers_.pop_front();
}

void AnswerMatcher::dropImplausible(std::int64_t tick) {
    std::erase_if(owed_, [tick](std::int64_t until) { return until < tick; });
}

std::optional<std::int64_t> AnswerMatcher::owedUntil() const {
    if (owed_.empty())
        return std::nullopt;
    return *std::max_element(owed_.begin(), owed_.end());
}

int AnswerMatcher::settle(std::int64_t now) {
    int late = 0;
    for (; !answers_.empty(); answers_.pop_front()) {
        dropImplausible(answers_.front().startTick);
        if (!owed_.empty()) {
            owed_.pop_front();
            ++late;
        }
    }
    dropImplausible(now);
    return late;
}

AnswerMatcher::Match AnswerMatcher::match(std::int64_t now, std::int64_t quietTicks) {
    Match m;
    while (!answers_.empty()) {
        const Ended a = answers_.front();
        dropImplausible(a.startTick);
        if (owed_.empty()) {
            answers_.pop_front();
            m.own = a.answer;
            return m;
        }
        if (bytes_ > a.bytesBefore) {
            // Something came after it: the current command's answer behind an owed one.
            owed_.pop_front();
            answers_.pop_front();
            ++m.lateAnswers;
            continue;
        }
        if (now > a.endTick + quietTicks) {
            // Quiet after it: it was the current command's, and what was owed before never came.
            owed_.clear();
            answers_.pop_front();
            m.own = a.answer;
            return m;
        }
        m.decideAt = a.endTick + quietTicks;
        return m;
    }
    m.owedUnderWay = !owed_.empty() && currentStart_.has_value();
    return m;
}

}  // namespace logger::protocol
