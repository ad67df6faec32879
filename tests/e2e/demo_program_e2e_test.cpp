// The demo through the program itself: VRG7 started as its own process (offscreen) in a program folder
// set up as ./x run sets it up, measuring the simulated logger network on a socat pseudo-terminal. It
// is started with "/I" (the restart after an interruption), which opens the document and measures
// without a question. The export file names the demo's sensors and units; the limit crossings of the
// first cycles are written as alarm events into the event file beside the day's part file.

#include "events/store/event_file.h"
#include "events/store/event_record.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/util/ansi.h"
#include "platform/qt_test_app.h"
#include "sim_process_support.h"
#include "support/test_paths_qt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using ixonsim::testing::Route;
using ixonsim::testing::SimulatorProcess;

QByteArray fileBytes(const QString& path) {
    if (path.isEmpty())
        return {};
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The settings with the extra lines: the keys of a section the settings hold already join it (a
// second section of the same name would not be read); other sections are appended.
QByteArray withExtraSettings(QByteArray settings, const QByteArray& extra) {
    QByteArray appended;
    QByteArray section;
    QList<QByteArray> keys;
    const auto place = [&] {
        if (section.isEmpty())
            return;
        const qsizetype at = settings.indexOf(section + '\n');
        if (at >= 0)
            settings.insert(at + section.size() + 1, keys.join('\n') + '\n');
        else
            appended += "\r\n" + section + "\r\n" + keys.join("\r\n") + "\r\n";
    };
    for (const QByteArray& raw : extra.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith('[')) {
            place();
            section = line;
            keys.clear();
        } else if (!line.isEmpty()) {
            keys << line;
        }
    }
    place();
    return settings + appended;
}

bool copyInto(const QString& file, const QString& folder) {
    return QFile::copy(file, QDir(folder).filePath(QFileInfo(file).fileName()));
}

// The first file of the folder with that suffix, empty when none.
QString firstFile(const QString& folder, const QString& pattern) {
    const QStringList found = QDir(folder).entryList({pattern}, QDir::Files, QDir::Name);
    return found.isEmpty() ? QString() : QDir(folder).filePath(found.first());
}

// The demo's program folder, the simulated network on a pseudo-terminal and VRG7 measuring it; extra
// lines join the demo's settings.
class DemoProgram : public ::testing::Test {
protected:
    static void SetUpTestSuite() { dialogs_test::ensureApplication(); }

    void start(const QByteArray& extraSettings = {}) {
        ASSERT_TRUE(program.isValid());
        const QString demo = testpaths::qBinary("/demo/");
        ASSERT_TRUE(QDir(folder).mkpath("Data") && QDir(folder).mkpath("run"));
        QFile::setPermissions(folder + "/run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ASSERT_TRUE(copyInto(testpaths::qBinary("/bin/LSWITCH.DBF"), folder));
        ASSERT_TRUE(copyInto(demo + "Demo.VRG", folder + "/Data"));
        for (const char* table : {"DefSens.Dat", "VRGFUEHL.DAT", "VRGEINH.DAT"})
            ASSERT_TRUE(copyInto(demo + table, folder)) << table;
        sim = std::make_unique<SimulatorProcess>(
            Route::SocatPty, ixonsim::testing::SimulatorSetup{fileBytes(demo + "network.json"), {},
                                                              {"--baud", "9600", "--turnaround-ms", "2"}});
        ASSERT_TRUE(sim->ok()) << sim->error().toStdString();
        QFile settings(folder + "/VRG7.INI");
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write(withExtraSettings(fileBytes(testpaths::qSource("/data/demo/VRG7.INI"))
                                             .replace("@COM@", QFile::encodeName(sim->ptyPath())),
                                         extraSettings));
        settings.close();

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VRG_PROGRAM_DIR", folder);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_RUNTIME_DIR", folder + "/run");  // this program is the only instance
        vrg7.setProcessEnvironment(env);
        vrg7.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        vrg7.start(testpaths::qBinary("/bin/VRG7"), {"/I", folder + "/Data/Demo.VRG"});
        ASSERT_TRUE(vrg7.waitForStarted());
    }
    void stop() {
        vrg7.terminate();
        EXPECT_TRUE(vrg7.waitForFinished(10000));
    }

    QTemporaryDir program;
    const QString folder = program.path();
    std::unique_ptr<SimulatorProcess> sim;
    QProcess vrg7;
};

TEST_F(DemoProgram, MeasuresNamesItsSensorsAndWritesItsAlarmEvents) {
    start();
    if (HasFatalFailure())
        return;

    // Rows of the export file: the head (device and channel, sensor, unit) and a row per cycle.
    QList<QByteArray> rows;
    events::EventFileContent events;
    auto limitEvents = [&events](bool pre) {
        return std::count_if(events.records.begin(), events.records.end(), [pre](const auto& r) {
            return r->kind() == events::kLimitViolation && r->record()->isPreAlarm() == pre;
        });
    };
    const bool seen = testsupport::pumpUntil(
        [&] {
            rows = fileBytes(firstFile(folder + "/Export", "*.TXT")).trimmed().split('\n');
            const QString eventFile = firstFile(folder + "/Data", "??_??_??.EVT");
            if (!eventFile.isEmpty())
                events = events::readEventFile(eventFile, 1000);
            return rows.size() >= 6 && limitEvents(false) > 0 && limitEvents(true) > 0;
        },
        120000);
    stop();
    ASSERT_TRUE(seen) << rows.size() << " export rows, " << limitEvents(false) << " alarms, "
                      << limitEvents(true) << " pre-alarms";
    const QString sensors = foundation::util::fromAnsi(rows[1]);
    const QString units = foundation::util::fromAnsi(rows[2]);
    for (const char* name : {"Kühlraum", "Rücklauf", "Lager"})
        EXPECT_TRUE(sensors.contains(QString::fromUtf8(name))) << sensors.toStdString();
    EXPECT_TRUE(units.contains(QString::fromUtf8("°C"))) << units.toStdString();
}

// With the extended online export and the XML export on, every cycle writes one row into the
// extended export's text file and one XML file per line: the row count times the lines gives the
// XML files (the last cycle may be cut by the stop).
TEST_F(DemoProgram, TheExtendedOnlineExportAndTheXmlExportWriteEveryCycle) {
    start("\r\n[EXTEXPORT]\r\nEXTENDED=1\r\nEXTCONFIG=1\r\nEXTFORMAT=0\r\n"
          "[ZEIT]\r\nXML=1\r\n[Variant]\r\nisWendrikXML=1\r\n");
    if (HasFatalFailure())
        return;
    constexpr int kHeaderRows = 9;  // the online header
    const auto dataRows = [this] {
        const QList<QByteArray> rows = fileBytes(firstFile(folder + "/Export", "*.txt")).split('\n');
        return std::max<qsizetype>(0, rows.size() - 1 - kHeaderRows);
    };
    const auto xmlFiles = [this] { return QDir(folder + "/XML").entryList({"*.xml"}, QDir::Files).size(); };
    const bool seen = testsupport::pumpUntil([&] { return dataRows() >= 3 && xmlFiles() > 0; }, 120000);
    stop();
    ASSERT_TRUE(seen) << dataRows() << " text rows, " << xmlFiles() << " XML files";

    const QList<QByteArray> rows = fileBytes(firstFile(folder + "/Export", "*.txt")).split('\n');
    const qsizetype lines = rows.at(2).count(';') - 1;  // the address row: two cells before the lines
    ASSERT_GT(lines, 0);
    // An online row: the time, then a cell per line.
    EXPECT_EQ(rows.at(kHeaderRows).count(';'), lines);
    const qsizetype cycles = dataRows();
    EXPECT_GE(xmlFiles(), (cycles - 1) * lines);
    EXPECT_LE(xmlFiles(), (cycles + 1) * lines);
}

}  // namespace
