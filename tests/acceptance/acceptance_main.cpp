// The acceptance suite's program: the demo's program folder and simulator, the session bus with the
// backup module, then VRG7 through its own entry with the rows inside it (program_run.h).

#include "backup_bus.h"
#include "program_rig.h"
#include "program_run.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    acceptance::DemoRig demo;
    if (!demo.ready()) {
        std::fprintf(stderr, "acceptance: %s\n", qPrintable(demo.error()));
        return 1;
    }
    acceptance::setRig(&demo);
    const acceptance::BackupBus backups;  // the session bus the program starts the backup module on
    if (!backups.ready()) {
        std::fprintf(stderr, "acceptance: %s\n", qPrintable(backups.error()));
        return 1;
    }
    return acceptance::runProgramWithRows(demo);
}
