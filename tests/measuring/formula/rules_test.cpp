// Rules: compile and run codes over a line list in a measuring cycle, the cycle's order (variables,
// rules, formula lines, commit), the rules block and the ".RUL" file against bytes written by hand.
#include "formula_lines_fixture.h"
#include "foundation/settings/program_dir_fixture.h"
#include "measuring/formula/document_blocks.h"
#include "measuring/formula/rules_object.h"

#include <QBuffer>
#include <QFile>

#include <gtest/gtest.h>

#include <cstring>

namespace ft = foundation::time;

namespace measuring::formula::testing {
namespace {

constexpr std::int32_t kRulesStart = 2000000;

std::unique_ptr<TRuleRecord> makeRule(const char* e1, const char* cmp, const char* e2, const char* thenText,
                                      const char* elseText, const char* thenTarget = "IX01M01",
                                      const char* elseTarget = "IX01M01") {
    auto r = tRulesObject::returnRuleRecord();
    r->expression1 = e1;
    r->comparison = cmp;
    r->expression2 = e2;
    r->thenExpression = thenText;
    r->elseExpression = elseText;
    r->thenTarget = thenTarget;
    r->elseTarget = elseTarget;
    return r;
}

// A device line IX01M01 and a formula line F01 = IX01M01*2 in a measurement, cycles of the scripted
// logger, and a rule list of the test's own.
class RulesCycle : public ::testing::Test {
protected:
    void SetUp() override {
        network.addCanID(1, 1);
        rules.setLines(&f.rig.lines);
        f.engine.setRules(&rules);
        device = &f.device(1, 1);
        formula = &f.formulaLine(1, "IX01M01*2;");
    }
    // Polls the logger: every line gets its pending sample of this cycle.
    void poll(std::uint16_t word, std::int32_t time) {
        f.rig.engine.words[1] = {word, word, word, word, word, word};
        ft::rlm().Set_GMD(time);
        f.rig.lines.MesseAlleIxon(network);
    }
    double pending(const TDLine& line) const {
        line::TWertRecord r;
        return line.pendingSample(r) ? r.Wert : -1.0;
    }

    FormulaLinesRig f;
    tRulesObject rules;
    logger::tables::tIxonArray network;
    TDLine* device = nullptr;
    TDLine* formula = nullptr;
};

TEST_F(RulesCycle, CompileAndRunCodes) {
    struct Case {
        const char* e1;
        const char* cmp;
        const char* e2;
        const char* thenText;
        const char* elseText;
        int compileCode;
        int runCode;
        double stored;  // the target's pending value afterwards; 0: unchanged
    };
    const Case cases[] = {
        {"5", "<", "7", "1", "", 0, 0, 1.0},         // then branch stores 1
        {"5", ">", "7", "1", "", 0, 7, 0},           // else chosen without an else-expression
        {"5", ">", "7", "1", "2*3", 0, 0, 6.0},      // else branch
        {"5", "=", "5", "IX01M01+1", "", 0, 0, -2},  // reads the pending value (checked below)
        {"1.7E308", "<", "7", "1", "", 0, 8, 0},     // a compared value is the marker
        {"5", "<>", "7", "1", "", 0, 3, 0},          // unknown comparison compiles, runs 3
        {"5", "", "7", "1", "", 0, 8, 0},            // no comparison
        {"5", "<", "7", "", "", 5, 5, 0},            // then-expression empty
        {"5", "<", "7", "1", "1+", 6, 0, 0},         // faulty else: then runs, but no target was resolved
        {"5", ">", "7", "1", "1+", 6, 7, 0},         // ... and the else branch has no code
        {"", "<", "7", "1", "", 1, 8, 0},            // expression 1 empty
        {"5", "<", "(", "1", "", 2, 8, 0},           // expression 2 faulty
        {"5", "<", "7", "1/", "", 4, 5, 0},          // then faulty
        {"1/(IX01M01-IX01M01)", "<", "7", "1", "", 0, 1, 0},  // expression 1 fails at run time
        {"5", "<", "1/(IX01M01-IX01M01)", "1", "", 0, 2, 0},
        {"5", "<", "7", "1/(IX01M01-IX01M01)", "", 0, 4, 0},
        {"5", ">", "7", "1", "1/(IX01M01-IX01M01)", 0, 6, 0},
        {"5", "<", "7", "1.7E308", "", 0, 0, 0},  // the marker is not stored
    };
    f.rig.lines.StartMessung();
    std::int32_t time = kRulesStart;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.e1) + " " + c.cmp + " " + c.e2 + " ? " + c.thenText + " : " + c.elseText);
        FormulaSet set;
        f.engine.BuildVarTab(set);
        set.context.ShowCompileErrors = false;
        set.context.ShowCalcErrors = false;
        auto record = makeRule(c.e1, c.cmp, c.e2, c.thenText, c.elseText);
        EXPECT_EQ(rules.TestARule(set.context, record.get(), set.table), c.compileCode);
        tRulesObject one;
        one.setLines(&f.rig.lines);
        one.AddRule(std::move(record));
        const RuleProgram program = one.StartMessung(set.context, set.table);
        poll(20000, time += 10);
        const double before = pending(*device);
        // The line's value as the table holds it in a cycle.
        set.table->setValue(SearchVarTab(set.table.get(), "IX01M01"), before);
        EXPECT_EQ(tRulesObject::RunAndGetError(set.context, program, 0, set.table.get()), c.runCode);
        const double expected = c.stored == -2 ? before + 1 : (c.stored == 0 ? before : c.stored);
        EXPECT_DOUBLE_EQ(pending(*device), expected);
        EXPECT_DOUBLE_EQ(set.table->value(SearchVarTab(set.table.get(), "IX01M01")), expected);
        f.rig.lines.BerechnungenNachZyklus();
    }
    f.rig.lines.BeendeMessung();
    FormulaContext context;
    VarTabPtr table = NewVarTab();
    EXPECT_EQ(rules.TestARule(context, nullptr, table), 8);
    EXPECT_EQ(tRulesObject::RunAndGetError(context, RuleProgram{}, 0, table.get()), 8);
}

TEST_F(RulesCycle, TheLastRuleGivesTheCodeAndATargetThatNamesNoLineStoresNothing) {
    FormulaSet set;
    f.engine.BuildVarTab(set);
    set.context.ShowCalcErrors = false;
    rules.AddRule(makeRule("5", "<>", "7", "1", ""));           // 3
    rules.AddRule(makeRule("5", ">", "7", "1", ""));            // 7
    rules.AddRule(makeRule("5", "<", "7", "9", "", "NOLINE"));  // 0, nothing stored
    f.rig.lines.StartMessung();
    poll(20000, kRulesStart);
    const double before = pending(*device);
    const RuleProgram program = rules.StartMessung(set.context, set.table);
    EXPECT_EQ(tRulesObject::RunAllAndGetError(set.context, program, set.table.get()), 0);
    EXPECT_DOUBLE_EQ(pending(*device), before);
    EXPECT_EQ(tRulesObject::RunAllAndGetError(set.context, RuleProgram{}, set.table.get()), 0);
    f.rig.lines.BeendeMessung();
}

TEST_F(RulesCycle, ARuleReplacesThePendingValueBeforeTheFormulaLinesAndTheCommitOnlyWhenSwitchedOn) {
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on);
        services().options.isHalvorSpec = on;
        rules.NeuerZustand();
        // A variable sees the device value; the rule overwrites the device with it plus 100.
        f.addVariable("V", "IX01M01");
        rules.AddRule(makeRule("IX01M01", ">", "0", "V+100", "", "IX01M01"));
        f.rig.lines.StartMessung();
        const std::int32_t before = device->getAnzahl();
        poll(20000, kRulesStart + 100 + (on ? 10 : 0));
        const double polled = pending(*device);
        f.rig.lines.BerechnungenNachZyklus();
        ASSERT_EQ(device->getAnzahl(), before + 1);
        const double committed = device->getDatenWert(device->getAnzahl());
        if (on) {
            EXPECT_NEAR(committed, polled + 100, 1e-2);  // stored as a word of the display range
        } else {
            EXPECT_NEAR(committed, polled, 1e-2);
        }
        EXPECT_NEAR(formula->getDatenWert(formula->getAnzahl()), 2 * committed, 1e-2);
        f.rig.lines.BeendeMessung();
        f.vars.NeuerZustand(nullptr);
    }
}

// --- the rules block and the ".RUL" file ---

QByteArray ruleTextField(const char* text, int size) {
    QByteArray field(size, '\0');
    field[0] = static_cast<char>(std::strlen(text));
    field.replace(1, static_cast<qsizetype>(std::strlen(text)), text);
    return field;
}

// Two rules as the layout table lays them out: magic E2 F7 7D A1, count 2, then 7 x 256 bytes each.
QByteArray handWrittenBlock() {
    QByteArray b = QByteArray::fromHex(
        "e2f77da1"
        "0200");
    for (const char* t : {"IX01M01", ">", "10", "1", "0", "IX02M01", "IX02M01"}) {
        b += ruleTextField(t, 256);
    }
    for (const char* t : {"V", "<=", "3,5", "V*2", "", "IX01M01", ""}) {
        b += ruleTextField(t, 256);
    }
    return b;
}

TEST(RulesBlock, RoundTripAgainstBytesWrittenByHand) {
    tRulesObject rules;
    rules.AddRule(makeRule("IX01M01", ">", "10", "1", "0", "IX02M01", "IX02M01"));
    rules.AddRule(makeRule("V", "<=", "3,5", "V*2", "", "IX01M01", ""));
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    ASSERT_TRUE(rules.SaveRules(out));
    EXPECT_FALSE(rules.GetNTS());
    const QByteArray expected = handWrittenBlock();
    ASSERT_EQ(expected.size(), 6 + 2 * 1792);
    EXPECT_EQ(out.data(), expected);

    // Read back behind a rule already there, followed by other bytes that stay unread.
    tRulesObject read;
    read.AddRule(makeRule("1", "<", "2", "3", ""));
    QByteArray stream = expected + "REST";
    QBuffer in(&stream);
    in.open(QIODevice::ReadOnly);
    FormulaContext context;
    ASSERT_TRUE(read.LoadRules(context, in, nullptr));
    EXPECT_EQ(in.pos(), expected.size());
    ASSERT_EQ(read.GetCount(), 3);
    EXPECT_EQ(read.GetRule(2)->expression2, "3,5");
    EXPECT_EQ(read.GetRule(2)->thenExpression, "V*2");
    EXPECT_EQ(read.GetRule(1)->elseTarget, "IX02M01");
    EXPECT_TRUE(read.GetRule(1)->valid);
    EXPECT_FALSE(read.GetNTS());
}

TEST(RulesBlock, MissingCutAndDamagedBlocks) {
    FormulaContext context;
    {
        // No block: the position stays for the variables reader.
        tRulesObject rules;
        QByteArray bytes = QByteArray::fromHex("f3088eb20000");
        QBuffer in(&bytes);
        in.open(QIODevice::ReadOnly);
        EXPECT_TRUE(rules.LoadRules(context, in, nullptr));
        EXPECT_EQ(in.pos(), 0);
        EXPECT_EQ(rules.GetCount(), 0);
    }
    {
        // A count beyond what the stream holds: the entries there are read, the cut is reported.
        tRulesObject rules;
        QByteArray bytes = handWrittenBlock();
        bytes[4] = static_cast<char>(0xFF);
        bytes[5] = static_cast<char>(0x7F);
        QBuffer in(&bytes);
        in.open(QIODevice::ReadOnly);
        EXPECT_FALSE(rules.LoadRules(context, in, nullptr));
        EXPECT_EQ(rules.GetCount(), 2);
    }
    {
        // A negative count reads nothing.
        tRulesObject rules;
        QByteArray bytes = QByteArray::fromHex(
            "e2f77da1"
            "ffff");
        QBuffer in(&bytes);
        in.open(QIODevice::ReadOnly);
        EXPECT_TRUE(rules.LoadRules(context, in, nullptr));
        EXPECT_EQ(rules.GetCount(), 0);
    }
    {
        // More rules than the count field holds: refused, nothing written.
        tRulesObject rules;
        for (int i = 0; i < 32768; ++i) {
            rules.AddRule(tRulesObject::returnRuleRecord());
        }
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        EXPECT_FALSE(rules.SaveRules(out));
        EXPECT_EQ(out.data().size(), 0);
    }
}

class RulesFile : public ProgramDirTest {};

TEST_F(RulesFile, BannerThenBlockAppendedOnLoadAndAForeignBannerLoadsNothing) {
    const QString name = folder() + "set.RUL";
    tRulesObject rules;
    rules.AddRule(makeRule("IX01M01", ">", "10", "1", "0", "IX02M01", "IX02M01"));
    rules.AddRule(makeRule("V", "<=", "3,5", "V*2", "", "IX01M01", ""));
    ASSERT_TRUE(rules.SaveToExtFile(name));
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("Feld-Monitor RULES-File") + handWrittenBlock());
    file.close();

    // Loading adds behind the rules there, the same rule again too; with a table each is checked.
    FormulaContext context;
    context.ShowCompileErrors = false;
    VarTabPtr table = NewVarTab();
    AddToVarTab(table, "IX01M01", true);
    ASSERT_TRUE(rules.LoadFromExtFile(context, name, &table));
    ASSERT_EQ(rules.GetCount(), 4);
    EXPECT_EQ(rules.GetRule(2)->expression1, "IX01M01");
    EXPECT_TRUE(rules.GetRule(2)->valid);
    EXPECT_FALSE(rules.GetRule(3)->valid);  // "V" is not in the table
    EXPECT_TRUE(rules.GetSomeWrong());
    EXPECT_TRUE(rules.GetNTS());

    // A file with another banner: nothing.
    const QString foreign = folder() + "other.RUL";
    QFile other(foreign);
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write(QByteArray("Feld-Monitor VarS-File ") + handWrittenBlock());
    other.close();
    rules.SetNTS(false);
    EXPECT_FALSE(rules.LoadFromExtFile(context, foreign, &table));
    EXPECT_EQ(rules.GetCount(), 4);
    EXPECT_FALSE(rules.GetNTS());

    // Errors out: the faulty rule goes, the others stay.
    rules.DeleteAllErrorRules(context, table);
    EXPECT_EQ(rules.GetCount(), 2);
    EXPECT_FALSE(rules.GetSomeWrong());
}

TEST(RulesList, SlotsPackingChangeEventsAndTheNeedToSaveFlag) {
    tRulesObject rules;
    std::vector<int> changes;
    rules.setChangeEvent([&](tRulesObject&, int index) { changes.push_back(index); });
    rules.AddRule(makeRule("1", "<", "2", "3", ""));
    rules.AddRule(makeRule("4", "<", "5", "6", ""));
    rules.AddRule(makeRule("7", "<", "8", "9", ""));
    EXPECT_EQ(changes, (std::vector<int>{0, 1, 2}));
    rules.DeleteRule(1);
    EXPECT_EQ(rules.GetCount(), 3);  // an empty slot until packed
    EXPECT_EQ(rules.GetRule(1), nullptr);
    rules.DeleteARule(0);
    ASSERT_EQ(rules.GetCount(), 1);
    EXPECT_EQ(rules.GetRule(0)->expression1, "7");
    EXPECT_EQ(rules.IndexOf(rules.GetRule(0)), 0);
    auto spare = makeRule("x", "<", "y", "z", "");
    EXPECT_NE(rules.SetRule(5, std::move(spare)), nullptr);  // outside: handed back
    EXPECT_TRUE(rules.GetNTS());
    rules.NeuerZustand();
    EXPECT_EQ(rules.GetCount(), 0);
    EXPECT_FALSE(rules.GetNTS());
}

TEST(RulesDocument, TheLineListCarriesTheRulesAndVariablesBlocks) {
    measuring::testing::ListRig rig;
    tRulesObject rules;
    tVarsObject vars;
    installDocumentHooks(services().formulas, rules, vars);
    rules.AddRule(makeRule("V", "<=", "3,5", "V*2", "", "IX01M01", ""));
    auto v = tVarsObject::returnVarRecord();
    v->name = "V";
    v->formula = "1+2";
    vars.AddVar(std::move(v));
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    ASSERT_TRUE(rig.lines.SaveListe(out));
    EXPECT_FALSE(services().formulas.rulesOrVariablesChanged());
    EXPECT_EQ(out.data().mid(2, 6 + 1792),
              QByteArray::fromHex("e2f77da10100") + handWrittenBlock().mid(6 + 1792));

    rig.lines.ClearListe();
    EXPECT_EQ(rules.GetCount(), 0);
    EXPECT_EQ(vars.GetCount(), 0);
    QBuffer in;
    in.setData(out.data());
    in.open(QIODevice::ReadOnly);
    ASSERT_TRUE(rig.lines.LoadListe(in));
    ASSERT_EQ(rules.GetCount(), 1);
    EXPECT_EQ(rules.GetRule(0)->thenExpression, "V*2");
    ASSERT_EQ(vars.GetCount(), 1);
    EXPECT_EQ(vars.GetVar(0)->formula, "1+2");
}

TEST(RulesDocument, MoreRulesThanTheCountHoldsRefuseTheDocumentBeforeAByteIsWritten) {
    measuring::testing::ListRig rig;
    tRulesObject rules;
    tVarsObject vars;
    installDocumentHooks(services().formulas, rules, vars);
    for (int i = 0; i < 32768; ++i) {
        rules.AddRule(tRulesObject::returnRuleRecord());
    }
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    EXPECT_FALSE(rig.lines.SaveListe(out));
    EXPECT_EQ(out.data().size(), 0);
    EXPECT_TRUE(rig.lines.lastError().contains("32768")) << rig.lines.lastError().toStdString();
}

}  // namespace
}  // namespace measuring::formula::testing
