// The line-list block of documents: saving and loading the list, the handle counter, the rules and
// variables blocks, merging another file, and damaged documents.
#include "measuring/list/multi_line.h"

#include "../line/line_fixture.h"
#include "foundation/text/lang.h"
#include "foundation/util/handles.h"
#include "foundation/util/le_bytes.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <deque>
#include <limits>
#include <map>
#include <random>

namespace fu = foundation::util;
using namespace measuring;
using namespace measuring::line;
using measuring::list::tMultiLine;
using measuring::testing::FakeChannel;

namespace {

using measuring::testing::sample;

void appendCountingSamples(TDLine& line, int n, std::int32_t firstTime) {
    for (int i = 1; i <= n; ++i) {
        line.AddDatenNoAction(line.getAnzahl() + 1, sample(i % 100, firstTime + i - 1));
    }
}

template <typename T>
void put(QByteArray& bytes, qint64 offset, T value) {
    fu::putLE<T>(
        std::span(reinterpret_cast<std::uint8_t*>(bytes.data()), static_cast<std::size_t>(bytes.size())),
        static_cast<std::size_t>(offset), value);
}

// A set-up of channel records found by device and channel, in place of the program's.
class Document : public ::testing::Test {
protected:
    measuring::testing::ScopedServices scoped;
    list::DocumentHooks savedHooks = list::documentHooks();
    FakeChannel channel;
    std::deque<TKanalRecord> records;
    tMultiLine list;
    const std::int32_t handleFound = [] {
        const std::int32_t next = fu::createLineHandle();
        fu::SetLineHandleTo(next);
        return next;
    }();

    Document() {
        services().getText = [](int, const QString& name) { return name + QStringLiteral(" %1 %2 %3"); };
        list::documentHooks().findChannel = [this](std::int16_t device,
                                                   std::int16_t number) -> TKanalRecord* {
            for (TKanalRecord& r : records) {
                if (r.device() == device && r.channel() == number) {
                    return &r;
                }
            }
            return nullptr;
        };
        list::documentHooks().reconnectChannels = nullptr;
        list::documentHooks().endMerge = nullptr;
    }
    ~Document() override {
        list.FreeListe();
        list::documentHooks() = savedHooks;
        // Loading a document moves the process's line handles past its largest one (up to the last
        // handle there is): the next test takes them from where this one found them.
        fu::SetLineHandleTo(handleFound);
    }
    TKanalRecord* record(std::int16_t device, std::int16_t number) {
        records.push_back(measuring::testing::deviceRecord(channel, device, number));
        return &records.back();
    }
    // A line of its own on a record: appended through the list's loader.
    TDLine& line(std::int16_t device, std::int16_t number, int samples, std::int32_t firstTime = 1000) {
        list.Add(record(device, number));
        TDLine& l = *list.FindALineByDeviceAndChannel(device, number);
        appendCountingSamples(l, samples, firstTime);
        return l;
    }
    QByteArray save() {
        QBuffer b;
        b.open(QIODevice::WriteOnly);
        EXPECT_TRUE(list.SaveListe(b)) << list.lastError().toStdString();
        return b.data();
    }
    bool load(tMultiLine& into, QByteArray bytes, qint64* end = nullptr) {
        QBuffer b(&bytes);
        b.open(QIODevice::ReadOnly);
        const bool ok = into.LoadListe(b);
        if (end != nullptr) {
            *end = b.pos();
        }
        return ok;
    }
};

TEST_F(Document, SaveAndLoadGiveTheSameDocument) {
    line(5, 1, 2500);
    line(5, 2, 0);
    const QByteArray first = save();
    EXPECT_FALSE(list.NeedToSave());
    tMultiLine other;
    qint64 end = 0;
    ASSERT_TRUE(load(other, first, &end)) << other.lastError().toStdString();
    EXPECT_EQ(end, first.size());
    ASSERT_EQ(other.GetLineCount(), 2);
    EXPECT_EQ(other.FindALineByNumber(0)->getAnzahl(), 2500);
    EXPECT_EQ(other.FindALineByNumber(0)->kanalRecord(), &records[0]);
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    ASSERT_TRUE(other.SaveListe(b));
    EXPECT_EQ(b.data(), first);
    other.FreeListe();
}

TEST_F(Document, AnEmptyListIsTheCountAndTwoEmptyBlocks) {
    QByteArray expected(2 + 6 + 6, '\0');
    put<std::uint32_t>(expected, 2, 0xA17DF7E2);
    put<std::uint32_t>(expected, 8, 0xB28E08F3);
    EXPECT_EQ(save().toHex().toStdString(), expected.toHex().toStdString());
}

TEST_F(Document, TheHandleCounterGoesPastTheLargestHandle) {
    struct Case {
        std::vector<std::int32_t> handles;
        std::int32_t next;
    };
    const std::int32_t top = std::numeric_limits<std::int32_t>::max();
    for (const Case& c : {Case{{3, 7, 5}, 8}, Case{{}, 0}, Case{{0, top - 1}, top}}) {
        list.FreeListe();
        std::int16_t number = 1;
        for (std::int32_t h : c.handles) {
            line(5, number++, 1).identity().LineHandle = h;
        }
        const QByteArray bytes = save();
        tMultiLine other;
        fu::SetLineHandleTo(1000);
        ASSERT_TRUE(load(other, bytes));
        EXPECT_EQ(fu::createLineHandle(), c.next);
        other.FreeListe();
    }
}

// The rules and variables blocks of a document: one rule and two variables of zeros.
QByteArray trailingBlocks() {
    QByteArray rules(6 + 1792, '\x11');
    put<std::uint32_t>(rules, 0, 0xA17DF7E2);
    put<std::int16_t>(rules, 4, 1);
    QByteArray variables(6 + 2 * 267, '\x22');
    put<std::uint32_t>(variables, 0, 0xB28E08F3);
    put<std::int16_t>(variables, 4, 2);
    return rules + variables;
}

TEST_F(Document, RulesAndVariablesTravelWithTheDocumentAndSurviveAPeriodFile) {
    line(5, 1, 10);
    QByteArray document = save();
    document.chop(12);  // the two empty blocks
    document += trailingBlocks();
    tMultiLine other;
    ASSERT_TRUE(load(other, document));

    // A period file holds no rules and no variables: loading one leaves them as they were.
    QBuffer period;
    period.open(QIODevice::WriteOnly);
    ASSERT_TRUE(list.OPartSave(period, 0, 5000));
    EXPECT_FALSE(period.data().contains(QByteArray::fromHex("e2f77da1")));
    ASSERT_TRUE(load(other, period.data()));
    QBuffer again;
    again.open(QIODevice::WriteOnly);
    ASSERT_TRUE(other.SaveListe(again));
    EXPECT_TRUE(again.data().endsWith(trailingBlocks()));
    other.FreeListe();

    // Plugged-in readers get the stream at the right place; a missing rules tag is no error.
    int rulesCalls = 0;
    qint64 variablesAt = -1;
    services().formulas.loadRules = [&](QIODevice& s) {
        ++rulesCalls;
        const qint64 at = s.pos();
        if (s.read(4) != QByteArray::fromHex("e2f77da1")) {
            s.seek(at);  // the tag is not there: go back and read nothing
        }
        return true;
    };
    services().formulas.loadVariables = [&](QIODevice& s) {
        variablesAt = s.pos();
        s.read(6 + 2 * 267);
        return true;
    };
    QByteArray withoutRules = document;
    withoutRules.remove(withoutRules.size() - trailingBlocks().size(), 6 + 1792);
    qint64 end = 0;
    ASSERT_TRUE(load(other, withoutRules, &end));
    EXPECT_EQ(rulesCalls, 1);
    EXPECT_EQ(variablesAt, withoutRules.size() - (6 + 2 * 267));
    EXPECT_EQ(end, withoutRules.size());
    other.FreeListe();
}

TEST_F(Document, MergingAddsSamplesKeepsHandlesAndSkipsUnknownChannels) {
    // The other file: channels 1 (also open here), 9 (unknown here) and 2 (new here).
    line(5, 1, 10, 2000);
    line(5, 9, 10, 2000);
    line(5, 2, 5, 2000);
    const QByteArray other = save();
    list.FreeListe();
    records.clear();

    TDLine& open = line(5, 1, 10, 1000);
    const std::int32_t openHandle = open.identity().LineHandle;
    record(5, 2);
    records[0].setMergeMark(1);  // the set-up's merge found channel 1 in the open document
    QByteArray bytes = other;
    QBuffer b(&bytes);
    b.open(QIODevice::ReadOnly);
    ASSERT_TRUE(list.LoadALot(b)) << list.lastError().toStdString();
    EXPECT_EQ(b.pos(), bytes.size() - 12);  // the other file's rules and variables are not read
    ASSERT_EQ(list.GetLineCount(), 2);
    EXPECT_EQ(open.getAnzahl(), 20);
    EXPECT_EQ(open.identity().LineHandle, openHandle);
    EXPECT_EQ(open.composition().NoLineTrenn, 1);
    TDLine* added = list.FindALineByDeviceAndChannel(5, 2);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->getAnzahl(), 5);
    EXPECT_NE(added->identity().LineHandle, openHandle);
    EXPECT_EQ(added->GetForceNewDia(), 1);
}

TEST_F(Document, AMergedRecordWithoutALineIsStillConsumed) {
    line(5, 1, 3, 2000);
    line(5, 2, 3, 2000);
    const QByteArray other = save();
    list.FreeListe();
    records.clear();
    record(5, 1)->setMergeMark(1);  // merged, but the open document has no line for it
    record(5, 2);
    QByteArray bytes = other;
    QBuffer b(&bytes);
    b.open(QIODevice::ReadOnly);
    ASSERT_TRUE(list.LoadALot(b));
    ASSERT_EQ(list.GetLineCount(), 1);
    EXPECT_EQ(list.FindALineByNumber(0)->getKanalNumber(), 2);
}

TEST_F(Document, EndMergingFinishesTheSeries) {
    line(5, 1, 1).identity().LineHandle = 41;
    std::vector<std::string> calls;
    list::documentHooks().endMerge = [&] { calls.push_back("end merge"); };
    list.FindALineByNumber(0)->addUpdateNotify(
        1, [&](TDLine&, int code) { calls.push_back("update " + std::to_string(code)); });
    const list::MergeProgress progress{[&] { calls.push_back("clear"); }, [&] { calls.push_back("hide"); }};
    list.SetNTS(true);
    list.EndMerging(&progress);
    EXPECT_EQ(calls, (std::vector<std::string>{"clear", "end merge", "update 1", "hide"}));
    EXPECT_FALSE(list.GetNTS());
    EXPECT_EQ(fu::createLineHandle(), 42);
}

// Where the parts of a saved two-line document lie.
struct Layout {
    qint64 secondLine;  // start of the second line stream
    qint64 blockCount;  // the second line's block count
    qint64 axisCount;   // the second line's axis count
};

TEST_F(Document, DamagedDocumentsLoadWhatIsWholeAndSayWhatIsNot) {
    line(5, 1, 10);
    TDLine& second = line(5, 2, 4500);  // five blocks
    second.setAchse(7, 1);
    const QByteArray good = save();
    const qint64 firstSize = 4 + 270 + 6 + 8 + 2 + 20020;
    const Layout at{2 + firstSize, 2 + firstSize + 4 + 270 + 6 + 5 + 8, 2 + firstSize + 4 + 270 + 4};
    const qint64 blocksStart = at.blockCount + 2;

    const auto cut = [](qint64 offset) {
        return foundation::text::GetText(0, QStringLiteral("StResDateiZuKurz")).arg(offset);
    };
    const auto badCount = [](qint64 offset) {
        return foundation::text::GetText(0, QStringLiteral("StResDateiAnzahlFalsch")).arg(offset);
    };
    const auto badValue = [](qint64 offset) {
        return foundation::text::GetText(0, QStringLiteral("StResDateiWertFalsch")).arg(offset);
    };
    const auto handle = [&](std::int32_t value) {
        return [&at, value](QByteArray d) {
            put<std::int32_t>(d, at.secondLine + 4, value);
            return d;
        };
    };
    struct Case {
        const char* name;
        std::function<QByteArray(QByteArray)> damage;
        int lines;          // lines in the list afterwards
        int secondSamples;  // samples of the second line, when it is there
        QString error;      // the error begins with the line and ends with this
        int damagedLine;
    };
    const Case cases[] = {
        {"ends inside block 3 of 5", [&](QByteArray d) { return d.left(blocksStart + 2 * 20020 + 100); }, 2,
         2000, cut(blocksStart + 2 * 20020), 2},
        {"negative block count",
         [&](QByteArray d) {
             put<std::int16_t>(d, at.blockCount, -3);
             return d;
         },
         2, 0, badCount(at.blockCount), 2},
        {"huge block count",
         [&](QByteArray d) {
             put<std::int16_t>(d, at.blockCount, 30000);
             return d.left(blocksStart + 20020 + 5);
         },
         2, 1000, cut(blocksStart + 20020), 2},
        {"negative axis count",
         [&](QByteArray d) {
             put<std::int16_t>(d, at.axisCount, -1);
             return d;
         },
         2, 0, badCount(at.axisCount), 2},
        {"huge axis count",
         [&](QByteArray d) {
             put<std::int16_t>(d, at.axisCount, 32000);
             return d.left(blocksStart);
         },
         2, 0, badCount(at.axisCount), 2},
        {"a block whose highest index does not belong there",
         [&](QByteArray d) {
             put<std::int32_t>(d, blocksStart + 20020 + 20002, 7);
             return d;
         },
         2, 1000, QStringLiteral("StResLineBlockDamaged 2 %1").arg(blocksStart + 20020), 2},
        {"cut inside the second record", [&](QByteArray d) { return d.left(at.secondLine + 100); }, 1, 0,
         cut(at.secondLine), 2},
        // A handle past which no next handle can be counted, and one the program never gives out.
        {"line handle at the top of the range", handle(std::numeric_limits<std::int32_t>::max()), 2, 0,
         badValue(at.secondLine + 4), 2},
        {"negative line handle", handle(-5), 2, 0, badValue(at.secondLine + 4), 2},
        {"line count larger than the lines",
         [&](QByteArray d) {
             put<std::int16_t>(d, 0, 3);
             return d.left(d.size() - 12);
         },
         2, 4500, cut(good.size() - 12), 3},
    };
    for (const Case& c : cases) {
        tMultiLine other;
        EXPECT_FALSE(load(other, c.damage(good))) << c.name;
        EXPECT_EQ(other.GetLineCount(), c.lines) << c.name;
        EXPECT_EQ(other.FindALineByNumber(0)->getAnzahl(), 10) << c.name;  // the line before stays
        if (c.lines > 1) {
            EXPECT_EQ(other.FindALineByNumber(1)->getAnzahl(), c.secondSamples) << c.name;
        }
        const QString error = other.lastError();
        EXPECT_TRUE(error.startsWith(QStringLiteral("StResLineDamaged %1").arg(c.damagedLine))) << c.name;
        EXPECT_TRUE(error.contains(c.error)) << c.name << ": " << error.toStdString();
        other.FreeListe();
    }
}

TEST_F(Document, TruncatedAndFlippedDocumentsNeverCrash) {
    line(5, 1, 1200);
    TDLine& formula = line(-1, -1, 0);
    (void)formula;
    line(5, 2, 30).setAchse(3, 2);
    const QByteArray good = save();
    std::mt19937 random(19);
    std::uniform_int_distribution<int> position(0, static_cast<int>(good.size()) - 1);
    std::uniform_int_distribution<int> byte(0, 255);
    for (qint64 cut = 0; cut < good.size(); cut += 257) {
        tMultiLine other;
        load(other, good.left(cut));
        other.FreeListe();
    }
    for (int round = 0; round < 400; ++round) {
        QByteArray damaged = good;
        // Counts and tags lie near the line starts: flip there more often.
        const int at = round % 2 == 0 ? position(random) : position(random) % 700;
        damaged[at] = static_cast<char>(byte(random));
        tMultiLine other;
        load(other, damaged);
        other.FreeListe();
    }
    SUCCEED();
}

}  // namespace
