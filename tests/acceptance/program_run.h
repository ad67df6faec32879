#pragma once
// VRG7 run through its own entry on a prepared program folder, with the registered test rows inside
// its event loop: they start once the main window shows; afterwards the program is ended as its user
// ends it (program_end.h) and must end by itself.

namespace acceptance {

class DemoRig;

// Answers the rows' result when they failed, else the program's own.
int runProgramWithRows(const DemoRig& demo);

}  // namespace acceptance
