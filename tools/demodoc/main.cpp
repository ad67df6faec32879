// mkdemo: writes the demo measurement document from a network fixture of the simulated logger network,
// through the program's own block writers: its system table and lines (dressed as the fixture asks),
// a Y/t diagram of the lines of the fixture's channels that opens with the document, and the demo's
// own sensor and unit tables beside it; and the copy of the fixture the simulator runs with.
//
//     mkdemo --fixture data/demo/network.json --folder build/run/demo --document build/run/Data/Demo.VRG
//            [--cycle 2]

#include "demo_lines.h"
#include "demo_network.h"
#include "demo_tables.h"

#include "diagrams/multi_line_lookups.h"
#include "diagrams/services.h"
#include "diagrams/ui/dia_with_top.h"
#include "diagrams/ui/multi_dia.h"
#include "diagrams/ui/yt_diag.h"
#include "foundation/time/markers.h"
#include "foundation/util/colorref.h"
#include "logger/services.h"
#include "mainwindow/documents/document_blocks.h"
#include "measuring/list/logger_line_list.h"
#include "measuring/list/multi_line.h"

#include <QApplication>
#include <QColor>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QWidget>

#include <cstdio>

namespace {

constexpr int kDiagramWidth = 760;
constexpr int kDiagramHeight = 460;

// The diagram shows the measured series of every logging channel of the fixture (not their minimum
// and maximum series), each in the colour the fixture gives it.
bool addDemoDiagram(const QJsonObject& fixture, diagrams::ui::TMultiDia& multi, diagrams::DiagramLines& lines,
                    QString* error) {
    diagrams::ui::TDiaWithTop* yt = multi.AddDia(0, true, false);
    if (!yt) {
        *error = QStringLiteral("the Y/t diagram could not be made");
        return false;
    }
    // Shown when the document opens, large enough to read on a laptop's screen.
    yt->SetisVisible(true);
    yt->MySetBounds(0, 0, kDiagramWidth, kDiagramHeight);
    for (const QJsonValue& d : fixture.value(QStringLiteral("devices")).toArray()) {
        const QJsonObject device = d.toObject();
        for (const QJsonValue& c : device.value(QStringLiteral("channels")).toArray()) {
            const QJsonObject channel = c.toObject();
            if (channel.value(QStringLiteral("loggingMode")).toInt() == 0)
                continue;
            diagrams::TDLine* line = lines.FindALineByDeviceAndChannel(
                device.value(QStringLiteral("canId")).toInt(), channel.value(QStringLiteral("channel")).toInt());
            if (!line)
                continue;
            // "colour": "#rrggbb", kept as the line's colour value (0x00bbggrr)
            if (const QColor colour(channel.value(QStringLiteral("colour")).toString()); colour.isValid())
                line->SetFarbe(static_cast<std::int32_t>(foundation::util::toColorRef(colour)));
            yt->AddALine(line);
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // The diagram is a window that is never shown: no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("fixture"), QStringLiteral("network fixture"), QStringLiteral("file")});
    parser.addOption(
        {QStringLiteral("folder"), QStringLiteral("folder of the images"), QStringLiteral("folder")});
    parser.addOption({QStringLiteral("document"), QStringLiteral("the document"), QStringLiteral("file")});
    parser.addOption({QStringLiteral("cycle"), QStringLiteral("cycle in seconds"), QStringLiteral("n"),
                      QStringLiteral("2")});
    parser.process(app);
    const QString fixtureFile = parser.value(QStringLiteral("fixture"));
    const QString folder = parser.value(QStringLiteral("folder"));
    const QString document = parser.value(QStringLiteral("document"));
    QDir().mkpath(folder);
    QDir().mkpath(QFileInfo(document).absolutePath());
    QFile source(fixtureFile);
    const QJsonObject fixture =
        source.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(source.readAll()).object() : QJsonObject();

    measuring::list::LoggerLineList lineList(measuring::list::MultiLine());
    logger::loggerServices().lineList = &lineList;
    diagrams::MultiLineLookups diagramLines;
    diagrams::services().lines = &diagramLines;
    diagrams::ui::registerYtDiagram();
    QWidget owner;
    bool ok = false;
    QString error;
    {
        diagrams::ui::TMultiDia multi(&owner);
        mainwindow::documentBlockHooks().saveDiagramList = [&multi](QIODevice& stream) {
            return multi.SaveToFile(stream);
        };
        demodoc::DemoNetwork network;
        // The tables first: the channels take their unit indexes from them.
        ok = demodoc::writeDemoTables(fixture, folder, &error) &&
             demodoc::prepareDemoNetwork(fixtureFile, folder, parser.value(QStringLiteral("cycle")).toInt(),
                                         network, &error) &&
             demodoc::dressDemoLines(fixture, &error) &&
             addDemoDiagram(fixture, multi, diagramLines, &error) &&
             mainwindow::writeDocumentFile(document, mainwindow::DocumentLayout::Whole,
                                           foundation::time::kInvalidTime, foundation::time::kInvalidTime,
                                           false, &error);
        mainwindow::documentBlockHooks().saveDiagramList = {};
    }
    diagrams::services() = diagrams::DiagramServices{};
    logger::loggerServices().lineList = nullptr;
    measuring::list::MultiLine().FreeListe();
    if (!ok) {
        std::fprintf(stderr, "mkdemo: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
