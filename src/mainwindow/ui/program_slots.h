#pragma once
// The start-up check of the program's wiring. Every slot a library declares for a higher one (its
// services(), its hook structs) is listed here with whether the running program needs it; after the
// program entry has wired everything, a required slot that is still empty is reported: one line each
// in the log window and the text log, and a debug build stops with the list. A slot whose owner is
// not in the program yet stands in the "owner not built" list (program_slots.cpp) instead; the change
// that brings the owner fills the slot and removes its entry.
//
// Main thread, after the main window is attached (attachMeasuring).

#include <QString>
#include <QStringList>

#include <vector>

namespace mainwindow::ui {

struct ProgramSlot {
    QString name;  // as the code reaches it, e.g. "events::services().actuators"
    bool filled = false;
};

struct SlotWithoutOwner {
    const char* slot;
    const char* owner;  // what will fill it
};

// Every slot the running program needs, with its state now.
std::vector<ProgramSlot> requiredProgramSlots();
// The slots whose owner is not built yet.
const std::vector<SlotWithoutOwner>& slotsWithoutOwner();

// Required slots that are empty and not in the "owner not built" list.
QStringList emptyProgramSlots();
// Entries of the "owner not built" list whose slot is filled after all (the list is out of date).
QStringList filledSlotsWithoutOwner();

// The start-up check: reports emptyProgramSlots() and, in a debug build, stops when there are any.
void checkProgramSlots();

}  // namespace mainwindow::ui
