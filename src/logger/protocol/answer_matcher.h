#pragma once
// Matches the instrument's answers to the commands that went out. An instrument answers in order, one
// answer ended by ETX for each command it answers. A command whose wait ran out may still be answered
// later: its answer then comes before that of any later command, and is that command's, never a later
// one's. A command may also never be answered, and then the next answer is a later command's.
//
// Which of them an answer belongs to is told by its form wherever the forms tell (rovora_answer_forms.h).
// Of several owed commands the answer goes to the first whose form fits it; those owed before it were
// never answered. An answer that only that owed command's form fits is its late answer, however long
// the line stayed quiet after it (an owed answer is let go once it can no longer plausibly come: four
// of its command's waits after the command); one that only the current command's form fits is the
// current command's, taken as soon as it has come, and nothing owed before will still be answered.
//
// Forms cannot decide between an owed command and the current one where both forms fit: behind or
// before a command of unknown form (the description file's set-up commands, "f1", "A1", "N2", "t4"),
// between two selections or "t0" and a selection, and for "ERROR". There, what follows the answer
// tells: the instrument turns to the current command only after the late answer, so its own answer may
// take the command's whole wait from there. Only when the line stays quiet that long was the answer the
// current command's and what was owed is lost. The same command again ("X" after an "X" whose wait
// was cut) takes the answer at once: it means the same whichever of the two it is, and one answer of
// that command stays owed.
//
// Where the owed command went to another instrument (a selection went out since), no instrument turns
// from the late answer to the current command: the instrument selected now has had its command since
// it went out and answers within the command's own wait, held up by another's answer at most while
// that is on the line. So the line need stay quiet only until the command's own wait has run out (an
// absent instrument's selection then costs the next instrument's selection no more than its own wait;
// forms cannot tell the two instruments' names apart). And an instrument answers its selection before
// any command sent to it after that: while the selection of the instrument selected now is owed, an
// answer that an owed command's form fits is a late one, never the current command's, so a neighbour's
// late answer is not taken for a command to an instrument that has not answered its selection.
// Not thread-safe: the engine calls it under its receive lock.

#include "logger/protocol/rovora_answer_forms.h"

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
        std::optional<Answer> own;  // the current command's answer, when it has come
        int lateAnswers = 0;        // answers taken as owed ones' in this call
        bool owedUnderWay = false;  // an answer is coming while one is owed
        // A late answer came or is coming from the instrument selected now: it turns to the current
        // command only after it. Another instrument's holds up the current command's only while it is
        // on the line.
        bool turnsAfterLate = false;
        std::optional<std::int64_t> decideAt;  // an answer waits to be told apart until this tick
    };

    // The receive handler's pieces: every byte, each complete line and each ETX.
    void byteReceived(std::int64_t tick);
    void lineEnded(const QString& line);
    void answerEnded();

    // A command went out on this tick: a selection selects the instrument that gets the commands after it.
    void sent(const QString& command, std::int64_t tick);
    // A command's wait ran out: its answer is owed when it starts by the tick given.
    void owe(const QString& command, std::int64_t plausibleUntil);
    bool owes() const { return !owed_.empty(); }
    // The last tick an owed answer can plausibly come on.
    std::optional<std::int64_t> owedUntil() const;

    // Before a command goes out: answers that came meanwhile are owed ones' in order; an answer that
    // nothing owes is stray and dropped. Owed answers that can no longer plausibly come are let go.
    int settle(std::int64_t now);
    // While a command is out. ownTicks: the command's own wait; turnTicks: how long the line stays
    // quiet after an answer that forms cannot tell apart before it counts as the current command's,
    // beyond the command's own wait where the same instrument owed it (it turns to the command only
    // after that answer), beyond the answer's end where another instrument owed it.
    Match match(const QString& command, std::int64_t now, std::int64_t ownTicks, std::int64_t turnTicks);

private:
    struct Ended {
        Answer answer;
        std::int64_t startTick = 0;    // its first byte
        std::int64_t endTick = 0;      // its ETX
        std::int64_t bytesBefore = 0;  // bytes received up to and including its ETX
    };
    struct Owed {
        QString command;
        rovora::AnswerForm form = rovora::AnswerForm::Unknown;
        std::int64_t plausibleUntil = 0;
        QString selection;  // the selection in force when it went out
    };
    void dropImplausible(std::int64_t tick);
    // The first owed command whose form fits the answer, else the oldest one; the commands owed
    // before it were never answered and are let go.
    const Owed& ownerOf(const Answer& answer);

    // Whether the last selection went unanswered and is still owed, and the command is another one.
    bool selectionOwed(const QString& command) const;

    std::deque<Owed> owed_;      // oldest command first
    std::deque<Ended> answers_;  // answers not yet given to a command
    Answer current_;             // the answer being received
    std::optional<std::int64_t> currentStart_;
    std::int64_t lastByteTick_ = 0;
    std::int64_t bytes_ = 0;
    QString selection_;               // the last selection that went out
    bool selectionAnswered_ = false;  // and whether it was answered
    std::int64_t sentTick_ = 0;       // the tick the current command went out on
};

}  // namespace logger::protocol
