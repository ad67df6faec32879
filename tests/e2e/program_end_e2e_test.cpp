// How the real VRG7 process ends, observed from outside: a request to end (SIGTERM, what a session's
// end or a shutdown sends) while it measures ends it cleanly, and a start cleans up what killed
// instances left behind. The demo document written by mkdemo, the simulated logger network on a socat
// pseudo-terminal, the program restarted after an interruption ("/I") so it measures at once.

#include "events/store/event_file.h"
#include "platform/qt_test_app.h"
#include "program_process_fixture.h"
#include "x_program_windows.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <csignal>
#include <cstring>

#include <gtest/gtest.h>

namespace {

using e2e_test::kOneChannelEverySecond;

class ProgramEnd : public e2e_test::ProgramProcess {
protected:
    // The demo document measuring every second, without a web server.
    void prepare() { ProgramProcess::prepare(1, 0, kOneChannelEverySecond); }

    // Until the measurement has written its watch-dog stamp twice (it measures), or the program ended.
    bool measuringTwice() {
        QString first;
        return testsupport::pumpUntil(
                   [&] {
                       if (program->state() == QProcess::NotRunning)
                           return true;
                       const QString stamp = QString::fromLatin1(readFile(watchDog()));
                       if (first.isEmpty())
                           first = stamp;
                       return !stamp.isEmpty() && stamp != first;
                   },
                   60000) &&
               program->state() != QProcess::NotRunning;
    }

    QString watchDog() const { return folder() + "WatchDog.txt"; }
};

// SIGTERM while measuring: the program stops the measurement, saves its data, removes its stamp and
// ends with 0, without a question; the next start finds no sign of an interruption (no watch-dog
// stamp, no document to restart), so it records no system failure.
TEST_F(ProgramEnd, ARequestToEndWhileMeasuringEndsCleanlyAndSavesTheData) {
    ASSERT_NO_FATAL_FAILURE(prepare());
    const qint64 sizeBefore = QFileInfo(document).size();
    startProgram();
    ASSERT_TRUE(measuringTwice()) << "the program did not measure";
    ASSERT_TRUE(QFileInfo::exists(watchDog()));

    program->terminate();
    ASSERT_TRUE(program->waitForFinished(30000)) << "the program did not end on SIGTERM";
    EXPECT_EQ(program->exitStatus(), QProcess::NormalExit) << "ended by the signal, as a kill would";
    EXPECT_EQ(program->exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(watchDog())) << "the next start would record a system failure";
    // The measured samples are in the document, written as a periodic save writes it.
    EXPECT_GT(QFileInfo(document).size(), sizeBefore);
    const QByteArray restart = readFile(folder() + "FM4run.ini");
    EXPECT_FALSE(restart.contains("Demo.VRG")) << restart.toStdString();
}

// The run before was cut after it measured (killed): its stamp and its document in the restart record
// tell of the interruption. A restart asked to end (SIGTERM) as soon as it runs leaves the interruption
// on record: the restart after it has the system failure in the document's event file, once.
TEST_F(ProgramEnd, ARestartAskedToEndAtOnceLeavesTheInterruptionOnRecord) {
    ASSERT_NO_FATAL_FAILURE(prepare());
    startProgram();
    ASSERT_TRUE(measuringTwice()) << "the program did not measure";
    program->kill();
    ASSERT_TRUE(program->waitForFinished(30000));

    startProgram();
    program->terminate();
    ASSERT_TRUE(program->waitForFinished(30000)) << "the program did not end on SIGTERM";

    startProgram();
    ASSERT_TRUE(measuringTwice()) << "the restart did not measure";
    int failures = 0;
    const events::EventFileContent recorded = events::readEventFile(folder() + "Data/Demo.EVT", 1000);
    for (const auto& stored : recorded.records)
        failures += stored->kind() == events::kSystemFailure ? 1 : 0;
    EXPECT_EQ(failures, 1);
}

// "/I" while the serial device is not there yet (a USB adapter that comes a few seconds after the
// system started): the start says so in the text log at once, without a box that waits, and measures
// as soon as the device is there; the cycles it missed meanwhile are named.
TEST_F(ProgramEnd, ARestartWhosePortComesLaterMeasuresOnceItIsThere) {
    ASSERT_NO_FATAL_FAILURE(prepare());
    const QString later = folder() + "ttyLater";
    QByteArray settings = readFile(folder() + "VRG7.INI");
    settings.replace(sim->ptyPath().toLocal8Bit(), later.toLocal8Bit());
    writeFile(folder() + "VRG7.INI", settings);
    const QString log = folder() + "Logfile.txt";
    const auto linesNaming = [&] {
        return int(QString::fromLatin1(readFile(log)).split("\r\n").filter("ttyLater").size());
    };
    startProgram();
    ASSERT_TRUE(testsupport::pumpUntil(
        [&] { return linesNaming() > 0 || program->state() == QProcess::NotRunning; }, 60000))
        << "no line of the missing port";
    ASSERT_EQ(program->state(), QProcess::Running);
    ASSERT_TRUE(QFile::link(sim->ptyPath(), later));
    ASSERT_TRUE(measuringTwice()) << "the program did not measure once the port was there";
    EXPECT_EQ(linesNaming(), 1) << readFile(log).toStdString();
    // The cycles of the second-by-second document that came while the port was missing are named in one
    // line with their count, as cycles skipped for any other reason, before the first cycle. A first
    // tick that comes late on a busy machine skips cycles of its own: that run of skips is told by a
    // line of its start before the line of its span.
    const QString text = QString::fromLatin1(readFile(log));
    const QStringList beforeSkipRuns = text.left(text.indexOf("Messzyklen werden ausgelassen")).split("\r\n");
    const QStringList missed = beforeSkipRuns.filter(QRegularExpression("Messzykl(us|en) ausgelassen: "));
    ASSERT_EQ(missed.size(), 1) << text.toStdString();
    const QRegularExpressionMatch count = QRegularExpression(R"(\((\d+) Zykl)").match(missed[0]);
    ASSERT_TRUE(count.hasMatch()) << missed[0].toStdString();
    EXPECT_GE(count.captured(1).toInt(), 1);
}

// "/I" whose program folder is gone (a disk not mounted yet, a folder removed): the restart says so
// and makes nothing, neither the folder nor its settings, log or subfolders, through its start and
// its end.
TEST_F(ProgramEnd, ARestartWhoseProgramFolderIsGoneSaysSoAndMakesNothing) {
    ASSERT_NO_FATAL_FAILURE(prepare());
    programFolder = folder() + "Gone/";
    errorOutputFile = folder() + "errors.txt";
    startProgram();
    const auto said = [this] { return QString::fromLocal8Bit(readFile(errorOutputFile)); };
    ASSERT_TRUE(testsupport::pumpUntil(
        [&] { return said().contains("findet den Programmordner") || program->state() == QProcess::NotRunning; },
        60000))
        << said().toStdString();
    EXPECT_TRUE(said().contains(QDir::toNativeSeparators(programFolder))) << said().toStdString();
    program->terminate();
    ASSERT_TRUE(program->waitForFinished(30000)) << "the program did not end on SIGTERM";
    EXPECT_FALSE(QFileInfo::exists(programFolder)) << "the restart made the folder it did not find";
}

// SIGTERM while the restart's start talks to the (slow) loggers, before it measures: the program
// ends with 0 and leaves no stamp and no document to restart, as after any end on request, so the next
// start records no system failure.
TEST_F(ProgramEnd, ARequestToEndWhileTheRestartStartsLeavesNoSignOfAnInterruption) {
    ASSERT_NO_FATAL_FAILURE(
        ProgramProcess::prepare(1, 0, kOneChannelEverySecond, {"--turnaround-ms", "150"}));
    startProgram();
    const auto talking = [this] {
        for (const ixonsim::LogEntry& e : sim->log())
            if (e.fromProgram)
                return true;
        return program->state() == QProcess::NotRunning;
    };
    ASSERT_TRUE(testsupport::pumpUntil(talking, 60000));
    ASSERT_FALSE(QFileInfo::exists(watchDog())) << "the start was over before the request came";

    program->terminate();
    ASSERT_TRUE(program->waitForFinished(30000)) << "the program did not end on SIGTERM";
    EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program->exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(watchDog())) << "the next start would record a system failure";
    const QByteArray restart = readFile(folder() + "FM4run.ini");
    EXPECT_FALSE(restart.contains("Demo.VRG")) << restart.toStdString();
}

// A settings file of random bytes: the start keeps its bytes under a name of their own, says so in the
// text log, and the program writes its settings into a new file instead of appending to the bytes.
TEST_F(ProgramEnd, AStartKeepsASettingsFileOfRandomBytesAsideAndSaysSo) {
    ASSERT_NO_FATAL_FAILURE(prepare());
    QByteArray random(2048, '\0');
    QRandomGenerator generator(117);
    for (char& c : random)
        c = static_cast<char>(generator.bounded(256));
    writeFile(folder() + "VRG7.INI", random);

    program = std::make_unique<QProcess>();
    ASSERT_NO_FATAL_FAILURE(startProgramAs(*program, {}));
    const QString keptAs = folder() + "VRG7.INI.damaged";
    ASSERT_TRUE(testsupport::pumpUntil(
        [&] {
            return readFile(folder() + "Logfile.txt").contains("VRG7.INI.damaged") ||
                   program->state() == QProcess::NotRunning;
        },
        60000))
        << "nothing said";
    EXPECT_EQ(readFile(keptAs), random);
    program->terminate();
    ASSERT_TRUE(program->waitForFinished(30000));
    EXPECT_FALSE(readFile(folder() + "VRG7.INI").contains(random.left(64))) << "written into the bytes";
}

// SIGTERM while the disk is full (the running program's file size limit stands in for it): the data
// cannot be saved, so the program ends with a status that says so and leaves its stamp, which tells the
// restart of the interruption, as a kill would.
TEST_F(ProgramEnd, ARequestToEndThatCannotSaveEndsWithAFailureAndLeavesTheStamp) {
    ASSERT_NO_FATAL_FAILURE(prepare());
    // The writes beyond the limit fail instead of ending the program, as on a full disk.
    startProgram([] { ::signal(SIGXFSZ, SIG_IGN); });
    ASSERT_TRUE(measuringTwice()) << "the program did not measure";
    rlimit full{};
    ASSERT_EQ(::prlimit(program->processId(), RLIMIT_FSIZE, nullptr, &full), 0);
    full.rlim_cur = 0;
    ASSERT_EQ(::prlimit(program->processId(), RLIMIT_FSIZE, &full, nullptr), 0);

    program->terminate();
    ASSERT_TRUE(program->waitForFinished(30000)) << "the program did not end on SIGTERM";
    EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
    EXPECT_NE(program->exitCode(), 0) << "whoever ended it would believe the data saved";
    EXPECT_FALSE(readFile(watchDog()).isEmpty()) << "the restart would not learn of the interruption";
}

// The X server dies while the program measures on it (the session's display is gone): Qt then leaves
// the process at once, which used to abort it ("pure virtual method called") while its threads ran,
// with the measured cycles unsaved. Now the measurement stops and saves as on a request to end and the
// program ends normally with status 1: it did not end as anyone asked; the log says why. The socket of
// its instance channel does not stay behind in the runtime folder.
TEST_F(ProgramEnd, LosingTheDisplayWhileMeasuringSavesTheDataAndEndsWithoutAnAbort) {
    e2e_test::XServer x;
    if (!x.ok())
        GTEST_SKIP() << "no X server (Xvfb) could be started for the program's windows";
    ASSERT_NO_FATAL_FAILURE(prepare());
    const qint64 sizeBefore = QFileInfo(document).size();
    program = std::make_unique<QProcess>();
    ASSERT_NO_FATAL_FAILURE(startProgramAs(*program, {"/I", document}, QStringLiteral("xcb")));
    ASSERT_TRUE(measuringTwice()) << "the program did not measure";

    x.end();
    ASSERT_TRUE(program->waitForFinished(60000)) << "the program did not end when its display was lost";
    EXPECT_EQ(program->exitStatus(), QProcess::NormalExit) << "the program aborted";
    EXPECT_EQ(program->exitCode(), 1);
    EXPECT_GT(QFileInfo(document).size(), sizeBefore) << "the measured cycles were not saved";
    EXPECT_FALSE(QFileInfo::exists(watchDog())) << "the data were saved, yet a restart would report a failure";
    const QByteArray restart = readFile(folder() + "FM4run.ini");
    EXPECT_FALSE(restart.contains("Demo.VRG")) << restart.toStdString();
    const QByteArray log = readFile(folder() + "Logfile.txt");
    EXPECT_TRUE(log.contains("Das Programm hat seine Anzeige verloren")) << log.toStdString();
    EXPECT_TRUE(log.contains("Die laufende Messung wird beendet")) << log.toStdString();
    const QStringList sockets = QDir(folder()).entryList({"VRG7-*"}, QDir::System);
    EXPECT_TRUE(sockets.isEmpty()) << "the instance's socket stayed: " << sockets.join(' ').toStdString();
}

// Sockets of killed instances in the runtime folder and the temporary file of a save that a kill cut
// off beside the document's event file are gone once the next instance has started; the socket of a
// program that still runs stays.
TEST_F(ProgramEnd, AStartRemovesWhatKilledInstancesLeftBehind) {
    ASSERT_NO_FATAL_FAILURE(prepare());
    // A process that has ended: its process id names the abandoned socket.
    QProcess ended;
    ended.start("true");
    ASSERT_TRUE(ended.waitForFinished(10000));
    const qint64 deadPid = ended.processId() > 0 ? ended.processId() : 999999;
    const QString abandoned = folder() + QStringLiteral("VRG7-%1-1").arg(deadPid);
    {
        const QByteArray path = QFile::encodeName(abandoned);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        ASSERT_LT(size_t(path.size()), sizeof address.sun_path);
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ::close(fd);  // killed: the socket file stays, nobody listens
    }
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(abandoned).constData(), &info), 0);
    ASSERT_TRUE(S_ISSOCK(info.st_mode));
    // The temporary file of an event file save cut off an hour ago.
    const QString leftSave = folder() + "Data/Demo.EVT.KqZtWp";
    writeFile(leftSave, QByteArray(300, 'e'));
    QFile left(leftSave);
    ASSERT_TRUE(left.open(QIODevice::ReadWrite));
    ASSERT_TRUE(left.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    left.close();

    startProgram();
    ASSERT_TRUE(measuringTwice()) << "the program did not measure";
    EXPECT_FALSE(QFileInfo::exists(abandoned));
    EXPECT_FALSE(QFileInfo::exists(leftSave));
    // The running program's own channel is there.
    const QStringList channels = QDir(folder()).entryList({"VRG7-*"}, QDir::System);
    EXPECT_EQ(channels.size(), 1) << channels.join(' ').toStdString();
    EXPECT_TRUE(channels.value(0).startsWith(QStringLiteral("VRG7-%1-").arg(program->processId())));
}

}  // namespace
