// Files of every format read back by independent readers: python3-xlrd (texts as Windows-1252) and,
// where it is installed, LibreOffice's headless conversion to CSV. xlrd refuses rows from 16384 on,
// so the large file is walked record by record here instead.

#include "mainwindow/valuelist/cell_writers.h"

#include "mainwindow/valuelist/sheet_records.h"
#include "support/test_paths_qt.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace mainwindow::valuelist;

// Writes one small table of cells through each of the four binary writers and has outside programs
// read the files back. The fixture creates the files before every read-back test; one test
// compares the lines printed by a Python script, the other opens CSV files converted by
// LibreOffice. The Python test derives its expected lines from the cell table, while the CSV test
// names its cells by hand, so a change to the table has to be carried over there. A separate test
// needs no outside program: it offers more rows than a record can address and walks the stored
// records.
struct SheetCell {
    int row;
    int column;
    std::uint16_t kind;
    std::int16_t integer = 0;
    double number = 0;
    QString text;
    std::uint8_t flag = 0;
};

// Umlauts, a Euro sign (one byte in Windows-1252), numbers, integers of both signs and booleans.
const std::vector<SheetCell> kReadbackCells = {
    {0, 0, cell_kind::kText, 0, 0, QStringLiteral("Kühlraum Süd"), 0},
    {0, 1, cell_kind::kText, 0, 0, QStringLiteral("5 €"), 0},
    {1, 0, cell_kind::kNumber, 0, 3.14, {}, 0},
    {1, 1, cell_kind::kNumber, 0, -0.5, {}, 0},
    {2, 0, cell_kind::kInteger, 42, 0, {}, 0},
    {2, 1, cell_kind::kInteger, -7, 0, {}, 0},
    {3, 0, cell_kind::kBoolean, 0, 0, {}, 1},
    {3, 1, cell_kind::kBoolean, 0, 0, {}, 0},
    {150, 200, cell_kind::kText, 0, 0, QStringLiteral("weit"), 0},
};

// An ASSERT that fails here leaves only this function, so the caller carries on with its next
// file.
void writeCells(TBaseSave& writer, const std::vector<SheetCell>& cells) {
    for (const SheetCell& c : cells) {
        // The writer receives an untyped pointer, so each kind has to point at the member of its
        // own type: a 16-bit integer, a double, a QString or a single byte.
        const void* value = nullptr;
        switch (c.kind) {
            case cell_kind::kInteger:
                value = &c.integer;
                break;
            case cell_kind::kNumber:
                value = &c.number;
                break;
            case cell_kind::kText:
                value = &c.text;
                break;
            case cell_kind::kBoolean:
                value = &c.flag;
                break;
            default:
                break;
        }
        ASSERT_TRUE(writer.WriteData(c.kind, c.row, c.column, value));
    }
    // Finishing explicitly, rather than leaving it to the destructor, lets the test see a failed
    // write together with the writer's own message.
    ASSERT_TRUE(writer.finish()) << writer.errorText().toStdString();
}

// What xlrd should print for the cells of one file (see read_sheet.py).
QStringList expectedXlrdLines(const QString& file) {
    QStringList lines;
    for (const SheetCell& c : kReadbackCells) {
        QString kindValue;
        switch (c.kind) {
            case cell_kind::kInteger:
                // Spreadsheet numbers arrive in Python as floats, so the integer 42 is expected as
                // "42.0" and -7 as "-7.0".
                kindValue = QStringLiteral("number\t%1").arg(c.integer) + QStringLiteral(".0");
                break;
            case cell_kind::kNumber:
                // QString::arg formats a double with six significant digits. That is enough for
                // 3.14 and -0.5, but a longer value in the table would be rounded here and no
                // longer match.
                kindValue = QStringLiteral("number\t%1").arg(c.number);
                break;
            case cell_kind::kText:
                kindValue = QStringLiteral("text\t") + c.text;
                break;
            case cell_kind::kBoolean:
                kindValue = c.flag ? QStringLiteral("boolean\ttrue") : QStringLiteral("boolean\tfalse");
                break;
            default:
                break;
        }
        // The cell's text is filled in last, so a percent sign followed by a digit in it cannot be
        // mistaken for a place marker.
        lines << QStringLiteral("%1\t%2\t%3\t%4").arg(file).arg(c.row).arg(c.column).arg(kindValue);
    }
    return lines;
}

// The system's Python, which carries python3-xlrd; another python3 earlier in PATH may not.
QString debianPython() {
    // An empty result means that no Python was found at all, and the xlrd test skips itself on
    // that. Whether the xlrd package is installed is not checked here.
    return QFileInfo::exists(QStringLiteral("/usr/bin/python3"))
               ? QStringLiteral("/usr/bin/python3")
               : QStandardPaths::findExecutable(QStringLiteral("python3"));
}

QStringList runPython(const QStringList& arguments) {
    QProcess python;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The output is decoded as UTF-8 below, so Python must write UTF-8 whatever the system's
    // locale is; otherwise the umlauts and the Euro sign could be changed or rejected.
    env.insert(QStringLiteral("PYTHONIOENCODING"), QStringLiteral("utf-8"));
    python.setProcessEnvironment(env);
    python.start(
        debianPython(),
        QStringList{testpaths::qSource("/tests/mainwindow/valuelist/read_sheet.py")} + arguments);
    // The limit is two minutes. EXPECT is used because ASSERT cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(python.waitForFinished(120000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    // Dropping empty parts removes the one after the last line break, so "a\nb\n" gives two lines
    // and not three.
    return QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

class SpreadsheetReadBack : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        const std::pair<const char*, std::unique_ptr<TBaseSave> (*)(const QString&)> formats[] = {
            {"biff2", &TBIFF2::Create<TBIFF2>},
            {"biff3", &TBIFF2::Create<TBIFF3>},
            {"biff4", &TBIFF2::Create<TBIFF4>},
            {"biff5", &TBIFF2::Create<TBIFF5>},
        };
        for (const auto& [name, make] : formats) {
            // The base name matters later: LibreOffice turns biff2.xls into biff2.csv, and the CSV
            // test rebuilds that name from this path.
            const QString file = dir.filePath(QString::fromLatin1(name) + QStringLiteral(".xls"));
            // The writer lives for one round of the loop, so each file is finished and released
            // before a test hands it to another program.
            std::unique_ptr<TBaseSave> writer = make(file);
            writeCells(*writer, kReadbackCells);
            files << file;
        }
    }
    QTemporaryDir dir;
    QStringList files;
};

TEST_F(SpreadsheetReadBack, XlrdReadsTheSameCellsFromEveryFormat) {
    if (debianPython().isEmpty())
        GTEST_SKIP() << "python3 is not installed (./x installs python3-xlrd)";
    const QStringList lines = runPython(files);
    QStringList expected;
    for (const QString& file : files)
        expected << expectedXlrdLines(file);
    // Joining the lines into one std::string lets a failure print readable text. It also checks
    // the order: files as passed, cells as in the table.
    EXPECT_EQ(lines.join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
}

TEST_F(SpreadsheetReadBack, LibreOfficeConvertsEveryFormatToTheSameTable) {
    const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (office.isEmpty())
        GTEST_SKIP()
            << "LibreOffice is not installed (./x installs libreoffice-calc-nogui): conversion not checked";
    const QString out = dir.filePath(QStringLiteral("csv"));
    QProcess soffice;
    // A profile of its own inside the temporary folder keeps the conversion apart from the user's
    // settings and from an office that is already running. The CSV options must stay in step with
    // the checks below, which decode UTF-8 and split at semicolons.
    soffice.start(office, QStringList{QStringLiteral("-env:UserInstallation=file://") +
                                          dir.filePath(QStringLiteral("profile")),
                                      QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                                      QStringLiteral("csv:Text - txt - csv (StarCalc):59,34,76"),
                                      QStringLiteral("--outdir"), out} +
                              files);
    // Only the end of the process is awaited, for up to ten minutes. A conversion that produced
    // nothing shows up when the CSV file cannot be opened.
    ASSERT_TRUE(soffice.waitForFinished(600000));
    for (const QString& file : files) {
        QFile csv(out + QLatin1Char('/') + QFileInfo(file).completeBaseName() + QStringLiteral(".csv"));
        ASSERT_TRUE(csv.open(QIODevice::ReadOnly)) << csv.fileName().toStdString();
        const QStringList rows = QString::fromUtf8(csv.readAll()).split(QLatin1Char('\n'));
        // The last cell is in row 150 counted from 0, so at least 151 lines are needed before
        // rows[150] may be accessed.
        ASSERT_GE(rows.size(), 151) << file.toStdString();
        // LibreOffice shows booleans of these files as 1 and 0.
        EXPECT_EQ(rows[0].section(QLatin1Char(';'), 0, 1), QStringLiteral("Kühlraum Süd;5 €"));
        EXPECT_EQ(rows[1].section(QLatin1Char(';'), 0, 1), QStringLiteral("3.14;-0.5"));
        EXPECT_EQ(rows[2].section(QLatin1Char(';'), 0, 1), QStringLiteral("42;-7"));
        EXPECT_EQ(rows[3].section(QLatin1Char(';'), 0, 1), QStringLiteral("1;0"));
        // This cell lies outside the 100 rows and columns announced by the DIMENSIONS record, so
        // it also shows that the reader does not cut the table there.
        EXPECT_EQ(rows[150].section(QLatin1Char(';'), 200, 200), QStringLiteral("weit"));
    }
}

TEST(SpreadsheetRecordWalk, RowsUpToTheLastAddressableRowAreWrittenInOrderAndNoneWraps) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("big.xls"));
    int written = 0;
    {
        std::unique_ptr<TBaseSave> writer = TBIFF2::Create<TBIFF5>(file);
        // Rows 0 to 65535 fit the 16-bit row field, and the remaining 4464 of the 70000 must be
        // refused. Each value equals its row, so position and content can be checked against each
        // other.
        for (int row = 0; row < 70000; ++row) {
            const double value = row;
            written += writer->WriteData(cell_kind::kNumber, row, 0, &value) ? 1 : 0;
        }
        ASSERT_TRUE(writer->finish());
    }
    EXPECT_EQ(written, 65536);
    const valuelist_test::SheetRecords sheet =
        valuelist_test::walkSheetRecords(valuelist_test::fileBytes(file));
    EXPECT_TRUE(sheet.wellFormed);
    EXPECT_TRUE(sheet.endsWithEof);
    ASSERT_EQ(sheet.cells.size(), 65536u);
    // ASSERT stops at the first wrong record instead of reporting up to 65536 failures after a
    // single shift.
    for (std::size_t i = 0; i < sheet.cells.size(); ++i) {
        ASSERT_EQ(sheet.cells[i].row, static_cast<int>(i));
        ASSERT_EQ(sheet.cells[i].number, static_cast<double>(i));
    }
}

}  // namespace
