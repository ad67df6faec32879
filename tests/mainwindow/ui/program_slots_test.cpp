// The program entry's wiring leaves no slot empty that the running program needs, except those whose
// owner is not built yet; and the check names a slot as soon as its wiring line is missing.

#include "mainwindow/ui/program_slots.h"

#include "events/services.h"
#include "mainwindow/ui/program_wiring_fixture.h"

#include <gtest/gtest.h>

namespace mainwindow::ui {
namespace {

using ProgramSlots = WiredProgramTest;

TEST_F(ProgramSlots, TheEntrysWiringFillsEveryRequiredSlotWhoseOwnerIsBuilt) {
    openWindow();
    EXPECT_EQ(emptyProgramSlots().join('\n').toStdString(), "");
    // An entry of the "owner not built" list whose slot is filled is out of date.
    EXPECT_EQ(filledSlotsWithoutOwner().join('\n').toStdString(), "");
    // Every entry of the list names a slot the check knows.
    QStringList known;
    for (const ProgramSlot& slot : requiredProgramSlots())
        known << slot.name;
    for (const SlotWithoutOwner& entry : slotsWithoutOwner())
        EXPECT_TRUE(known.contains(QLatin1String(entry.slot))) << entry.slot;
}

TEST_F(ProgramSlots, AMissingWiringLineIsNamed) {
    openWindow();
    events::services().actuators = nullptr;
    EXPECT_EQ(emptyProgramSlots(), QStringList{QStringLiteral("events::services().actuators")});
}

}  // namespace
}  // namespace mainwindow::ui
