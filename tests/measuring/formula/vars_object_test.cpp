// User variables: validation order, per-cycle runs, the result codes, the variables block and the
// ".VAR" file.
#include "formula_fixture.h"

#include "measuring/formula/vars_object.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace measuring::formula::testing {
namespace {

// Holds the variable list, a sink and a context for one test. SetUp hangs the sink on the context,
// so a window opened by a compile or calculation error lands in sink.windows, which several tests
// expect to stay empty.
class VarsTest : public ::testing::Test {
protected:
    // A table as the line list builds it: a line's name and "i" + name, then the variables.
    VarTabPtr lineTable(double x) {
        VarTabPtr t = NewVarTab();
        // AddToVarTab returns the position of the new entry, and setValue takes that position
        // directly, so no search by name is needed here.
        t->setValue(AddToVarTab(t, "IX01M01", true), x);
        t->setValue(AddToVarTab(t, "iIX01M01", false), 1);
        return t;
    }
    // The record has to be filled before AddVar, because the list takes ownership of it; later
    // access goes through GetVar.
    void add(const char* name, const char* formula) {
        auto r = tVarsObject::returnVarRecord();
        r->name = name;
        r->formula = formula;
        vars.AddVar(std::move(r));
    }
    // Looks the name up on every call instead of keeping a position. SearchVarTab gives 0 for a
    // name that is not in the table, so ask only for names the test has put there.
    double valueOf(const VarTabPtr& t, const char* name) { return t->value(SearchVarTab(t.get(), name)); }

    tVarsObject vars;
    RecordingSink sink;
    FormulaContext context;
    void SetUp() override { context.sink = &sink; }
};

TEST_F(VarsTest, AVariableUsesALineAndAnEarlierVariable) {
    add("A", "IX01M01*2");
    // The lower-case name and the closing semicolon are deliberate: the variable is found as "B"
    // below, and the formula compiles with the semicolon.
    add("b", "A+1;");
    VarTabPtr table = lineTable(21.5);
    vars.BuildVarTab(context, table);
    EXPECT_TRUE(vars.GetVar(0)->valid);
    EXPECT_TRUE(vars.GetVar(1)->valid);
    EXPECT_FALSE(vars.GetSomeWrong());
    vars.StartMessung(context, table);
    // The positions are taken before the run so that they can be compared with those after it.
    const std::int16_t a = SearchVarTab(table.get(), "A");
    const std::int16_t b = SearchVarTab(table.get(), "B");
    // With the line at 21.5, A becomes 43 and B, which runs after it, 44.
    EXPECT_EQ(vars.RunAllAndGetError(context, table), 0);
    EXPECT_EQ(valueOf(table, "B"), 2 * 21.5 + 1);
    // A complete pass leaves the table in the same order: code compiled against it stays valid.
    EXPECT_EQ(SearchVarTab(table.get(), "A"), a);
    EXPECT_EQ(SearchVarTab(table.get(), "B"), b);
    EXPECT_TRUE(sink.windows.empty());
}

TEST_F(VarsTest, ALaterOrSelfReferenceIsInvalid) {
    // The order of these calls is the test: B stands before the A it needs, C needs itself, and D
    // has no formula at all.
    add("B", "A+1");
    add("A", "IX01M01*2");
    add("C", "C+1");
    add("D", "");
    VarTabPtr table = lineTable(1);
    vars.TestAllOthers(context, table);
    EXPECT_FALSE(vars.GetVar(0)->valid);  // A is not in the table yet
    EXPECT_TRUE(vars.GetVar(1)->valid);
    EXPECT_FALSE(vars.GetVar(2)->valid);
    EXPECT_FALSE(vars.GetVar(3)->valid);
    EXPECT_TRUE(vars.GetSomeWrong());
    EXPECT_TRUE(sink.windows.empty());  // the validation pass shows no compile error
    EXPECT_TRUE(context.ShowCompileErrors);
    // The re-check before deleting finds A in the table from the pass before: B stays.
    vars.DeleteAllErrorVars(context, table);
    // C and D fail the second check too and are removed. The remaining two keep their order, and A
    // moves up from index 1 only in the sense that nothing before it was dropped.
    ASSERT_EQ(vars.GetCount(), 2);
    EXPECT_EQ(vars.GetVar(0)->name, "B");
    EXPECT_EQ(vars.GetVar(1)->name, "A");
}

TEST_F(VarsTest, CompileCodesOfANewVariable) {
    add("A", "IX01M01");
    VarTabPtr table = lineTable(1);
    vars.BuildVarTab(context, table);
    struct Row {
        const char* name;
        const char* formula;
        int code;
    };
    // Code 3 is a name that is empty or already taken, whether by a line (IX01M01) or, regardless
    // of case, by the variable A. Code 1 is a formula that is empty or does not compile, and 0 is
    // a usable pair. The name is judged first in the rows that have a good formula.
    for (const Row& r : {Row{"IX01M01", "1", 3}, Row{"a", "1", 3}, Row{"", "1", 3}, Row{"N", "", 1},
                         Row{"N", "1+", 1}, Row{"N", "A*2", 0}}) {
        SCOPED_TRACE(r.name);
        TVarRecord record;
        record.name = r.name;
        record.formula = r.formula;
        // The index -1 stands for a record that is not in the list; the threads test passes 0 for
        // the listed one.
        EXPECT_EQ(vars.TestAVar(context, record, table, -1), r.code);
        // Even a check that succeeds leaves no compiled code in a record outside the list.
        EXPECT_FALSE(record.compiled);
    }
    // The list holds one variable, so index 5 is outside it, which gives code 2 rather than a
    // crash.
    EXPECT_EQ(vars.RunAndGetError(context, 5, table), 2);
}

TEST_F(VarsTest, AMarkerOrARunTimeErrorLeavesTheMarker) {
    add("A", "IX01M01*2");
    add("Z", "1/(IX01M01-IX01M01)");
    // The line starts with the marker, so A has no number to compute with: the run gives 2 and A
    // itself becomes the marker.
    VarTabPtr table = lineTable(kMarker);
    vars.StartMessung(context, table);
    context.ShowCalcErrors = false;
    EXPECT_EQ(vars.RunAndGetError(context, 0, table), 2);
    EXPECT_EQ(valueOf(table, "A"), kMarker);
    // With 3 in the line, A recovers to 6 in the next run, while Z divides by 3 - 3 = 0. The
    // complete pass therefore reports 1 although A succeeded.
    table->setValue(SearchVarTab(table.get(), "IX01M01"), 3);
    EXPECT_EQ(vars.RunAndGetError(context, 0, table), 0);
    EXPECT_EQ(valueOf(table, "A"), 6);
    EXPECT_EQ(vars.RunAllAndGetError(context, table), 1);
    EXPECT_EQ(valueOf(table, "Z"), kMarker);
}

TEST_F(VarsTest, QuestionsByName) {
    // The name has exactly 10 characters, the width of the name field, so the longer name sought
    // below still matches after the cut.
    add("Dewpoint12", "IX01M01 TP 20");
    add("Two", "2");
    EXPECT_TRUE(vars.getisVar("DEWPOINT12"));
    EXPECT_TRUE(vars.getisVar("dewpoint12XYZ"));  // the sought name is cut to 10 characters
    EXPECT_FALSE(vars.getisVar("Dew"));
    QString formula;
    // The name is found inside a longer expression and in other case. The last argument limits the
    // returned formula: 5 characters of "IX01M01 TP 20" are "IX01M".
    EXPECT_TRUE(vars.TestIfAVarIsRelated("dewpoint12*2", formula, 5));
    EXPECT_EQ(formula, "IX01M");
    // The string still holds "IX01M" from the call before, so the empty result shows that a miss
    // clears it.
    EXPECT_FALSE(vars.TestIfAVarIsRelated("IX01M01", formula, 255));
    EXPECT_TRUE(formula.isEmpty());
}

// Three variables written out by hand from the layout.
QByteArray handBlock() {
    // Four fixed bytes open the block, followed by the count as a 16-bit number with the low byte
    // first: 03 00 is 3.
    QByteArray b = QByteArray::fromHex("F3088EB2") + QByteArray::fromHex("0300");
    for (const auto& [name, formula] : std::vector<std::pair<QByteArray, QByteArray>>{
             {"A", "IX01M01*2"}, {"Bee", "A+1"}, {"ABCDEFGHIJ", "SQRT(A)"}}) {
        // Both texts have a length byte and a field of fixed width filled up with zeros: 1 + 10
        // for the name and 1 + 255 for the formula make 267 bytes a record.
        b += char(name.size()) + name + QByteArray(10 - name.size(), '\0');
        b += char(formula.size()) + formula + QByteArray(255 - formula.size(), '\0');
    }
    return b;
}

TEST_F(VarsTest, BlockAndFileAreTheBytesOfTheLayout) {
    add("A", "IX01M01*2");
    add("Bee", "A+1");
    add("ABCDEFGHIJ", "SQRT(A)");
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    ASSERT_TRUE(vars.SaveVars(buffer));
    EXPECT_EQ(buffer.data().size(), 807);  // 4 + 2 + 3 * 267
    EXPECT_EQ(buffer.data(), handBlock());
    EXPECT_FALSE(vars.GetNTS());

    QTemporaryDir dir;
    const QString path = dir.filePath("three.var");
    ASSERT_TRUE(vars.SaveToExtFile(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("Feld-Monitor VarS-File") + handBlock());  // 829 bytes

    tVarsObject loaded;
    VarTabPtr table = lineTable(4);
    // The table passed here lets loading check the formulas at once: the second and third
    // variables need A, which is read before them.
    ASSERT_TRUE(loaded.LoadFromExtFile(context, path, &table));
    ASSERT_EQ(loaded.GetCount(), 3);
    EXPECT_EQ(loaded.GetVar(2)->name, "ABCDEFGHIJ");
    EXPECT_EQ(loaded.GetVar(2)->formula, "SQRT(A)");
    EXPECT_TRUE(loaded.GetVar(1)->valid && loaded.GetVar(2)->valid);
    EXPECT_TRUE(loaded.GetNTS());
}

TEST_F(VarsTest, LoadingLeavesTheListAloneWithoutABlock) {
    add("A", "1");
    struct Case {
        const char* label;
        QByteArray bytes;
        qint64 position;  // where the stream stands afterwards
    };
    // Without the four opening bytes the stream goes back to where it was, so that another reader
    // can try. Once they are recognised, the count is consumed as well, hence position 6; FFFF
    // read as a signed 16-bit count is -1.
    for (const Case& c :
         {Case{"other data", QByteArray("ABCDEFGH"), 0}, Case{"short", QByteArray("\xF3\x08"), 0},
          Case{"count 0", QByteArray::fromHex("F3088EB20000"), 6},
          Case{"negative count", QByteArray::fromHex("F3088EB2FFFF"), 6}}) {
        SCOPED_TRACE(c.label);
        QBuffer buffer;
        buffer.setData(c.bytes);
        buffer.open(QIODevice::ReadOnly);
        vars.LoadVars(context, buffer, nullptr);
        EXPECT_EQ(vars.GetCount(), 1);
        EXPECT_EQ(buffer.pos(), c.position);
    }
    // A record cut short is skipped; the complete ones before it are read.
    QBuffer buffer;
    // These 373 bytes are the 6 bytes of the head, one whole record and 100 bytes of the second.
    // The loaded record joins the one already listed, which makes 2.
    buffer.setData(handBlock().left(6 + 267 + 100));
    buffer.open(QIODevice::ReadOnly);
    vars.LoadVars(context, buffer, nullptr);
    EXPECT_EQ(vars.GetCount(), 2);

    QTemporaryDir dir;
    QFile other(dir.filePath("other.var"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    // The heading has the same 22 characters in length as the right one, so only its text can
    // cause the refusal; the block behind it is well formed.
    other.write(QByteArray("Feld-Monitor Other-Fil") + handBlock());
    other.close();
    EXPECT_FALSE(vars.LoadFromExtFile(context, other.fileName(), nullptr));
    EXPECT_EQ(vars.GetCount(), 2);
}

TEST_F(VarsTest, MoreVariablesThanTheCountHoldsAreRefused) {
    // One more than 32767, the largest count a signed 16-bit field can hold.
    for (int i = 0; i < 32768; ++i) {
        vars.AddVar(tVarsObject::returnVarRecord());
    }
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    EXPECT_FALSE(vars.SaveVars(buffer));
    // The refusal comes before the first byte, so no half-written block is left in the stream.
    EXPECT_EQ(buffer.size(), 0);
    QTemporaryDir dir;
    QFile keep(dir.filePath("keep.var"));
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.write("old");
    keep.close();
    EXPECT_FALSE(vars.SaveToExtFile(keep.fileName()));
    ASSERT_TRUE(keep.open(QIODevice::ReadOnly));
    EXPECT_EQ(keep.readAll(), "old");  // the old file stays whole
}

TEST_F(VarsTest, DeletingAVariableRechecksTheOthers) {
    add("A", "IX01M01");
    add("B", "A*2");
    VarTabPtr table = lineTable(1);
    vars.BuildVarTab(context, table);
    std::vector<int> changes;
    vars.setChangeEvent([&](tVarsObject&, int index) { changes.push_back(index); });
    vars.DeleteAVar(context, 0, table);
    ASSERT_EQ(vars.GetCount(), 1);
    EXPECT_FALSE(vars.GetVar(0)->valid);  // B lost A
    // Position 0 means not found: the deleted variable has left the table too, which is why B no
    // longer compiles.
    EXPECT_EQ(SearchVarTab(table.get(), "A"), 0);
    EXPECT_FALSE(changes.empty());
    // This empties the list and also leaves GetNTS false, so an emptied list does not ask to be
    // saved.
    vars.NeuerZustand(table.get());
    EXPECT_EQ(vars.GetCount(), 0);
    EXPECT_FALSE(vars.GetNTS());
}

}  // namespace
}  // namespace measuring::formula::testing
