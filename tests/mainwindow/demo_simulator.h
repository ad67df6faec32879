#pragma once
// A simulated logger network as the program meets it: the fixture's system table, images and lines
// made as the demo document makes them, and ixonsim answering with the same images on a socat
// pseudo-terminal that the program's serial link names (behind ser2net on the server route).

#include "demo_network.h"
#include "foundation/settings/ini.h"
#include "sim_process_support.h"

#include <QFile>

#include <memory>

namespace mainwindow::simtest {

struct DemoSimulator {
    demodoc::DemoNetwork network;
    std::unique_ptr<ixonsim::testing::SimulatorProcess> sim;
    QString error;  // empty when the network is prepared and the simulator runs
};

// The fixture is written into the folder; cycleSeconds is the storage rate the images are given.
inline DemoSimulator startDemoSimulator(const QString& folder, const QByteArray& fixtureJson,
                                        int cycleSeconds, const QStringList& simulatorArguments,
                                        ixonsim::testing::Route route = ixonsim::testing::Route::SocatPty) {
    DemoSimulator d;
    const QString fixture = folder + QStringLiteral("fixture.json");
    QFile out(fixture);
    if (!out.open(QIODevice::WriteOnly) || out.write(fixtureJson) != fixtureJson.size()) {
        d.error = QStringLiteral("cannot write ") + fixture;
        return d;
    }
    out.close();
    if (!demodoc::prepareDemoNetwork(fixture, folder, cycleSeconds, d.network, &d.error))
        return d;
    QFile images(d.network.simulatorFixture);
    if (!images.open(QIODevice::ReadOnly)) {
        d.error = QStringLiteral("cannot read ") + d.network.simulatorFixture;
        return d;
    }
    d.sim = std::make_unique<ixonsim::testing::SimulatorProcess>(
        route, ixonsim::testing::SimulatorSetup{images.readAll(), {}, simulatorArguments});
    if (!d.sim->ok()) {
        d.error = d.sim->error();
        return d;
    }
    foundation::settings::WriteIniString("COMSETTINGS", "Com", d.sim->ptyPath());
    return d;
}

}  // namespace mainwindow::simtest
