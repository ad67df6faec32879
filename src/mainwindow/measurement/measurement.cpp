#include "mainwindow/measurement/measurement.h"

#include "foundation/app/compare_time_thread.h"
#include "foundation/app/global_notify.h"
#include "foundation/services.h"
#include "foundation/settings/accessors.h"
#include "foundation/settings/ini.h"
#include "foundation/settings/ini_document.h"
#include "foundation/settings/program_folder.h"
#include "foundation/text/lang.h"
#include "foundation/time/markers.h"
#include "foundation/time/rlm.h"
#include "foundation/util/file_sync.h"
#include "logger/connect/connection_manager.h"
#include "logger/protocol/clock_throttle.h"
#include "logger/protocol/transfer.h"
#include "logger/services.h"
#include "logger/setup/cycle_settings.h"
#include "logger/tables/systemtabelle.h"
#include "logger/tables/zentral_aktor.h"
#include "mainwindow/documents/documents.h"
#include "mainwindow/measurement/extended_export.h"
#include "mainwindow/measurement/online_export.h"
#include "mainwindow/measurement/restart_failure.h"
#include "mainwindow/measurement/start_refusal.h"
#include "mainwindow/program/program_events.h"
#include "mainwindow/program/program_flags.h"
#include "measuring/cycle/cycle_thread.h"
#include "measuring/cycle/program_cycle.h"
#include "measuring/cycle/steuer.h"
#include "measuring/list/multi_line.h"
#include "measuring/list/stored_cycle.h"
#include "measuring/relay/relais.h"
#include "platform/tick_clock.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QScopeGuard>

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace mainwindow {

namespace {

namespace msg = foundation::main_messages;
using foundation::text::GetText;
namespace ft = foundation::time;

constexpr int kStopRetryMs = 250;
constexpr int kWatchdogMs = 10000;
constexpr int kLineWaitMs = 1000;
constexpr std::int32_t kSecondsPerDay = 86400;
constexpr std::int32_t kShortCycleMargin = 3;
constexpr auto kPreWaitSlice = std::chrono::milliseconds(100);

foundation::app::tGlobalNotifyObject* measurementHub() {
    return foundation::app::GlobalNotify();
}

// How long the actuators wait for the next heartbeat before they raise the alarm themselves: a cycle
// with its pre-wait and a margin; a slow modem line gets a fixed margin, a TCP line two cycles.
std::int32_t actuatorSupervisionSeconds(const logger::protocol::TTransfer& engine, std::int32_t cycle,
                                        std::int32_t preWait) {
    if (engine.UsesModem() && cycle > 20)
        return preWait + 20;
    if (engine.UsesTCPIP())
        return 2 * cycle + 5 + preWait;
    return cycle + preWait + 5;
}

}  // namespace

TMeasurement::TMeasurement(MeasurementHost& host, TDocuments& documents, OnlineTextExport& onlineExport,
                           platform::MessageTarget& target)
    : host_(host),
      documents_(documents),
      onlineExport_(onlineExport),
      target_(target),
      ownClock_(std::make_unique<measuring::cycle::RlmCycleClock>()),
      clock_(ownClock_.get()),
      cycleSettings_(std::make_unique<measuring::cycle::ProgramCycleSettings>()),
      timeQueue_(std::make_unique<measuring::cycle::ProgramTimeQueue>()),
      answers_([this](const QString& line) { logOnMainThread(line); },
               [](std::int32_t time) { return ft::rlm().ReturnDateTimeString(time); }) {
    watchdogTimer_.setInterval(kWatchdogMs);
    QObject::connect(&watchdogTimer_, &QTimer::timeout, &target_,
                     [this] { target_.post(msg::kWatchdogStamp); });
    endeTimer_.setSingleShot(true);
    endeTimer_.setInterval(kStopRetryMs);
    QObject::connect(&endeTimer_, &QTimer::timeout, &target_, [this] { target_.post(msg::kStop); });
    lineWait_.setSingleShot(true);
    lineWait_.setInterval(kLineWaitMs);
    QObject::connect(&lineWait_, &QTimer::timeout, &target_, [this] {
        // A start by hand or a request to end ends the wait.
        if (waitingForLine_ && !endingOnRequest && !measuring())
            startRestarted();
    });
    stamp_.setLog([this](const QString& line) {
        if (peers_.log)
            peers_.log(line);
    });
    installHandlers();
}

TMeasurement::~TMeasurement() {
    watchdogTimer_.stop();
    endeTimer_.stop();
    lineWait_.stop();
    setHoldCycle(true);
    if (cycleThread_)
        cycleThread_->requestStop();
    cycleThread_.reset();
    if (clockWatch_)
        clockWatch_->Terminate();
    for (int message : {msg::kStop, msg::kAfterCycle, msg::kClockJumped, msg::kWatchdogStamp, msg::kRestart,
                        msg::kPartName})
        target_.setHandler(message, {});
}

void TMeasurement::setClock(measuring::cycle::CycleClock* clock) {
    clock_ = clock ? clock : ownClock_.get();
}

void TMeasurement::installHandlers() {
    auto on = [this](int message, std::function<void()> handler) {
        target_.setHandler(message, [h = std::move(handler)](platform::WParam, platform::LParam) {
            h();
            return platform::LResult{0};
        });
    };
    on(msg::kStop, [this] { WMMessungstopppenClick(); });
    target_.setHandler(msg::kAfterCycle, [this](platform::WParam, platform::LParam cycleTime) {
        wmAfterCycle(static_cast<std::int32_t>(cycleTime));
        return platform::LResult{0};
    });
    on(msg::kClockJumped, [this] { wmInternalTimeChange(); });
    on(msg::kWatchdogStamp, [this] { wmAliveMessage(); });
    on(msg::kRestart, [this] { wmRestartMessung(); });
    on(msg::kPartName, [this] { documents_.setName(lastPartName()); });
}

bool TMeasurement::measuring() const {
    return measurementHub() && measurementHub()->MessungLaeuft();
}

QString TMeasurement::lastPartName() const {
    std::lock_guard guard(partNameLock_);
    return lastPartName_;
}

void TMeasurement::setHoldCycle(bool hold) {
    {
        std::lock_guard guard(holdLock_);
        holdCycle_ = hold;
        if (hold)
            ++holdsSet_;
    }
    holdWake_.notify_all();
}

// ---- start -------------------------------------------------------------------------------------

void TMeasurement::MessungstartenClick() {
    onlineExport_.forgetLastFile();
    StartMTO();
}

void TMeasurement::StartMTO() {
    bool idle = false;
    if (measuring() || !startBusy_.compare_exchange_strong(idle, true))
        return;
    measurementStarting = true;
    const auto clearBusy = qScopeGuard([this] {
        startBusy_ = false;
        measurementStarting = false;
        // Asked to end while the start talked to the loggers: what it started ends, as any
        // measurement does on that request.
        if (endingOnRequest)
            MessungstoppenClick();
    });
    logger::tables::TSystemtabelle& tables = logger::tables::SystemTables();
    if (tables.MehrAlsEineTabelleBrauchteinModem()) {
        host_.error(GetText(1964, QStringLiteral("StResMultiModem")));
        return;
    }
    logger::protocol::TTransfer& engine = logger::protocol::Trans();
    // Nobody may be there to close a box at a restart: the engine shows no error of its own then.
    engine.OpenShouldHandleExceptions(!restarting_);
    if (!engine.getOpen())
        engine.SetOpen(true);
    if (!engine.getOpen()) {
        // The engine has shown its own error; a start without anyone to see it (/I) must leave a line
        // in the text log too, at once. A restart then waits for the line (a USB adapter that comes a
        // few seconds after the system started) and measures once it is there; it says so once.
        if (!waitingForLine_ || !restarting_) {
            const QString report = engine.connectionManager().lastErrorText().simplified();
            // A restart goes on trying: its notice says so and stays only while it waits.
            const QString key =
                restarting_ ? QStringLiteral("StResStartLineWaiting") : QStringLiteral("StResStartLineClosed");
            const QString text = GetText(0, key).arg(report);
            logger::logfileAdd({text});
            if (restarting_) {
                host_.lineWaitNotice(text);
                lineMissingSince_ = clock_.load()->now();
            }
        }
        if (restarting_) {
            waitingForLine_ = true;
            lineWait_.start();
        } else {
            endLineWait();  // a start by hand that finds no line either ends the waiting
        }
        return;
    }
    endLineWait();
    engine.clearReadoutCancel();
    QStringList errors;
    bool failed = false;
    bool checksumMismatch = false;
    logger::tables::TSystemtabelle::CheckCounts counts;
    QString port;
    for (int i = 0; i < tables.OnlineTabCount() && !failed; ++i) {
        QString name;
        const std::shared_ptr<logger::tables::tIxonArray> network = tables.MapInView(i, name, false);
        if (!network) {
            failed = true;
        } else if (!tables.IsAllSameCRC(*network, errors, true, &counts)) {
            failed = true;
            checksumMismatch = true;
            port = networkPort(*network);
        }
    }
    if (!failed) {
        // Taken before the cycle below follows the loggers' storage rate: that is the start's own
        // change, which the part keeps; only what the user changed is worth a question.
        const bool changedByUser = documents_.NeedToSave();
        logger::setup::Zyklus().SetZyklusZeit(tables.getSmallestSaveRate() / 1000);
        MessungstartenInnenClick(changedByUser);
        return;
    }
    engine.SetOpen(false);
    host_.startButtonUp();
    if (engine.readoutCancelled()) {
        // The user gave up waiting for the devices: nothing started, and nothing failed either.
        logger::logfileAdd({GetText(0, QStringLiteral("StResStartCheckCancelled"))});
        return;
    }
    if (checksumMismatch) {
        if (foundation::settings::GetIntelligentCheck()) {
            // The differences, then that nothing started and how to go on.
            errors << QString() << refusedStartAdvice(counts, port);
            host_.configurationErrors(errors);
        }
        else
            host_.warning(GetText(1414, QStringLiteral("StResIxonCantStart")));
    }
}

void TMeasurement::endLineWait() {
    if (std::exchange(waitingForLine_, false))
        host_.lineWaitOver();
}

void TMeasurement::MessungstartenInnenClick(bool documentChanged) {
    if (measuring())
        return;
    const std::optional<std::int32_t> lineMissingSince = std::exchange(lineMissingSince_, std::nullopt);
    if (peers_.diagramsAgreeToStart && !peers_.diagramsAgreeToStart())
        return;
    measuring::list::tMultiLine& lines = measuring::list::MultiLine();
    // Every question on the way in can still call the start off, with nothing changed.
    const auto calledOff = [this] {
        host_.startButtonUp();
        endCleanUp(false);
    };
    bool askedToSave = false;
    if (!restarting_ && lines.HasDatas()) {
        switch (host_.appendQuestion(GetText(1006, QStringLiteral("StResAppend")))) {
            case MeasurementHost::Answer::No:
                if (!documents_.SollSpeichern(true)) {
                    calledOff();
                    return;
                }
                askedToSave = true;
                lines.deleteAllDaten();
                if (peers_.deleteDiagramData)
                    peers_.deleteDiagramData();
                documents_.setName(QString());
                break;
            case MeasurementHost::Answer::Cancel:
                calledOff();
                return;
            case MeasurementHost::Answer::Yes:
                break;
        }
    }
    // Measuring into part files leaves the document for the day's part: a change not saved yet would
    // go into the part alone.
    const bool intoParts = foundation::settings::keptSaveSettings().saveAsPart;
    if (!restarting_ && !askedToSave && documentChanged && intoParts && !documents_.SollSpeichern(true)) {
        calledOff();
        return;
    }
    if (!intoParts && !documents_.hasName()) {
        documents_.SpeichernClick();
        if (!documents_.hasName()) {
            host_.warning(GetText(1077, QStringLiteral("StResKonfigNoName")));
            host_.startButtonUp();
            endCleanUp(false);
            return;
        }
    }

    if (measurementHub())
        measurementHub()->setMessungLaeuft(true);
    host_.menuRefresh();
    openFailed_ = false;
    // The relays take their start state; the diagram manager starts the lines with its diagrams,
    // without it the lines start alone.
    measuring::relay::RelaisContainer().StartMessung();
    if (peers_.diagramsStart)
        peers_.diagramsStart();
    if (!lines.Messung())
        lines.StartMessung();
    if (openFailed_) {
        endCleanUp(false);
        return;
    }
    // Taken before the run has events of its own; its first part decides what becomes of them.
    eventsBeforeTheRun_ = intoParts ? markEventsBeforeTheRun() : std::nullopt;
    logger::tables::SystemTables().SendUhrZeit(nullptr, false, true, false);
    logger::tables::TZAManager& actuators = logger::tables::aZentralAktor();
    actuators.HangOn();
    actuators.sendAlarmzeitTeleFuerAlle(
        actuatorSupervisionSeconds(logger::protocol::Trans(), logger::setup::Zyklus().getZyklusZeit(),
                                   foundation::settings::cachedSettings().cycleDelayWait));
    if (!restarting_)
        actuators.SendeFuerAlle(logger::tables::aktor::kReset);

    host_.showPanels(true);
    steuer_ = std::make_unique<measuring::cycle::TSteuer>(*cycleSettings_, *timeQueue_, *clock_.load());
    steuer_->setOnMessung([this](measuring::cycle::TSteuer&) { return TSTMessung(); });
    steuer_->setOnUpdate([this](measuring::cycle::TSteuer& steuer) {
        // The statistics callback reads the controller it is called by.
        if (!measuring() || holdCycle_)
            return;
        MeasurementPanels panels;
        const std::int32_t s = steuer.SecsToNext();
        if (s / kSecondsPerDay > 0)
            panels.time = QString::number(s / kSecondsPerDay) + QLatin1Char(' ');
        panels.time += ft::rlm().ReturnTimeString(s % kSecondsPerDay);
        panels.clock = ft::rlm().ReturnDateTimeString(clock_.load()->now());
        panels.hint = steuer.State() == 1 ? GetText(1003, QStringLiteral("StResCountDown"))
                                          : GetText(1004, QStringLiteral("StResNextCycle"));
        publishPanels(panels);
        TSTUpDateStats();
    });
    steuer_->setOnEnde([this](measuring::cycle::TSteuer&) { MessungstoppenClick(); });
    steuer_->setOnSkipped([this](measuring::cycle::TSteuer&, std::int32_t first, std::int32_t last) {
        reportSkippedCycles(first, last);
    });
    steuer_->setOnClockSet([this](measuring::cycle::TSteuer& steuer, std::int32_t from, std::int32_t to) {
        reportClockSet(from, to);
        // With a grid the controller has the next cycle's time; without one a cycle takes the clock's.
        const bool onGrid = steuer.State() == 2 && logger::setup::Zyklus().getZyklusZeit() > 0;
        if (to < from)
            keepAtClockSetBack(onGrid ? steuer.NextMess() : to);
    });
    lastStamp_ = ft::kInvalidTime;
    logger::protocol::timeQueue().Start();
    steuer_->Initialize();
    cyclesMissedSince_ = lineMissingSince.value_or(ft::kInvalidTime);

    waitForClockStep();
    setHoldCycle(false);
    // The watcher reads the system clock: someone setting it is what it is there for.
    clockWatch_ = new foundation::app::TCompareTimeThread();
    clockWatch_->setFreeOnTerminate(true);
    clockWatch_->CallerHandle(target_.handle());
    cycleThread_ = std::make_unique<measuring::cycle::CycleThread>([this] {
        logger::protocol::Trans().resetMessTimer();
        if (measuring() && steuer_)
            steuer_->doUpDate();
    });
    cycleThread_->start();
    clockWatch_->Resume();
    clockWatchRunning_ = true;

    writeRestartRecord(documents_.name());
    stampOwner_.take();
    stamp_.begin(clock_.load()->now());
    answers_.reset();
    watchdogTimer_.start();

    cyclesSinceSave_ = 0;
    stopAttempts_ = 0;
    suppressPartPrint_ = true;
    forcePartSave_ = true;
    if (measurementHub())
        measurementHub()->setMeasurementStarted(true);
    writeUserActionEvent(user_action::kMeasurementStarted);
    extendedExport().PrepareOnlineExtended();
}

// The watcher starts at a step of the clock, so its first reading is a whole second.
void TMeasurement::waitForClockStep() {
    measuring::cycle::CycleClock* clock = clock_.load();
    if (clock != ownClock_.get())
        return;  // a test's clock moves by hand
    const std::int32_t now = clock->now();
    while (clock->now() == now)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// ---- the cycle thread ----------------------------------------------------------------------------

bool TMeasurement::TSTMessung() {
    bool idle = false;
    if (!cycleBusy_.compare_exchange_strong(idle, true))
        return true;  // the cycle counts as done
    if (!measuring()) {
        cycleBusy_ = false;
        return true;
    }
    if (holdCycle_) {
        cycleBusy_ = false;
        return false;  // tried again at the next tick
    }
    try {
        preWaitAndMeasure();
    } catch (const std::exception& e) {
        // One failed cycle; the next one runs normally. The log hears of it on the main thread.
        logOnMainThread(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        logOnMainThread(QStringLiteral("A measuring cycle failed."));
    }
    cycleBusy_ = false;
    publishColour(kPanelButtonFace);
    return true;
}

void TMeasurement::preWaitAndMeasure() {
    measuring::list::tMultiLine& lines = measuring::list::MultiLine();
    measuring::cycle::CycleClock& clock = *clock_.load();
    if (peers_.diagramsBeforeCycle)
        peers_.diagramsBeforeCycle();  // the lines' step comes with it
    else
        lines.BeforeCycle();

    const std::int32_t delay = foundation::settings::cachedSettings().cycleDelayWait;
    if (delay > 0) {
        const std::int32_t cycle = logger::setup::Zyklus().getZyklusZeit();
        const std::int32_t wait = cycle < delay ? cycle - kShortCycleMargin : delay;
        // Real time: someone setting the clock neither stretches nor cuts the wait.
        const std::int64_t end = clock.monotonicMs() + std::int64_t{std::max(wait, 0)} * 1000;
        const std::uint64_t holdsBefore = holdsSet_;
        publishColour(kPanelPreWait);
        std::unique_lock lock(holdLock_);
        // A stop ends the cycle at once, also one whose hold is already released.
        const auto held = [&] { return holdCycle_ || holdsSet_ != holdsBefore; };
        while (clock.monotonicMs() < end) {
            if (held())
                return;
            holdWake_.wait_for(lock, kPreWaitSlice);
        }
        if (held())
            return;
        lock.unlock();
        publishColour(kPanelButtonFace);
    }
    logger::protocol::TTransfer& engine = logger::protocol::Trans();
    // The engine's stop flag is the previous end's until it is cleared here. An end that came before
    // this point set it with the hold first, so the hold tells of it: the cycle is dropped before it
    // measures, instead of measuring with the end's flag cleared and being cut at random by the end's
    // next try.
    engine.setStopMeasurement(false);
    if (holdCycle_)
        return;
    publishColour(kPanelMeasuring);
    const std::int32_t stamp = clock.held();
    if (std::optional<QString> missed = takeCyclesMissedForTheLine(stamp))
        logOnMainThread(std::move(*missed));
    // A cycle not later than the last one stored (the clock was set back) would put its samples behind
    // later ones: the main thread first keeps what is stored and starts the document anew. That is
    // done at the step, before the cycle; this is for a keep that a stop in progress held off.
    if (lastStamp_ != ft::kInvalidTime && stamp <= lastStamp_)
        target_.sendCall([this, stamp] { startAnewAfterClockSetBack(stamp); });
    lastStamp_ = stamp;
    logger::protocol::timeQueue().PushTime(stamp);

    logger::tables::TSystemtabelle& tables = logger::tables::SystemTables();
    // The cycle has its cycle time to reach its loggers; a value is never stored under a time long past.
    // On a grid its own time ends at the next grid point, on the clock that stamps its samples.
    const std::int32_t grid = logger::setup::Zyklus().getZyklusZeit();
    std::function<bool()> gridPointPassed;
    if (grid > 0)
        gridPointPassed = [&clock, next = std::int64_t{stamp} + grid] { return clock.now() >= next; };
    engine.startCycle(platform::tickClock().now() + platform::secondsToTicks(std::max<std::int32_t>(grid, 1)),
                      std::move(gridPointPassed));
    const auto cycleOver = qScopeGuard([&engine] { engine.endCycle(); });
    const int count = tables.OnlineTabCount();
    for (int i = 0; i < count && !engine.stopMeasurement(); ++i) {
        QString name;
        const std::shared_ptr<logger::tables::tIxonArray> network = tables.MapInView(i, name, false);
        if (!network)
            continue;
        const std::optional<bool> answered = measureNetwork(
            engine, [&] { lines.MesseAlleIxon(*network); }, [&] { lines.AllSensBroken(*network); });
        answers_.note(name, answered, clock.held());
    }
    // An end cut the cycle short: some lines were read, others not. The cycle is dropped whole, from
    // the document and the export alike; the end saves what the cycles before it stored.
    if (engine.stopMeasurement()) {
        measuring::list::dropCutCycle(lines);
        return;
    }
    answers_.cycleRan();
    lines.BerechnungenNachZyklus();
    measuring::list::keepCycleRow(lines, clock.held());
    tables.OnlineSendUhrzeit();
    if (count > 0) {
        QString name;
        tables.MapInView(0, name, false);
    }
    ++cyclesSinceSave_;
    // The after-cycle work may run after the next cycle has taken its time: it gets its own cycle's.
    // The end waits for it, so that the last save holds every exported cycle and the export every
    // saved one.
    ++afterCyclesDue_;
    target_.post(msg::kAfterCycle, 0, static_cast<platform::LParam>(clock.held()));
}

void TMeasurement::logOnMainThread(QString line) {
    target_.postCall(queuedCalls_, [this, line = std::move(line)] {
        if (peers_.log)
            peers_.log(line);
    });
}

// Cycles that came too late to run (a starved cycle thread, or one that waited for a busy main thread)
// are skipped as the cycle grid says; the log names them, so that a gap in the data is explained.
void TMeasurement::reportSkippedCycles(std::int32_t first, std::int32_t last) {
    const std::int32_t cycle = std::max<std::int32_t>(logger::setup::Zyklus().getZyklusZeit(), 1);
    const std::int32_t count = (last - first) / cycle + 1;
    answers_.takeSkipped(first, last, count);
}

// A restart that waited for its line names the cycles that came meanwhile, as any cycles not measured:
// from the first grid point after it tried to start to the last one before its first cycle. That cycle
// tells, not the start time: a first tick that comes late measures in a later grid point.
std::optional<QString> TMeasurement::takeCyclesMissedForTheLine(std::optional<std::int32_t> firstCycle) {
    const std::int32_t since = cyclesMissedSince_.exchange(ft::kInvalidTime);
    if (since == ft::kInvalidTime)
        return std::nullopt;
    const std::int32_t cycle = logger::setup::Zyklus().getZyklusZeit();
    if (!firstCycle)
        firstCycle = cycle > 0 ? cycleSettings_->getAnfangsZeit() : steuer_->NextMess();
    return missedCyclesLine(since, *firstCycle, cycle,
                            [](std::int32_t time) { return ft::rlm().ReturnDateTimeString(time); });
}

// The modem keep-alive of the statistics callback (cycle thread).
void TMeasurement::TSTUpDateStats() {
    logger::protocol::TTransfer& engine = logger::protocol::Trans();
    if (!engine.UsesModem())
        return;
    const auto now = std::chrono::steady_clock::now();
    static std::atomic<std::int64_t> due{0};
    const std::int64_t ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    if (ms < due.load())
        return;
    due = ms + 15000;
    logger::tables::aZentralAktor().OnCycle();
    logger::tables::SystemTables().HalteDasModemAmLeben();
}

void TMeasurement::publishPanels(const MeasurementPanels& panels) {
    target_.postCall(queuedCalls_, [this, panels] { host_.paintPanels(panels); });
}

void TMeasurement::publishColour(std::uint32_t colorref) {
    target_.postCall(queuedCalls_, [this, colorref] { host_.timePanelColour(colorref); });
}

// ---- after the cycle (main thread) ---------------------------------------------------------------

void TMeasurement::wmAfterCycle(std::int32_t cycleTime) {
    foundation::app::tGlobalNotifyObject* hub = measurementHub();
    if (hub)
        hub->SetSteuerCallMessung(true);
    const auto clearFlag = qScopeGuard([this, hub] {
        if (hub)
            hub->SetSteuerCallMessung(false);
        --afterCyclesDue_;
    });
    try {
        measuring::list::tMultiLine& lines = measuring::list::MultiLine();
        if (peers_.diagramsAfterCycle)
            peers_.diagramsAfterCycle();  // the lines' step comes with it
        else
            lines.AfterCycle();
        lines.collectRetired();
        if (measuring())
            logger::tables::aZentralAktor().AfterCycle();  // the switches deferred during the cycle
        afterCycleSave(cycleTime);
        if (!jobInstance() && peers_.cycleEnded)
            peers_.cycleEnded();
    } catch (const std::exception& e) {
        if (peers_.log)
            peers_.log(QString::fromLocal8Bit(e.what()));
    }
    // The cycle's export rows and trace lines are on the disk once its work is done, as its document is.
    foundation::util::syncAppendedFiles();
}

void TMeasurement::afterCycleSave(std::int32_t cycleTime) {
    const foundation::settings::SaveSettings& save = foundation::settings::keptSaveSettings();
    // While the extended online export is on, it writes the cycle instead of the plain text export.
    const bool extendedOn = ExtendedExport::IsOnlineExtended();
    if (save.saveAsPart) {
        cyclesSinceSave_ = 0;
        const bool switched = partSave(cycleTime);
        if (foundation::settings::GetOnlineAscii() && !extendedOn)
            onlineExport_.PrepareOnlineAscii(documents_.name(), lastPartName(), switched, cycleTime);
    } else if (save.saveAfterInit && cyclesSinceSave_ >= save.saveAfter) {
        documents_.ThreadSpeichereDatei();
        if (peers_.singleDiagramFiles)
            peers_.singleDiagramFiles();
        cyclesSinceSave_ = 0;
    }
    if (extendedOn) {
        const QString part = lastPartName();
        extendedExport().OnlineExtendedExport(part.isEmpty() ? documents_.name() : part);
    }
}

// ---- clock jumps, cycle changes, watchdog, restart --------------------------------------------------

void TMeasurement::CycleChange() {
    if (!measuring() || !steuer_)
        return;
    steuer_->SetMustInitialize(true);
    const auto clear = qScopeGuard([this] { steuer_->SetMustInitialize(false); });
    logger::setup::Zyklus().SetAnfangsZeit(ft::kInvalidTime);
    steuer_->Initialize();
}

void TMeasurement::wmAliveMessage() {
    stamp_.write(clock_.load()->now());
}

void TMeasurement::wmRestartMessung() {
    // Asked to end before the restart came round: the interruption stays on record for the next start.
    if (endingOnRequest)
        return;
    // The stamp of a measurement that another instance runs in this folder is alive: there was no
    // interruption, and its stamp and events are that instance's. Measuring the same document twice
    // would only fail at the port or write over the other's files.
    if (foundation::app::stampOwnedElsewhere(stampOwner_)) {
        const QString text = GetText(0, QStringLiteral("StResRestartFolderMeasured"))
                                 .arg(QDir::toNativeSeparators(foundation::settings::programmPfad()));
        if (peers_.log)
            peers_.log(text);
        host_.notice(text);
        return;
    }
    const std::int32_t now = clock_.load()->now();
    const std::optional<std::int32_t> since = interruptedSince(now, logger::setup::Zyklus().getZyklusZeit());
    if (since && !failureRecorded(*since)) {
        const QString unsaved = recordSystemFailure(*since, now, documents_.name());
        if (!unsaved.isEmpty() && peers_.log)
            peers_.log(unsaved);
    }
    // Measuring into parts, the restart goes on in the part of now, which the restart record and the
    // new stamp come to name: the failure is in its event file before either changes.
    if (since && foundation::settings::keptSaveSettings().saveAsPart) {
        std::int32_t start = 0;
        std::int32_t end = 0;
        const QString part = TDocuments::ErmittleDateiname(foundation::settings::keptPeriodicSettings().period,
                                                           now, start, end);
        const QString unsaved = recordFailureInPart(*since, part);
        if (!unsaved.isEmpty() && peers_.log)
            peers_.log(unsaved);
    }
    // The stamp stays until the restarted measurement's first stamp replaces it in one rename: a cut
    // at any moment of the restart leaves the stamp of this failure (found recorded, not recorded
    // again) or the new measurement's own.
    startRestarted();
}

void TMeasurement::startRestarted() {
    restarting_ = true;
    restartInProgress = true;
    foundation::g_automaticRestart = true;
    const auto done = qScopeGuard([this] {
        restarting_ = false;
        restartInProgress = false;
        foundation::g_automaticRestart = false;
    });
    MessungstartenClick();
}

}  // namespace mainwindow
