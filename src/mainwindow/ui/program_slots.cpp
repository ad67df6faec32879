#include "mainwindow/ui/program_slots.h"

#include "devconfig/services.h"
#include "diagrams/plot/line_drawing.h"
#include "diagrams/services.h"
#include "diagrams/ui/axis_scaling_dialog.h"
#include "diagrams/ui/items/bar_display.h"
#include "diagrams/ui/items/led_display.h"
#include "diagrams/ui/multi_dia.h"
#include "diagrams/ui/visual/visual_prj.h"
#include "events/eventlog/eventlog_services.h"
#include "events/eventlog/rp_dunmore.h"
#include "events/services.h"
#include "foundation/app/user_messages.h"
#include "foundation/dialogs/logwin.h"
#include "foundation/services.h"
#include "logger/connect/connection_manager.h"
#include "logger/services.h"
#include "logger/tables/network_services.h"
#include "logger/tables/online_services.h"
#include "logger/tables/ui/system_editor.h"
#include "mainwindow/documents/document_blocks.h"
#include "mainwindow/measurement/extended_export.h"
#include "mainwindow/program/main_services.h"
#include "mainwindow/program/program_objects.h"
#include "mainwindow/ui/program_wiring.h"
#include "mainwindow/ui/system_editor_wiring.h"
#include "mainwindow/web/program_snapshot.h"
#include "mainwindow/web/web_server.h"
#include "measuring/formula/formula_lines.h"
#include "measuring/formula/line_source.h"
#include "measuring/list/cycle_hooks.h"
#include "measuring/list/document_hooks.h"
#include "measuring/list/readout_hooks.h"
#include "measuring/relay/relais.h"
#include "measuring/services.h"

#include <QtGlobal>

#include <algorithm>

namespace mainwindow::ui {

namespace {

// The slots whose owner is not in the program yet, and what will fill each. Nothing else may stay
// empty in the running program.
const std::vector<SlotWithoutOwner> kWithoutOwner = {
    {"mainServices().jobs.documents.setMergeReplaces", "the merge option of the configuration (measurement set-up)"},
};

// The window's diagram manager, once the window exists.
const diagrams::ui::TMultiDia* programDiagramManager() {
    return dynamic_cast<const diagrams::ui::TMultiDia*>(foundation::services().diagrams);
}

#define PROGRAM_SLOT(expression) ProgramSlot{QStringLiteral(#expression), static_cast<bool>(expression)}

void addFoundationSlots(std::vector<ProgramSlot>& out) {
    out.insert(out.end(), {
                              PROGRAM_SLOT(foundation::services().eventStore),
                              PROGRAM_SLOT(foundation::services().alarms),
                              PROGRAM_SLOT(foundation::services().diagrams),
                              PROGRAM_SLOT(foundation::app::hasMessageReceiver()),
                          });
}

void addLoggerSlots(std::vector<ProgramSlot>& out) {
    out.insert(out.end(), {
                              PROGRAM_SLOT(logger::loggerServices().textLog),
                              PROGRAM_SLOT(logger::loggerServices().cycleCalls),
                              PROGRAM_SLOT(logger::loggerServices().lineList),
                              PROGRAM_SLOT(logger::connect::installedConnectionServices().enableOtherWindows),
                              PROGRAM_SLOT(logger::connect::installedConnectionServices().automaticRestart),
                              PROGRAM_SLOT(logger::connect::installedConnectionServices().connectModem),
                              PROGRAM_SLOT(logger::connect::installedConnectionServices().disconnectModem),
                              PROGRAM_SLOT(logger::connect::installedConnectionServices().detectNoCarrier),
                              PROGRAM_SLOT(logger::tables::networkServices().actuators),
                              PROGRAM_SLOT(logger::tables::networkServices().displays),
                              PROGRAM_SLOT(logger::tables::onlineServices().window),
                              PROGRAM_SLOT(logger::tables::onlineServices().askYesNo),
                              PROGRAM_SLOT(logger::tables::onlineServices().showLogWindow),
                              PROGRAM_SLOT(programSystemEditorHooks().openCom),
                              PROGRAM_SLOT(programSystemEditorHooks().closeCom),
                              PROGRAM_SLOT(programSystemEditorHooks().prepareConnection),
                              PROGRAM_SLOT(programSystemEditorHooks().releaseConnection),
                              PROGRAM_SLOT(programSystemEditorHooks().testHost),
                              PROGRAM_SLOT(programSystemEditorHooks().modemInUse),
                              PROGRAM_SLOT(programSystemEditorHooks().choosePhoneNumber),
                              PROGRAM_SLOT(programSystemEditorHooks().editDevice),
                              PROGRAM_SLOT(programSystemEditorHooks().serialSettings),
                              PROGRAM_SLOT(programSystemEditorHooks().deviceReport),
                              PROGRAM_SLOT(programSystemEditorHooks().saveConfigurations),
                              PROGRAM_SLOT(programSystemEditorHooks().deleteDataLines),
                              PROGRAM_SLOT(programSystemEditorHooks().invalidateDiagrams),
                          });
}

void addMeasuringSlots(std::vector<ProgramSlot>& out) {
    out.insert(out.end(), {
                              PROGRAM_SLOT(measuring::services().needToSave),
                              PROGRAM_SLOT(measuring::services().closing),
                              PROGRAM_SLOT(measuring::services().isJobInstance),
                              PROGRAM_SLOT(measuring::services().releaseAlarmPrintout),
                              PROGRAM_SLOT(measuring::services().processMessages),
                              PROGRAM_SLOT(measuring::services().progress),
                              PROGRAM_SLOT(measuring::services().resetMessTimer),
                              PROGRAM_SLOT(measuring::services().getText),
                              PROGRAM_SLOT(measuring::services().deviceDescription),
                              PROGRAM_SLOT(measuring::services().channelDescription),
                              PROGRAM_SLOT(measuring::services().derivedSensorName),
                              PROGRAM_SLOT(measuring::services().deviceSensorName),
                              PROGRAM_SLOT(measuring::services().isUserSensor),
                              PROGRAM_SLOT(measuring::services().unitName),
                              PROGRAM_SLOT(measuring::services().unitOfCode),
                              PROGRAM_SLOT(measuring::services().unitOfLongCode),
                              PROGRAM_SLOT(measuring::services().unitIndexOfName),
                              PROGRAM_SLOT(measuring::services().alarmPrintoutSample),
                              PROGRAM_SLOT(measuring::services().xmlProgId),
                              PROGRAM_SLOT(measuring::services().xmlExporter),
                              PROGRAM_SLOT(measuring::services().exportXml),
                              PROGRAM_SLOT(measuring::services().formulas.startMeasuring),
                              PROGRAM_SLOT(measuring::services().formulas.endMeasuring),
                              PROGRAM_SLOT(measuring::services().formulas.runVariables),
                              PROGRAM_SLOT(measuring::services().formulas.runRules),
                              PROGRAM_SLOT(measuring::services().formulas.onlineCalc),
                              PROGRAM_SLOT(measuring::services().formulas.hideCalcErrors),
                              PROGRAM_SLOT(measuring::services().formulas.clearRulesAndVariables),
                              PROGRAM_SLOT(measuring::services().formulas.rulesOrVariablesChanged),
                              PROGRAM_SLOT(measuring::services().formulas.saveRules),
                              PROGRAM_SLOT(measuring::services().formulas.trailingBlocksRefusal),
                              PROGRAM_SLOT(measuring::services().formulas.loadRules),
                              PROGRAM_SLOT(measuring::services().formulas.saveVariables),
                              PROGRAM_SLOT(measuring::services().formulas.loadVariables),
                              PROGRAM_SLOT(measuring::services().formulas.calcAllNewFormulas),
                              PROGRAM_SLOT(measuring::formula::programWholeStatistic()),
                          });
    out.push_back(PROGRAM_SLOT(programFormulaLines()));
    if (programFormulaLines()) {
        out.insert(out.end(), {
                                  PROGRAM_SLOT(programFormulaLines()->restartStatistics),
                                  PROGRAM_SLOT(programFormulaLines()->readOutRunning),
                              });
    }
    out.insert(out.end(), {
                              PROGRAM_SLOT(measuring::list::readOutHooks().readChannel),
                              PROGRAM_SLOT(measuring::list::readOutHooks().cancelled),
                              PROGRAM_SLOT(measuring::list::readOutHooks().dumpFiles),
                              PROGRAM_SLOT(measuring::list::readOutHooks().dumpFolder),
                              PROGRAM_SLOT(measuring::list::readOutHooks().deviceExists),
                              PROGRAM_SLOT(measuring::list::readOutHooks().window),
                              PROGRAM_SLOT(measuring::list::readOutHooks().processMessages),
                              PROGRAM_SLOT(measuring::list::cycleHooks().ixonCycle),
                              PROGRAM_SLOT(measuring::list::cycleHooks().stopRequested),
                              PROGRAM_SLOT(measuring::list::cycleHooks().engineMeasuring),
                              PROGRAM_SLOT(measuring::list::cycleHooks().deviceExists),
                              PROGRAM_SLOT(measuring::list::cycleHooks().deviceImage),
                              PROGRAM_SLOT(measuring::list::cycleHooks().valueTableLock),
                              PROGRAM_SLOT(measuring::list::documentHooks().findChannel),
                              PROGRAM_SLOT(measuring::list::documentHooks().reconnectChannels),
                              PROGRAM_SLOT(measuring::list::documentHooks().endMerge),
                              PROGRAM_SLOT(measuring::relay::RelaisContainer().links().schalteRelais),
                              PROGRAM_SLOT(measuring::relay::RelaisContainer().links().trace),
                          });
}

void addEventsSlots(std::vector<ProgramSlot>& out) {
    out.insert(out.end(), {
                              PROGRAM_SLOT(events::services().systemTables),
                              PROGRAM_SLOT(events::services().actuators),
                              PROGRAM_SLOT(events::services().resetMessTimer),
                              PROGRAM_SLOT(events::services().lineList),
                              PROGRAM_SLOT(events::eventlog::eventLogServices().isClosing),
                              PROGRAM_SLOT(events::eventlog::eventLogServices().showDiaWithGXXMXX),
                              PROGRAM_SLOT(events::eventlog::RpDunmoreAlertClass().services().lineInfo),
                          });
}

void addDiagramsSlots(std::vector<ProgramSlot>& out) {
    out.insert(out.end(), {
                              PROGRAM_SLOT(diagrams::services().lines),
                              PROGRAM_SLOT(diagrams::services().notices),
                              PROGRAM_SLOT(diagrams::services().changeNoticesSuppressed),
                              PROGRAM_SLOT(diagrams::services().cycleSeconds),
                              PROGRAM_SLOT(diagrams::services().saveSetupForLines),
                              PROGRAM_SLOT(diagrams::services().makeBackups),
                              PROGRAM_SLOT(diagrams::services().confirm),
                              PROGRAM_SLOT(diagrams::services().memoryReadOut),
                              PROGRAM_SLOT(diagrams::services().printMeasurementSetup),
                              PROGRAM_SLOT(diagrams::statisticsWindowHook()),
                              PROGRAM_SLOT(diagrams::ui::axisScalingDialogRegistered()),
                              PROGRAM_SLOT(diagrams::ui::TLED::settingsDialogOpener()),
                              PROGRAM_SLOT(diagrams::ui::TBar::axisDialogOpener()),
                              PROGRAM_SLOT(diagrams::ui::tVisualPrj::squareDialog()),
                          });
    if (programDiagramManager()) {
        out.insert(out.end(), {
                                  PROGRAM_SLOT(programDiagramManager()->Diapara),
                                  PROGRAM_SLOT(programDiagramManager()->IxonDeleteNotify),
                                  PROGRAM_SLOT(programDiagramManager()->makePumpControl),
                                  PROGRAM_SLOT(programDiagramManager()->CallSpeedBarFunction),
                                  PROGRAM_SLOT(programDiagramManager()->CallPopUpFunction),
                                  PROGRAM_SLOT(programDiagramManager()->OnMessungStarten),
                                  PROGRAM_SLOT(programDiagramManager()->OnMessungStoppen),
                                  PROGRAM_SLOT(programDiagramManager()->windows.editVariables),
                                  PROGRAM_SLOT(programDiagramManager()->windows.editRules),
                                  PROGRAM_SLOT(programDiagramManager()->windows.meanValues),
                                  PROGRAM_SLOT(programDiagramManager()->windows.sums),
                                  PROGRAM_SLOT(programDiagramManager()->windows.lineParameters),
                                  PROGRAM_SLOT(programDiagramManager()->windows.legendConfig),
                                  PROGRAM_SLOT(programDiagramManager()->windows.options),
                                  PROGRAM_SLOT(programDiagramManager()->windows.alertDelay),
                                  PROGRAM_SLOT(programDiagramManager()->windows.closeSystem),
                                  PROGRAM_SLOT(programDiagramManager()->windows.comfortValues),
                                  PROGRAM_SLOT(programDiagramManager()->windows.chooseRegressionLine),
                                  PROGRAM_SLOT(programDiagramManager()->windows.windowList),
                                  PROGRAM_SLOT(programDiagramManager()->windows.password),
                                  PROGRAM_SLOT(programDiagramManager()->windows.readOutEvents),
                                  PROGRAM_SLOT(programDiagramManager()->windows.valueList),
                                  PROGRAM_SLOT(programDiagramManager()->windows.lockValueList),
                                  PROGRAM_SLOT(programDiagramManager()->windows.valueListTimesChanged),
                              });
    }
}

void addDevconfigSlots(std::vector<ProgramSlot>& out) {
    out.insert(out.end(), {
                              PROGRAM_SLOT(devconfig::deviceConfigOpeners().program),
                              PROGRAM_SLOT(devconfig::deviceConfigOpeners().saveFile),
                              PROGRAM_SLOT(devconfig::deviceConfigOpeners().loadFile),
                              PROGRAM_SLOT(devconfig::deviceConfigOpeners().serviceMenu),
                              PROGRAM_SLOT(devconfig::deviceConfigOpeners().calibrationWords),
                              PROGRAM_SLOT(devconfig::deviceConfigOpeners().userSensors),
                              PROGRAM_SLOT(devconfig::deviceConfigOpeners().unitEditor),
                              PROGRAM_SLOT(devconfig::deviceConfigOpeners().chooseDevice),
                              PROGRAM_SLOT(devconfig::deviceConfigOpeners().moreInfo),
                          });
}

void addMainWindowSlots(std::vector<ProgramSlot>& out) {
    out.insert(out.end(), {
                              PROGRAM_SLOT(mainServices().documents.needToSave),
                              PROGRAM_SLOT(mainServices().documents.saveQuestion),
                              PROGRAM_SLOT(mainServices().documents.open),
                              PROGRAM_SLOT(mainServices().documents.merge),
                              PROGRAM_SLOT(mainServices().documents.finishMerge),
                              PROGRAM_SLOT(mainServices().documents.dropData),
                              PROGRAM_SLOT(mainServices().documents.saveBeforeFiltering),
                              PROGRAM_SLOT(mainServices().sampleNotices),
                              PROGRAM_SLOT(mainServices().state.measurable),
                              PROGRAM_SLOT(mainServices().state.configured),
                              PROGRAM_SLOT(mainServices().state.loaded),
                              PROGRAM_SLOT(mainServices().state.someLineHoldsData),
                              PROGRAM_SLOT(mainServices().state.someLineExists),
                              PROGRAM_SLOT(mainServices().state.focusedIsYt),
                              PROGRAM_SLOT(mainServices().state.currentDataFile),
                              PROGRAM_SLOT(mainServices().print.checkDefaultPrinter),
                              PROGRAM_SLOT(mainServices().print.documentExists),
                              PROGRAM_SLOT(mainServices().print.printing),
                              PROGRAM_SLOT(mainServices().print.closePreviews),
                              PROGRAM_SLOT(mainServices().print.startEventPrints),
                              PROGRAM_SLOT(mainServices().print.eventPrintTick),
                              PROGRAM_SLOT(mainServices().print.stopEventPrints),
                              PROGRAM_SLOT(mainServices().alarms.loadPlugins),
                              PROGRAM_SLOT(mainServices().alarms.pluginRunBusy),
                              PROGRAM_SLOT(mainServices().alarms.cycleEnded),
                              PROGRAM_SLOT(mainServices().alarms.alarmClientExists),
                              PROGRAM_SLOT(mainServices().alarms.alarmClientAgreesToQuit),
                              PROGRAM_SLOT(mainServices().alarms.shutDownAccounts),
                              PROGRAM_SLOT(mainServices().alarms.logonWindow),
                              PROGRAM_SLOT(mainServices().windows.startWebServer),
                              PROGRAM_SLOT(mainServices().windows.stopWebServer),
                              PROGRAM_SLOT(mainServices().windows.diagramsClosing),
                              PROGRAM_SLOT(mainServices().windows.diagramsHeightChanged),
                              PROGRAM_SLOT(mainServices().windows.diagramsAllVisible),
                              PROGRAM_SLOT(mainServices().windows.diagramsUpdateVisibles),
                              PROGRAM_SLOT(mainServices().windows.diagramClosed),
                              PROGRAM_SLOT(mainServices().windows.exportAllXml),
                              PROGRAM_SLOT(extendedExport().plugged()),
                              PROGRAM_SLOT(mainServices().windows.createBackupClient),
                              PROGRAM_SLOT(mainServices().windows.backupReached),
                              PROGRAM_SLOT(mainServices().windows.languageChanged),
                              PROGRAM_SLOT(mainServices().windows.windowListChanged),
                              PROGRAM_SLOT(mainServices().windows.mktProgressExists),
                              PROGRAM_SLOT(mainServices().windows.mktProgressMessage),
                              PROGRAM_SLOT(mainServices().windows.eventPrintoutFinished),
                              PROGRAM_SLOT(mainServices().windows.valueListOpen),
                              PROGRAM_SLOT(mainServices().windows.limitListOpen),
                              PROGRAM_SLOT(mainServices().jobs.documents.prepareMerge),
                              PROGRAM_SLOT(mainServices().jobs.documents.open),
                              PROGRAM_SLOT(mainServices().jobs.documents.merge),
                              PROGRAM_SLOT(mainServices().jobs.documents.setMergeReplaces),
                              PROGRAM_SLOT(mainServices().jobs.documents.finishMerge),
                              PROGRAM_SLOT(mainServices().jobs.documents.keepChannelsOfLines),
                              PROGRAM_SLOT(mainServices().jobs.documents.keepOnlyChannel),
                              PROGRAM_SLOT(mainServices().jobs.documents.emptyVisualisation),
                              PROGRAM_SLOT(mainServices().jobs.documents.restrictLines),
                              PROGRAM_SLOT(mainServices().jobs.documents.saveAs),
                              PROGRAM_SLOT(mainServices().jobs.documents.reset),
                              PROGRAM_SLOT(mainServices().jobs.documents.loadEventsOfData),
                              PROGRAM_SLOT(mainServices().jobs.documents.filterEvents),
                              PROGRAM_SLOT(mainServices().jobs.documents.printEvent),
                              PROGRAM_SLOT(mainServices().jobs.documents.printFileChange),
                              PROGRAM_SLOT(mainServices().jobs.documents.printInterval),
                              PROGRAM_SLOT(mainServices().jobs.documents.beep),
                              PROGRAM_SLOT(mainServices().jobs.makeMktExecutor),
                              PROGRAM_SLOT(mainServices().jobs.pause),
                              PROGRAM_SLOT(mainServices().jobs.chooseMktDefinition),
                              PROGRAM_SLOT(mainServices().jobs.mktJobStarted),
                              PROGRAM_SLOT(mainServices().jobs.mktJobEnded),
                              PROGRAM_SLOT(mainServices().jobs.takeFileChangePrint),
                              PROGRAM_SLOT(mainServices().runTimeReport),
                              PROGRAM_SLOT(documentBlockHooks().saveDiagramList),
                              PROGRAM_SLOT(documentBlockHooks().saveDiagramListPart),
                              PROGRAM_SLOT(documentBlockHooks().loadDiagramList),
                              PROGRAM_SLOT(documentBlockHooks().saveRelays),
                              PROGRAM_SLOT(documentBlockHooks().loadRelays),
                              PROGRAM_SLOT(documentBlockHooks().saveEvaluation),
                              PROGRAM_SLOT(documentBlockHooks().loadEvaluation),
                              PROGRAM_SLOT(documentBlockHooks().saveVisualisation),
                              PROGRAM_SLOT(documentBlockHooks().loadVisualisation),
                          });
    out.insert(out.end(), {
                              PROGRAM_SLOT(programSnapshotSources().diagrams),
                              PROGRAM_SLOT(programSnapshotSources().cycleSeconds),
                              PROGRAM_SLOT(programSnapshotSources().valueListOpen),
                              PROGRAM_SLOT(programWebHooks().closing),
                              PROGRAM_SLOT(programWebHooks().valuesAscii),
                              PROGRAM_SLOT(programWebHooks().channelDescriptions),
                              PROGRAM_SLOT(programWebHooks().proofUser),
                              PROGRAM_SLOT(programWebHooks().renderPicture),
                              PROGRAM_SLOT(programWebHooks().log),
                          });
}

#undef PROGRAM_SLOT

bool withoutOwner(const QString& name) {
    return std::any_of(kWithoutOwner.begin(), kWithoutOwner.end(),
                       [&name](const SlotWithoutOwner& entry) { return name == QLatin1String(entry.slot); });
}

}  // namespace

std::vector<ProgramSlot> requiredProgramSlots() {
    std::vector<ProgramSlot> all;
    addFoundationSlots(all);
    addLoggerSlots(all);
    addMeasuringSlots(all);
    addEventsSlots(all);
    addDiagramsSlots(all);
    addDevconfigSlots(all);
    addMainWindowSlots(all);
    return all;
}

const std::vector<SlotWithoutOwner>& slotsWithoutOwner() {
    return kWithoutOwner;
}

QStringList emptyProgramSlots() {
    QStringList empty;
    for (const ProgramSlot& slot : requiredProgramSlots()) {
        if (!slot.filled && !withoutOwner(slot.name))
            empty << slot.name;
    }
    return empty;
}

QStringList filledSlotsWithoutOwner() {
    QStringList filled;
    for (const ProgramSlot& slot : requiredProgramSlots()) {
        if (slot.filled && withoutOwner(slot.name))
            filled << slot.name;
    }
    return filled;
}

void checkProgramSlots() {
    const QStringList empty = emptyProgramSlots();
    for (const QString& name : empty) {
        const QString line = QStringLiteral("Program wiring: the slot %1 is empty").arg(name);
        foundation::dialogs::LogwinAdd(line);
        logger::logfileAdd({line});
    }
#ifndef NDEBUG
    if (!empty.isEmpty())
        qFatal("Program wiring: empty slots: %s", qPrintable(empty.join(QStringLiteral(", "))));
#endif
}

}  // namespace mainwindow::ui
