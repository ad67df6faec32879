// The acceptance suite's program: the demo's program folder and simulator, the session bus with the
// backup module, then VRG7 through its own entry with the rows inside it; started with a job switch,
// the job copy the program started (program_main.h).

#include "program_main.h"

int main(int argc, char** argv) {
    return acceptance::acceptanceMain(argc, argv);
}
