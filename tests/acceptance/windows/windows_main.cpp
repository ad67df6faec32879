// The stacking acceptance program: VRG7 on the demo as the other acceptance programs run it (the
// simulated logger network, the session bus with the backup module), but on an X server of its own
// with a window manager, whose stacking the rows read (x_session.h). Started with a job switch, it is
// the job copy the program started of itself, on its first instance's X server.

#include "program_main.h"
#include "windows/x_session.h"

#include <cstdio>

int main(int argc, char** argv) {
    const acceptance::XSession session;
    if (!session.ready()) {
        std::fprintf(stderr, "acceptance: %s\n", qPrintable(session.error()));
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    return acceptance::acceptanceMain(argc, argv);
}
