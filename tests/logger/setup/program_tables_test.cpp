// The tables the program reads from its program folder (units, sensor kinds, standard sensors) and the
// CAN display mediator, which checks with the units, answer for the folder the program works in now:
// when the folder changes (each test's program, one after the other in one process) the new folder's
// file is read, and a table taken before sees it as well.

#include "logger/images/can_display_mediator.h"
#include "logger/images/sensor_list.h"
#include "logger/setup/sensor_table.h"
#include "logger/setup/unit_table.h"
#include "support/test_paths_qt.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace logger::setup {
namespace {

struct TableCase {
    const char* file;
    // The number of records the program's table holds now, read through a table taken once.
    std::function<std::function<int()>()> counter;
};

void PrintTo(const TableCase& c, std::ostream* out) {
    *out << c.file;
}

class ProgramTables : public ::testing::TestWithParam<TableCase> {
protected:
    void TearDown() override {
        if (found.isNull())
            qunsetenv("VRG_PROGRAM_DIR");
        else
            qputenv("VRG_PROGRAM_DIR", found);
    }
    static void workIn(const QTemporaryDir& folder) { qputenv("VRG_PROGRAM_DIR", QFile::encodeName(folder.path())); }

    const QByteArray found = qgetenv("VRG_PROGRAM_DIR");
};

TEST_P(ProgramTables, FollowTheProgramFolder) {
    QTemporaryDir withFile;
    QTemporaryDir without;
    ASSERT_TRUE(withFile.isValid() && without.isValid());
    ASSERT_TRUE(QFile::copy(testpaths::qTestData("/logger/") + GetParam().file, withFile.filePath(GetParam().file)));

    workIn(withFile);
    const std::function<int()> count = GetParam().counter();
    const int records = count();
    ASSERT_GT(records, 0);
    workIn(without);
    EXPECT_EQ(count(), 0) << "a table taken before keeps the folder before";
    EXPECT_EQ(GetParam().counter()(), 0) << "still the table of the folder before";
    workIn(withFile);
    EXPECT_EQ(count(), records);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, ProgramTables,
    ::testing::Values(
        TableCase{"VRGEINH.DAT",
                  [] {
                      const TEinheitDat& units = Einheit();
                      return [&units] {
                          Einheit();  // as each user asks for the table
                          return units.MaxRecs();
                      };
                  }},
        TableCase{"VRGFUEHL.DAT",
                  [] {
                      const TFuehlerDat& kinds = fuehler();
                      return [&kinds] {
                          fuehler();
                          return kinds.MaxRecs();
                      };
                  }},
        // The mediator checks with the units of the folder now.
        TableCase{"VRGEINH.DAT",
                  [] {
                      const TEinheitDat& units = Einheit();
                      return [&units] {
                          CanDisplayMediator();
                          return units.MaxRecs();
                      };
                  }},
        TableCase{"DefSens.Dat",
                  [] {
                      const images::tIxonSensoren& sensors = images::IxonSensoren();
                      return [&sensors] {
                          images::IxonSensoren();
                          return sensors.getMaxSensoren();
                      };
                  }}),
    [](const ::testing::TestParamInfo<TableCase>& row) {
        return std::to_string(row.index) + "_" + QString::fromLatin1(row.param.file).replace('.', '_').toStdString();
    });

}  // namespace
}  // namespace logger::setup
