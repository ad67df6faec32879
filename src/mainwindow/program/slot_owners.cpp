/*
 * Connects the measuring and events libraries to the objects that can answer them: the system
 * tables, the actuator manager, the line list and the formula lines. Small adapter classes present
 * these objects through the interfaces the alarm code expects, and lambdas fill the remaining
 * service slots. The measuring slots are wired first and the events slots after them. One unwiring
 * call clears both sets and must come while the formula lines still exist, because a slot refers
 * to them.
 */
#include "mainwindow/program/slot_owners.h"

#include "events/eventlog/eventlog_services.h"
#include "events/eventlog/rp_dunmore.h"
#include "events/services.h"
#include "foundation/settings/accessors.h"
#include "foundation/time/markers.h"
#include "logger/tables/ixon_array.h"
#include "logger/tables/systemtabelle.h"
#include "logger/tables/zentral_aktor.h"
#include "mainwindow/program/program_flags.h"
#include "measuring/formula/formula_lines.h"
#include "measuring/formula/line_source.h"
#include "measuring/list/multi_line.h"
#include "measuring/services.h"

#include <QCoreApplication>
#include <QThread>

#include <map>
#include <memory>

namespace mainwindow {

namespace {

namespace ft = foundation::time;
using logger::tables::tIxonArray;
using logger::tables::tZentralAktor;
using measuring::line::TDLine;

// The alarm code's view of the system tables: a network is its tIxonArray.
class ProgramNetworks final : public events::SystemTables {
public:
    // The network goes out as a plain pointer, which gives the alarm code no share in its
    // ownership.
    events::Network FindeIxonArrayForCanID(std::int16_t canId) override {
        return logger::tables::SystemTables().FindeIxonArrayForCanID(canId).get();
    }
    int GetCount() override { return logger::tables::SystemTables().GetCount(); }
    events::Network getZAIxonArray(int index) override {
        return logger::tables::SystemTables().getZAIxonArray(index).get();
    }
};

// Shares ownership of the actuator, so a command sent through the view reaches a live object even
// after the manager has let go of it.
class ProgramActuator final : public events::ZentralAktor {
public:
    explicit ProgramActuator(std::shared_ptr<tZentralAktor> actuator) : actuator_(std::move(actuator)) {}
    void SendRelaisBefehl(std::uint8_t command, bool force) override {
        actuator_->SendRelaisBefehl(command, force);
    }
    // A count of 1 means the view's own pointer is the last one left, so the manager no longer
    // holds the actuator.
    bool onlyHolder() const { return actuator_.use_count() == 1; }

private:
    std::shared_ptr<tZentralAktor> actuator_;
};

// The alarm code's view of the actuator manager. Each actuator keeps one view while the manager
// holds it; views of actuators the manager dropped go at the next look-up.
class ProgramActuators final : public events::ActuatorManager {
public:
    // The cast is right only for networks that came from ProgramNetworks, which hands out
    // tIxonArray pointers. A null network has no actuator.
    events::ZentralAktor* GAForGruppe(events::Network network, std::uint8_t group) override {
        return network ? view(logger::tables::aZentralAktor().GAForGruppe(*static_cast<const tIxonArray*>(network),
                                                                         group))
                       : nullptr;
    }
    events::ZentralAktor* ZAForIxonArray(events::Network network) override {
        return network ? view(logger::tables::aZentralAktor().ZAForIxonArray(*static_cast<const tIxonArray*>(network)))
                       : nullptr;
    }
    events::ZentralAktor* ZAForCanID(std::int16_t canId) override {
        return view(logger::tables::aZentralAktor().ZAForCanID(canId));
    }

private:
    // The returned view belongs to the map. It stays valid until a look-up after the manager's
    // drop removes it, so callers should fetch it anew rather than keep it.
    events::ZentralAktor* view(std::shared_ptr<tZentralAktor> actuator) {
        // The actuator just looked up is also held by the parameter, so its count is at least 2 if
        // it already has a view, and that view survives the sweep. The sweep runs even when the
        // look-up found nothing.
        std::erase_if(views_, [](const auto& entry) { return entry.second->onlyHolder(); });
        if (!actuator)
            return nullptr;
        std::unique_ptr<ProgramActuator>& held = views_[actuator.get()];
        if (!held)
            held = std::make_unique<ProgramActuator>(std::move(actuator));
        return held.get();
    }

    // Keyed by the actuator's address. The view keeps its actuator alive, so the address cannot be
    // reused by another one while the entry exists.
    std::map<const tZentralAktor*, std::unique_ptr<ProgramActuator>> views_;
};

// The texts a line shows in the list boxes of the alarm dialogs (what FindALineByText finds again).
constexpr std::int32_t kListBoxText = 0x010A0F;

class ProgramAlarmLines final : public events::AlarmLineList {
public:
    QStringList FillListBox() override {
        QStringList texts;
        for (const measuring::list::LinePtr& line : measuring::list::MultiLine().snapshot())
            texts << line->getErstelletext(kListBoxText);
        return texts;
    }
    TDLine* FindALineByText(const QString& text) override {
        return measuring::list::MultiLine().FindALineByText(text);
    }
};

struct EventsOwners {
    ProgramNetworks networks;
    ProgramActuators actuators;
    ProgramAlarmLines lines;
};
std::unique_ptr<EventsOwners> g_events;

// A line without a channel record has no limits; kNoValue says so, here and for the upper limit.
double lowerLimitOf(const TDLine& line) {
    return line.kanalRecord() ? line.kanalRecord()->lowerLimit() : ft::kNoValue;
}

double upperLimitOf(const TDLine& line) {
    return line.kanalRecord() ? line.kanalRecord()->upperLimit() : ft::kNoValue;
}

// What the alarm printout rule writes into an episode's event about the line.
events::eventlog::RpLineInfo printoutLineInfo(std::int32_t lineHandle) {
    events::eventlog::RpLineInfo info;
    const TDLine* line = measuring::list::MultiLine().FindALineByHandle(lineHandle);
    if (!line)
        return info;
    info.exists = true;
    info.channel = line->getErstelletext(3);
    info.shortText = line->getErstelletext(128);
    info.description = line->getErstelletext(16);
    // A formula line counts as 0 seconds, and so does an unknown cycle time, so the marker
    // kInvalidTime never reaches the event as if it were a duration.
    const std::int32_t interval = line->getisFormel() ? 0 : line->getmittlereZyklusZeit();
    info.storageSeconds = interval == ft::kInvalidTime ? 0 : interval;
    info.lower = lowerLimitOf(*line);
    info.upper = upperLimitOf(*line);
    info.decimals = line->getNkStellen();
    return info;
}

// Answers just for mean, minimum and maximum over the whole line; another function gets kNoValue.
double wholeStatistic(const TDLine& line, measuring::formula::LineFunction function) {
    using measuring::formula::LineFunction;
    switch (function) {
        case LineFunction::Mean:
            return line.GetWholeStatisticMittel();
        case LineFunction::Min:
            return line.GetWholeStatisticMin();
        case LineFunction::Max:
            return line.GetWholeStatisticMax();
        default:
            return ft::kNoValue;
    }
}

}  // namespace

// The formula lines are captured by reference, so they must outlive the slot set here or be
// unwired first.
void wireMeasuringOwners(measuring::formula::FormulaLines& formulas) {
    measuring::LineServices& s = measuring::services();
    // Long store operations on the main thread keep the windows painted.
    s.processMessages = [] {
        // Only the main thread may paint; a call from another thread, or without an application
        // object, does nothing. User input is held back, so no click or key can start a command in
        // the middle of the store operation.
        if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    s.deviceDescription = [](std::int16_t device) {
        return logger::tables::SystemTables().GetIxonBeschreibung(device);
    };
    s.channelDescription = [](std::int16_t device, std::int16_t channel) {
        return logger::tables::SystemTables().GetIxonKanalBeschreibung(device, channel);
    };
    s.xmlProgId = [] { return foundation::settings::GetXMLProgID(); };
    s.exportXml = [] { return foundation::settings::DoExportOnlineXML(); };
    s.formulas.calcAllNewFormulas = [&formulas] { formulas.CalcAllNewFormulas(); };
    // This hook is a program-wide function and not a member of the formula lines, so it has to be
    // cleared separately when unwiring.
    measuring::formula::programWholeStatistic() = wholeStatistic;
    formulas.restartStatistics = [](TDLine& line) { line.RecountOnlineStatistics(); };
    // A read-out writes the lines' samples itself; the formula lines follow once it has ended.
    formulas.readOutRunning = [] { return measuring::list::MultiLine().SpLesen(); };
}

// Expects the measuring services to outlive the wiring, since the slots below reach into them.
void wireEventsOwners() {
    // The adapters must exist before their addresses go into the services, which keep plain
    // pointers to them.
    g_events = std::make_unique<EventsOwners>();
    events::EventsServices& e = events::services();
    e.systemTables = &g_events->networks;
    e.actuators = &g_events->actuators;
    e.lineList = &g_events->lines;
    // The measuring slot is looked up at each call and not copied, so the reset follows whatever
    // is set there at that moment and does nothing once it is cleared.
    e.resetMessTimer = [] {
        if (const auto& reset = measuring::services().resetMessTimer)
            reset();
    };
    events::eventlog::eventLogServices().isClosing = [] { return closing(); };

    // The alarm printout rule: made here on the main thread, fed by the lines on the cycle thread.
    events::eventlog::TRpDunmoreAlertClass& rule = events::eventlog::RpDunmoreAlertClass();
    rule.services().lineInfo = printoutLineInfo;
    measuring::LineServices& s = measuring::services();
    // Each sample carries the line's limits as they stand now, so a changed limit counts from the
    // next sample. The text is trimmed and put in upper case, so " ab " and "AB" reach the rule
    // alike.
    s.alarmPrintoutSample = [&rule](TDLine& line, std::int32_t time, double value) {
        events::eventlog::examineRpDunmore(rule, line.identity().LineHandle, time, value, lowerLimitOf(line),
                                           upperLimitOf(line), line.getErstelletext(8).trimmed().toUpper());
    };
    s.releaseAlarmPrintout = [&rule](std::int32_t lineHandle) { rule.ReleaseIt(lineHandle); };
}

// Clears what the two wiring functions put into the shared services. The two hooks set on the
// formula lines themselves are left, as they go with that object.
void unwireOwners() {
    measuring::LineServices& s = measuring::services();
    s.processMessages = nullptr;
    s.deviceDescription = nullptr;
    s.channelDescription = nullptr;
    s.xmlProgId = nullptr;
    s.exportXml = nullptr;
    s.formulas.calcAllNewFormulas = nullptr;
    s.alarmPrintoutSample = nullptr;
    s.releaseAlarmPrintout = nullptr;
    measuring::formula::programWholeStatistic() = nullptr;
    events::EventsServices& e = events::services();
    e.systemTables = nullptr;
    e.actuators = nullptr;
    e.lineList = nullptr;
    e.resetMessTimer = nullptr;
    events::eventlog::eventLogServices().isClosing = nullptr;
    events::eventlog::RpDunmoreAlertClass().services().lineInfo = nullptr;
    // Comes last: the services pointed into this object until the lines above cleared them.
    // Freeing it also drops the views and their shares in the actuators.
    g_events.reset();
}

}  // namespace mainwindow
