#pragma once
// Matches the instrument's answers to the commands that went out. An instrument answers in order, one
// answer ended by ETX for each command it answers. A command whose wait ran out may still be answered
// later: its answer then comes before that of any later command, and is that command's, never a later
// one's. A command may also never be answered, and then the next answer is the next command's.
//
// Which of the two is told by what follows an answer that came while one was owed: the instrument turns
// to the command that is out now only after that late answer, so its own answer may take the command's
// whole wait from there. Only when the line stays quiet that long was the answer the current command's
// and what was owed is lost; a shorter quiet proves nothing, however slow the instrument is.
// Not thread-safe: the engine calls it under its receive lock.

#include <QString>

#include <cstdint>
#include <deque>
#include <optional>

namespace logger::protocol {

class AnswerMatcher {
public:
    struct Answer {
        QString line;  // the last complete line before the ETX
        bool hasLine = false;
    };
    struct Match {
        std::optional<Answer> own;             // the current command's answer, when it has come
        int lateAnswers = 0;                   // answers taken as owed ones' in this call
        bool owedUnderWay = false;             // an answer is coming while one is owed
        std::optional<std::int64_t> decideAt;  // an answer waits to be told apart until this tick
    };

    // The receive handler's pieces: every byte, each complete line and each ETX.
    void byteReceived(std::int64_t tick);
    void lineEnded(const QString& line);
    void answerEnded();

    // A command's wait ran out: its answer is owed when it starts by the tick given.
    void owe(std::int64_t plausibleUntil) { owed_.push_back(plausibleUntil); }
    bool owes() const { return !owed_.empty(); }
    // The last tick an owed answer can plausibly come on.
    std::optional<std::int64_t> owedUntil() const;

    // Before a command goes out: answers that came meanwhile are owed ones' in order; an answer that
    // nothing owes is stray and dropped. Owed answers that can no longer plausibly come are let go.
    int settle(std::int64_t now);
    // While a command is out. quietTicks: how long the line stays quiet after a late answer before
    // that answer counts as the current command's (at least the current command's own wait).
    Match match(std::int64_t now, std::int64_t quietTicks);

private:
    struct Ended {
        Answer answer;
        std::int64_t startTick = 0;    // its first byte
        std::int64_t endTick = 0;      // its ETX
        std::int64_t bytesBefore = 0;  // bytes received up to and including its ETX
    };
    void dropImplausible(std::int64_t tick);

    std::deque<std::int64_t> owed_;  // plausible-until ticks, oldest command first
    std::deque<Ended> answers_;      // answers not yet given to a command
    Answer current_;                 // the answer being received
    std::optional<std::int64_t> currentStart_;
    std::int64_t lastByteTick_ = 0;
    std::int64_t bytes_ = 0;
};

}  // namespace logger::protocol
