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

void AnswerMatcher::sent(const QString& command, std::int64_t tick) {
    sentTick_ = tick;
    if (rovora::isSelection(command)) {
        selection_ = command;
        selectionAnswered_ = false;
    }
}

void AnswerMatcher::owe(const QString& command, std::int64_t plausibleUntil) {
    owed_.push_back({command, rovora::answerFormOf(command), plausibleUntil, selection_});
}

bool AnswerMatcher::selectionOwed(const QString& command) const {
    return command != selection_ && !selectionAnswered_ &&
           std::any_of(owed_.begin(), owed_.end(), [&](const Owed& o) { return o.command == selection_; });
}

void AnswerMatcher::dropImplausible(std::int64_t tick) {
    std::erase_if(owed_, [tick](const Owed& o) { return o.plausibleUntil < tick; });
}

std::optional<std::int64_t> AnswerMatcher::owedUntil() const {
    if (owed_.empty())
        return std::nullopt;
    return std::max_element(owed_.begin(), owed_.end(),
                            [](const Owed& a, const Owed& b) { return a.plausibleUntil < b.plausibleUntil; })
        ->plausibleUntil;
}

const AnswerMatcher::Owed& AnswerMatcher::ownerOf(const Answer& answer) {
    const auto fitting = std::find_if(owed_.begin(), owed_.end(), [&](const Owed& o) {
        return rovora::answerFits(o.form, answer.line, answer.hasLine);
    });
    if (fitting != owed_.end())
        owed_.erase(owed_.begin(), fitting);
    return owed_.front();
}

int AnswerMatcher::settle(std::int64_t now) {
    int late = 0;
    for (; !answers_.empty(); answers_.pop_front()) {
        dropImplausible(answers_.front().startTick);
        if (!owed_.empty()) {
            ownerOf(answers_.front().answer);
            owed_.pop_front();
            ++late;
        }
    }
    dropImplausible(now);
    return late;
}

AnswerMatcher::Match AnswerMatcher::match(const QString& command, std::int64_t now, std::int64_t ownTicks,
                                          std::int64_t turnTicks) {
    const rovora::AnswerForm form = rovora::answerFormOf(command);
    Match m;
    const auto takeOwn = [&] {
        m.own = answers_.front().answer;
        answers_.pop_front();
        selectionAnswered_ = selectionAnswered_ || command == selection_;
        return m;
    };
    while (!answers_.empty()) {
        const Ended a = answers_.front();
        dropImplausible(a.startTick);
        if (owed_.empty())
            return takeOwn();
        const Owed& owner = ownerOf(a.answer);
        const bool owners = rovora::answerFits(owner.form, a.answer.line, a.answer.hasLine);
        const bool current =
            rovora::answerFits(form, a.answer.line, a.answer.hasLine) && !selectionOwed(command);
        const bool late = owners && !current;
        if (current && !owners) {
            // Of the current command's form only: nothing owed before will still be answered.
            owed_.clear();
            return takeOwn();
        }
        if (!late && owner.command == command) {
            // The same command again: whichever of the two it answered, one answer is still owed.
            return takeOwn();
        }
        if (late || bytes_ > a.bytesBefore) {
            // Of the owed command's form only, or something came after it: the owed command's.
            m.turnsAfterLate = m.turnsAfterLate || owner.selection == selection_;
            owed_.pop_front();
            answers_.pop_front();
            ++m.lateAnswers;
            continue;
        }
        // Forms cannot tell: the timing rule. Another instrument's command answers within its own wait
        // from when it went out; the same instrument's only after it has turned from the late answer.
        const std::int64_t decideAt = owner.selection == selection_
                                          ? a.endTick + ownTicks + turnTicks
                                          : std::max(sentTick_ + ownTicks, a.endTick + turnTicks);
        if (now > decideAt) {
            // Quiet after it: it was the current command's, and what was owed before never came.
            owed_.clear();
            return takeOwn();
        }
        m.decideAt = decideAt;
        return m;
    }
    m.owedUnderWay = !owed_.empty() && currentStart_.has_value();
    m.turnsAfterLate = m.turnsAfterLate || (m.owedUnderWay && owed_.front().selection == selection_);
    return m;
}

}  // namespace logger::protocol
