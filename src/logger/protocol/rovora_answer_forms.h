#pragma once
// What the instruments answer the commands whose answer the engine knows, as pure judges: the engine
// tells a late answer from the answer of the command that is out now by them. A form only says which
// command an answer can belong to; what the answer means stays with the command's caller.

#include <QString>

namespace logger::protocol::rovora {

enum class AnswerForm {
    // The description file's set-up commands and the fixed ones without a known answer ("f1", "A1",
    // "N2", "t4", ...): any answer but "STOP" may be theirs.
    Unknown,
    Identification,  // the selection "G" + address and "t0": the instrument's name or type, a text
    Cycle,           // "P12": a time answer whose label does not name the print ("CYCLE: 00:00:10")
    PrintCycle,      // "P11": a time answer whose label names the print ("Druckzyklus: 00:00:00")
    Number,          // the block number "n" + six characters and "C05": "NUMMER 00012A OK" or "OK"
    Relay,           // a relay's "R0n" / "R-0n": "OK", or an ETX alone
    Stop,            // "X": "STOP", or an ETX alone
};

// Whether the command selects an instrument ("G" and a two-digit address).
bool isSelection(const QString& command);

// The form of a command's answer.
AnswerForm answerFormOf(const QString& command);

// Whether an answer can be a command's of this form. line: the answer's last complete line; hasLine:
// false for an answer that is an ETX alone. "ERROR" fits every command: any of them may be refused.
bool answerFits(AnswerForm form, const QString& line, bool hasLine);

}  // namespace logger::protocol::rovora
