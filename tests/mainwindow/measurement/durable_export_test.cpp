// The online export across a power cut: each cycle's rows are on the disk once the cycle's work is
// done (the syncs are watched where they are made: reading the file back cannot tell), and a start
// after a cut that tore the export's end goes on after its last whole row and says which file it mended.

#include "measurement_fixture.h"

#include "events/store/event_file.h"
#include "events/store/event_file_facade.h"
#include "events/store/event_fixtures.h"
#include "foundation/app/user_messages.h"
#include "foundation/util/file_sync.h"
#include "mainwindow/measurement/part_backup.h"
#include "measuring/text_log.h"

#include <QDir>
#include <QScopeGuard>

#include <cctype>
#include <mutex>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace mainwindow {
namespace {

using namespace measurement_test;
using foundation::util::SyncKind;

// The data rows of an export file (a date first), in order.
int dataRows(const QByteArray& bytes) {
    int rows = 0;
    for (const QByteArray& row : bytes.split('\n'))
        rows += !row.isEmpty() && std::isdigit(static_cast<unsigned char>(row.at(0))) ? 1 : 0;
    return rows;
}

// The export file is synced once in each cycle, after that cycle's row went into it (the row count at
// each sync is the cycle's number), and its folder once after the first cycle made the file.
TEST_F(Measurement, EachCycleSyncsItsExportRowsOnceWhenItsWorkIsDone) {
    const QString exportFile = OnlineTextExport::targetOf(saveIntoDayParts(true));
    const QString exportFolder = QFileInfo(exportFile).absolutePath();
    foundation::util::syncAppendedFiles();
    std::mutex lock;
    std::vector<QString> syncs;  // of the export file (with its row count then) and its folder
    const auto previous = foundation::util::setSyncObserver([&](SyncKind kind, const QString& path) {
        std::lock_guard guard(lock);
        if (kind == SyncKind::File && path == exportFile)
            syncs.push_back(QStringLiteral("file, rows %1").arg(dataRows(readFile(exportFile))));
        else if (kind == SyncKind::Folder && path == exportFolder)
            syncs.push_back(QStringLiteral("folder"));
    });
    const auto restore = qScopeGuard([&] { foundation::util::setSyncObserver(previous); });
    const auto at = [this](int k) { return dayEnd + 1 - 300 + k * kCycle; };
    clock.now_ = at(1) - 5;
    start();
    for (int k = 1; k <= 3; ++k) {
        cycleAt(at(k), cycles + 1);
        std::lock_guard guard(lock);
        EXPECT_EQ(std::count_if(syncs.begin(), syncs.end(), [](const QString& s) { return s.startsWith("file"); }),
                  k)
            << "cycle " << k;
    }
    std::lock_guard guard(lock);
    EXPECT_EQ(syncs, (std::vector<QString>{"file, rows 1", "folder", "file, rows 2", "file, rows 3"}));
}

// The event file beside the part is written in the cycle that changed the events, once, and not in
// the cycles without events (the first cycle of a start writes the part's first one).
TEST_F(Measurement, OnlyACycleWithNewEventsWritesTheEventFile) {
    const QString eventFile = eventFileBeside(saveIntoDayParts(false));
    std::mutex lock;
    int writes = 0;
    const auto previous = foundation::util::setSyncObserver([&](SyncKind kind, const QString& path) {
        std::lock_guard guard(lock);
        writes += kind == SyncKind::File && path == eventFile ? 1 : 0;
    });
    const auto restore = qScopeGuard([&] { foundation::util::setSyncObserver(previous); });
    const auto at = [this](int k) { return dayEnd + 1 - 300 + k * kCycle; };
    clock.now_ = at(1) - 5;
    start();
    std::vector<int> perCycle;
    for (int k = 1; k <= 5; ++k) {
        if (k == 4)
            events::eventFile()->Add(events::test::alarm(events::kUserEvent, at(4) - 1, QStringLiteral("logon")));
        cycleAt(at(k), cycles + 1);
        std::lock_guard guard(lock);
        perCycle.push_back(std::exchange(writes, 0));
    }
    EXPECT_EQ(perCycle, (std::vector<int>{1, 0, 0, 1, 0}));
    const events::EventFileContent content = events::readEventFile(eventFile, 1000);
    ASSERT_FALSE(content.records.empty());
    EXPECT_EQ(content.records.back()->channel(), QStringLiteral("logon"));
}

// A cut tore the export's end (half a row, then bytes the disk never got). The next start goes on
// after the last whole row, whether the rows go on in the same file or the file is kept under a
// numbered name with the earlier part file; the log names the file.
TEST_F(Measurement, AStartAfterATornExportGoesOnAfterItsLastWholeRowAndSaysSo) {
    const QString today = saveIntoDayParts(true);
    const QString exportFile = OnlineTextExport::targetOf(today);
    QStringList logged;
    const foundation::app::ScopedMessageReceiver receiver(
        [&logged](const foundation::app::UserMessage& m) { logged << m.text; });
    const QByteArray whole = "Datum Zeit;K1\r\n30.12.2026 22:00:00;17.50\r\n";
    const QByteArray torn = "30.12.2026 22:00:10;17" + QByteArray(657, '\0');
    const auto at = [this](int k) { return dayEnd + 1 - 300 + k * kCycle; };
    struct Case {
        const char* name;
        QString mended;  // where the earlier rows are after the start
        int firstCycle;
    };
    // The first start finds no part file of the day: its rows go on in the same file. The second
    // finds the first one's: the export goes with it to the numbered name.
    const Case cases[] = {{"the rows go on in the same file", exportFile, 1},
                          {"the file goes with the kept part", OnlineTextExport::targetOf(numberedPartName(today, 1)), 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir().mkpath(QFileInfo(exportFile).absolutePath());
        const QByteArray before = QFile::exists(exportFile) ? readFile(exportFile) : whole;
        writeFile(exportFile, before + torn);
        logged.clear();
        documents->setName(folder() + "m.VRG");
        measuring::list::MultiLine().deleteAllDaten();
        clock.now_ = at(c.firstCycle) - 5;
        start();
        cycleAt(at(c.firstCycle), cycles + 1);
        measurement->MessungstoppenClick();
        ASSERT_TRUE(until([this] { return !measurement->measuring(); }));

        const QByteArray mended = readFile(c.mended);
        EXPECT_TRUE(mended.startsWith(before)) << mended.toStdString();
        EXPECT_FALSE(mended.contains('\0'));
        EXPECT_FALSE(mended.contains("22:00:10")) << "no half row stays";
        EXPECT_TRUE(mended.endsWith("\r\n"));
        EXPECT_TRUE(logged.filter(QDir::toNativeSeparators(exportFile)).size() == 1) << logged.join('\n').toStdString();
    }
    EXPECT_EQ(dataRows(readFile(exportFile)), 1) << "the second start began a file of its own";
}

// A second measurement of the day keeps the first one's part with its event file and export under the
// next number (the log says so, each line on the disk at once). A cut at any step of that keep leaves
// what the next start completes: the first run's files together under the number, its rows in the
// kept export under their one head, and the new part's export a file of its own (where the cut came
// after the second run wrote its part, that part is kept under the next number in turn).
TEST_F(Measurement, ACutAtAnyStepOfKeepingAPartLeavesEachPartsFilesTogether) {
    const QString today = saveIntoDayParts(true);
    const QString kept = numberedPartName(today, 1);
    const auto filesOf = [](const QString& part) {
        return QStringList{part, eventFileBeside(part), OnlineTextExport::targetOf(part)};
    };
    const QStringList files = filesOf(today) + filesOf(kept) + filesOf(numberedPartName(today, 2)) +
                              filesOf(numberedPartName(today, 3));
    measuring::TextLogFile textLog(folder());
    // A program start that measures from cycle firstCycle on, into the text log; ended when `end`.
    const auto run = [&](int firstCycle, int count, bool end) {
        measurement->peers().log = [&textLog](const QString& line) { textLog.LogfileAdd(line); };
        measureAfterAFreshStart(firstCycle, count, end);
    };
    ASSERT_NO_FATAL_FAILURE(run(1, 3, true));
    const Files first = filesNow(filesOf(today));
    ASSERT_TRUE(first.at(today) && first.at(OnlineTextExport::targetOf(today))) << "the first run's part and export";
    const Files before = filesNow(files);
    const std::vector<Files> cuts = cutsDuring(files, [&] { run(10, 1, false); });
    ASSERT_GE(cuts.size(), 3u);
    for (std::size_t k = 0; k < cuts.size(); ++k) {
        QStringList there;
        for (const auto& [file, bytes] : cuts[k])
            if (bytes)
                there << QFileInfo(file).fileName();
        SCOPED_TRACE(testing::Message() << "cut " << k + 1 << " of " << cuts.size() << ": "
                                        << there.join(' ').toStdString());
        ASSERT_NO_FATAL_FAILURE(cutPower());
        restoreFiles(cuts[k]);
        ASSERT_NO_FATAL_FAILURE(run(20, 1, true));
        const Files after = filesNow(filesOf(kept));
        const QStringList ofToday = filesOf(today);
        const QStringList ofKept = filesOf(kept);
        for (int i = 0; i < ofToday.size(); ++i)
            EXPECT_EQ(after.at(ofKept[i]).has_value(), first.at(ofToday[i]).has_value()) << ofKept[i].toStdString();
        EXPECT_EQ(after.at(OnlineTextExport::targetOf(kept)), first.at(OnlineTextExport::targetOf(today)))
            << "the first run's rows";
        const QByteArray exportToday = readFile(OnlineTextExport::targetOf(today));
        EXPECT_EQ(dataRows(exportToday), 1) << exportToday.toStdString();
        EXPECT_FALSE(QFileInfo::exists(numberedPartName(today, 3)));
        restoreFiles(before);
    }
    EXPECT_EQ(fileErrors, 0);
}

}  // namespace
}  // namespace mainwindow
