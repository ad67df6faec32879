#pragma once
// What the measurement code needs of other subsystems, as small interfaces.
//
// The channel records, the cycle settings, the time queue, the sensor and unit tables and the system
// tables belong to the logger subsystem; the notification hub, the text catalogue and the main
// window's value-table lock belong to the foundation and the main window. The owners implement these
// interfaces and the program entry plugs them in; until then every call does what the program does without
// that service, and tests plug in fakes.
//
// services() is set up on the main thread at start-up, before the cycle thread runs, and is not
// changed while a measurement runs. The running program fills every member of LineServices and
// FormulaHooks (the program entry's start-up check names one left empty); the fall-backs below are
// for tests and for members whose owner is not in the program yet.

#include "foundation/time/markers.h"
#include "foundation/time/time_scale.h"
#include "logger/images/channel_object.h"
#include "logger/setup/channel_record.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace measuring {

namespace formula {
struct FormulaContext;
class TVarTab;
}  // namespace formula

namespace line {
class TDLine;
}

// ---------------------------------------------------------------------------------------------
// The channel record a line is tied to (the measurement set-up owns it; a line keeps a pointer for its
// whole life), and the channel object of the device image that the record binds, as far as lines read
// it. Both belong to the logger subsystem.

using ChannelObject = logger::images::ChannelObject;
using TKanalRecord = logger::setup::TKanalRecord;

// ---------------------------------------------------------------------------------------------
// Cycle settings (logger subsystem, `TZyklus`) and the time queue of measured cycle times
// (logger subsystem, `TTimeQueue`). Times are system times; kInvalidTime means "not set".

class CycleSettings {
public:
    virtual ~CycleSettings() = default;
    // Whole seconds; 0: a cycle is attempted on every tick.
    virtual std::int32_t getZyklusZeit() const = 0;
    virtual std::int32_t getAnfangsZeit() const = 0;
    virtual void SetAnfangsZeit(std::int32_t time) = 0;
    virtual std::int32_t getEndeZeit() const = 0;
    virtual void SetEndeZeit(std::int32_t time) = 0;
    // A duration from the first cycle, or kInvalidTime.
    virtual std::int32_t getRelEndeZeit() const = 0;
};

class TimeQueue {
public:
    virtual ~TimeQueue() = default;
    virtual bool isInQueue(std::int32_t cycleTime) const = 0;
    // The clock was set back: the times measured so far belong to the earlier run of the clock and
    // must not keep the same times from being measured again.
    virtual void forgetTimes() {}
};

// ---------------------------------------------------------------------------------------------
// Program-wide options, fixed for a run (how an installation sets them is the program entry's choice).

struct Options {
    bool isHalvorSpec = false;          // rules run; interval samples keep their own time
    bool isWendrikXML = false;          // value texts with a decimal point and no trailing blank
    bool isMorvenauAnPassung = true;    // a line's local cycle and averaging settings are kept
    bool isWendrikSpezial = false;      // the after-cycle step skips the alarm checks
    bool isTalvenor50Anpassung = true;  // lines read from documents keep their alarm delay and fire count
};

// ---------------------------------------------------------------------------------------------
// What the measuring cycle of the line list calls of the formula language (user variables, rules,
// formula lines) and of the XML export (reports subsystem). Until those land every member stays
// empty (null) and the step does nothing.

struct FormulaHooks {
    // Measurement start: builds the variable table over all lines and the user variables, starts the
    // variables and (with isHalvorSpec) the rules on it, compiles every line's formula.
    std::function<void()> startMeasuring;
    // Measurement end: the reverse.
    std::function<void()> endMeasuring;
    // After-cycle calculations on the cycle thread: all user variables, all rules.
    std::function<void()> runVariables;
    std::function<void()> runRules;
    // A formula line's online value (`TDLine.OnlineCalc`); false when the evaluation failed.
    std::function<bool(line::TDLine& line)> onlineCalc;
    // The run-time error display (`ShowCalcErrors`) is switched off after a failed evaluation.
    std::function<void()> hideCalcErrors;
    // A new document: the rules and the user variables start afresh (`NeuerZustand`).
    std::function<void()> clearRulesAndVariables;
    // The rules or the user variables have unsaved changes.
    std::function<bool()> rulesOrVariablesChanged;
    // The rules block and the user variables block of a document, after its lines. A writer answers
    // false when the stream refused; a reader reads its block when its tag comes next and otherwise
    // goes back and reads nothing, answering false only for a damaged block. Until they are plugged
    // in, the line list keeps the blocks it read as they were and writes them back unchanged.
    std::function<bool(QIODevice& stream)> saveRules;
    // Why the rules or variables blocks cannot be written (more entries than a count field holds);
    // empty when they can. Asked before the first byte of a document is written.
    std::function<QString()> trailingBlocksRefusal;
    std::function<bool(QIODevice& stream)> loadRules;
    std::function<bool(QIODevice& stream)> saveVariables;
    std::function<bool(QIODevice& stream)> loadVariables;
    // After a memory read-out and after the formula entry changed the lines: the new and changed
    // formula lines over the whole time range (`CalcAllNewFormulas`).
    std::function<void()> calcAllNewFormulas;
    // After the formula entry changed the lines or variables: while measuring, the live table and
    // the compiled formulas are built again (`reStartMessung`); outside a measurement nothing.
    std::function<void()> restartMeasuring;
    // The table an editor checks against (`tMultiLine.BuildVarTab`): every active line and the user
    // variables; the context gets the program's error sink and line functions. Main thread.
    std::function<void(formula::FormulaContext& context, std::unique_ptr<formula::TVarTab>& table)>
        buildEditorTable;

    // The slots above, for the start-up check of the wiring (foundation/app/slot_walk.h).
    template <class Walk>
    void listSlots(Walk& walk) const {
        walk.need("startMeasuring", startMeasuring);
        walk.need("endMeasuring", endMeasuring);
        walk.need("runVariables", runVariables);
        walk.need("runRules", runRules);
        walk.need("onlineCalc", onlineCalc);
        walk.need("hideCalcErrors", hideCalcErrors);
        walk.need("clearRulesAndVariables", clearRulesAndVariables);
        walk.need("rulesOrVariablesChanged", rulesOrVariablesChanged);
        walk.need("saveRules", saveRules);
        walk.need("trailingBlocksRefusal", trailingBlocksRefusal);
        walk.need("loadRules", loadRules);
        walk.need("saveVariables", saveVariables);
        walk.need("loadVariables", loadVariables);
        walk.need("calcAllNewFormulas", calcAllNewFormulas);
        walk.need("restartMeasuring", restartMeasuring);
        walk.need("buildEditorTable", buildEditorTable);
    }
};

class XmlExporter {
public:
    virtual ~XmlExporter() = default;
    // Builds and saves the XML document of the line's last value (`ExportLastFor`).
    virtual void ExportLastFor(line::TDLine& line) = 0;
    // Saves again the documents whose saving failed before.
    virtual void SaveAllFromList() = 0;
};

// ---------------------------------------------------------------------------------------------
// Everything else the data lines ask of other subsystems. An empty function means: not available;
// the line then uses the fall-back named beside it. services() starts with the program's own
// services of the foundation and logger libraries plugged in (the hub, the closing flag, the text
// catalogue, the sensor and unit tables); what lies above (system tables, job instance flag, alarm
// printout) is plugged in by the program entry.

struct LineServices {
    // Notification hub: the document has unsaved changes. Fall-back: nothing.
    std::function<void()> needToSave;
    // Main window: closing was asked or accepted; no need-to-save is raised meanwhile. Fall-back: false.
    std::function<bool()> closing;
    // Main window: this copy of the program runs a job; update notifications are not fired.
    std::function<bool()> isJobInstance;
    // Alarm printout rule (events subsystem): a line goes away. Fall-back: nothing.
    std::function<void(std::int32_t lineHandle)> releaseAlarmPrintout;
    // Keeps the program responsive during long store operations (merge). Fall-back: nothing.
    std::function<void()> processMessages;
    // Notification hub: moves the progress bar of a long store operation.
    std::function<void(std::int32_t position)> progress;
    // Protocol engine: restarts its online receive time-out (`TTransfer.resetMessTimer`), so a long
    // walk over samples during a measurement does not count as a lost connection. Fall-back: nothing.
    std::function<void()> resetMessTimer;

    // Text catalogue: text of an id and symbolic name. Fall-back: the name.
    std::function<QString(int id, const QString& name)> getText;
    // System tables: description of a device / of a device channel; empty when none.
    std::function<QString(std::int16_t device)> deviceDescription;
    std::function<QString(std::int16_t device, std::int16_t channel)> channelDescription;
    // Sensor tables: the name of a sensor number of a derived line (`TFuehlerDat.RTFuehlerDat`), the
    // name of a device sensor (`tIxonSensoren.getSensorByOrder`) and whether it is a user sensor.
    std::function<QString(std::int32_t sensor)> derivedSensorName;
    std::function<QString(std::int32_t sensor)> deviceSensorName;
    std::function<bool(std::int32_t sensor)> isUserSensor;
    // Unit table: name of a unit index, of a two-character and of a six-character device unit code.
    std::function<QString(std::int32_t unit)> unitName;
    std::function<QString(std::uint16_t code)> unitOfCode;
    std::function<QString(const QByteArray& code)> unitOfLongCode;
    // Unit table: the unit index of a unit name (`TEinheitDat.RtWelches`). Fall-back: -1.
    std::function<std::int32_t(const QString& name)> unitIndexOfName;
    // Alarm printout rule (events subsystem): a committed sample of a line (`examineRpDunmore`
    // hands over only what the rule looks at). Fall-back: nothing.
    std::function<void(line::TDLine& line, std::int32_t time, double value)> alarmPrintoutSample;
    // [Zeit] XMLProgID as five digits. Fall-back: "00001".
    std::function<QString()> xmlProgId;

    FormulaHooks formulas;
    // The one XML exporter (`XML_Exportierer`); used with isWendrikXML and [ZEIT] XML on.
    XmlExporter* xmlExporter = nullptr;
    // [ZEIT] XML. Fall-back: false.
    std::function<bool()> exportXml;

    // [GWL] DeviceNameLength and ChannelNameLength as RequeryZeit keeps them.
    std::int32_t deviceNameLength = 8;
    std::int32_t channelNameLength = 8;

    Options options;

    // The slots above, for the start-up check of the wiring (foundation/app/slot_walk.h).
    template <class Walk>
    void listSlots(Walk& walk) const {
        walk.need("needToSave", needToSave);
        walk.need("closing", closing);
        walk.need("isJobInstance", isJobInstance);
        walk.need("releaseAlarmPrintout", releaseAlarmPrintout);
        walk.need("processMessages", processMessages);
        walk.need("progress", progress);
        walk.need("resetMessTimer", resetMessTimer);
        walk.need("getText", getText);
        walk.need("deviceDescription", deviceDescription);
        walk.need("channelDescription", channelDescription);
        walk.need("derivedSensorName", derivedSensorName);
        walk.need("deviceSensorName", deviceSensorName);
        walk.need("isUserSensor", isUserSensor);
        walk.need("unitName", unitName);
        walk.need("unitOfCode", unitOfCode);
        walk.need("unitOfLongCode", unitOfLongCode);
        walk.need("unitIndexOfName", unitIndexOfName);
        walk.need("alarmPrintoutSample", alarmPrintoutSample);
        walk.need("xmlProgId", xmlProgId);
        walk.part("formulas", formulas);
        walk.need("xmlExporter", xmlExporter);
        walk.need("exportXml", exportXml);
        walk.plain(deviceNameLength);
        walk.plain(channelNameLength);
        walk.plain(options);
    }
};

LineServices& services();

}  // namespace measuring
