// The online measurement on a clock the test moves by hand: the real cycle thread and controller, the
// simulated logger network on a socat pseudo-terminal, the program's objects. Cycles come every 10 s
// of the test clock, so saving rules, part switches at a day boundary, the pre-wait and the restart
// after an interruption are seen cycle by cycle.

#include "measurement_fixture.h"

#include "events/store/event_file_facade.h"
#include "foundation/app/user_messages.h"
#include "foundation/app/watchdog_stamp.h"
#include "foundation/settings/folders.h"
#include "foundation/text/lang.h"
#include "foundation/time/markers.h"
#include "logger/images/channel.h"
#include "logger/images/image_factory.h"
#include "logger/protocol/transfer.h"
#include "logger/protocol/transfer_display.h"
#include "logger/setup/cycle_settings.h"
#include "logger/tables/systemtabelle.h"
#include "mainwindow/document_samples_support.h"
#include "mainwindow/documents/document_blocks.h"
#include "mainwindow/measurement/extended_export.h"
#include "mainwindow/measurement/part_backup.h"
#include "mainwindow/readout/clock_sync.h"
#include "mainwindow/recording_export_collection.h"
#include "measuring/cycle/value_table_lock.h"
#include "measuring/list/cycle_hooks.h"
#include "support/pty_rig.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

namespace mainwindow {
namespace {

using namespace measurement_test;

TEST_F(Measurement, SaveAfterFiveSavesAtTheFifthCycle) {
    foundation::settings::INIsetSave({5, true, false});
    foundation::settings::INIgetSave();
    const QString document = folder() + "m.VRG";
    documents->setName(document);
    start();
    for (int n = 1; n <= 5; ++n) {
        cycleAt(grid(n), n);
        EXPECT_EQ(QFileInfo::exists(document), n == 5) << n;
        EXPECT_EQ(measurement->cyclesSinceSave(), n == 5 ? 0 : n) << n;
    }
    EXPECT_EQ(restartDocument(), document);
}

TEST_F(Measurement, PartFilesFollowTheDayAndAFailedPartWriteDoesNotStopMeasuring) {
    const QString today = saveIntoDayParts(false);
    std::int32_t from = 0;
    std::int32_t to = 0;
    const QString tomorrow = TDocuments::ErmittleDateiname(ft::kPeriodDay, dayEnd + 5, from, to);
    // The document already has the period's name: the first cycle writes the part file all the same.
    documents->setName(today);
    start();
    cycleAt(grid(1), 1);
    EXPECT_TRUE(QFileInfo(today).isFile());
    EXPECT_EQ(measurement->lastPartName(), today);
    EXPECT_EQ(restartDocument(), today);
    EXPECT_TRUE(backedUp.isEmpty());

    // Tomorrow's part cannot be written (a folder has its name).
    ASSERT_TRUE(QDir().mkpath(tomorrow));
    cycleAt(grid(2), 2);
    cycleAt(grid(3), 3);  // the first cycle of tomorrow
    EXPECT_EQ(measurement->lastPartName(), tomorrow);
    EXPECT_EQ(restartDocument(), tomorrow);
    EXPECT_TRUE(backedUp.contains(QFileInfo(today).fileName())) << backedUp.join(' ').toStdString();
    cycleAt(grid(4), 4);  // measuring goes on
    EXPECT_TRUE(measurement->measuring());
    EXPECT_EQ(documents->name(), tomorrow);
    EXPECT_GE(fileErrors, 1);
}

// The switch to the next day's part says so once, naming both parts; the start writes its first part
// without such a line.
TEST_F(Measurement, ThePartSwitchAtMidnightIsLoggedOnce) {
    std::vector<QString> logged;
    measurement->peers().log = [&](const QString& line) { logged.push_back(line); };
    const QString today = saveIntoDayParts(false);
    std::int32_t from = 0;
    std::int32_t to = 0;
    const QString tomorrow = TDocuments::ErmittleDateiname(ft::kPeriodDay, dayEnd + 5, from, to);
    start();
    for (int n = 1; n <= 4; ++n)
        cycleAt(grid(n), n);
    idle();
    const std::vector<QString> switches = linesOf(logged, "StResPartSwitched");
    ASSERT_EQ(switches.size(), 1u);
    EXPECT_EQ(switches[0], foundation::text::GetText(0, QStringLiteral("StResPartSwitched"))
                               .arg(QDir::toNativeSeparators(today), QDir::toNativeSeparators(tomorrow),
                                    ft::rlm().ReturnDateTimeString(dayEnd + 1)));
}

// A start whose line cannot be opened (the unattended /I start among them, with nobody to see the
// box) leaves one line in the text log.
TEST_F(Measurement, AStartWhoseLineCannotOpenLeavesOneLineInTheTextLog) {
    foundation::settings::WriteIniString("COMSETTINGS", "Com", folder() + "noSuchPort");
    measurement->MessungstartenClick();
    EXPECT_FALSE(measurement->measuring());
    QFile file(folder() + "Logfile.txt");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The text log is written in the program's 8-bit code page.
    const QStringList text =
        QString::fromLatin1(file.readAll()).split(QRegularExpression(QStringLiteral("[\r\n]+")));
    EXPECT_EQ(linesOf({text.begin(), text.end()}, "StResStartLineClosed").size(), 1u)
        << text.join('|').toStdString();
}

// A second and a third measurement on the same day find the day's part file of the run before: it is
// kept under a numbered name with its samples, and the log window says where.
TEST_F(Measurement, EachNewMeasurementOfADayKeepsThePartFileOfTheRunBefore) {
    const QString today = saveIntoDayParts(false);
    QStringList logged;
    measurement->peers().log = [&logged](const QString& text) { logged << text; };
    std::vector<std::vector<std::pair<std::int32_t, double>>> runs;
    // Each run as a fresh program start.
    const auto run = [&](int firstCycle, int count) {
        measureAfterAFreshStart(firstCycle, count);
        runs.push_back(mainwindow_test::allSamples());
    };
    run(1, 3);
    const bool eventsBeside =
        QFileInfo::exists(QFileInfo(today).path() + "/" + QFileInfo(today).completeBaseName() + ".EVT");
    run(10, 2);
    run(20, 1);

    const QString first = numberedPartName(today, 1);
    const QString second = numberedPartName(today, 2);
    ASSERT_TRUE(QFileInfo(first).isFile());
    ASSERT_TRUE(QFileInfo(second).isFile());
    EXPECT_FALSE(QFileInfo::exists(numberedPartName(today, 3)));
    if (eventsBeside) {
        EXPECT_TRUE(
            QFileInfo::exists(QFileInfo(first).path() + "/" + QFileInfo(first).completeBaseName() + ".EVT"));
    }
    ASSERT_EQ(logged.filter(QFileInfo(first).fileName()).size(), 1) << logged.join('\n').toStdString();
    ASSERT_EQ(logged.filter(QFileInfo(second).fileName()).size(), 1) << logged.join('\n').toStdString();
    // The backup copies a file under its name: each kept part goes to it under its new name before the
    // next measurement's part hands over the day's name again.
    const QString day = QFileInfo(today).completeBaseName();
    const QStringList partsBackedUp = backedUp.filter(QRegularExpression("^" + day + "(\\.\\d+)?\\.VRG$"));
    EXPECT_EQ(partsBackedUp, (QStringList{QFileInfo(today).fileName(), QFileInfo(first).fileName(),
                                          QFileInfo(today).fileName(), QFileInfo(second).fileName(),
                                          QFileInfo(today).fileName()}))
        << backedUp.join(' ').toStdString();
    if (eventsBeside) {
        EXPECT_TRUE(backedUp.contains(day + ".1.EVT")) << backedUp.join(' ').toStdString();
    }
    // Every file holds exactly the samples of its own run.
    const std::pair<QString, std::size_t> files[] = {{first, 0}, {second, 1}, {today, 2}};
    for (const auto& [file, runIndex] : files) {
        QString error;
        measuring::list::MultiLine().deleteAllDaten();  // a read adds to the lines' samples
        ASSERT_EQ(readDocumentFile(file, &error), DocumentRead::Loaded) << error.toStdString();
        EXPECT_FALSE(runs[runIndex].empty());
        EXPECT_EQ(mainwindow_test::allSamples(), runs[runIndex]) << file.toStdString();
    }
    EXPECT_EQ(fileErrors, 0);
}

// With the online text export on, the export file of the day goes with the part file that is kept:
// a second measurement of the day starts its own file and every row of the first stays as written.
TEST_F(Measurement, ASecondMeasurementOfADayKeepsTheExportRowsOfTheFirst) {
    const QString today = saveIntoDayParts(true);
    const auto dataRows = [](const QString& file) {
        QStringList rows;
        for (const QByteArray& row : readFile(file).split('\n')) {
            if (!row.isEmpty() && std::isdigit(static_cast<unsigned char>(row.at(0))))
                rows << QString::fromLatin1(row.left(19));
        }
        return rows;
    };
    const QString exportFile = OnlineTextExport::targetOf(today);
    measureAfterAFreshStart(1, 3);
    const QByteArray firstRun = readFile(exportFile);
    ASSERT_EQ(dataRows(exportFile).size(), 3) << firstRun.toStdString();
    measureAfterAFreshStart(10, 2);

    const QString kept = OnlineTextExport::targetOf(numberedPartName(today, 1));
    EXPECT_EQ(readFile(kept), firstRun);
    EXPECT_EQ(dataRows(exportFile).size(), 2) << readFile(exportFile).toStdString();
    EXPECT_EQ(fileErrors, 0);
}

// "Speichern unter" while measuring into part files begins no new part: the day's export goes on
// under the one head it has, and the document is the day's part again after the next cycle.
TEST_F(Measurement, SavingUnderAnotherNameWhileMeasuringWritesNoSecondExportHead) {
    const QString today = saveIntoDayParts(true);
    const auto at = [this](int k) { return dayEnd + 1 - 300 + k * kCycle; };
    // Head rows begin with the separator, sample rows with their date.
    const auto rowsStartingWith = [](const QString& file, bool head) {
        int count = 0;
        for (const QByteArray& row : readFile(file).split('\n')) {
            if (!row.isEmpty())
                count += head ? row.at(0) == ';' : std::isdigit(static_cast<unsigned char>(row.at(0))) != 0;
        }
        return count;
    };
    const QString exportFile = OnlineTextExport::targetOf(today);
    clock.now_ = at(1) - 5;
    start();
    cycleAt(at(1), 1);
    const int headRows = rowsStartingWith(exportFile, true);
    ASSERT_GT(headRows, 0) << readFile(exportFile).toStdString();
    documents->setName(folder() + "Kopie.VRG");  // the name "Speichern unter" leaves
    cycleAt(at(2), 2);
    cycleAt(at(3), 3);
    EXPECT_EQ(rowsStartingWith(exportFile, true), headRows) << readFile(exportFile).toStdString();
    EXPECT_EQ(rowsStartingWith(exportFile, false), 3) << readFile(exportFile).toStdString();
    EXPECT_EQ(documents->name(), today);
    EXPECT_EQ(fileErrors, 0);
}

// The finished part is printed when the day switches, never at the switch a start makes; only the
// administered variant with [GWL] PRINT on asks for it.
struct PrintRequestCase {
    bool administered;
    bool printSetting;
    bool intervalVariant;
    bool asked;
};

class FileChangePrintRequest : public Measurement, public testing::WithParamInterface<PrintRequestCase> {};

TEST_P(FileChangePrintRequest, ADaySwitchAsksOnceForThePrintoutOfTheFinishedPart) {
    const PrintRequestCase c = GetParam();
    const QString today = saveIntoDayParts(false);
    foundation::settings::WriteIniBoolean("GWL", "PRINT", c.printSetting);
    measurement->setFileChangePrintVariants({c.administered, c.intervalVariant});
    std::vector<FileChangePrint> asked;
    target.setHandler(msg::kStartFcpJob, [&](platform::WParam, platform::LParam) {
        if (auto print = measurement->takeFileChangePrint())
            asked.push_back(*print);
        return platform::LResult{0};
    });
    documents->setName(today);
    start();
    cycleAt(grid(1), 1);
    cycleAt(grid(2), 2);
    EXPECT_TRUE(asked.empty()) << "the start's own switch prints nothing";
    cycleAt(grid(3), 3);  // the first cycle of tomorrow
    cycleAt(grid(4), 4);
    target.setHandler(msg::kStartFcpJob, {});
    EXPECT_FALSE(measurement->takeFileChangePrint().has_value()) << "taken once";
    if (!c.asked) {
        EXPECT_TRUE(asked.empty());
        return;
    }
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].finishedFile, today);
    EXPECT_EQ(asked[0].time, dayEnd + 1);
    EXPECT_EQ(asked[0].periodKind, ft::kPeriodDay);
    EXPECT_EQ(asked[0].intervalVariant, c.intervalVariant);
}

INSTANTIATE_TEST_SUITE_P(Variants, FileChangePrintRequest,
                         testing::Values(PrintRequestCase{true, true, false, true},
                                         PrintRequestCase{true, true, true, true},
                                         PrintRequestCase{true, false, false, false},
                                         PrintRequestCase{false, true, true, false}));

// With the extended export chosen for the online text export, the collection prepared at the start
// writes every cycle into the part file's exports instead of the plain export, and goes at the stop.
TEST_F(Measurement, TheExtendedOnlineExportWritesEachCycleInsteadOfThePlainOne) {
    QStringList calls;
    extendedExport().setFactory([&calls] { return std::make_unique<RecordingExportCollection>(calls); });
    const auto unplug = qScopeGuard([] {
        extendedExport().setFactory({});
        foundation::settings::WriteIniInteger("EXTEXPORT", "EXTENDED", 0);
    });
    foundation::settings::WriteIniInteger("EXTEXPORT", "EXTENDED", 1);
    const QString today = saveIntoDayParts(true);
    start();
    EXPECT_EQ(calls, QStringList{"prepare online"});
    cycleAt(grid(1), 1);
    cycleAt(grid(2), 2);
    measurement->MessungstoppenClick();
    ASSERT_TRUE(until([this] { return !measurement->measuring(); }));
    EXPECT_EQ(calls, (QStringList{"prepare online", "online " + today, "online " + today, "freed"}));
    EXPECT_FALSE(QFileInfo::exists(OnlineTextExport::targetOf(today)));
}

TEST_F(Measurement, APreWaitLongerThanTheCycleWaitsTheCycleLessThreeSeconds) {
    foundation::settings::WriteIniInteger("ZEIT", "CYCLEDELAYWAIT", 20);
    foundation::settings::RequeryZeit();
    start();
    clock.now_ = grid(1);
    ASSERT_TRUE(until([&] {
        return std::find(host.colours.begin(), host.colours.end(), kPanelPreWait) != host.colours.end();
    }));
    clock.now_ = grid(1) + kCycle - 4;
    idle();
    EXPECT_EQ(cycles, 0);
    cycleAt(grid(1) + kCycle - 3, 1);
}

// The simulated network's line goes away under the running measurement (socat and the simulator end,
// as when a USB serial adapter is pulled) and comes back at the same path. The cycles without it store
// no value; the port is opened again by itself and the loggers are measured again. The log tells the
// loss of the port and the silence of the loggers once each, and their return once each, the loggers'
// with the span of the silence.
TEST_F(Measurement, ALineThatGoesAwayAndComesBackIsMeasuredAgainAndTheOutageIsToldOnce) {
    LogLines logLines(*measurement);
    const auto loggedNow = [&] { return logLines.now(); };
    const auto* line = measuring::list::MultiLine().FindALineByDeviceAndChannel(1, 1);
    const auto lastValue = [&] {
        measuring::line::TWertRecord r;
        line->getDaten(line->getAnzahl(), r);
        return r;
    };
    const auto text = [](std::int32_t t) { return ft::rlm().ReturnDateTimeString(t); };

    start();
    cycleAt(grid(1), 1);
    ASSERT_FALSE(ft::compWrongData(lastValue().Wert));
    sim->stopLine();
    for (int n = 2; n <= 4; ++n) {
        cycleAt(grid(n), n);
        EXPECT_EQ(lastValue().Zeit, grid(n));
        EXPECT_TRUE(ft::compWrongData(lastValue().Wert)) << "cycle " << n << " without the line";
    }
    ASSERT_TRUE(sim->startLine()) << sim->error().toStdString();
    // The port is looked for again at most once a second: cycles go on until the loggers answer.
    int n = 5;
    for (; n <= 30; ++n) {
        cycleAt(grid(n), n);
        if (!ft::compWrongData(lastValue().Wert))
            break;
    }
    ASSERT_LE(n, 30) << "measuring resumes";
    cycleAt(grid(n + 1), n + 1);
    EXPECT_FALSE(ft::compWrongData(lastValue().Wert));
    ASSERT_TRUE(until([&] { return linesOf(loggedNow(), "StResLoggersAnswerAgain").size() >= 1; }));
    idle();

    const std::vector<QString> all = loggedNow();
    EXPECT_EQ(linesOf(all, "StResLineLost").size(), 1u);
    EXPECT_EQ(linesOf(all, "StResLineBack").size(), 1u);
    const std::vector<QString> silent = linesOf(all, "StResLoggersSilent");
    ASSERT_EQ(silent.size(), 1u);
    EXPECT_TRUE(silent[0].contains(text(grid(2)))) << silent[0].toStdString();
    const std::vector<QString> back = linesOf(all, "StResLoggersAnswerAgain");
    ASSERT_EQ(back.size(), 1u);
    EXPECT_TRUE(back[0].contains(text(grid(2))) && back[0].contains(text(grid(n - 1))))
        << back[0].toStdString();
}

// The clock set back an hour during the pre-wait, and the watcher's message of it: the pre-wait runs
// its seconds of real time, neither ended nor stretched, and the cycle stores its sample under its
// grid time.
TEST_F(Measurement, AClockSetDuringThePreWaitNeitherEndsNorStretchesTheCycle) {
    foundation::settings::WriteIniInteger("ZEIT", "CYCLEDELAYWAIT", 5);
    foundation::settings::RequeryZeit();
    start();
    // The sample as the cycle's after-cycle work finds it: once the controller notices that the clock
    // went back behind it, the part so far is kept and the line starts anew, outside any cycle.
    std::vector<std::int32_t> stored;
    measurement->peers().cycleEnded = [this, &stored] {
        ++cycles;
        const auto* line = measuring::list::MultiLine().FindALineByDeviceAndChannel(1, 1);
        for (std::int32_t i = 1; line && i <= line->getAnzahl(); ++i) {
            measuring::line::TWertRecord r;
            line->getDaten(i, r);
            stored.push_back(r.Zeit);
        }
    };
    clock.now_ = grid(1);
    ASSERT_TRUE(until([&] {
        return std::find(host.colours.begin(), host.colours.end(), kPanelPreWait) != host.colours.end();
    }));
    clock.step(-3600);
    target.post(msg::kClockJumped);
    idle();
    EXPECT_EQ(cycles, 0);
    clock.now_ += 5;  // five seconds of real time
    ASSERT_TRUE(until([&] { return cycles >= 1; }));
    EXPECT_EQ(stored, std::vector<std::int32_t>{grid(1)});
}

// A stop while a cycle measures, after the after-cycle work of the cycle before has cleared the hub's
// cycle flag (on a starved machine the two overlap), waits for the cycle with the main thread free:
// the cycle has the main thread lock the value tables, so a main thread waiting for the cycle thread
// would never see it end. (The value tables are not locked here, so that a wrong stop fails the test
// instead of hanging it.)
TEST_F(Measurement, AStopDuringACycleLeavesTheMainThreadFreeUntilTheCycleEnds) {
    measuring::cycle::ValueTableLock* const tableLock = measuring::list::cycleHooks().valueTableLock;
    measuring::list::cycleHooks().valueTableLock = nullptr;
    const auto restore =
        qScopeGuard([tableLock] { measuring::list::cycleHooks().valueTableLock = tableLock; });
    std::mutex gate;
    std::condition_variable opened;
    bool open = false;
    std::atomic<bool> inCycle{false};
    measurement->peers().diagramsBeforeCycle = [&] {
        measuring::list::MultiLine().BeforeCycle();
        inCycle = true;
        std::unique_lock lock(gate);
        opened.wait(lock, [&] { return open; });
    };
    start();
    clock.now_ = grid(1);
    ASSERT_TRUE(until([&] { return inCycle.load(); }));
    foundation::app::GlobalNotify()->SetSteuerCallMessung(false);
    measurement->MessungstoppenClick();
    // The main thread answers a call posted behind the stop while the cycle still runs; the cycle is
    // let go once it has, or after a limit of idle ticks.
    std::atomic<bool> answered{false};
    std::atomic<bool> answeredDuringTheCycle{false};
    target.postCall([&] { answered = true; });
    std::jthread opener([&] {
        const std::int64_t end = shortTicks.now() + 1000;
        testsupport::eventually([&] { return answered || shortTicks.now() >= end; });
        answeredDuringTheCycle = answered.load();
        std::lock_guard lock(gate);
        open = true;
        opened.notify_all();
    });
    ASSERT_TRUE(until([this] { return !measurement->measuring(); }));
    EXPECT_TRUE(answeredDuringTheCycle);
}

TEST_F(Measurement, ARestartWithAStampReportsTheInterruptionAndStartsWithoutAsking) {
    giveTheLineASample();
    const std::int32_t stamp = clock.now_ - 3600;
    foundation::app::WriteWatchDogStamp(ft::rlm().ReturnDateTimeString(stamp));
    std::vector<foundation::app::AlertRecord> alarms;
    foundation::app::GlobalNotify()->SetOnAlert(
        [&](std::unique_ptr<foundation::app::AlertRecord> r) { alarms.push_back(*r); });
    documents->setName(folder() + "r.VRG");
    measurement->wmRestartMessung();
    foundation::app::GlobalNotify()->SetOnAlert({});
    EXPECT_TRUE(measurement->measuring());
    EXPECT_EQ(host.appendQuestions, 0);
    ASSERT_EQ(alarms.size(), 1u);
    EXPECT_EQ(alarms[0].kind, 4);
    EXPECT_EQ(alarms[0].device, -200);
    EXPECT_EQ(alarms[0].begin, stamp);
    EXPECT_EQ(alarms[0].failureTime, stamp);
    EXPECT_EQ(alarms[0].restartTime, clock.now_.load());
    // The appended measurement keeps the sample from before.
    measuring::line::TWertRecord first;
    measuring::list::MultiLine().FindALineByDeviceAndChannel(1, 1)->getDaten(1, first);
    EXPECT_EQ(first.Zeit, 1000);
}

TEST_F(Measurement, CancelOnTheAppendQuestionChangesNothing) {
    giveTheLineASample();
    const QString document = folder() + "keep.VRG";
    documents->setName(document);
    events::tEventFile* store = events::eventFile();
    const std::int32_t events = store->GetCount();
    host.answer = MeasurementHost::Answer::Cancel;
    measurement->MessungstartenClick();
    EXPECT_EQ(host.appendQuestions, 1);
    EXPECT_FALSE(measurement->measuring());
    EXPECT_EQ(documents->name(), document);
    EXPECT_EQ(measuring::list::MultiLine().FindALineByDeviceAndChannel(1, 1)->getAnzahl(), 1);
    EXPECT_EQ(store->GetCount(), events);
    EXPECT_FALSE(QFileInfo::exists(document));
}

// Measuring into part files leaves the document for the day's part: a change not saved yet is asked
// about first, whatever the append question (if any) was answered, and "Ja" writes it into the document.
// The start's own change (the cycle follows the loggers' storage rate, which the part keeps) asks nothing.
TEST_F(Measurement, AStartIntoPartFilesAsksToSaveAChangedDocumentFirst) {
    const QString today = saveIntoDayParts(false);
    const auto at = [this](int k) { return dayEnd + 1 - 300 + k * kCycle; };
    const struct {
        const char* what;
        bool withSamples;
        MeasurementHost::Answer append;
        DocumentHost::Answer save;
    } cases[] = {
        {"no samples, saved", false, MeasurementHost::Answer::Cancel, DocumentHost::Answer::Yes},
        {"appended, not saved", true, MeasurementHost::Answer::Yes, DocumentHost::Answer::No},
        {"not appended, saved", true, MeasurementHost::Answer::No, DocumentHost::Answer::Yes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int k = int(&c - cases);
        const QString document = folder() + QStringLiteral("changed%1.VRG").arg(k);
        documents->setName(document);
        measuring::list::MultiLine().deleteAllDaten();
        if (c.withSamples)
            giveTheLineASample();
        logger::tables::SystemTables().SetNTS(true);  // the set-up was changed
        ASSERT_TRUE(documents->NeedToSave());
        documentHost.questions.clear();
        documentHost.answer = c.save;
        host.answer = c.append;
        clock.now_ = at(1 + 2 * k) - 5;
        start();
        EXPECT_EQ(documentHost.questions.size(), 1) << documentHost.questions.join('\n').toStdString();
        EXPECT_EQ(QFileInfo::exists(document), c.save == DocumentHost::Answer::Yes);
        cycleAt(at(1 + 2 * k), cycles + 1);
        EXPECT_EQ(documents->name(), today);
        measurement->MessungstoppenClick();
        ASSERT_TRUE(until([this] { return !measurement->measuring(); }));
    }

    SCOPED_TRACE("saved with another cycle than the loggers' storage rate");
    const QString document = folder() + QStringLiteral("unchanged.VRG");
    documents->setName(document);
    measuring::list::MultiLine().deleteAllDaten();
    logger::setup::Zyklus().SetZyklusZeit(kCycle + 5);
    documents->SpeichernClick();
    ASSERT_FALSE(documents->NeedToSave());
    const auto bytes = [](const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray saved = bytes(document);
    ASSERT_FALSE(saved.isEmpty());
    documentHost.questions.clear();
    clock.now_ = at(7) - 5;
    start();
    EXPECT_EQ(logger::setup::Zyklus().getZyklusZeit(), kCycle) << "the start kept the document's cycle";
    EXPECT_TRUE(documentHost.questions.isEmpty()) << documentHost.questions.join('\n').toStdString();
    EXPECT_TRUE(bytes(document) == saved) << "the document was written again";
}

// Every question on the way into a measurement offers Abbrechen, and Abbrechen calls the start off
// with nothing changed: no measurement, the samples kept, the document neither saved nor renamed.
TEST_F(Measurement, AbbrechenAtAnyStartQuestionCallsTheStartOff) {
    saveIntoDayParts(false);
    const struct {
        const char* what;
        bool withSamples;
        MeasurementHost::Answer append;
        int appendQuestions;
        int saveQuestions;
    } cases[] = {
        {"the append question", true, MeasurementHost::Answer::Cancel, 1, 0},
        {"the save question after not appending", true, MeasurementHost::Answer::No, 1, 1},
        {"the save question of a changed document", false, MeasurementHost::Answer::Cancel, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString document = folder() + QStringLiteral("kept%1.VRG").arg(int(&c - cases));
        documents->setName(document);
        measuring::list::MultiLine().deleteAllDaten();
        if (c.withSamples)
            giveTheLineASample();
        logger::tables::SystemTables().SetNTS(true);  // the set-up was changed
        documentHost.questions.clear();
        documentHost.answer = DocumentHost::Answer::Cancel;
        host.answer = c.append;
        host.appendQuestions = 0;
        measurement->MessungstartenClick();
        EXPECT_FALSE(measurement->measuring());
        EXPECT_EQ(host.appendQuestions, c.appendQuestions);
        ASSERT_EQ(documentHost.questions.size(), c.saveQuestions) << documentHost.questions.join('\n').toStdString();
        for (const QString& question : documentHost.questions)
            EXPECT_TRUE(question.startsWith(foundation::text::GetText(1008, QStringLiteral("StResSollSpeichern2"))))
                << "asked without Abbrechen: " << question.toStdString();
        EXPECT_EQ(measuring::list::MultiLine().HasDatas(), c.withSamples) << "the samples went";
        EXPECT_EQ(documents->name(), document);
        EXPECT_FALSE(QFileInfo::exists(document));
        EXPECT_TRUE(documents->NeedToSave());
    }
}

// The document's first channel stores every minute, the logger every 10 s: the start is refused, and
// the user reads the difference (one blank before each value), that nothing started and how to go on.
// The document stays as it was: nothing asks to save it.
TEST_F(Measurement, ARefusedStartSaysWhyAndWhatToDoAndLeavesTheDocument) {
    logger::tables::TSystemtabelle& tables = logger::tables::SystemTables();
    auto stored = logger::images::createImageForTypeCode(1);
    ASSERT_TRUE(stored->Assign(*tables.getEEPromData(1)));
    stored->getKanal(1)->setSpeicherRate(60000);
    tables.SetEEPromData(1, *stored);
    idle();  // the change just made has asked to save
    int saveRequests = 0;
    target.setHandler(msg::kNeedToSave, [&saveRequests](platform::WParam, platform::LParam) {
        ++saveRequests;
        return platform::LResult{0};
    });
    measurement->MessungstartenClick();
    idle();
    EXPECT_FALSE(measurement->measuring());
    ASSERT_EQ(host.errorBoxes.size(), 1u);
    EXPECT_EQ(host.errorBoxes[0],
              QStringList({"CanID: 1", "Kanal 1: Feld Speicherrate. Erwartet 1 min. Erhalten 10 s.", "",
                           foundation::text::GetText(0, "StResStartRefusedConfig")}));
    EXPECT_FALSE(foundation::text::GetText(0, "StResStartRefusedConfig").isEmpty());
    EXPECT_EQ(saveRequests, 0);
    EXPECT_EQ(tables.getEEPromData(1)->getKanal(1)->getSpeicherRate(), 60000u);
}

// Nothing is attached to the port (a pseudo-terminal with no device behind it): the start says that
// the devices did not answer on that port and asks to check the connection; scanning, which would
// find nothing there either, is not offered.
TEST_F(Measurement, AStartWhereNoDeviceAnswersNamesThePortAndAsksToCheckTheConnection) {
    rig::ScratchDir scratch;
    rig::PtyPair nothingAttached(scratch);
    const QString port = QString::fromStdString(nothingAttached.a());
    foundation::settings::WriteIniString("COMSETTINGS", "Com", port);
    measurement->MessungstartenClick();
    idle();
    EXPECT_FALSE(measurement->measuring());
    ASSERT_EQ(host.errorBoxes.size(), 1u);
    const QString advice = foundation::text::GetText(0, "StResStartNoDeviceAnswered").arg(port);
    EXPECT_EQ(host.errorBoxes[0], QStringList({"CAN-ID: 1 nicht vorhanden!", "", advice}));
    EXPECT_TRUE(advice.contains(port)) << advice.toStdString();
}

// The network's central actuator learns how long to wait for the heartbeat, is reset at a start (not
// at the restart after an interruption, which keeps the alarm state), hears the heartbeat in every
// cycle and is muted at the end.
class ActuatorMeasurement : public Measurement, public testing::WithParamInterface<bool> {
protected:
    QByteArray networkJson() const override {
        return R"({"devices": [{"canId": 1, "type": 1, "channels": [
            {"channel": 1, "loggingMode": 1, "storageMode": 1, "value": 30000}]},
            {"canId": 500, "type": 6}]})";
    }
};

TEST_P(ActuatorMeasurement, TheCentralActuatorIsSupervisedResetBeatenAndMutedAtTheEnd) {
    const bool restart = GetParam();
    logger::tables::TSystemtabelle& tables = logger::tables::SystemTables();
    tables.addCanID(tables.GetHandle(0), 500, 6);
    if (restart)
        measurement->wmRestartMessung();
    else
        start();
    ASSERT_TRUE(measurement->measuring());
    cycleAt(grid(1), 1);
    cycleAt(grid(2), 2);
    measurement->MessungstoppenClick();
    ASSERT_TRUE(until([this] { return !measurement->measuring(); }));

    const std::vector<ixonsim::LogEntry> log = sim->log();
    QStringList sent;
    for (const ixonsim::LogEntry& e : log)
        if (e.fromProgram && (e.kind == "&Z" || e.kind == "&R" || e.kind == "&H"))
            sent << (e.kind == "&R" ? e.kind + (e.bytes.at(2) ? "mute" : "reset") : e.kind);
    sent.removeDuplicates();
    // The supervision time comes first, the mute last; heartbeats in between.
    const QStringList expected =
        restart ? QStringList{"&Z", "&H", "&Rmute"} : QStringList{"&Z", "&Rreset", "&H", "&Rmute"};
    EXPECT_EQ(sent, expected);
    const std::vector<ixonsim::LogEntry> supervision = ixonsim::framesOf(log, true, "&Z");
    ASSERT_EQ(supervision.size(), 1u);
    // A serial line: the cycle and a margin of 5 s, in milliseconds.
    const QByteArray& z = supervision[0].bytes;
    ASSERT_GE(z.size(), 6);
    std::int32_t ms = 0;
    std::memcpy(&ms, z.constData() + 2, sizeof ms);
    EXPECT_EQ(ms, (kCycle + 5) * 1000);
    EXPECT_GE(ixonsim::framesOf(log, true, "&H").size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(StartAndRestart, ActuatorMeasurement, testing::Bool());

// The clock synchronisation of the menu opens the closed connections, sets every logger's clock, shows
// what it does in the transfer window and closes the connections again.
TEST_F(Measurement, ClockSynchronisationSetsTheLoggersAndClosesWhatItOpened) {
    class RecordingDisplay final : public logger::protocol::TransferDisplay {
    public:
        void SetMldString(const QString& text) override { texts << text; }
        void InitializeGetBlocks(int) override {}
        void ProgressgetBlocks(int) override {}
        void repaintNow() override {}
        QStringList texts;
    } display;
    ASSERT_FALSE(logger::protocol::Trans().getOpen());
    mnuUhrClick(&display);
    EXPECT_FALSE(logger::protocol::Trans().getOpen());
    EXPECT_EQ(ixonsim::framesOf(sim->log(), true, "&T").size(), 1u);
    ASSERT_FALSE(display.texts.isEmpty());
    EXPECT_TRUE(
        display.texts[0].startsWith(foundation::text::GetText(1777, QStringLiteral("StResClockSynchro"))));
}

}  // namespace
}  // namespace mainwindow
