/*
 * Checks that the callbacks and objects the program's parts expect from outside have been plugged
 * in. walkProgramSlots takes a SlotWalk through the service structs and then through the single
 * slots, and the walk collects the names of empty required slots and of unlisted ones. The two
 * query functions return one of these lists each; checkProgramSlots logs both and stops a debug
 * build if either has an entry. The result holds only for the moment of the call: the diagram
 * manager's IxonDeleteNotify, for example, is empty until attachWindowOwners has run and again
 * after detachWindowOwners.
 */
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
#include "foundation/app/slot_walk.h"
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

namespace mainwindow::ui {

namespace {

// The window's diagram manager, once the window exists.
const diagrams::ui::TMultiDia* programDiagramManager() {
    // Gives null while no manager is registered, and also when the registered object is of another
    // type; callers must test the result.
    return dynamic_cast<const diagrams::ui::TMultiDia*>(foundation::services().diagrams);
}

// The source text of the expression becomes the reported name, so PROGRAM_SLOT(walk,
// manager->Diapara) reports "manager->Diapara"; renaming a variable here changes the message. The
// cast lets pointers, std::function members and plain bools go through the same call.
#define PROGRAM_SLOT(walk, expression) \
    (walk).single(QStringLiteral(#expression), static_cast<bool>(expression))

// The libraries' services and hook structs list their own slots; what is walked here one by one are
// slots that are not members of such a struct (registered openers, program objects, the diagram
// manager's own members).
void walkSingles(foundation::app::SlotWalk& walk) {
    PROGRAM_SLOT(walk, foundation::app::hasMessageReceiver());
    PROGRAM_SLOT(walk, measuring::formula::programWholeStatistic());
    PROGRAM_SLOT(walk, programFormulaLines());
    // The line above has already recorded a missing object as one empty slot; its members can be
    // read only when it exists.
    if (programFormulaLines()) {
        PROGRAM_SLOT(walk, programFormulaLines()->restartStatistics);
        PROGRAM_SLOT(walk, programFormulaLines()->readOutRunning);
    }
    PROGRAM_SLOT(walk, diagrams::statisticsWindowHook());
    PROGRAM_SLOT(walk, diagrams::ui::axisScalingDialogRegistered());
    PROGRAM_SLOT(walk, diagrams::ui::TLED::settingsDialogOpener());
    PROGRAM_SLOT(walk, diagrams::ui::TBar::axisDialogOpener());
    PROGRAM_SLOT(walk, diagrams::ui::tVisualPrj::squareDialog());
    // Without a manager its slots are left out of the walk altogether, so an empty result says
    // nothing about them; call this after the window has been attached.
    if (const diagrams::ui::TMultiDia* manager = programDiagramManager()) {
        PROGRAM_SLOT(walk, manager->Diapara);
        PROGRAM_SLOT(walk, manager->IxonDeleteNotify);
        PROGRAM_SLOT(walk, manager->makePumpControl);
        PROGRAM_SLOT(walk, manager->CallSpeedBarFunction);
        PROGRAM_SLOT(walk, manager->CallPopUpFunction);
        PROGRAM_SLOT(walk, manager->OnMessungStarten);
        PROGRAM_SLOT(walk, manager->OnMessungStoppen);
        // The manager's window hooks are a struct that lists its own slots, so they are walked as
        // a whole under a prefix instead of one by one.
        walk.walk(QStringLiteral("programDiagramManager()->windows"), manager->windows);
    }
    PROGRAM_SLOT(walk, extendedExport().plugged());
}

#undef PROGRAM_SLOT

}  // namespace

// Each struct is passed with the expression that reaches it, written out by hand as text, so that
// a reported slot can be found in the code; keep the two in step when one changes. A new service
// struct has to be added here, or its slots are not checked.
void walkProgramSlots(foundation::app::SlotWalk& walk) {
    walk.walk(QStringLiteral("foundation::services()"), foundation::services());
    walk.walk(QStringLiteral("logger::loggerServices()"), logger::loggerServices());
    walk.walk(QStringLiteral("logger::connect::installedConnectionServices()"),
              logger::connect::installedConnectionServices());
    walk.walk(QStringLiteral("logger::tables::networkServices()"), logger::tables::networkServices());
    walk.walk(QStringLiteral("logger::tables::onlineServices()"), logger::tables::onlineServices());
    walk.walk(QStringLiteral("programSystemEditorHooks()"), programSystemEditorHooks());
    walk.walk(QStringLiteral("measuring::services()"), measuring::services());
    walk.walk(QStringLiteral("measuring::list::readOutHooks()"), measuring::list::readOutHooks());
    walk.walk(QStringLiteral("measuring::list::cycleHooks()"), measuring::list::cycleHooks());
    walk.walk(QStringLiteral("measuring::list::documentHooks()"), measuring::list::documentHooks());
    walk.walk(QStringLiteral("measuring::relay::RelaisContainer().links()"),
              measuring::relay::RelaisContainer().links());
    walk.walk(QStringLiteral("events::services()"), events::services());
    walk.walk(QStringLiteral("events::eventlog::eventLogServices()"), events::eventlog::eventLogServices());
    walk.walk(QStringLiteral("events::eventlog::RpDunmoreAlertClass().services()"),
              events::eventlog::RpDunmoreAlertClass().services());
    walk.walk(QStringLiteral("diagrams::services()"), diagrams::services());
    walk.walk(QStringLiteral("devconfig::deviceConfigOpeners()"), devconfig::deviceConfigOpeners());
    walk.walk(QStringLiteral("mainServices()"), mainServices());
    walk.walk(QStringLiteral("documentBlockHooks()"), documentBlockHooks());
    walk.walk(QStringLiteral("programSnapshotSources()"), programSnapshotSources());
    walk.walk(QStringLiteral("programWebHooks()"), programWebHooks());
    walkSingles(walk);
}

// Walks afresh on every call, so slots filled or cleared since the last call are seen.
QStringList emptyProgramSlots() {
    foundation::app::SlotWalk walk;
    walkProgramSlots(walk);
    return walk.emptyRequired();
}

QStringList unlistedProgramSlots() {
    foundation::app::SlotWalk walk;
    walkProgramSlots(walk);
    return walk.unlisted();
}

// One walk serves both lists, so they describe the same state. Call it once everything is wired:
// runProgram does so after attachMeasuring and before the window is shown.
void checkProgramSlots() {
    foundation::app::SlotWalk walk;
    walkProgramSlots(walk);
    const QStringList empty = walk.emptyRequired();
    QStringList lines;
    for (const QString& name : empty)
        lines << QStringLiteral("Program wiring: the slot %1 is empty").arg(name);
    // These entries go into the message as they come, without the wording for an empty slot.
    for (const QString& stretch : walk.unlisted())
        lines << QStringLiteral("Program wiring: %1").arg(stretch);
    // Written to the log window and the log file before the stop below, because qFatal ends the
    // process and nothing after it would run.
    for (const QString& line : lines) {
        foundation::dialogs::LogwinAdd(line);
        logger::logfileAdd({line});
    }
#ifndef NDEBUG
    // All findings are joined into one message, so a single debug run shows every one of them.
    // With NDEBUG defined the program carries on and the log lines are the only sign.
    if (!lines.isEmpty())
        qFatal("Program wiring: %s", qPrintable(lines.join(QStringLiteral("; "))));
#endif
}

}  // namespace mainwindow::ui
