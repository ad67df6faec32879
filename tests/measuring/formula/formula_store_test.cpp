// The formula store "CV15-FORMEL.DAT": a record written by hand from the layout, the numbering of
// new formulas, saving under an existing name, a cut-off file, and a store rewritten by a process
// that is killed at random moments (the writer is this test program, started again).
#include "measuring/formula/formula_store.h"

#include "foundation/settings/program_dir_fixture.h"
#include "platform/qt_test_app.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <random>

namespace measuring::formula {
namespace {

constexpr double kStoreMarker = 1.7e308;
constexpr char kDeleterVariable[] = "VRG_FORMULA_STORE_DELETER";

QByteArray shortString(const QByteArray& text, int capacity) {
    QByteArray b(capacity + 1, '\0');
    b[0] = static_cast<char>(text.size());
    std::memcpy(b.data() + 1, text.constData(), static_cast<std::size_t>(text.size()));
    return b;
}

template <typename T>
QByteArray le(T value) {
    return QByteArray(reinterpret_cast<const char*>(&value), sizeof(T));
}

// One record from the layout table.
QByteArray handRecord(std::int32_t number, const QByteArray& name, const QByteArray& formula) {
    QByteArray r;
    r += '\0';
    r += le<std::int32_t>(number);
    r += shortString(name, 10);
    r += shortString(formula, 50);
    r += shortString("Taupunkt in \xB0" "C", 50);  // Windows-1252 degree sign
    r += le<std::int32_t>(3);
    r += le<double>(25.5);
    r += le<double>(kStoreMarker);
    r += le<std::int32_t>(4);
    QByteArray reserved(40, '\0');
    reserved[0] = 0x11;
    reserved[39] = 0x22;
    r += reserved;
    return r;
}

TFormelRecord fields(const QString& name, const QString& formula) {
    TFormelRecord r;
    r.setName(name);
    r.setFormula(formula);
    r.setDescription(name + " description");
    r.setUnit(-1);
    r.setUpperLimit(kStoreMarker);
    r.setLowerLimit(kStoreMarker);
    r.setSuppression(1);
    return r;
}

class FormulaStore : public ProgramDirTest {
protected:
    QString path() const { return folder() + "CV15-FORMEL.DAT"; }
    std::vector<std::int32_t> numbers() {
        std::vector<std::int32_t> out;
        for (int i = 1; i <= store.MaxRecs(); ++i) {
            TFormelRecord r;
            store.rtFormelByRecNumber(i, r);
            out.push_back(r.number());
        }
        return out;
    }
    TFormelDat store;
};

TEST_F(FormulaStore, AHandWrittenRecordReadsBackFieldByField) {
    writeFile(folder() + "cv15-formel.dat", handRecord(7, "Dew", "IX01M02 TP IX01M01;"));  // other case
    ASSERT_EQ(store.MaxRecs(), 1);
    TFormelRecord r;
    ASSERT_TRUE(store.rtFormelByRecNumber(1, r));
    EXPECT_FALSE(r.deleted());
    EXPECT_EQ(r.number(), 7);
    EXPECT_EQ(r.name(), "Dew");
    EXPECT_EQ(r.formula(), "IX01M02 TP IX01M01;");
    EXPECT_EQ(r.description(), QString::fromUtf8("Taupunkt in °C"));
    EXPECT_EQ(r.unit(), 3);
    EXPECT_EQ(r.upperLimit(), 25.5);
    EXPECT_EQ(r.lowerLimit(), kStoreMarker);
    EXPECT_EQ(r.suppression(), 4);
    // Writing it back gives the same bytes; the store kept its file name.
    ASSERT_TRUE(store.SaveToFilePos(r, 1));
    EXPECT_EQ(readFile(folder() + "cv15-formel.dat"), handRecord(7, "Dew", "IX01M02 TP IX01M01;"));
    EXPECT_FALSE(QFile::exists(path()));
    // Out of range: zeros and unit -1.
    EXPECT_FALSE(store.rtFormelByRecNumber(2, r));
    EXPECT_EQ(r.number(), 0);
    EXPECT_EQ(r.unit(), -1);
}

TEST_F(FormulaStore, NewFormulasAreNumberedAfterTheHighestRemainingNumber) {
    EXPECT_EQ(store.MaxRecs(), 0);
    EXPECT_TRUE(QFile::exists(path()));  // a missing store is created empty
    for (const char* name : {"A", "B"}) {
        ASSERT_EQ(store.SaveFormula(fields(name, "1;"), {}), TFormelDat::SaveResult::Saved);
    }
    EXPECT_EQ(numbers(), (std::vector<std::int32_t>{1, 2}));

    ASSERT_TRUE(store.deleteRecNo(2));  // number 2 gone: the next is 2 again
    ASSERT_EQ(store.SaveFormula(fields("C", "1;"), {}), TFormelDat::SaveResult::Saved);
    EXPECT_EQ(numbers(), (std::vector<std::int32_t>{1, 2}));

    ASSERT_TRUE(store.deleteRecNo(1));  // number 1 gone: the highest remaining is 2
    ASSERT_EQ(store.SaveFormula(fields("D", "1;"), {}), TFormelDat::SaveResult::Saved);
    EXPECT_EQ(numbers(), (std::vector<std::int32_t>{2, 3}));
    EXPECT_EQ(QFile(path()).size(), 2 * 182);
}

TEST_F(FormulaStore, ANameInOtherLetterCaseIsOverwrittenInPlaceOnlyWhenTheUserAgrees) {
    writeFile(path(), handRecord(5, "Dew", "1;") + handRecord(9, "Other", "2;"));
    QStringList asked;
    const auto answer = [&asked](bool yes) {
        return [&asked, yes](const QString& name) {
            asked << name;
            return yes;
        };
    };
    EXPECT_EQ(store.SaveFormula(fields("DEW", "3;"), answer(false)), TFormelDat::SaveResult::Declined);
    EXPECT_EQ(readFile(path()), handRecord(5, "Dew", "1;") + handRecord(9, "Other", "2;"));

    EXPECT_EQ(store.SaveFormula(fields("DEW", "3;"), answer(true)), TFormelDat::SaveResult::Saved);
    EXPECT_EQ(asked, (QStringList{"DEW", "DEW"}));
    ASSERT_EQ(store.MaxRecs(), 2);
    TFormelRecord r;
    ASSERT_EQ(store.RtFormelByName("dew", r), 1);
    EXPECT_EQ(r.number(), 5);
    EXPECT_EQ(r.formula(), "3;");
    const QByteArray bytes = readFile(path());
    EXPECT_EQ(bytes.mid(142, 40), handRecord(5, "Dew", "1;").mid(142, 40));  // reserved bytes kept
    EXPECT_EQ(bytes.mid(182), handRecord(9, "Other", "2;"));
    // Names compare on their first 10 characters.
    EXPECT_EQ(store.RtFormelByName("other12345678", r), -1);
    EXPECT_EQ(store.RtFormelByName("OTHER", r), 2);
}

TEST_F(FormulaStore, OnlyWholeRecordsCount) {
    writeFile(path(), handRecord(1, "A", "1;") + handRecord(2, "B", "2;") + QByteArray(7, 'x'));
    EXPECT_EQ(store.MaxRecs(), 2);
    EXPECT_EQ(store.NewMaxIndex(), 3);
}

// The deleting process: deletes the first record again and again until it is killed.
TEST_F(FormulaStore, DeleterChild) {
    const QString target = qEnvironmentVariable(kDeleterVariable);
    if (target.isEmpty()) {
        GTEST_SKIP() << "only as the child of KilledWhileDeletingLeavesTheOldOrTheNewStore";
    }
    TFormelDat child(target);
    while (child.MaxRecs() > 0) {
        child.deleteRecNo(1);
    }
}

TEST_F(FormulaStore, KilledWhileDeletingLeavesTheOldOrTheNewStore) {
    testsupport::coreApp();
    constexpr int kRecords = 6000;  // about a megabyte: each delete rewrites all of it
    QByteArray all;
    for (int i = 1; i <= kRecords; ++i) {
        all += handRecord(i, QByteArray::number(i), "1;");
    }
    std::mt19937 random(20);
    std::uniform_int_distribution<int> moment(0, 300);
    int deleted = 0;
    for (int round = 0; round < 20; ++round) {
        writeFile(path(), all);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kDeleterVariable, folder());
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=FormulaStore.DeleterChild"});
        ASSERT_TRUE(child.waitForStarted());
        QThread::msleep(static_cast<unsigned long>(moment(random)));
        ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
        child.waitForFinished();

        // Whole records, and exactly the last ones of the original store in their order.
        const QByteArray now = readFile(path());
        ASSERT_EQ(now.size() % 182, 0) << round;
        const int left = static_cast<int>(now.size() / 182);
        EXPECT_EQ(now, all.right(left * 182)) << round;
        deleted += kRecords - left;
    }
    RecordProperty("records deleted before the kills", deleted);
}

}  // namespace
}  // namespace measuring::formula
