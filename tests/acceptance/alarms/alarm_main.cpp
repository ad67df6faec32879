// The alarm acceptance program: the demo's program folder with the alarm plug-ins in its "Plugin"
// folder and the simulated ISDN controller behind them (plugin_rig.h), the demo's simulated logger
// network, the session bus with the backup module, then VRG7 through its own entry with the alarm
// rows inside it.

#include "alarms/plugin_rig.h"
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
    const acceptance::PlugInRig plugIns(demo.folder());
    if (!plugIns.ready()) {
        std::fprintf(stderr, "acceptance: %s\n", qPrintable(plugIns.error()));
        return 1;
    }
    const acceptance::BackupBus backups;
    if (!backups.ready()) {
        std::fprintf(stderr, "acceptance: %s\n", qPrintable(backups.error()));
        return 1;
    }
    return acceptance::runProgramWithRows(demo);
}
