// The cycle in flight when a measurement ends: the real cycle thread and the simulated two-channel and
// eight-channel loggers, the end arriving at a fixed seam of the cycle (the query of one of the
// loggers, or the moment between a cycle's end and its after-cycle work). Whatever the end meets, the
// saved part and the online export hold the same cycles, each whole, and every export row carries the
// values of its own time.

#include "measurement_fixture.h"

#include "logger/protocol/transfer.h"
#include "mainwindow/documents/document_blocks.h"
#include "mainwindow/program/program_flags.h"
#include "measuring/cycle/value_table_lock.h"
#include "measuring/list/cycle_hooks.h"

#include <QScopeGuard>

#include <cctype>
#include <map>
#include <set>

#include <gtest/gtest.h>

namespace mainwindow {
namespace {

using namespace measurement_test;

// A two-channel logger and an eight-channel one whose values change with every query.
const char* const kTwoLoggers = R"({"devices": [
    {"canId": 1, "type": 1, "channels": [
        {"channel": 1, "loggingMode": 1, "storageMode": 1, "min": 20000, "max": 29000, "value": 21000, "step": 37},
        {"channel": 2, "loggingMode": 1, "storageMode": 1, "min": 30000, "max": 39000, "value": 32000, "step": -11}]},
    {"canId": 291, "type": 10, "firmware": 31, "channels": [
        {"channel": 3, "loggingMode": 1, "storageMode": 1, "min": 27000, "max": 29000, "value": 27500, "step": 13}]}]})";

constexpr std::int32_t kEightChannelLogger = 291;

class CutCycle : public Measurement {
protected:
    QByteArray networkJson() const override { return kTwoLoggers; }
    void SetUp() override {
        Measurement::SetUp();
        if (HasFatalFailure())
            return;
        part = saveIntoDayParts(true);
        programQuery = measuring::list::cycleHooks().ixonCycle;
        measuring::list::cycleHooks().ixonCycle = [this](std::int32_t canId, std::int32_t channel, auto first,
                                                         auto second, auto& reply) {
            if (const auto seam = atQuery.load(); seam && seam == canId) {
                atQuery = 0;
                seamReached();
            }
            programQuery(canId, channel, first, second, reply);
        };
        clock.now_ = at(1) - 5;
    }
    void TearDown() override {
        measuring::list::cycleHooks().ixonCycle = programQuery;
        endingOnRequest = false;
        endNotSaved = false;
        Measurement::TearDown();
    }
    // Grid point k, well inside today.
    std::int32_t at(int k) const { return dayEnd + 1 - 3000 + k * kCycle; }

    // The saved part and the export hold the same cycles, `whole` of them, each on every line, and
    // each export row has the values the part holds for its time.
    void expectSameWholeCycles(int whole) {
        QStringList rows;
        for (const QByteArray& row : readFile(OnlineTextExport::targetOf(part)).split('\n')) {
            if (!row.isEmpty() && std::isdigit(static_cast<unsigned char>(row.at(0))))
                rows << QString::fromLatin1(row.trimmed());
        }
        documents->ZustandNeu();  // the lines as the part makes them
        QString error;
        ASSERT_EQ(readDocumentFile(part, &error), DocumentRead::Loaded) << error.toStdString();
        std::vector<std::map<QString, QString>> lines;  // per active line: time -> value as exported
        for (const auto& line : measuring::list::MultiLine().snapshot()) {
            if (!line->IstKanalAktiviert(1))
                continue;
            std::map<QString, QString>& samples = lines.emplace_back();
            for (std::int32_t i = 1; i <= line->getAnzahl(); ++i) {
                measuring::line::TWertRecord r;
                line->getDaten(i, r);
                samples[ft::rlm().ReturnDateTimeString(r.Zeit)] = line->FormatIt(r.Wert);
            }
        }
        ASSERT_EQ(lines.size(), 3u);
        ASSERT_EQ(rows.size(), whole) << rows.join('\n').toStdString();
        std::set<QString> exported;
        for (const QString& row : rows) {
            const QStringList cells = row.split(QLatin1Char(';'));
            ASSERT_EQ(cells.size(), 4) << row.toStdString();
            exported.insert(cells[0]);
            for (std::size_t i = 0; i < lines.size(); ++i) {
                const auto found = lines[i].find(cells[0]);
                ASSERT_NE(found, lines[i].end()) << "the part lacks the exported " << row.toStdString();
                EXPECT_EQ(found->second.trimmed(), cells[int(i) + 1].trimmed()) << "line " << i << " in " << row.toStdString();
            }
        }
        for (std::size_t i = 0; i < lines.size(); ++i) {
            std::set<QString> stored;
            for (const auto& [time, value] : lines[i])
                stored.insert(time);
            EXPECT_EQ(stored, exported) << "line " << i << " holds a cycle the export lacks";
        }
    }

    QString part;
    // The logger whose query in the next cycle is the seam; 0: none.
    std::atomic<std::int32_t> atQuery{0};
    std::function<void()> seamReached;
    decltype(measuring::list::CycleHooks::ixonCycle) programQuery;
};

// The end comes while the cycle queries a logger: the query is cut, and the cycle is dropped from the
// part and the export alike, for the user's end as for an end on request (SIGTERM, the display gone).
TEST_F(CutCycle, AnEndThatCutsACycleDropsItFromThePartAndTheExport) {
    const struct {
        const char* what;
        bool onRequest;
        std::int32_t seam;
    } cases[] = {
        {"the user's end before the first logger", false, 1},
        {"the user's end between the loggers", false, kEightChannelLogger},
        {"an end on request between the loggers", true, kEightChannelLogger},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int first = 1 + 10 * int(&c - cases);
        clock.now_ = at(first) - 5;
        measuring::list::MultiLine().deleteAllDaten();
        QFile::remove(part);
        QFile::remove(OnlineTextExport::targetOf(part));
        start();
        cycleAt(at(first), cycles + 1);
        cycleAt(at(first + 1), cycles + 1);
        // The end is asked for and taken by the main thread while the cycle waits at the seam; the
        // query then meets the stop.
        seamReached = [&] {
            if (c.onRequest)
                endingOnRequest = true;
            measurement->MessungstoppenClick();
            EXPECT_TRUE(testsupport::eventually([] { return logger::protocol::Trans().stopMeasurement(); }));
        };
        atQuery = c.seam;
        clock.now_ = at(first + 2);
        ASSERT_TRUE(until([this] { return !measurement->measuring(); }));
        EXPECT_EQ(atQuery.load(), 0) << "the seam was never reached";
        EXPECT_FALSE(endNotSaved);
        EXPECT_EQ(documents->name(), part);
        expectSameWholeCycles(2);
        endingOnRequest = false;
    }
}

// The end is taken after a whole cycle has ended but before the main thread came to its after-cycle
// work: the cycle's export row and its save come before the end's save.
TEST_F(CutCycle, AnEndAfterAWholeCycleWaitsForItsExportRow) {
    // The main thread is held below until the cycle has ended; the value tables are not locked, so
    // that the held main thread does not stop the cycle.
    measuring::cycle::ValueTableLock* const tableLock = measuring::list::cycleHooks().valueTableLock;
    measuring::list::cycleHooks().valueTableLock = nullptr;
    const auto restore =
        qScopeGuard([tableLock] { measuring::list::cycleHooks().valueTableLock = tableLock; });
    start();
    cycleAt(at(1), 1);
    // At the last logger's query of the second cycle the main thread is held until the cycle has ended;
    // the end waits in the queue before the cycle's after-cycle work.
    seamReached = [this] {
        target.postCall([] {
            EXPECT_TRUE(testsupport::eventually([] { return !foundation::app::GlobalNotify()->SteuerCallMessung(); }));
        });
        endingOnRequest = true;
        measurement->MessungstoppenClick();
    };
    atQuery = kEightChannelLogger;
    clock.now_ = at(2);
    ASSERT_TRUE(until([this] { return !measurement->measuring(); }));
    EXPECT_EQ(cycles, 2);
    expectSameWholeCycles(2);
}

}  // namespace
}  // namespace mainwindow
