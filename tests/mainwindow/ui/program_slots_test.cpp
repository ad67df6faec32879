// The program entry's wiring leaves no slot empty that the running program needs, and the check names a
// slot as soon as its wiring line is missing.

#include "mainwindow/ui/program_slots.h"

#include "events/services.h"
#include "mainwindow/ui/program_wiring_fixture.h"

#include <gtest/gtest.h>

namespace mainwindow::ui {
namespace {

using ProgramSlots = WiredProgramTest;

TEST_F(ProgramSlots, TheEntrysWiringFillsEveryRequiredSlot) {
    openWindow();
    EXPECT_EQ(emptyProgramSlots().join('\n').toStdString(), "");
    // Every member of the walked structs is listed by its struct.
    EXPECT_EQ(unlistedProgramSlots().join('\n').toStdString(), "");
}

TEST_F(ProgramSlots, AMissingWiringLineIsNamed) {
    openWindow();
    events::services().actuators = nullptr;
    EXPECT_EQ(emptyProgramSlots(), QStringList{QStringLiteral("events::services().actuators")});
}

}  // namespace
}  // namespace mainwindow::ui
