// The line list's memory read-out: Ixon channel memories through the engine's memory stream, the dump
// file, the frame with its recalculation, and ROVORA text lines.
#include "measuring/list/multi_line.h"
#include "measuring/local_time_fixture.h"

#include "foundation/settings/accessors.h"
#include "foundation/time/rlm.h"
#include "list_fixture.h"
#include "logger/protocol/readout_stream.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace ft = foundation::time;
using namespace measuring;
using namespace measuring::testing;
using namespace measuring::line;

namespace {

using measuring::testing::onMarch5;

// Builds one memory block: marker, date, time, interval in milliseconds and ten zero bytes make a
// 32-byte header, and the words follow. Three words thus give 38 bytes. The time needs eight
// characters, as exactly eight are read: hour, minute, second and hundredths, so "12000050" is
// 12:00:00.50. Numbers go in as raw bytes in the machine's own order.
QByteArray memory(const char* time, std::int32_t interval, std::initializer_list<std::uint16_t> words) {
    QByteArray b;
    const std::uint16_t marker = 0xFFFF;
    b += QByteArray(reinterpret_cast<const char*>(&marker), 2);
    b += QByteArray("20240305", 8) + QByteArray(time, 8);
    b += QByteArray(reinterpret_cast<const char*>(&interval), 4) + QByteArray(10, '\0');
    for (std::uint16_t w : words) {
        b += QByteArray(reinterpret_cast<const char*>(&w), 2);
    }
    return b;
}

// Stands in for the engine. The read-out hooks are global, so the fixture copies them before its
// constructor replaces them and puts them back at the end. During a read-out the list calls
// readChannel, which notes the from time and pushes the channel's prepared bytes into the memory
// stream before it returns.
class MemoryReadOut : public ::testing::Test {
protected:
    ListRig rig;
    list::ReadOutHooks saved = list::readOutHooks();
    std::map<int, QByteArray> memories;  // by channel number
    std::vector<std::int32_t> asked;     // from times the engine was asked for
    QTemporaryDir dir;

    MemoryReadOut() {
        list::ReadOutHooks& h = list::readOutHooks();
        // Starts from empty hooks, so that a test sees just what it or this constructor has set.
        h = list::ReadOutHooks{};
        h.readChannel = [this](std::int32_t, std::int16_t channel, std::int32_t from) {
            asked.push_back(from);
            QByteArray m = memories[channel] + QByteArray(2, '\0');  // the engine drops each block's CRC
            // The span points into the local array m and is valid only during this call.
            logger::protocol::WriteSPInStream(std::span(reinterpret_cast<const std::uint8_t*>(m.constData()),
                                                        static_cast<std::size_t>(m.size())));
        };
    }
    // The hook holds a pointer to this fixture and must not stay installed after it is gone.
    ~MemoryReadOut() override { list::readOutHooks() = saved; }

    TestChannel& valueChannel() {
        TestChannel& c = rig.channel();
        c.low = 0.0f;
        c.high = 65520.0f;  // words are values
        return c;
    }
};

// Channel 1 starts at 12:00:00.50 with 500 ms steps, so its samples fall at 0.5, 1.0 and 1.5 s
// after noon. Channel 2 steps by 1500 ms: its middle word stores nothing but still uses up its
// step, which puts the third word at 3 s.
TEST_F(MemoryReadOut, ChannelMemoriesBecomeSamplesAndTheDumpEqualsTheStream) {
    TDLine& one = rig.add(7, 1, valueChannel());
    TDLine& two = rig.add(7, 2, valueChannel());
    memories[1] = memory("12000050", 500, {10, 20, 30});
    memories[2] = memory("12000000", 1500, {40, 0xFFFC, 60});
    list::readOutHooks().dumpFiles = [] { return true; };
    list::readOutHooks().dumpFolder = [this] { return dir.path(); };

    rig.lines.StartSpLesen();
    ASSERT_TRUE(rig.lines.LeseKanalDaten(ft::kInvalidTime, nullptr));
    rig.lines.BeendeSpLesen();

    ASSERT_EQ(one.getAnzahl(), 3);
    const std::int32_t noon = onMarch5(12, 0, 0);
    const std::pair<std::int32_t, std::int32_t> expected[] = {{noon, 500}, {noon + 1, 0}, {noon + 1, 500}};
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(one.getDatenTime(i), expected[i - 1].first) << i;
        EXPECT_EQ(one.getMSecTime(i), expected[i - 1].second) << i;
        EXPECT_NEAR(one.getDatenWert(i), 10 * i, 0.01);
    }
    ASSERT_EQ(two.getAnzahl(), 2);
    EXPECT_EQ(two.getDatenTime(2), noon + 3);  // the empty sample's 1.5 s passed as well
    // Both lines were empty, so there was no newest sample to start from and the invalid time went
    // through unchanged.
    EXPECT_EQ(asked, (std::vector<std::int32_t>{ft::kInvalidTime, ft::kInvalidTime}));

    QFile dump(dir.filePath(QStringLiteral("sp_7_1.mem")));
    ASSERT_TRUE(dump.open(QIODevice::ReadOnly));
    // The file holds the block without the two bytes that the hook appends in place of the CRC.
    EXPECT_EQ(dump.readAll(), memories[1]);
}

// The hook starts a second read-out while the first is still running, which must return false. It
// then sets the cancel flag, so the second line is not read although the outer call still reports
// success.
TEST_F(MemoryReadOut, ASecondReadOutFromInsideTheWaitIsRefusedAndCancelStops) {
    rig.add(7, 1, valueChannel());
    rig.add(7, 2, valueChannel());
    // Starts as true, so the test also fails if the hook is never called.
    bool nested = true;
    bool cancelled = false;
    list::readOutHooks().readChannel = [&](std::int32_t, std::int16_t, std::int32_t) {
        nested = rig.lines.LeseKanalDaten(ft::kInvalidTime, nullptr);
        cancelled = true;  // the user presses cancel while the first channel is read
    };
    list::readOutHooks().cancelled = [&] { return cancelled; };
    int reads = 0;
    const auto inner = list::readOutHooks().readChannel;
    // Wraps the first hook to count its calls. A nested read-out that got through would be counted
    // too, so one read shows both the refusal and the cancel.
    list::readOutHooks().readChannel = [&](std::int32_t canId, std::int16_t channel, std::int32_t from) {
        ++reads;
        inner(canId, channel, from);
    };
    ASSERT_TRUE(rig.lines.LeseKanalDaten(ft::kInvalidTime, nullptr));
    EXPECT_FALSE(nested);
    EXPECT_EQ(reads, 1);
}

// The caller gives no from time, so the engine is asked from 10:00:00, the time of the held
// sample. The memory runs from 09:59:58 in steps of one second; its first two words are older than
// that and are not added either.
TEST_F(MemoryReadOut, TheFromTimeIsTheLinesNewestSampleUnlessGiven) {
    TDLine& line = rig.add(7, 1, valueChannel());
    TWertRecord r;
    BelegeWertRecord(r, onMarch5(10, 0, 0), 0, 5);
    line.AddDatenNoAction(1, r);
    memories[1] = memory("09595800", 1000, {1, 2, 3, 4});
    rig.lines.StartSpLesen();
    rig.lines.LeseKanalDaten(ft::kInvalidTime, nullptr);
    rig.lines.BeendeSpLesen();
    EXPECT_EQ(asked, (std::vector<std::int32_t>{onMarch5(10, 0, 0)}));
    ASSERT_EQ(line.getAnzahl(), 2);  // 10:00:00 is held already, 10:00:01 is new
    EXPECT_EQ(line.getDatenTime(2), onMarch5(10, 0, 1));
    EXPECT_EQ(rig.lines.ErmittleLastTimeRead(), onMarch5(10, 0, 1));
}

// Without the setting a read-out leaves the formula line's sample alone. With it, the samples are
// cleared and the recalculation is called once.
TEST_F(MemoryReadOut, FormulaLinesAreRecalculatedOnlyWhenAskedAndAble) {
    TDLine& device = rig.add(7, 1, valueChannel());
    (void)device;
    TKanalRecord& f = rig.record(-1, -1);
    rig.lines.Add(&f);
    TDLine& formula = *rig.lines.FindALineByDeviceAndChannel(-1, -1);
    TWertRecord r;
    BelegeWertRecord(r, 100, 0, 1);
    formula.AddDatenNoAction(1, r);
    int recalculations = 0;
    services().formulas.calcAllNewFormulas = [&] { ++recalculations; };

    struct Case {
        bool force;
        int samples;
        int recalculations;
    };
    // The order matters: the first case must leave the sample that the second one clears. The
    // counter also runs on across both. The callback adds no samples, so the count of 0 shows the
    // clearing itself.
    for (const Case& c : {Case{false, 1, 0}, Case{true, 0, 1}}) {
        foundation::settings::SetForceRecalculate(c.force);
        rig.lines.StartSpLesen();
        rig.lines.BeendeSpLesen();
        EXPECT_EQ(formula.getAnzahl(), c.samples) << c.force;
        EXPECT_EQ(recalculations, c.recalculations) << c.force;
    }
    // The setting is global and outlasts the test, which leaves it on.
    foundation::settings::SetForceRecalculate(true);
}

// The date line supplies the day and the row its time, and .25 becomes 250 ms. OnNewDate fires
// once, with the row's full time and not with the bare date.
TEST_F(MemoryReadOut, RovoraTextLinesInNormalForm) {
    TDLine& line = rig.add(3, 1, valueChannel());
    std::vector<std::pair<std::int32_t, std::int32_t>> scanned;  // time and milliseconds the scan saw
    QByteArray seen;
    rig.lines.textScan.extractAndAdd = [&](TDLine& l, const QByteArray& buffer) {
        const auto s = l.samples();
        // The -1 stands for milliseconds not marked valid, so the 250 below also proves the flag.
        scanned.emplace_back(s->Messzeit, s->mSecValid ? s->mSecZeit : -1);
        seen = buffer;
    };
    std::vector<std::int32_t> dates;
    rig.lines.OnNewDate = [&](list::tMultiLine&, std::int32_t t) { dates.push_back(t); };
    rig.lines.StartSpLesen();
    QByteArray date = "DATUM: 05.03.2024";
    rig.lines.spLesenLine(3, date);
    QByteArray row = "12:00:05.25  21.5";
    rig.lines.spLesenLine(3, row);
    // This line holds a time as well but is not a row of values, so the scan must still have run
    // just once.
    QByteArray memoryLine = "SPEICHER 12:00:06";
    rig.lines.spLesenLine(3, memoryLine);
    rig.lines.BeendeSpLesen();
    ASSERT_EQ(scanned.size(), 1u);
    EXPECT_EQ(scanned[0], std::make_pair(onMarch5(12, 0, 5), 250));
    EXPECT_EQ(dates, (std::vector<std::int32_t>{onMarch5(12, 0, 5)}));
    // The eight characters of 12:00:05 are overwritten with 0xFF and the hundredths at positions 9
    // and 10 with zeros, so that their digits cannot be taken for a value.
    EXPECT_EQ(seen.left(8), QByteArray(8, '\xFF'));  // the scan does not see the time
    EXPECT_EQ(seen.mid(9, 2), QByteArray(2, '\0'));
    (void)line;
}

// The header with the column names must be recognised at the eighth line, and the row after the
// second NUMMER line must still be read with its quoted date and time.
TEST_F(MemoryReadOut, RovoraTableFormHeaderGrowsWithNumberLines) {
    rig.add(3, 1, valueChannel());
    int headerLine = 0;
    int lineNo = 0;
    std::vector<std::int32_t> rows;
    rig.lines.textScan.scanPlace = [&](TDLine&, const QByteArray&, std::int16_t) { headerLine = lineNo; };
    rig.lines.textScan.scanOver = [&](TDLine& l, const QByteArray&) {
        rows.push_back(l.samples()->Messzeit);
    };
    rig.lines.StartSpLesen();
    rig.lines.SetLoadingModulData(1, 5, true);
    rig.lines.NewAdress(1);
    const char* lines[] = {"MODUL X",  "NUMMER 1",
                           "a",        "b",
                           "c",        "d",
                           "e",        "Datum;Zeit;K1",
                           "NUMMER 2", "\"05.03.2024\";\"12:00:07\";1,5"};
    for (const char* text : lines) {
        // Counted before the line is handed over, because the header hook reads the number during
        // that call.
        ++lineNo;
        QByteArray b = QByteArray(text) + "\r";
        rig.lines.spLesenLine(1, b);
    }
    rig.lines.BeendeSpLesen();
    EXPECT_EQ(headerLine, 8);
    EXPECT_EQ(rows, (std::vector<std::int32_t>{onMarch5(12, 0, 7)}));
}

}  // namespace
