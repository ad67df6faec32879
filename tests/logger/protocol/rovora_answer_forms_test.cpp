// The forms of the instruments' answers, judged on answers as the instruments send them (code page
// 850 bytes, lines ended by CR, the answer by ETX).
#include "logger/protocol/rovora_answer_forms.h"
#include "foundation/text/cp850.h"

#include <QByteArray>
#include <QList>

#include <gtest/gtest.h>

#include <set>

namespace logger::protocol::rovora {
namespace {

using Form = AnswerForm;

TEST(RovoraAnswerForms, FormOfEachCommandsAnswer) {
    struct Case {
        const char* command;
        Form form;
    };
    const Case cases[] = {
        {"G07", Form::Identification},
        {"t0", Form::Identification},
        {"P12", Form::Cycle},
        {"P11", Form::PrintCycle},
        {"n00012A", Form::Number},
        {"C05", Form::Number},
        {"R01", Form::Relay},
        {"R-03", Form::Relay},
        {"X", Form::Stop},
        // Commands whose answer nothing here knows.
        {"G7", Form::Unknown},
        {"R0X", Form::Unknown},
        {"n123", Form::Unknown},
        {"f1", Form::Unknown},
        {"t4", Form::Unknown},
        {"K000010", Form::Unknown},
        {"A1", Form::Unknown},
        {"", Form::Unknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(answerFormOf(QString::fromLatin1(c.command)), c.form) << c.command;
}

TEST(RovoraAnswerForms, WhichCommandsAnAnswerCanBelongTo) {
    struct Case {
        const char* bytes;  // the whole answer up to its ETX
        std::set<Form> fits;
    };
    const std::set<Form> all = {Form::Unknown, Form::Identification, Form::Cycle, Form::PrintCycle,
                                Form::Number,  Form::Relay,          Form::Stop};
    const Case cases[] = {
        {"ROVORA 1\r\x03", {Form::Unknown, Form::Identification}},
        {"ROVORA 1 Gr\x94\xE1"
         "e 20\xF8"
         "C\r\x03",
         {Form::Unknown, Form::Identification}},
        {"5590-3 MODUL:   03 07\r\x03", {Form::Unknown, Form::Identification}},
        {"Messzyklus: 00:01:00\r\x03", {Form::Unknown, Form::Cycle}},
        {"CYCLE: 00:00:01\r\x03", {Form::Unknown, Form::Cycle}},
        {"Druckzyklus: 00:00:00\r\x03", {Form::Unknown, Form::PrintCycle}},
        {"PRINT CYCLE:   00:00:10\r\x03", {Form::Unknown, Form::PrintCycle}},
        // A time the cycle reader cannot read (seven characters) is no cycle answer.
        {"Zyklus: 0:01:00\r\x03", {Form::Unknown, Form::Identification}},
        {"NUMMER 00012A OK\r\x03", {Form::Unknown, Form::Number}},
        {"OK\r\x03", {Form::Unknown, Form::Number, Form::Relay}},
        {"STOP\r\x03", {Form::Stop}},
        {"\x03", {Form::Unknown, Form::Relay, Form::Stop}},
        // A line without CR before the ETX is no line: the answer is the complete one before it.
        {"STOP\rRest\x03", {Form::Stop}},
        {"ERROR\r\x03", all},
        {"N2 ERROR 3\r\x03", all},
    };
    for (const Case& c : cases) {
        const QByteArray bytes(c.bytes);
        SCOPED_TRACE(bytes.toStdString());
        // The answer's last complete line, as the receiver keeps it.
        const QList<QByteArray> lines = bytes.chopped(1).split('\r');
        const bool hasLine = lines.size() > 1;
        const QString line = hasLine ? foundation::text::fromCp850(lines[lines.size() - 2]) : QString();
        for (Form form : all)
            EXPECT_EQ(answerFits(form, line, hasLine), c.fits.count(form) == 1) << int(form);
    }
}

}  // namespace
}  // namespace logger::protocol::rovora
