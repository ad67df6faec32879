#pragma once
// The online measurement on a clock the test moves by hand: the real cycle thread and controller, the
// simulated logger network on a socat pseudo-terminal (or behind a serial-port server), the program's
// objects. Cycles come every 10 s of the test clock.

#include "mainwindow/measurement/measurement.h"

#include "events/store/event_file_facade.h"
#include "foundation/app/global_notify.h"
#include "foundation/app/user_messages.h"
#include "foundation/services.h"
#include "foundation/settings/accessors.h"
#include "foundation/settings/ini.h"
#include "foundation/settings/program_dir_fixture.h"
#include "foundation/text/lang.h"
#include "foundation/time/periods.h"
#include "foundation/time/rlm.h"
#include "foundation/util/file_sync.h"
#include "logger/connect/connection_manager.h"
#include "logger/protocol/clock_throttle.h"
#include "logger/protocol/dect_settings.h"
#include "logger/protocol/transfer.h"
#include "mainwindow/demo_simulator.h"
#include "mainwindow/documents/documents.h"
#include "mainwindow/measurement/online_export.h"
#include "mainwindow/program/main_services.h"
#include "mainwindow/program/program_objects.h"
#include "mainwindow/recording_document_host.h"
#include "measuring/cycle/cycle_clock.h"
#include "measuring/list/multi_line.h"
#include "measuring/relay/relais.h"
#include "platform/idle_tick_clock.h"
#include "platform/idle_wait.h"
#include "platform/message_target.h"
#include "platform/qt_test_app.h"
#include "platform/tick_clock.h"
#include "sim_process_support.h"
#include "support/failing_saves_left.h"
#include "support/full_disk.h"
#include "support/tcp_rig.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace mainwindow::measurement_test {
namespace msg = foundation::main_messages;
namespace ft = foundation::time;
using ixonsim::testing::SimulatorProcess;

inline const char* const kOneLogger = R"({"devices": [{"canId": 1, "type": 1, "channels": [
    {"channel": 1, "loggingMode": 1, "storageMode": 1, "value": 30000}]}]})";
inline constexpr std::int32_t kCycle = 10;
// Three loggers: a cycle whose line is lost takes longer than its time on its tries alone.
inline const char* const kThreeLoggers = R"({"devices": [
    {"canId": 1, "type": 1, "channels": [{"channel": 1, "loggingMode": 1, "storageMode": 1, "value": 30000}]},
    {"canId": 2, "type": 1, "channels": [{"channel": 1, "loggingMode": 1, "storageMode": 1, "value": 31000}]},
    {"canId": 3, "type": 1, "channels": [{"channel": 1, "loggingMode": 1, "storageMode": 1, "value": 32000}]}]})";

// The samples of the line of a logger's first channel, by their time.
inline std::map<std::int32_t, double> samplesOf(int canId) {
    const auto* line = measuring::list::MultiLine().FindALineByDeviceAndChannel(canId, 1);
    std::map<std::int32_t, double> samples;
    for (std::int32_t i = 1; line && i <= line->getAnzahl(); ++i) {
        measuring::line::TWertRecord r;
        line->getDaten(i, r);
        samples[r.Zeit] = r.Wert;
    }
    return samples;
}

// The lines of the log that a catalogue text gives, whatever its places (%1, %2, ...) hold.
inline std::vector<QString> linesOf(const std::vector<QString>& logged, const char* textName) {
    QString pattern = QRegularExpression::escape(foundation::text::GetText(0, QString::fromLatin1(textName)));
    pattern.replace(QRegularExpression(QStringLiteral(R"(\\%\d)")), QStringLiteral(".*"));
    const QRegularExpression match(QRegularExpression::anchoredPattern(pattern));
    std::vector<QString> found;
    for (const QString& line : logged) {
        if (match.match(line).hasMatch())
            found.push_back(line);
    }
    return found;
}

// What the measurement's log and the user messages say, from any thread.
class LogLines {
public:
    explicit LogLines(TMeasurement& measurement)
        : measurement_(measurement),
          receiver_([this](const foundation::app::UserMessage& message) { add(message.text); }) {
        measurement_.peers().log = [this](const QString& line) { add(line); };
    }
    ~LogLines() { measurement_.peers().log = {}; }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;
    std::vector<QString> now() {
        std::lock_guard lock(lock_);
        return lines_;
    }

private:
    void add(const QString& line) {
        std::lock_guard lock(lock_);
        lines_.push_back(line);
    }
    TMeasurement& measurement_;
    std::mutex lock_;
    std::vector<QString> lines_;
    foundation::app::ScopedMessageReceiver receiver_;
};

// Setting now_ is time passing; step() is someone setting the wall clock, which the monotonic clock
// does not follow. A step is taken at the clock's next reading (on the cycle thread's tick), so that a
// tick never reads one clock before the step and the other after it.
class HandClock final : public measuring::cycle::CycleClock {
public:
    std::int32_t now() override {
        if (const std::int32_t step = pendingStep_.exchange(0); step != 0) {
            stepped_ += step;
            now_ += step;
        }
        return now_;
    }
    void hold(std::int32_t time) override { ft::rlm().Set_GMD(time); }
    std::int32_t held() override { return ft::rlm().GetTimeHolded(); }
    std::int64_t monotonicMs() override {
        if (std::this_thread::get_id() == watched_.load())
            ++watchedMonotonicReads;
        return (std::int64_t{now_} - stepped_) * 1000;
    }
    void step(std::int32_t seconds) { pendingStep_ += seconds; }
    // Counts from now on the monotonic readings of the calling thread only. The controller reads the
    // monotonic clock on both sides of the wall clock when it sets its next due time, so two new readings
    // of the cycle thread tell that moving the hand on no longer changes that due time; readings of
    // other threads (the alive stamp, the panels) tell nothing of it.
    void watchThisThread() { watched_ = std::this_thread::get_id(); }
    std::atomic<int> watchedMonotonicReads{0};
    bool stepTaken() const { return pendingStep_ == 0; }
    std::atomic<std::int32_t> now_{0};

private:
    std::atomic<std::int32_t> pendingStep_{0};
    std::atomic<std::int64_t> stepped_{0};
    std::atomic<std::thread::id> watched_{};
};

// Files as a cut leaves them: each file's bytes, or none where it is missing.
using Files = std::map<QString, std::optional<QByteArray>>;

inline Files filesNow(const QStringList& names) {
    Files files;
    for (const QString& name : names) {
        QFile file(name);
        files[name] =
            file.open(QIODevice::ReadOnly) ? std::optional<QByteArray>(file.readAll()) : std::nullopt;
    }
    return files;
}

inline void restoreFiles(const Files& files) {
    for (const auto& [name, bytes] : files) {
        QFile::remove(name);
        QFile file(name);
        if (bytes && file.open(QIODevice::WriteOnly))
            file.write(*bytes);
    }
}

// Each state the files are in whenever the disk is asked to keep a write during run(), and the state
// after it: what a cut at that moment leaves. Each state once, in order.
inline std::vector<Files> cutsDuring(const QStringList& names, const std::function<void()>& run) {
    std::mutex lock;
    std::vector<Files> states;
    const auto note = [&] {
        std::lock_guard guard(lock);
        Files now = filesNow(names);
        if (std::find(states.begin(), states.end(), now) == states.end())
            states.push_back(std::move(now));
    };
    const auto previous =
        foundation::util::setSyncObserver([&](foundation::util::SyncKind, const QString&) { note(); });
    run();
    foundation::util::setSyncObserver(previous);
    note();
    return states;
}

class RecordingMeasurementHost final : public MeasurementHost {
public:
    Answer appendQuestion(const QString&) override {
        ++appendQuestions;
        return answer;
    }
    void timePanelColour(std::uint32_t colorref) override { colours.push_back(colorref); }
    void configurationErrors(const QStringList& lines) override { errorBoxes.push_back(lines); }
    void notice(const QString& text) override { notices << text; }
    void lineWaitNotice(const QString& text) override {
        notices << text;
        lineWaitShown = text;
    }
    void lineWaitOver() override { lineWaitShown.clear(); }
    void startButtonUp() override { ++startButtonUps; }
    Answer answer = Answer::Cancel;
    QString lineWaitShown;  // the notice of a restart waiting for its line while it is open
    std::vector<QStringList> errorBoxes;
    QStringList notices;
    int appendQuestions = 0;
    int startButtonUps = 0;
    std::vector<std::uint32_t> colours;
};

class Measurement : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        savingFailedBefore = foundation::util::savingFails();
        testsupport::coreApp();
        platform::setTickClock(&shortTicks);
        logger::protocol::LoadDectSettings();
        mainServices() = MainServices{};
        objects = std::make_unique<ProgramObjects>(QStringList{});
        ASSERT_TRUE(objects->eventStoreConnected());
        platform::setMainMessageTarget(target.handle());
        target.setHandler(msg::kFileError, [this](platform::WParam, platform::LParam) {
            ++fileErrors;
            return platform::LResult{0};
        });
        documents = std::make_unique<TDocuments>(documentHost);
        documents->ZustandNeu();

        simtest::DemoSimulator network =
            simtest::startDemoSimulator(folder(), networkJson(), kCycle, {"--turnaround-ms", "1"}, route());
        ASSERT_TRUE(network.error.isEmpty()) << network.error.toStdString();
        sim = std::move(network.sim);

        measurement = std::make_unique<TMeasurement>(host, *documents, onlineExport, target);
        measurement->setClock(&clock);
        measurement->peers().cycleEnded = [this] { ++cycles; };
        measurement->peers().backup = [this](const QString& file) { backedUp << QFileInfo(file).fileName(); };
        // The test clock starts 25 s before the end of today.
        std::int32_t start = 0;
        ft::ErmittleDateiname(ft::kPeriodDay, ft::rlm().GMD(), start, dayEnd);
        clock.now_ = dayEnd + 1 - 25;
        documents->setName(folder() + "m.VRG");
        if (route() == ixonsim::testing::Route::Ser2net)
            reachTheNetworkThroughItsServer();
    }
    // The simulated network of the test, and how the program reaches it.
    virtual QByteArray networkJson() const { return kOneLogger; }
    virtual ixonsim::testing::Route route() const { return ixonsim::testing::Route::SocatPty; }

    void TearDown() override {
        if (measurement && measurement->measuring()) {
            measurement->MessungstoppenClick();
            until([this] { return !measurement->measuring(); });
        }
        testsupport::endFailingSavesOfTheTest(savingFailedBefore);
        measurement.reset();
        sim.reset();
        documents.reset();
        objects.reset();
        platform::setMainMessageTarget(0);
        mainServices() = MainServices{};
        foundation::settings::WriteIniInteger("ZEIT", "CYCLEDELAYWAIT", 0);
        foundation::settings::RequeryZeit();
        platform::setTickClock(nullptr);
        ProgramDirTest::TearDown();
    }

    // Saving into the day's part files every fifth cycle, the online text export on or off; answers the
    // name of today's part file.
    QString saveIntoDayParts(bool textExport) {
        foundation::settings::INIsetSave({5, true, true});
        foundation::settings::INIgetSave();
        foundation::settings::DaylySetSave(ft::kPeriodDay, textExport, QString(), false);
        foundation::settings::DaylyGetSave();
        std::int32_t from = 0;
        std::int32_t to = 0;
        return TDocuments::ErmittleDateiname(ft::kPeriodDay, dayEnd - 5, from, to);
    }

    void start() {
        measurement->MessungstartenClick();
        ASSERT_TRUE(measurement->measuring());
    }
    // The grid point of cycle n (n from 1): 20 s, 10 s, 0 s before the day's end and on.
    std::int32_t grid(int n) const { return dayEnd + 1 - 30 + n * kCycle; }
    // Moves the clock to the time and waits for the cycle's after-cycle work and for the controller
    // to have taken its next due time from the clock (just after the cycle, on the cycle thread).
    void cycleAt(std::int32_t time, int expected) {
        clock.now_ = time;
        ASSERT_TRUE(until([&] { return cycles >= expected; })) << expected;
        ASSERT_TRUE(until([] { return !foundation::app::GlobalNotify()->SteuerCallMessung(); }));
        idle();
    }
    // The grid point of cycle k (k from 1) of the runs that begin 300 s before the day's end.
    std::int32_t earlyGrid(int k) const { return dayEnd + 1 - 300 + k * kCycle; }
    // A fresh program start that measures: the document opened is not the part file, the lines are
    // empty; the measurement starts before cycle firstCycle, measures count cycles and, when `end`,
    // is ended.
    void measureAfterAFreshStart(int firstCycle, int count, bool end = true) {
        documents->setName(folder() + "m.VRG");
        measuring::list::MultiLine().deleteAllDaten();
        clock.now_ = earlyGrid(firstCycle) - 5;
        start();
        for (int k = firstCycle; k < firstCycle + count; ++k)
            cycleAt(earlyGrid(k), cycles + 1);
        if (!end)
            return;
        measurement->MessungstoppenClick();
        ASSERT_TRUE(until([this] { return !measurement->measuring(); }));
    }
    // Runs the main thread's events until done() holds; false after 20 s of ticks of the short clock,
    // which stand while the test's processes have work, so a starved machine does not run it out.
    bool until(const std::function<bool()>& done) const {
        return testsupport::pumpUntil(done, shortTicks, 1000);
    }
    // Lets the cycle thread and the main thread run a while without moving the clock.
    static void idle() {
        testsupport::pumpUntil([] { return false; }, 300);
    }
    static QString restartDocument() {
        return foundation::settings::fReadIniString(TMeasurement::restartRecordFile(), "NEUSTART", "DATEI",
                                                    "<none>");
    }
    // The power goes while the program runs: nothing more is saved, the files stay as they are. The
    // measurement comes again as after the next program start.
    void cutPower() {
        measurement.reset();
        // What the measurement had posted to the main thread goes with it, and the events it held.
        QCoreApplication::removePostedEvents(&target);
        if (events::tEventFile* store = events::eventFile()) {
            store->Clear();
            store->SetFileName(QString());
        }
        foundation::app::GlobalNotify()->setMessungLaeuft(false);
        foundation::app::GlobalNotify()->setMeasurementStarted(false);
        measuring::relay::RelaisContainer().BeendeMessung();
        if (measuring::list::MultiLine().Messung())
            measuring::list::MultiLine().BeendeMessung();
        logger::protocol::timeQueue().Beende();
        logger::protocol::Trans().SetOpen(false);

        measurement = std::make_unique<TMeasurement>(host, *documents, onlineExport, target);
        measurement->setClock(&clock);
        measurement->peers().cycleEnded = [this] { ++cycles; };
    }
    // The program's line goes to the serial-port server in front of the network; the server's reset
    // port is a stand-in that only takes connections.
    void reachTheNetworkThroughItsServer() {
        foundation::settings::WriteIniBoolean("COMSETTINGS", "TCPIP", true);
        foundation::settings::WriteIniString("COMSETTINGS", "HOST", "127.0.0.1");
        foundation::settings::WriteIniString("COMSETTINGS", "PORT", QString::number(sim->port()));
        resetStandIn.emplace();
        logger::connect::ConnectionManager().setServerResetPort(resetStandIn->port());
    }
    void giveTheLineASample() {
        measuring::line::TWertRecord r;
        measuring::line::BelegeWertRecord(r, 1000, 0, 5.0);
        measuring::list::MultiLine().FindALineByDeviceAndChannel(1, 1)->AddDatenNoAction(1, r);
    }

    testsupport::IdleTickClock shortTicks{std::chrono::milliseconds(20)};
    std::unique_ptr<ProgramObjects> objects;
    platform::MessageTarget target;
    RecordingDocumentHost documentHost;  // its questions answered No unless a test says otherwise
    std::unique_ptr<TDocuments> documents;
    OnlineTextExport onlineExport;
    RecordingMeasurementHost host;
    HandClock clock;
    std::unique_ptr<SimulatorProcess> sim;
    std::unique_ptr<TMeasurement> measurement;
    std::optional<rig::ConnectionCounter> resetStandIn;  // on the server route only
    std::atomic<int> cycles{0};
    int fileErrors = 0;
    QStringList backedUp;
    std::int32_t dayEnd = 0;
    bool savingFailedBefore = false;  // as the test found the program's saving
};

}  // namespace mainwindow::measurement_test
