#pragma once
// The start-up check of the program's wiring. Every library lists the slots it declares for a higher
// one beside their declarations (the listSlots of its services and hook structs,
// foundation/app/slot_walk.h); the check walks them all after the program entry has wired everything.
// A required slot that is still empty, and a member a struct declares without listing it, are
// reported: one line each in the log window and the text log, and a debug build stops with the list.
// Windows made later, on demand, take their openers and observers through setters, which this walk
// cannot see: tools/check_hook_setters.py (a test) finds every such setter the program never calls.
//
// Main thread, after the main window is attached (attachMeasuring).

#include <QStringList>

namespace foundation::app {
class SlotWalk;
}

namespace mainwindow::ui {

// Walks every slot of the running program.
void walkProgramSlots(foundation::app::SlotWalk& walk);

// Required slots that are empty, by name (e.g. "events::services().actuators").
QStringList emptyProgramSlots();
// Members of the walked structs that their listSlots leaves out.
QStringList unlistedProgramSlots();

// The start-up check: reports both lists and, in a debug build, stops when there is anything.
void checkProgramSlots();

}  // namespace mainwindow::ui
