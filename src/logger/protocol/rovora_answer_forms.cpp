/*
 * Sorts command texts into answer forms and received lines into kinds, then says whether the two
 * go together. answerFormOf looks at the command alone and answerFits at the answer alone, so a
 * caller can keep a form and test later lines against it. Nothing is stored between calls. A
 * command that no rule recognises becomes Unknown, the most tolerant form.
 */
#include "logger/protocol/rovora_answer_forms.h"

namespace logger::protocol::rovora {

namespace {

enum class Kind { None, Error, Stop, Ok, Number, CycleTime, PrintTime, Text };

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// "label: hh:mm:ss", read as the cycle-time reader reads it: the first eight characters after the
// first ":" and its blanks.
bool isTimeAnswer(const QString& line) {
    // For "CYCLE: 00:00:10" the colon is at 5, the blank is skipped and the eight characters from
    // 7 on are "00:00:10". Only digits and separators are checked, not ranges, so "99:99:99"
    // passes as well.
    const qsizetype colon = line.indexOf(u':');
    if (colon < 0)
        return false;
    qsizetype at = colon + 1;
    while (at < line.size() && line[at] == u' ')
        ++at;
    const QString time = line.mid(at, 8);
    if (time.size() != 8)
        return false;
    for (int i = 0; i < 8; ++i) {
        const bool separator = i == 2 || i == 5;
        if (separator ? time[i] != u':' : !isDigit(time[i]))
            return false;
    }
    return true;
}

// The order of the tests decides mixed lines: "NUMMER 00012A ERROR" is an Error because that word
// is looked for first, and anywhere in the line. STOP and OK must be the whole trimmed line. What
// matches nothing, even an empty line, is Text.
Kind kindOf(const QString& line, bool hasLine) {
    if (!hasLine)
        return Kind::None;
    const QString upper = line.trimmed().toUpper();
    if (upper.contains(QStringLiteral("ERROR")))
        return Kind::Error;
    if (upper == QStringLiteral("STOP"))
        return Kind::Stop;
    if (upper == QStringLiteral("OK"))
        return Kind::Ok;
    if (upper.startsWith(QStringLiteral("NUMMER")))
        return Kind::Number;
    if (isTimeAnswer(line)) {
        // Only the part before the first colon is searched: "Druckzyklus: 00:00:00" gives the
        // label "DRUCKZYKLUS" and so PrintTime.
        const QString label = upper.left(upper.indexOf(u':'));
        const bool print = label.contains(QStringLiteral("DRUCK")) || label.contains(QStringLiteral("PRINT"));
        return print ? Kind::PrintTime : Kind::CycleTime;
    }
    return Kind::Text;
}

bool isBlockNumber(const QString& command) {
    return command == QStringLiteral("C05") || (command.size() == 7 && command[0] == u'n');
}

// "R0" or "R-0" and the relay's digit, as the relays build them.
bool isRelay(const QString& command) {
    // An empty command is chopped by 0 and leaves an empty head; the comparison then fails before
    // back() is reached, which must not be called on an empty string.
    const QString head = command.chopped(command.isEmpty() ? 0 : 1);
    return (head == QStringLiteral("R0") || head == QStringLiteral("R-0")) && isDigit(command.back());
}

}  // namespace

bool isSelection(const QString& command) {
    return command.size() == 3 && command[0] == u'G' && isDigit(command[1]) && isDigit(command[2]);
}

AnswerForm answerFormOf(const QString& command) {
    if (isSelection(command) || command == QStringLiteral("t0"))
        return AnswerForm::Identification;
    if (command == QStringLiteral("P12"))
        return AnswerForm::Cycle;
    if (command == QStringLiteral("P11"))
        return AnswerForm::PrintCycle;
    if (isBlockNumber(command))
        return AnswerForm::Number;
    if (isRelay(command))
        return AnswerForm::Relay;
    if (command == QStringLiteral("X"))
        return AnswerForm::Stop;
    return AnswerForm::Unknown;
}

bool answerFits(AnswerForm form, const QString& line, bool hasLine) {
    const Kind kind = kindOf(line, hasLine);
    if (kind == Kind::Error)
        return true;
    switch (form) {
        case AnswerForm::Unknown:
            // Text, times, numbers, OK and a bare ETX all pass here, so this form can hardly tell
            // a late answer from the current one.
            return kind != Kind::Stop;
        case AnswerForm::Identification:
            return kind == Kind::Text;
        case AnswerForm::Cycle:
            return kind == Kind::CycleTime;
        case AnswerForm::PrintCycle:
            return kind == Kind::PrintTime;
        case AnswerForm::Number:
            return kind == Kind::Number || kind == Kind::Ok;
        case AnswerForm::Relay:
            return kind == Kind::Ok || kind == Kind::None;
        case AnswerForm::Stop:
            return kind == Kind::Stop || kind == Kind::None;
    }
    return true;
}

}  // namespace logger::protocol::rovora
