// vrg_plugin_probe <library>
//
// Loads one alarm plug-in library the way the program would and prints one line: "ACCEPT <version>
// <menu name>" or "REFUSE <reason>". The program runs it for every library of its "Plugin" folder
// before loading any, so that a library that crashes or hangs while it loads costs only this process.
// Exit code 0 accepted, 1 refused, 64 wrong command line.

#include "events/plugin_host/probe.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        std::fputs("usage: vrg_plugin_probe <library>\n", stderr);
        return 64;
    }
    const auto verdict = events::plugin_host::probeLibrary(args.at(1));
    std::printf("%s\n", events::plugin_host::probeLine(verdict).toUtf8().constData());
    std::fflush(stdout);
    return verdict.accepted ? 0 : 1;
}
