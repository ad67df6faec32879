// The cell writers against bytes written out by hand from the record layouts, and the text writer's
// line and separator rules.

#include "mainwindow/valuelist/cell_writers.h"

#include "foundation/time/rlm.h"
#include "foundation/util/number_texts.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

namespace {

using namespace mainwindow::valuelist;
using WriterMaker = std::function<std::unique_ptr<TBaseSave>(const QString&)>;

// Compares what the cell writers leave on disk, byte for byte. Most tests use one helper that
// creates a writer in a fresh temporary folder, lets a callback feed it cells, finishes it and
// returns the whole file; small maker functions decide which writer that is. The expected bytes
// are either spelled out in the test or come from a second file written by another route, which
// must be identical. Number texts depend on the default locale, so tests that change it restore
// the earlier one. The final tests create their files directly, because they need a path that
// fails or a file that already exists.
QByteArray writtenBytes(const WriterMaker& make, const std::function<void(TBaseSave&)>& cells) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("out.XLS"));
    {
        // The inner scope destroys the writer before the file is opened for reading, so nothing is
        // still held back or open when the bytes are compared.
        std::unique_ptr<TBaseSave> writer = make(file);
        cells(*writer);
        EXPECT_TRUE(writer->finish()) << writer->errorText().toStdString();
    }
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// Spaces only group the digits for the reader and are removed. An empty text gives an empty array,
// which the cell table uses for a cell that must write nothing.
QByteArray hexBytes(const char* text) {
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// The four binary makers go through the same static template of TBIFF2 and differ only in the
// class they name.
const WriterMaker kBiff2 = [](const QString& f) { return TBIFF2::Create<TBIFF2>(f); };
const WriterMaker kBiff3 = [](const QString& f) { return TBIFF2::Create<TBIFF3>(f); };
const WriterMaker kBiff4 = [](const QString& f) { return TBIFF2::Create<TBIFF4>(f); };
const WriterMaker kBiff5 = [](const QString& f) { return TBIFF2::Create<TBIFF5>(f); };
// The separator is a member set after construction, so it has to be in place before the first cell
// is written. The expected texts below rely on the semicolon.
const WriterMaker kTextWriter = [](const QString& f) {
    auto writer = std::make_unique<TASCII>(f);
    writer->Separator = ';';
    return writer;
};

// BOF and DIMENSIONS of each format, EOF is 0a00 0000.
const char* const kBiff2Head = "0900 0400 0000 1000  0000 0800 0000 6400 0000 6400";
// Each record starts with a two-byte type and a two-byte length, low byte first, so "0002 0a00" is
// type 0x0200 with ten bytes of data. From this format on, BOF carries six bytes instead of four
// and DIMENSIONS ten instead of eight.
const char* const kBiff3Head = "0902 0600 0000 1000 0000  0002 0a00 0000 6400 0000 6400 0000";
const char* const kBiff4Head = "0904 0600 0000 1000 0000  0002 0a00 0000 6400 0000 6400 0000";
// The heads of BIFF3, BIFF4 and BIFF5 differ in one byte only, the second one of BOF: 02, 04 and
// 08.
const char* const kBiff5Head = "0908 0600 0000 1000 0000  0002 0a00 0000 6400 0000 6400 0000";
const char* const kEof = "0a00 0000";

TEST(SpreadsheetWriters, AnEmptyFileIsBofDimensionsAndEof) {
    const struct {
        WriterMaker make;
        const char* head;
        // The sizes follow from the records: 8 + 12 + 4 = 24 bytes for BIFF2 and 10 + 14 + 4 = 28
        // for the others.
        int size;
    } cases[] = {{kBiff2, kBiff2Head, 24},
                 {kBiff3, kBiff3Head, 28},
                 {kBiff4, kBiff4Head, 28},
                 {kBiff5, kBiff5Head, 28}};
    for (const auto& c : cases) {
        const QByteArray bytes = writtenBytes(c.make, [](TBaseSave&) {});
        EXPECT_EQ(bytes.size(), c.size);
        // Both sides are compared as spaced hex text, so that a failure shows the differing byte
        // in readable form.
        EXPECT_EQ(bytes.toHex(' '), (hexBytes(c.head) + hexBytes(kEof)).toHex(' '));
    }
}

TEST(SpreadsheetWriters, EachCellRecordIsTheSameInEveryFormat) {
    // The two bytes differ, so a wrong byte order would show: the record must hold 3412.
    const std::int16_t integer = 0x1234;
    // The integer record holds an unsigned 16-bit value, so a negative integer has to become a
    // number record. Its last eight bytes, 0000000000001cc0, are the double -7 with the low byte
    // first.
    const std::int16_t negative = -7;
    const double number = 1.5;  // 3ff8000000000000
    const QString text = QStringLiteral("Grün");
    const QString empty;
    // A value other than 1 shows that any nonzero flag is stored as 01 and is not copied as it
    // stands.
    const std::uint8_t yes = 5;
    const std::uint8_t no = 0;
    // The pointer is valid on purpose, so the refusal of kind 3 comes from the kind and not from a
    // missing value.
    const std::uint8_t unknownValue = 1;
    const struct {
        const char* name;
        std::uint16_t kind;
        int row;
        int column;
        const void* value;
        // The length counts two bytes each for row and column, three zero bytes and the value. A
        // number gives 4 + 3 + 8 = 15, or 0f; the label of four letters gives 7 + 1 + 4 = 12, or
        // 0c, where the extra byte is the text's own length.
        const char* record;
    } cells[] = {
        {"blank", cell_kind::kBlank, 1, 2, nullptr, "0100 0700 0100 0200 000000"},
        {"integer", cell_kind::kInteger, 3, 4, &integer, "0200 0900 0300 0400 000000 3412"},
        {"negative integer as number", cell_kind::kInteger, 0, 0, &negative,
         "0300 0f00 0000 0000 000000 0000000000001cc0"},
        {"number", cell_kind::kNumber, 0x0102, 5, &number, "0300 0f00 0201 0500 000000 000000000000f83f"},
        {"label in Windows-1252", cell_kind::kText, 2, 0, &text, "0400 0c00 0200 0000 000000 04 4772fc6e"},
        {"empty label", cell_kind::kText, 0, 1, &empty, "0400 0800 0000 0100 000000 00"},
        {"true", cell_kind::kBoolean, 7, 8, &yes, "0500 0900 0700 0800 000000 01 00"},
        {"false", cell_kind::kBoolean, 7, 9, &no, "0500 0900 0700 0900 000000 00 00"},
        {"row 150, column 200 under DIMENSIONS 0-100", cell_kind::kBlank, 150, 200, nullptr,
         "0100 0700 9600 c800 000000"},
        {"unknown kind writes nothing", 3, 0, 0, &unknownValue, ""},
    };
    // The oldest and the newest format stand for all four here, and only the head differs between
    // their expected files.
    for (const auto& [make, head] : {std::pair{kBiff2, kBiff2Head}, std::pair{kBiff5, kBiff5Head}}) {
        for (const auto& c : cells) {
            const QByteArray bytes = writtenBytes(make, [&c](TBaseSave& w) {
                // An empty expected record also means that WriteData must return false, so the
                // return value and the bytes are checked against the same entry.
                EXPECT_EQ(w.WriteData(c.kind, c.row, c.column, c.value), *c.record != '\0') << c.name;
            });
            EXPECT_EQ(bytes.toHex(' '), (hexBytes(head) + hexBytes(c.record) + hexBytes(kEof)).toHex(' '))
                << c.name;
        }
    }
}

TEST(SpreadsheetWriters, CellsARecordCannotAddressAreRefusedAndLongTextsAreCut) {
    const QString text = QString(300, QLatin1Char('x'));
    const QByteArray bytes = writtenBytes(kBiff2, [&](TBaseSave& w) {
        // 65535 is the highest row and column two bytes can hold, written as ffff ffff. The three
        // refused cells after it must leave no trace between this record and the label.
        EXPECT_TRUE(w.WriteData(cell_kind::kBlank, 65535, 65535, nullptr));
        EXPECT_FALSE(w.WriteData(cell_kind::kBlank, 65536, 0, nullptr));  // would wrap onto row 0
        EXPECT_FALSE(w.WriteData(cell_kind::kBlank, 0, 65536, nullptr));
        EXPECT_FALSE(w.WriteData(cell_kind::kBlank, -1, 0, nullptr));
        EXPECT_TRUE(w.WriteData(cell_kind::kText, 1, 1, &text));
    });
    // The 300 letters are cut to 255, the most a one-byte length can state, here ff. The record
    // length is then 7 + 1 + 255 = 263, or 0x0107, stored as 0701.
    const QByteArray label = hexBytes("0400 0701 0100 0100 000000 ff") + QByteArray(255, 'x');
    EXPECT_EQ(
        bytes.toHex(' '),
        (hexBytes(kBiff2Head) + hexBytes("0100 0700 ffff ffff 000000") + label + hexBytes(kEof)).toHex(' '));
}

TEST(TextWriter, ARowChangeStartsALineAndEveryCellEndsWithTheSeparator) {
    const QString a = QStringLiteral("a");
    const QString b = QStringLiteral("b");
    const QString c = QStringLiteral("c");
    const QString umlaut = QStringLiteral("ä;x");
    const QString empty;
    const std::int16_t minus = -12;
    const std::uint8_t flag = 1;
    const struct {
        const char* name;
        std::function<void(TBaseSave&)> cells;
        QByteArray expected;
    } cases[] = {
        {"a;b;CR LF c;",
         [&](TBaseSave& w) {
             // The line break comes before the first cell of a new row and not after the last cell
             // of the old one, so the file ends with "c;" and without CR LF.
             w.WriteData(cell_kind::kText, 0, 0, &a);
             w.WriteData(cell_kind::kText, 0, 1, &b);
             w.WriteData(cell_kind::kText, 1, 0, &c);
         },
         QByteArray("a;b;\r\nc;")},
        {"columns are not used, texts are not quoted",
         [&](TBaseSave& w) {
             // Starting at row 4 gives no empty lines in front, because only a change between
             // written rows breaks the line. Fields appear in the order of the calls, here columns
             // 9, 0 and 3, and the empty text leaves just its separator.
             w.WriteData(cell_kind::kText, 4, 9, &umlaut);
             w.WriteData(cell_kind::kText, 4, 0, &empty);
             w.WriteData(cell_kind::kInteger, 4, 3, &minus);
         },
         QByteArray("\xe4;x;;-12;")},
        {"a skipped boolean keeps the line break of its row",
         [&](TBaseSave& w) {
             w.WriteData(cell_kind::kText, 0, 0, &a);
             // The boolean writes no field but still moves the writer to row 1. The text after it
             // is in that same row and must not add a second line break.
             w.WriteData(cell_kind::kBoolean, 1, 0, &flag);
             w.WriteData(cell_kind::kText, 1, 1, &b);
         },
         QByteArray("a;\r\nb;")},
        {"no cells, no bytes", [](TBaseSave&) {}, QByteArray()},
        {"more cells than the writer gathers before a write",
         [&](TBaseSave& w) {
             // The first row takes two bytes and each later one four, 79998 in all, so a loss or
             // repetition where gathered bytes are passed on would change the result.
             for (int row = 0; row < 20000; ++row)
                 w.WriteData(cell_kind::kText, row, 0, &a);
         },
         QByteArray("a;") + QByteArray("\r\na;").repeated(19999)},
    };
    for (const auto& tc : cases)
        EXPECT_EQ(writtenBytes(kTextWriter, tc.cells), tc.expected) << tc.name;
}

TEST(TextWriter, EveryNumberReadsBackAsItself) {
    // A default-constructed QLocale is a copy of the current default, which makes it the value to
    // restore later.
    const QLocale previous;
    QLocale::setDefault(QLocale::c());
    // A fixed seed gives the same numbers in every run, so a failure can be repeated.
    std::mt19937_64 rng(7);
    std::vector<double> numbers;
    for (int i = 0; i < 2000; ++i) {
        // Decimals with few digits, as measured values are, and doubles of any bit pattern.
        const double decimal =
            static_cast<double>(static_cast<std::int64_t>(rng() % 2000000000) - 1000000000) /
            std::pow(10.0, static_cast<int>(rng() % 12));
        double any = 0;
        // Random bits reach very large, very small and subnormal values that the decimals above do
        // not cover.
        const std::uint64_t bits = rng();
        std::memcpy(&any, &bits, sizeof any);
        numbers.push_back(decimal);
        // Infinities and NaN are left out; NaN does not even equal itself, so the comparison below
        // could not hold.
        if (std::isfinite(any))
            numbers.push_back(any);
    }
    const QByteArray bytes = writtenBytes(kTextWriter, [&numbers](TBaseSave& w) {
        for (const double& n : numbers)
            w.WriteData(cell_kind::kNumber, 0, 0, &n);
    });
    // The locale is restored before the ASSERT below, which would otherwise leave the test with
    // the changed one still set.
    QLocale::setDefault(previous);
    const QList<QByteArray> texts = bytes.split(';');
    // The file ends with a separator, so splitting gives one more, empty part than there are
    // numbers.
    ASSERT_EQ(texts.size(), static_cast<qsizetype>(numbers.size()) + 1);
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const QByteArray& text = texts[static_cast<qsizetype>(i)];
        // Exact equality is intended: the text must carry enough digits to give back the same
        // double, not merely a close one.
        EXPECT_EQ(std::strtod(text.constData(), nullptr), numbers[i]) << text.constData();
    }
}

TEST(TextWriter, NumbersArePlainDecimalsWhereShortElseReadBackExactlyWithTheLocalesSeparator) {
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The values cover both sides of the rule: 0.1 + 0.2 needs 17 digits to read back, 1e20 takes
    // the exponent form, and 100000 stays plain. Negative zero keeps its sign as "-0".
    const double numbers[] = {0.1 + 0.2, 1.5,    -2.0,  1e20, 123456.789, 1.0 / 3,
                              100000,    0.0001, -0.05, 0.0,  -0.0};
    const QByteArray bytes = writtenBytes(kTextWriter, [&numbers](TBaseSave& w) {
        for (const double& n : numbers)
            w.WriteData(cell_kind::kNumber, 0, 0, &n);
    });
    QLocale::setDefault(previous);
    EXPECT_EQ(
        bytes,
        QByteArray(
            "0,30000000000000004;1,5;-2;1e+20;123456,789;0,3333333333333333;100000;0,0001;-0,05;0;-0;"));
}

// A number written with its decimals gives the bytes of its fixed text written as a label, in every
// writer and locale: halves and ties, signs, the exponent form from 1e15 on, markers' sizes, decimals
// out of range and random values.
TEST(CellWriters, AFixedNumberIsTheBytesOfItsText) {
    struct Cell {
        double value;
        int decimals;
    };
    // 0.125 is an exact tie at two decimals, while 2.675 is stored slightly below its tie. 12.5
    // and 13.5 are ties with an even and an odd neighbour below. The decimals -1 and 31 lie just
    // outside the range, 30 at its edge.
    std::vector<Cell> cells = {{2.675, 2},   {0.125, 2},    {-0.0, 2},      {-0.004, 2},   {1e15, 2},
                               {-1e15, 1},   {999999999999999.9, 1},        {1.7e302, 2},  {12.5, 0},
                               {13.5, 0},    {7.0, -1},     {7.0, 31},      {1.0 / 3, 30}, {-123456.789, 3},
                               {1e-7, 9},    {42, 0},       {2147483648.0, 0}, {-0.125, 2},
                               {0.5, 0},     {-2.5, 0},     {1e-300, 2},    {-1e-300, 2},  {0.0, 3}};
    std::mt19937_64 rng(3);
    for (int i = 0; i < 2000; ++i) {
        const double value = static_cast<double>(static_cast<std::int64_t>(rng() % 4000000001) - 2000000000) /
                             std::pow(10.0, static_cast<int>(rng() % 10));
        cells.push_back({value, static_cast<int>(rng() % 7)});
    }
    const QLocale previous;
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::German, QLocale::Germany)}) {
        QLocale::setDefault(locale);
        for (const WriterMaker& make : {kTextWriter, kBiff5}) {
            const QByteArray fixed = writtenBytes(make, [&cells](TBaseSave& w) {
                // Ten cells go into each row, so cell 23 lands in row 2, column 3. Both files must
                // use the same division, or the text writer's line breaks would differ.
                for (std::size_t i = 0; i < cells.size(); ++i)
                    w.WriteFixed(static_cast<int>(i / 10), static_cast<int>(i % 10), cells[i].value, cells[i].decimals);
            });
            const QByteArray texts = writtenBytes(make, [&cells](TBaseSave& w) {
                for (std::size_t i = 0; i < cells.size(); ++i) {
                    // fixedText runs while the same default locale is set as for the first file.
                    // The test ties WriteFixed to this function's result and does not itself state
                    // what the text should be.
                    const QString text = foundation::util::fixedText(cells[i].value, cells[i].decimals);
                    w.WriteData(cell_kind::kText, static_cast<int>(i / 10), static_cast<int>(i % 10), &text);
                }
            });
            EXPECT_EQ(fixed, texts) << locale.name().toStdString();
        }
    }
    // The loops contain only EXPECT checks, which do not leave the function, so this line is
    // reached even after a mismatch.
    QLocale::setDefault(previous);
}

// A row's time handed on as a stamp gives the bytes of its text written as a label, in every writer.
TEST(CellWriters, ATimeStampIsTheBytesOfItsText) {
    namespace ft = foundation::time;
    // The arguments run month, day, second, minute, hour, year, so this is 5 March 2026 at
    // 12:00:00.
    const std::int32_t noon = ft::rlm().ConvertDateTimeToSecs(3, 5, 0, 0, 12, 2026);
    // Besides ordinary times, the list holds a negative second count, invalid seconds, and
    // milliseconds that are invalid or negative, so that both routes must agree on these edges
    // too.
    const std::vector<ft::TimeStamp> stamps = {{noon},
                                               {noon + 59, 7},
                                               {noon, 999, true},
                                               {-3600, ft::kInvalidTime, true},
                                               {ft::kInvalidTime, 5, true},
                                               {ft::kInvalidTime, -5}};
    for (const WriterMaker& make : {kTextWriter, kBiff5}) {
        const QByteArray stamped = writtenBytes(make, [&stamps](TBaseSave& w) {
            for (std::size_t i = 0; i < stamps.size(); ++i)
                w.WriteTimeStamp(static_cast<int>(i / 2), static_cast<int>(i % 2), stamps[i]);
        });
        const QByteArray texts = writtenBytes(make, [&stamps](TBaseSave& w) {
            for (std::size_t i = 0; i < stamps.size(); ++i) {
                // The text goes into a fixed array and its length is returned, so the QString is
                // built from that length and not up to a terminating zero.
                std::array<char, ft::kStampTextChars> chars;
                const QString text = QString::fromLatin1(
                    chars.data(), static_cast<qsizetype>(ft::writeStampText(stamps[i], chars)));
                w.WriteData(cell_kind::kText, static_cast<int>(i / 2), static_cast<int>(i % 2), &text);
            }
        });
        EXPECT_EQ(stamped, texts);
    }
    EXPECT_EQ(writtenBytes(kTextWriter,
                           [&](TBaseSave& w) {
                               // This fixes the wording itself, which the comparison above cannot
                               // do: 61 seconds after noon is 12:01:01, and 42 milliseconds are
                               // padded to three digits.
                               w.WriteTimeStamp(0, 1, {noon + 61, 42});
                           }),
              QByteArray("05.03.2026 12:01:01.042;"));
}

TEST(CellWriters, AFileThatCannotBeCreatedIsReportedWithItsName) {
    QTemporaryDir dir;
    // The folder is missing and must not be created by the writer, so opening the file fails.
    const QString file = dir.filePath(QStringLiteral("no such folder/out.XLS"));
    for (const WriterMaker& make : {kBiff5, kTextWriter}) {
        // Creating the writer and writing to it must both be harmless after the failed open; the
        // error is reported by finish() and stays available through failed() and errorText().
        std::unique_ptr<TBaseSave> writer = make(file);
        const QString text = QStringLiteral("x");
        writer->WriteData(cell_kind::kText, 0, 0, &text);
        EXPECT_FALSE(writer->finish());
        EXPECT_TRUE(writer->failed());
        EXPECT_TRUE(writer->errorText().contains(file)) << writer->errorText().toStdString();
    }
    EXPECT_FALSE(QFile::exists(file));
}

TEST(CellWriters, AnExistingFileIsReplaced) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("old.TXT"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The old content is longer than the two new bytes, so a file that was not emptied first
        // would show a remainder.
        f.write("a much longer earlier content");
    }
    {
        TASCII writer(file);
        const QString x = QStringLiteral("x");
        writer.Separator = ';';
        writer.WriteData(cell_kind::kText, 0, 0, &x);
    }  // the destructor finishes the file
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("x;"));
}

}  // namespace
