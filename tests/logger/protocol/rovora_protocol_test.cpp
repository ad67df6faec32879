// The instrument protocol against the simulated instruments in-process, on the hand-moved tick clock:
// what goes out on the line, what counts as the answer, selections, relays and the stand-alone
// programming's command sequence.
#include "foundation/settings/ini.h"
#include "foundation/text/cp850.h"
#include "foundation/text/lang.h"
#include "foundation/time/time_scale.h"
#include "logger/protocol/rovora_text.h"
#include "logger/protocol/transfer_display.h"
#include "rovora_support.h"
#include "sim_line_support.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace logger::protocol::testing {
namespace {

using Commands = std::vector<QString>;

// Commands as one line, so that a difference reads as text.
std::string joined(const Commands& c) {
    QStringList l(c.begin(), c.end());
    return l.join(u' ').toStdString();
}

QByteArray fixture(const char* instruments) {
    return QByteArray(R"({"commands": )") + InstrumentSetupTest::commandTable() + R"(, "instruments": )" +
           instruments + "}";
}

const char* const kTwoInstruments = R"([
    {"address": 1, "name": "ROVORA 1 Größe 20°C", "replies": {"t4": ["erste", "zweite"]},
     "raw": {"S2": "ganz\rohne Ende\u0003"}},
    {"address": 2, "name": "ROVORA 2"},
    {"address": 7, "name": "ROVORA 7"}])";

class RovoraProtocol : public InstrumentSetupTest {
protected:
    void SetUp() override {
        InstrumentSetupTest::SetUp();
        engine.useMeasurementSetup(set.get(), &cycle);
    }
    // Runs work with the clock moving while the engine waits on it.
    void run(const std::function<void()>& work) { runWithRovoraClock(time.clock(), *line, work); }
    void start(const char* instruments, rovorasim::Options options = RovoraLine::inProcess()) {
        line = std::make_unique<RovoraLine>(engine, fixture(instruments), options);
    }

    ManualTime time;
    TTransfer engine;
    std::unique_ptr<RovoraLine> line;
};

// The simulated instrument prints the whole code page, as the system's converter knows it: every
// byte above 127 comes back from the program's reading of it; what the page lacks goes out as '?'.
TEST(RovoraSimulator, PrintsTheWholeCodePage850) {
    for (int byte = 128; byte < 256; ++byte) {
        const QChar c = foundation::text::fromCp850Byte(std::uint8_t(byte));
        EXPECT_EQ(rovorasim::Bus::toCp850(QString(c)), QByteArray(1, char(byte))) << byte;
    }
    EXPECT_EQ(rovorasim::Bus::toCp850(QStringLiteral("g/m³ 5 €")), QByteArray("g/m\xFC 5 ?"));
}

TEST(RovoraText, BuildersAndAnswers) {
    using namespace rovora;
    EXPECT_EQ(BildeAdresse(7), "G07");
    EXPECT_EQ(BildeAdresse(123), "G23");
    EXPECT_EQ(BelegeString("MXX", "5"), "MX5");
    EXPECT_EQ(BelegeString("AXXBX", "1234"), "A23B4");
    EXPECT_EQ(TimeBelSTRING("Zhhmmss", u'M', "07"), "Zhh07ss");
    EXPECT_EQ(fillDuration("Khhmmss", 3723), "K010203");
    struct Number {
        const char* in;
        const char* out;  // nullptr: refused
    };
    for (const Number& n : {Number{"12A", "n00012A"}, Number{"1234567", "n123456"}, Number{"", "C05"},
                            Number{"-P", "n0000-P"}, Number{"1;2", nullptr}, Number{"12a", nullptr}}) {
        SCOPED_TRACE(n.in);
        const auto c = blockNumberCommand(n.in);
        ASSERT_EQ(c.has_value(), n.out != nullptr);
        if (c) {
            EXPECT_EQ(*c, n.out);
        }
    }
    EXPECT_EQ(cycleSecondsOfAnswer("Messzyklus:   00:01:30"), 90);
    EXPECT_EQ(cycleSecondsOfAnswer("kein Zyklus"), 0);
    std::int16_t first = -1, last = -1;
    EXPECT_FALSE(moduleRange("ROVORA 5590-2", first, last));
    EXPECT_TRUE(moduleRange("5590-3", first, last));
    EXPECT_EQ(first, -1);
    EXPECT_TRUE(moduleRange("5590-3 MODUL:   03 07", first, last));
    EXPECT_EQ(first, 3);
    EXPECT_EQ(last, 7);
}

TEST_F(RovoraProtocol, WhatGoesOutAndWhatIsTheAnswer) {
    rovorasim::Options slowAnswers = RovoraLine::inProcess();
    slowAnswers.turnaroundUs = 3 * 55'000;  // each answer comes three ticks after its command
    start(kTwoInstruments, slowAnswers);
    run([&] {
        // Address 7 twice: one selection, the second counts as answered.
        EXPECT_TRUE(engine.BildeUndSendeAdresseAQ(7, false));
        EXPECT_TRUE(engine.BildeUndSendeAdresseAQ(7, false));
        EXPECT_EQ(engine.lastAnswer(), "ROVORA 7");
        // Block numbers; a refused one is not sent at all.
        EXPECT_TRUE(engine.TesteUndSetzeNummer(false, "12A"));
        EXPECT_TRUE(engine.TesteUndSetzeNummer(false, "1234567"));
        EXPECT_TRUE(engine.TesteUndSetzeNummer(false, ""));
        EXPECT_FALSE(engine.TesteUndSetzeNummer(false, "1;2"));
        // Two parts, the second sent only after the first one's ETX.
        EXPECT_TRUE(engine.sendAQSt("f3|U120000"));
    });
    EXPECT_EQ(joined(line->commands()),
              joined(Commands{"G07", "n00012A", "n123456", "C05", "f3", "U120000"}));
    const auto log = line->log();
    ASSERT_EQ(log.size(), 6u);
    EXPECT_GE(log[5].us - log[4].us, 3 * 55'000) << "the second part went out before the first's answer";
    for (const auto& b : line->sentBlocks())
        EXPECT_FALSE(b.bytes.contains('|') || b.bytes.contains('\r')) << b.bytes.constData();

    run([&] {
        EXPECT_TRUE(engine.BildeUndSendeAdresseAQ(1, false));
        // Code page 850 bytes arrive as their characters.
        EXPECT_EQ(engine.lastAnswer(), QStringLiteral("ROVORA 1 Größe 20°C"));
        // Of two answer lines the second is the answer.
        EXPECT_TRUE(engine.sendAQSt("t4"));
        EXPECT_EQ(engine.lastAnswer(), "zweite");
        // A line without CR before the ETX is dropped: the answer is the complete line before it.
        EXPECT_TRUE(engine.sendAQSt("S2"));
        EXPECT_EQ(engine.lastAnswer(), "ganz");
        // An instrument that is not there: not answered, after the time-out.
        EXPECT_FALSE(engine.BildeUndSendeAdresseAQ(9, false));
        EXPECT_FALSE(engine.commandOk());
    });
}

TEST_F(RovoraProtocol, SlowModeSendsCharacterByCharacter) {
    foundation::settings::WriteIniBoolean("COMSETTINGS", "USESLOW", true);
    start(kTwoInstruments);
    run([&] {
        EXPECT_TRUE(engine.BildeUndSendeAdresseAQ(2, false));
        EXPECT_TRUE(engine.sendAQSt("A1"));
    });
    const auto sent = line->sentBlocks();
    ASSERT_EQ(sent.size(), 5u);  // G, 0, 2, A, 1
    EXPECT_EQ(sent[3].bytes, "A");
    EXPECT_EQ(sent[4].bytes, "1");
    // A pause of three ticks ends once the clock has gone beyond them.
    EXPECT_GE(sent[4].tick - sent[3].tick, 3);
    EXPECT_LE(sent[4].tick - sent[3].tick, 4);
    EXPECT_EQ(joined(line->commands()), joined(Commands{"G02", "A1"}));
}

// A relay switching selects the relay's instrument on the bus; the engine must know it, or the next
// selection of the instrument selected before is skipped and its command reaches the relay's
// instrument.
TEST_F(RovoraProtocol, RelaySwitchingKeepsTheSelectionTrue) {
    struct Case {
        int relayAddress;
        Commands expected;
        std::vector<int> answeredBy;
    };
    const Case cases[] = {
        {2, {"G01", "f1", "G02", "R1", "G01", "f1"}, {1, 1, 2, 2, 1, 1}},
        {1, {"G01", "f1", "G01", "R1", "f1"}, {1, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.relayAddress);
        TTransfer fresh;  // nothing selected yet
        RovoraLine bus(fresh, fixture(kTwoInstruments));
        runWithRovoraClock(time.clock(), bus, [&] {
            EXPECT_TRUE(fresh.BildeUndSendeAdresseAQ(1, false));
            EXPECT_TRUE(fresh.sendAQSt("f1"));
            EXPECT_TRUE(fresh.SchalteRelais(std::int16_t(c.relayAddress), "R1"));
            EXPECT_TRUE(fresh.BildeUndSendeAdresseAQ(1, false));
            EXPECT_TRUE(fresh.sendAQSt("f1"));
        });
        Commands commands;
        std::vector<int> by;
        for (const auto& e : bus.log()) {
            commands.push_back(e.command);
            by.push_back(e.answered ? e.address : -1);
        }
        EXPECT_EQ(joined(commands), joined(c.expected));
        EXPECT_EQ(by, c.answeredBy);
    }
}

TEST_F(RovoraProtocol, RelaySwitchingReportsFailure) {
    start(R"([{"address": 1}, {"address": 4, "silent": true}])");
    run([&] {
        // Not answered: false (and still traced as sent).
        EXPECT_FALSE(engine.SchalteRelais(4, "R1"));
        EXPECT_TRUE(engine.SchalteRelais(1, "R1"));
    });
    // Not open: nothing is sent.
    line.reset();
    EXPECT_FALSE(engine.SchalteRelais(1, "R1"));
}

class RecordingMessages : public TransferDisplay {
public:
    explicit RecordingMessages(QStringList& texts) : texts_(texts) {}
    void SetMldString(const QString& text) override { texts_ << text; }
    void InitializeGetBlocks(int) override {}
    void ProgressgetBlocks(int) override {}
    void repaintNow() override {}

private:
    QStringList& texts_;
};

TEST_F(RovoraProtocol, StandAloneProgrammingSendsTheSequence) {
    // Instrument 1 plain, instrument 3 a module device whose range ends at 4 (4 is not prepared on
    // its own); one channel each.
    ASSERT_TRUE(set->AddTonetzWerk(9, 1));
    ASSERT_TRUE(set->AddTonetzWerk(9, 3));
    ASSERT_TRUE(set->AddTonetzWerk(9, 4));
    ASSERT_TRUE(set->AddToKanalListe(1, 1, 0, 0, 0, 1, 0, 1, 0, "K1", "", "", "", 0));
    ASSERT_TRUE(set->AddToKanalListe(3, 2, 0, 0, 0, 1, 0, 1, 0, "K2", "", "", "", 1));
    start(R"([{"address": 1}, {"address": 3, "module": [3, 4]}, {"address": 4}])");
    QStringList messages;
    engine.setProgramMessageWindow([&] { return std::make_unique<RecordingMessages>(messages); });
    const std::int32_t now = time.systemTime();  // 15.06.24 12:00:00
    run([&] { engine.PREPAREForStandAlone("12A", now, foundation::time::kInvalidTime, 10, 0, false); });

    const Commands prepare = {"f1",  "t0",  "S1",  "T120000", "D150624", "r",  "w8", "S1",
                              "e26", "e25", "e24", "e29",     "e28",     "q4", "f5", "k1"};
    const Commands start1 = {"n00012A", "V150624", "U120000", "K000010", "w8", "r",
                             "A1",      "f5",      "k1",      "N2",      "S1"};
    Commands expected = {"G01"};
    expected.insert(expected.end(), prepare.begin(), prepare.end());
    expected.push_back("G03");
    expected.insert(expected.end(), prepare.begin(), prepare.end());
    // Sensors: every instrument of the set-up, with its channels.
    for (const char* c : {"G01", "M01", "m0", "f1", "m0", "G03", "M02", "m1", "f1", "m4", "G04"})
        expected.push_back(c);
    expected.push_back("G01");
    expected.insert(expected.end(), start1.begin(), start1.end());
    // The start step does not ask for the module range: the module's other address is started too.
    for (const char* a : {"G03", "G04"}) {
        expected.push_back(a);
        expected.insert(expected.end(), start1.begin(), start1.end());
    }
    EXPECT_EQ(joined(line->commands()), joined(expected));
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_EQ(messages.front(), foundation::text::GetText(1150, "StResTRANSFERPAS2123") +
                                    foundation::text::GetText(1151, "StResTRANSFERPAS2124") +
                                    foundation::text::GetText(1152, "StResTRANSFERPAS2125"));
}

TEST_F(RovoraProtocol, CycleTimesAndModuleCheck) {
    start(R"([{"address": 5, "cycle": 0, "printCycle": 3600, "module": [5, 9]}])");
    std::int32_t cycleSeconds = -1, printSeconds = -1;
    std::int16_t first = 0, last = 0;
    bool module = false;
    run([&] {
        engine.GetZyklusZeiten(5, cycleSeconds, printSeconds);
        module = engine.PruefeObModulGeraet(first, last);
    });
    EXPECT_EQ(cycleSeconds, 5);  // a cycle of 0 counts as 5 s
    EXPECT_EQ(printSeconds, 3600);
    EXPECT_TRUE(module);
    EXPECT_EQ(first, 5);
    EXPECT_EQ(last, 9);
    EXPECT_EQ(joined(line->commands()), joined(Commands{"G05", "P12", "P11", "f1", "t0"}));
}

// An instrument that answers after the wait has run out answers every later command in order behind
// it: the late answer belongs to the command that timed out, never to the next one.
TEST_F(RovoraProtocol, AnAnswerAfterTheWaitIsNeverTakenForTheNextCommand) {
    // 45 ticks late: five ticks after the wait of 40 has run out. A byte a tick, so that each answer's
    // ETX comes on a tick of its own.
    rovorasim::Options byteATick = RovoraLine::inProcess();
    byteATick.slowByteUs = 55'000;
    start(R"([{"address": 5, "name": "ROVORA 5", "cycle": 60, "printCycle": 0,
               "type": ["Typ 5590-2"], "replies": {"f1": ["Typ f1"], "t4": ["OK"]},
               "late": {"G05": 2475, "t4": 2475}}])",
          byteATick);
    std::int32_t cycleSeconds = -1, printSeconds = -1;
    run([&] { engine.GetZyklusZeiten(5, cycleSeconds, printSeconds); });
    EXPECT_EQ(cycleSeconds, 60);
    EXPECT_EQ(printSeconds, 0);

    struct Step {
        const char* command;
        bool answered;
        const char* answer;  // the last answer line
    };
    const Step steps[] = {
        {"G05", false, ""},     {"f1", true, "Typ f1"},     {"P12", true, "Messzyklus: 00:01:00"},
        {"t4", false, ""},      {"t0", true, "Typ 5590-2"}, {"P11", true, "Druckzyklus: 00:00:00"},
        {"n000012", true, "OK"}};
    run([&] {
        for (const Step& s : steps) {
            SCOPED_TRACE(s.command);
            EXPECT_EQ(engine.sendAQSt(QString::fromLatin1(s.command)), s.answered);
            EXPECT_EQ(engine.lastAnswer().toStdString(), s.answer);
        }
    });
    // Every command went out once.
    Commands expected{"G05", "P12", "P11"};
    for (const Step& s : steps)
        expected.push_back(QString::fromLatin1(s.command));
    EXPECT_EQ(joined(line->commands()), joined(expected));
}

// However late an answer comes, it is its own command's, and every later command gets its own answer;
// a command that is never answered does not make the next answer its own. Where the timed-out command
// is never answered, the next command goes out as soon as the wait has run out. Two slow answers in a
// row: the instrument turns to P12 only after t0's late answer, so P12's answer may come up to P12's
// own wait after that answer; it is still P12's.
TEST_F(RovoraProtocol, EveryLateAnswerIsMatchedToItsOwnCommand) {
    struct Case {
        const char* name;
        const char* t0;   // the fixture's entries for t0 (and P12)
        int firstCycle;   // the first cycle read after it (5: its answer came after the wait)
        int secondCycle;  // the second one (5: P12's own answer ends after its wait)
    };
    const Case cases[] = {
        {"3.3 s", R"("late": {"t0": 3300})", 60, 60},
        {"4 s", R"("late": {"t0": 4000})", 60, 60},
        // P12 waits its own 40 ticks from 2.2 s; t0's answer only comes at 6 s, P12's behind it.
        {"6 s", R"("late": {"t0": 6000})", 5, 60},
        {"never", R"("raw": {"t0": ""})", 60, 60},
        {"2.5 s, P12 0.8 s", R"("late": {"t0": 2500, "P12": 800})", 60, 60},
        // t0's answer is told by its form at once; P12's own answer ends more than its wait after
        // that, when the instrument turned to P12: P12 is unanswered, its answer a late one.
        {"2.5 s, P12 2.5 s", R"("late": {"t0": 2500, "P12": 2500})", 5, 5},
        {"3 s, P12 1.5 s", R"("late": {"t0": 3000, "P12": 1500})", 60, 5},
        {"3 s, P12 3 s", R"("late": {"t0": 3000, "P12": 3000})", 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTransfer fresh;
        fresh.useMeasurementSetup(set.get(), &cycle);
        const QByteArray instruments =
            QByteArray(R"([{"address": 1, "name": "ROVORA 1", "cycle": 60, "printCycle": 0,
                           "replies": {"n00012A": ["NUMMER 00012A OK"]}, )") +
            c.t0 + "}]";
        // A byte a tick: a late answer and the one behind it come on ticks of their own.
        rovorasim::Options byteATick = RovoraLine::inProcess();
        byteATick.slowByteUs = 55'000;
        RovoraLine bus(fresh, fixture(instruments.constData()), byteATick);
        std::int32_t cycles[2][2] = {{-1, -1}, {-1, -1}};
        runWithRovoraClock(time.clock(), bus, [&] {
            EXPECT_TRUE(fresh.BildeUndSendeAdresseAQ(1, false));
            EXPECT_EQ(fresh.lastAnswer().toStdString(), "ROVORA 1");
            EXPECT_FALSE(fresh.sendAQSt("t0"));
            EXPECT_EQ(fresh.lastAnswer().toStdString(), "");
            for (auto& times : cycles)
                fresh.GetZyklusZeiten(1, times[0], times[1]);
            EXPECT_TRUE(fresh.TesteUndSetzeNummer(false, "12A"));
            EXPECT_EQ(fresh.lastAnswer().toStdString(), "NUMMER 00012A OK");
        });
        EXPECT_EQ(cycles[0][0], c.firstCycle);
        EXPECT_EQ(cycles[0][1], 0);
        EXPECT_EQ(cycles[1][0], c.secondCycle);
        EXPECT_EQ(cycles[1][1], 0);
        EXPECT_EQ(joined(bus.commands()),
                  joined(Commands{"G01", "t0", "P12", "P11", "P12", "P11", "n00012A"}));
        const auto sent = bus.sentBlocks();
        ASSERT_EQ(sent.size(), 7u);
        EXPECT_LE(sent[2].tick - sent[1].tick, 42) << "P12 waited for a quiet line after t0's wait";
    }
}

// Where a command's answer has a form of its own, its answer is told from a late one by that form:
// every command gets its own answer or is reported unanswered, however late the answers before come,
// and an answer of the command's own form is taken as soon as it has come (no wait for a quiet line).
// "late": the answer starts that long after the command; "lateInTurn": that long after the answer
// before it. Every command here has an answer of its own form.
TEST_F(RovoraProtocol, LateAnswersAreToldApartByTheirForm) {
    struct Row {
        const char* name;
        const char* instrument;  // instrument 1's entries besides its address, name and cycles
        std::vector<const char*> commands;
        std::vector<const char*> answers;  // nullptr: reported unanswered
    };
    const std::vector<const char*> cycleRead = {"G01", "t0", "P12", "P11", "n00012A", "G02"};
    const Row rows[] = {
        {"3 s + 3 s",
         R"("late": {"t0": 3000}, "lateInTurn": {"P12": 3000})",
         cycleRead,
         {"ROVORA 1", nullptr, nullptr, "Druckzyklus: 00:00:00", "NUMMER 00012A OK", "ROVORA 2"}},
        {"3 s + 6 s",
         R"("late": {"t0": 3000}, "lateInTurn": {"P12": 6000})",
         cycleRead,
         {"ROVORA 1", nullptr, nullptr, nullptr, "NUMMER 00012A OK", "ROVORA 2"}},
        {"2.5 s + never",
         R"("late": {"t0": 2500}, "raw": {"P12": ""})",
         cycleRead,
         {"ROVORA 1", nullptr, nullptr, "Druckzyklus: 00:00:00", "NUMMER 00012A OK", "ROVORA 2"}},
        {"P12 late, P11 silent",
         R"("late": {"P12": 3000}, "raw": {"P12": "CYCLE: 00:00:01\r\u0003", "P11": ""})",
         cycleRead,
         {"ROVORA 1", "ROVORA 1", nullptr, nullptr, "NUMMER 00012A OK", "ROVORA 2"}},
        {"stop after a stalled output",
         R"("memory": ["1", "2", "3"], "silenceAfterLines": 2)",
         {"G01", "P04", "X", "P12", "G02"},
         {"ROVORA 1", nullptr, "STOP", "Messzyklus: 00:01:00", "ROVORA 2"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TTransfer fresh;
        const QByteArray instruments =
            QByteArray(R"([{"address": 1, "name": "ROVORA 1", "cycle": 60, "printCycle": 0,
                            "replies": {"n00012A": ["NUMMER 00012A OK"]}, )") +
            row.instrument + R"(}, {"address": 2, "name": "ROVORA 2"}])";
        // A byte a tick: a late answer and the one behind it come on ticks of their own.
        rovorasim::Options byteATick = RovoraLine::inProcess();
        byteATick.slowByteUs = 55'000;
        RovoraLine bus(fresh, fixture(instruments.constData()), byteATick);
        struct Taken {
            bool answered;
            std::string answer;
            std::int64_t tick;
        };
        std::vector<Taken> taken;
        runWithRovoraClock(time.clock(), bus, [&] {
            for (const char* command : row.commands) {
                const bool answered = fresh.sendAQSt(QString::fromLatin1(command));
                taken.push_back({answered, fresh.lastAnswer().toStdString(), platform::tickClock().now()});
            }
        });
        EXPECT_EQ(joined(bus.commands()), joined(Commands(row.commands.begin(), row.commands.end())));
        const std::vector<std::int64_t> ends = bus.answerEndTicks();
        ASSERT_EQ(taken.size(), row.answers.size());
        for (std::size_t i = 0; i < taken.size(); ++i) {
            SCOPED_TRACE(row.commands[i]);
            const char* answer = row.answers[i];
            EXPECT_EQ(taken[i].answered, answer != nullptr);
            EXPECT_EQ(taken[i].answer, answer ? answer : "");
            if (!answer)
                continue;
            // Taken on the tick its ETX came, or the one after: not once the line had stayed quiet.
            const auto end = std::upper_bound(ends.begin(), ends.end(), taken[i].tick);
            ASSERT_NE(end, ends.begin());
            EXPECT_LE(taken[i].tick - *std::prev(end), 1) << "taken only after the line stayed quiet";
        }
    }
}

// An answer still owed when the memory output is asked for comes first: its line is no memory line and
// its ETX does not end the output.
TEST_F(RovoraProtocol, AnAnswerOwedBeforeTheMemoryOutputIsNotTakenForIt) {
    ASSERT_TRUE(set->AddTonetzWerk(9, 1));
    start(R"([{"address": 1, "memory": ["a", "b"], "replies": {"N2": ["N2 OK"]}, "late": {"N2": 4000}}])");
    RecordingReadout readout;
    engine.setMemoryReadoutListener(&readout);
    bool complete = false;
    run([&] { complete = engine.ReadToolMemoryBlock({}, false); });
    engine.setMemoryReadoutListener(nullptr);
    EXPECT_TRUE(complete);
    EXPECT_EQ(readout.lines, (std::vector<QString>{"a", "b"}));
    EXPECT_EQ(joined(line->commands()), "G01 A1 A1 f1 t0 A1 N2 P04 P12 P11");
}

// An instrument of a read-out that does not answer costs its selection's and its "A1"'s waits and the
// next instrument's selection's own wait: forms cannot tell the next instrument's name from a late
// one of the absent instrument's, so that answer counts once the selection's own wait has run out with
// nothing behind it (and no longer a wait for a quiet line after it besides). Every present instrument
// still gets its own answers when a neighbour's answer comes late into the absent instrument's
// commands or into the next selection: it is never taken for the absent instrument's "A1".
TEST_F(RovoraProtocol, AnAbsentInstrumentOfAReadOutCostsOnlyWaits) {
    struct Row {
        const char* name;
        const char* late;         // instrument 1's late answer
        std::int32_t printCycle;  // what the read-out takes from instrument 1's P11
    };
    const Row rows[] = {
        {"no late answer", "", 60},
        {"P11 late into the absent instrument's selection", R"("late": {"P11": 3000}, )", 0},
        {"P11 late into the absent instrument's A1", R"("late": {"P11": 5000}, )", 0},
        {"P11 late into the next instrument's selection", R"("late": {"P11": 7000}, )", 0},
    };
    ASSERT_TRUE(set->AddTonetzWerk(9, 1));
    ASSERT_TRUE(set->AddTonetzWerk(9, 2));
    ASSERT_TRUE(set->AddTonetzWerk(9, 3));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TTransfer fresh;
        fresh.useMeasurementSetup(set.get(), &cycle);
        const QByteArray instruments = QByteArray(R"([{"address": 1, )") + row.late +
                                       R"("memory": ["a"], "cycle": 60, "printCycle": 60},
                                          {"address": 3, "memory": ["c"]}])";
        // Four bytes a tick: a late answer is on the line for ticks of its own.
        rovorasim::Options slowBytes = RovoraLine::inProcess();
        slowBytes.slowByteUs = 55'000 / 4;
        RovoraLine bus(fresh, fixture(instruments.constData()), slowBytes);
        RecordingReadout readout;
        fresh.setMemoryReadoutListener(&readout);
        runWithRovoraClock(time.clock(), bus, [&] { EXPECT_FALSE(fresh.ReadToolMemoryBlock({}, false)); });
        fresh.setMemoryReadoutListener(nullptr);

        EXPECT_EQ(joined(bus.commands()),
                  "G01 A1 A1 f1 t0 A1 N2 P04 P12 P11 G02 A1 G03 A1 A1 f1 t0 A1 N2 P04");
        EXPECT_EQ(readout.lines, (std::vector<QString>{"a", "c"}));
        EXPECT_EQ(readout.starts, (std::vector<std::int16_t>{1, 3}));
        EXPECT_EQ(cycle.getZyklusZeit(), 60);
        EXPECT_EQ(cycle.GetDruckZyklus(), row.printCycle);
        // Every command to a present instrument is answered by it; no instrument is selected by G02.
        for (const auto& e : bus.log())
            EXPECT_EQ(e.answered, e.address >= 0) << e.command.toStdString();
        // From the absent instrument's selection to the command after the next selection: three waits
        // of 40 ticks, each ended on the tick after it has run out.
        const auto sent = bus.sentBlocks();
        const auto tickOf = [&](const char* command, int nth) {
            for (const auto& b : sent)
                if (b.bytes == command && nth-- == 0)
                    return b.tick;
            ADD_FAILURE() << command << " not sent";
            return std::int64_t(0);
        };
        const std::int64_t cost = tickOf("A1", 4) - tickOf("G02", 0);
        EXPECT_GE(cost, 3 * 40);
        EXPECT_LE(cost, 3 * 41 + 1);
    }
}
}  // namespace
}  // namespace logger::protocol::testing
