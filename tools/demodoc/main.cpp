// mkdemo: writes the demo measurement document from a network fixture of the simulated logger network,
// through the program's own block writers, and the copy of the fixture the simulator runs with.
//
//     mkdemo --fixture data/demo/network.json --folder build/run/demo --document build/run/Data/Demo.VRG
//            [--cycle 2]

#include "demo_network.h"

#include "foundation/time/markers.h"
#include "logger/services.h"
#include "mainwindow/document_blocks.h"
#include "measuring/list/logger_line_list.h"
#include "measuring/list/multi_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("fixture"), QStringLiteral("network fixture"), QStringLiteral("file")});
    parser.addOption(
        {QStringLiteral("folder"), QStringLiteral("folder of the images"), QStringLiteral("folder")});
    parser.addOption({QStringLiteral("document"), QStringLiteral("the document"), QStringLiteral("file")});
    parser.addOption({QStringLiteral("cycle"), QStringLiteral("cycle in seconds"), QStringLiteral("n"),
                      QStringLiteral("2")});
    parser.process(app);
    const QString folder = parser.value(QStringLiteral("folder"));
    const QString document = parser.value(QStringLiteral("document"));
    QDir().mkpath(folder);
    QDir().mkpath(QFileInfo(document).absolutePath());

    measuring::list::LoggerLineList lineList(measuring::list::MultiLine());
    logger::loggerServices().lineList = &lineList;
    demodoc::DemoNetwork network;
    QString error;
    bool ok = demodoc::prepareDemoNetwork(parser.value(QStringLiteral("fixture")), folder,
                                          parser.value(QStringLiteral("cycle")).toInt(), network, &error) &&
              mainwindow::writeDocumentFile(document, mainwindow::DocumentLayout::Whole,
                                            foundation::time::kInvalidTime, foundation::time::kInvalidTime,
                                            false, &error);
    logger::loggerServices().lineList = nullptr;
    measuring::list::MultiLine().FreeListe();
    if (!ok) {
        std::fprintf(stderr, "mkdemo: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
