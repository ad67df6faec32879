// The real VRG7 process on the tests' X server while one of its message boxes waits for an answer:
// a request to end (SIGTERM, what a session's end or a shutdown sends) still ends it within seconds,
// whether the box came at the start or during the end's save; a second instance restarting where the
// first one measures leaves the first one's stamp and events alone; and a read-only
// settings file is said once and left as it was through a whole run. A change not saved is saved when
// a request to end or the loss of the display ends the program. The demo document written by
// mkdemo, the simulated logger network on a socat pseudo-terminal. On a full disk the one notice of it
// does not hold the start up; in a read-only program folder the program says that nothing is saved
// and ends with a status that says so.

#include "events/store/event_file.h"
#include "ixonsim/frame_log.h"
#include "platform/qt_test_app.h"
#include "program_process_fixture.h"
#include "support/small_disk.h"
#include "x_program_windows.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>

#include <gtest/gtest.h>

namespace {

using e2e_test::kOneChannelEverySecond;
using e2e_test::modalWindowsOf;

// Generous: they only end a failing run on a loaded machine.
constexpr int kBoxLimitMs = 90000;
constexpr int kEndLimitMs = 30000;

QByteArray randomBytes(int size) {
    QByteArray bytes(size, '\0');
    QRandomGenerator generator(4711);
    for (char& byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

class ProgramBoxes : public e2e_test::ProgramProcess {
protected:
    static void SetUpTestSuite() {
        ProgramProcess::SetUpTestSuite();
        x = std::make_unique<e2e_test::XServer>();
    }
    static void TearDownTestSuite() { x.reset(); }

    void SetUp() override {
        ProgramProcess::SetUp();
        if (!x->ok())
            GTEST_SKIP() << "no X server (Xvfb) could be started for the program's windows";
        ASSERT_NO_FATAL_FAILURE(prepare(1, 0, kOneChannelEverySecond));
    }

    // VRG7 on the X server with these arguments.
    void startOnX(QProcess& process, const QStringList& arguments) {
        startProgramAs(process, arguments, QStringLiteral("xcb"));
    }

    // The modal windows process shows now, also noted among those seen.
    std::map<QString, QString> boxesOf(QProcess& process) {
        const std::map<QString, QString> boxes = modalWindowsOf(process.processId());
        seen.insert(boxes.begin(), boxes.end());
        return boxes;
    }

    // Until process shows a modal window; its title, or why there is none.
    ::testing::AssertionResult showsABox(QProcess& process) {
        std::map<QString, QString> boxes;
        testsupport::pumpUntil(
            [&] {
                boxes = boxesOf(process);
                return process.state() == QProcess::NotRunning || !boxes.empty();
            },
            kBoxLimitMs);
        if (boxes.empty())
            return ::testing::AssertionFailure()
                   << (process.state() == QProcess::NotRunning ? "the program ended" : "no box came");
        return ::testing::AssertionSuccess() << boxes.begin()->second.toStdString();
    }

    // SIGTERM; the program ends by itself (not killed by the signal) within the limit.
    static ::testing::AssertionResult endsOnRequest(QProcess& process) {
        process.terminate();
        if (!process.waitForFinished(kEndLimitMs))
            return ::testing::AssertionFailure() << "still running " << kEndLimitMs / 1000 << " s after SIGTERM";
        if (process.exitStatus() != QProcess::NormalExit)
            return ::testing::AssertionFailure() << "ended by the signal, as a kill would";
        return ::testing::AssertionSuccess();
    }

    // Until the measurement has written its watch-dog stamp twice (it measures), or the program ended.
    bool measuringTwice(QProcess& process) {
        QString first;
        const QString stamp = folder() + "WatchDog.txt";
        return testsupport::pumpUntil(
                   [&] {
                       if (process.state() == QProcess::NotRunning)
                           return true;
                       boxesOf(process);
                       const QString now = QString::fromLatin1(readFile(stamp));
                       if (first.isEmpty())
                           first = now;
                       return !now.isEmpty() && now != first;
                   },
                   kBoxLimitMs) &&
               process.state() != QProcess::NotRunning;
    }

    // The visible windows of process whose title matches the pattern: their X window ids. "--all": by
    // default xdotool takes a window of the process or one of that title.
    static QStringList visibleWindowsNamed(const QProcess& process, const QString& pattern) {
        return e2e_test::xToolOutput(
                   QStringLiteral("xdotool"),
                   {QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                    QStringLiteral("--pid"), QString::number(process.processId()), QStringLiteral("--name"),
                    pattern})
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // The first visible window of process whose title matches the pattern; empty while there is none.
    static QString windowNamed(const QProcess& process, const char* pattern) {
        return visibleWindowsNamed(process, QString::fromLatin1(pattern)).value(0);
    }
    static qsizetype visibleWindowsOf(QProcess& process) {
        return e2e_test::xToolOutput(QStringLiteral("xdotool"),
                                     {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                      QString::number(process.processId())})
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
            .size();
    }
    // Lines added at the end of the program's settings file.
    void addToTheSettings(const char* lines) {
        QFile ini(folder() + "VRG7.INI");
        ASSERT_TRUE(ini.open(QIODevice::Append));
        ASSERT_EQ(ini.write(lines), qint64(qstrlen(lines)));
    }
    // An open system: nobody need log on for the menu, and the user's end is not refused for want of a
    // logon.
    void openTheSystem() { addToTheSettings("[Variant]\r\nisTalvenor50Anpassung=0\r\n"); }
    // The document is saved after every cycle.
    void saveAfterEveryCycle() { addToTheSettings("[ZYKLUS]\r\nSave_After=1\r\nSave_After_Init=1\r\n"); }
    // The program on the document, not measuring, with the writes beyond a file size limit failing
    // instead of ending it (as on a full disk). Once its main window is there alone (the start screen
    // has gone, the program waits for its user): "Diagramme" > "Neues Y/t-Diagramm", its options window
    // cancelled, the diagram list has changed all the same, and the title shows the "*" of a change
    // not saved.
    void startWithAChangedDocument(QProcess& run) {
        run.setChildProcessModifier([] { ::signal(SIGXFSZ, SIG_IGN); });
        startOnX(run, {document});
        QString window;
        ASSERT_TRUE(testsupport::pumpUntil(
            [&] {
                window = windowNamed(run, "Demo\\.VRG");
                return (!window.isEmpty() && visibleWindowsOf(run) == 1) || run.state() == QProcess::NotRunning;
            },
            kBoxLimitMs));
        ASSERT_FALSE(window.isEmpty()) << "no main window";
        // The main window's X window may be made anew while the program starts up, so it is looked up
        // for each try.
        ASSERT_TRUE(testsupport::pumpUntil(
            [&] {
                if (run.state() == QProcess::NotRunning)
                    return true;
                typeInto(windowNamed(run, "Demo\\.VRG"), {"alt+g", "Down", "Down", "Return"});
                return testsupport::pumpUntil([&] { return !boxesOf(run).empty(); }, 3000);
            },
            kBoxLimitMs));
        const std::map<QString, QString> options = boxesOf(run);
        ASSERT_FALSE(options.empty()) << "no diagram options";
        typeInto(options.begin()->first, {"Escape"});
        ASSERT_TRUE(testsupport::pumpUntil([&] { return boxesOf(run).empty(); }, kBoxLimitMs));
        ASSERT_TRUE(testsupport::pumpUntil(
            [&] {
                return !windowNamed(run, "Demo\\.VRG\\*$").isEmpty() || run.state() == QProcess::NotRunning;
            },
            kBoxLimitMs))
            << "no change shown in the title";
    }
    // "Datei" > "Beenden" until a box shows (the question whether to save); what it shows.
    ::testing::AssertionResult quitUntilAsked(QProcess& run) {
        seen.clear();
        testsupport::pumpUntil(
            [&] {
                if (run.state() == QProcess::NotRunning || !boxesOf(run).empty())
                    return true;
                typeInto(windowNamed(run, "Demo\\.VRG\\*$"), {"alt+d", "b"});
                return testsupport::pumpUntil([&] { return !boxesOf(run).empty(); }, 3000);
            },
            kBoxLimitMs);
        const ::testing::AssertionResult question = showsABox(run);
        if (question)
            return question;
        QStringList titles;
        for (const auto& [id, title] : seen)
            titles << title;
        return ::testing::AssertionFailure()
               << "the program asked nothing; boxes seen: " << titles.join(" | ").toStdString() << ", exit "
               << run.exitCode();
    }
    // The running program's writes fail from now on, as on a full disk: a file size limit of 0.
    static void fillTheDiskOf(QProcess& run) {
        rlimit full{};
        ASSERT_EQ(::prlimit(run.processId(), RLIMIT_FSIZE, nullptr, &full), 0);
        full.rlim_cur = 0;
        ASSERT_EQ(::prlimit(run.processId(), RLIMIT_FSIZE, &full, nullptr), 0);
    }
    // How a request to end left a run with a change not saved: the change saved and the status 0; on a
    // full disk the document as it was and the status 1.
    void expectTheChangeSavedUnlessTheDiskIsFull(const QProcess& run, bool diskFull,
                                                 const QByteArray& before) {
        if (diskFull) {
            EXPECT_EQ(run.exitCode(), 1) << "whoever ended it would believe the change saved";
            EXPECT_EQ(readFile(document), before);
        } else {
            EXPECT_EQ(run.exitCode(), 0);
            EXPECT_NE(readFile(document), before) << "the change is in no file";
        }
    }
    // A run with a change not saved ends on a request; on a full disk its writes fail from before the
    // request on. How it ended is as expectTheChangeSavedUnlessTheDiskIsFull says.
    void endOnRequestWithTheChange(QProcess& run, bool diskFull, const QByteArray& before,
                                   const std::string& boxShown = {}) {
        if (diskFull) {
            ASSERT_NO_FATAL_FAILURE(fillTheDiskOf(run));
        }
        ASSERT_TRUE(endsOnRequest(run)) << boxShown;
        expectTheChangeSavedUnlessTheDiskIsFull(run, diskFull, before);
    }
    static const char* diskCase(bool diskFull) { return diskFull ? "the disk is full" : "the save works"; }
    // One case of a run that changes the document: the text log is removed before it, and the document
    // is put back as it was when the case ends.
    struct DocumentCase {
        explicit DocumentCase(const ProgramBoxes& test)
            : document(test.document), before(readFile(document)) {
            QFile::remove(test.folder() + "Logfile.txt");
        }
        ~DocumentCase() { writeFile(document, before); }
        DocumentCase(const DocumentCase&) = delete;
        DocumentCase& operator=(const DocumentCase&) = delete;

        const QString document;
        const QByteArray before;  // the document's bytes before the case
    };
    // The text log says that the changes not saved were saved into the document.
    bool logSaysSaved() const {
        const QString log = QString::fromLatin1(readFile(folder() + "Logfile.txt"));
        return log.contains(QStringLiteral("nicht gespeicherten")) &&
               log.contains(
                   QStringLiteral("wurden in \"%1\" gespeichert").arg(QDir::toNativeSeparators(document)));
    }
    // Keys typed as a user types them, into the window (the tests' X server has no window manager to
    // give it the focus).
    static void typeInto(const QString& window, const QStringList& keys) {
        e2e_test::xToolOutput(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
        e2e_test::xToolOutput(QStringLiteral("xdotool"),
                              QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("150")} + keys);
    }

    static std::unique_ptr<e2e_test::XServer> x;
    // Every modal window seen on the screen: X window id to title.
    std::map<QString, QString> seen;
};

std::unique_ptr<e2e_test::XServer> ProgramBoxes::x;

// The error boxes of a start with damaged files: a request to end while one waits for its OK ends the
// program. Damaged settings leave the restart without its port: it says so in notices that wait for
// nobody and measures once the port is there, so there a request to end meets the program's windows,
// not a box that waits.
TEST_F(ProgramBoxes, ARequestToEndWhileAStartUpBoxWaitsEndsTheProgram) {
    struct Damage {
        const char* what;
        std::function<void(const QString& folder, const QString& document)> make;
        bool boxWaits;
    };
    const std::vector<Damage> damages = {
        {"settings file of random bytes",
         [](const QString& folder, const QString&) { writeFile(folder + "VRG7.INI", randomBytes(4096)); }, false},
        {"settings file that is a folder",
         [](const QString& folder, const QString&) {
             QFile::remove(folder + "VRG7.INI");
             QDir(folder).mkdir("VRG7.INI");
         },
         false},
        {"document of random bytes",
         [](const QString&, const QString& document) { writeFile(document, randomBytes(20000)); }, true},
        {"empty document", [](const QString&, const QString& document) { writeFile(document, {}); }, true},
    };
    const QByteArray settings = readFile(folder() + "VRG7.INI");
    const QByteArray demo = readFile(document);
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        QDir(folder()).rmdir("VRG7.INI");
        writeFile(folder() + "VRG7.INI", settings);
        writeFile(document, demo);
        damage.make(folder(), document);
        QProcess start;
        startOnX(start, {"/I", document});
        if (!damage.boxWaits) {
            ASSERT_TRUE(testsupport::pumpUntil(
                [&] { return visibleWindowsOf(start) > 0 || start.state() == QProcess::NotRunning; }, kBoxLimitMs));
            EXPECT_TRUE(endsOnRequest(start));
            continue;
        }
        const ::testing::AssertionResult box = showsABox(start);
        ASSERT_TRUE(box);
        EXPECT_TRUE(endsOnRequest(start)) << "with the box " << box.message();
    }
}

// The document cannot be replaced when the end saves it, and the end warns of it: the program ends all
// the same.
TEST_F(ProgramBoxes, ARequestToEndEndsAlsoWhenTheEndsSaveFails) {
    QProcess measuringProgram;
    startOnX(measuringProgram, {"/I", document});
    ASSERT_TRUE(measuringTwice(measuringProgram)) << "the program did not measure";
    // An immutable file cannot be replaced, also by root.
    QProcess lock;
    lock.start("chattr", {"+i", document});
    if (!lock.waitForFinished(10000) || lock.exitCode() != 0) {
        measuringProgram.kill();
        measuringProgram.waitForFinished();
        GTEST_SKIP() << "the test folder's file system cannot make a file immutable (chattr +i)";
    }
    EXPECT_TRUE(endsOnRequest(measuringProgram));
    QProcess::execute("chattr", {"-i", document});
}

// A second instance restarting ("/I") in the folder where the first one measures finds the first one's
// stamp alive: it says so in a box, records no system failure in the document's event file and leaves
// the stamp to the first one; a request to end it ends it, and the first one measures on.
TEST_F(ProgramBoxes, ASecondInstanceRestartingWhereTheFirstMeasuresTouchesNeitherStampNorEvents) {
    startProgram();
    ASSERT_TRUE(measuringTwice(*program)) << "the first instance did not measure";
    QProcess second;
    startOnX(second, {"/I", document});
    // The box waits for nobody: it need not be modal.
    const auto warningShown = [&second] {
        return !visibleWindowsNamed(second, QStringLiteral("^Warnung$")).isEmpty();
    };
    // Seen once is enough: a window search can miss a window that is being mapped or raised.
    bool warned = false;
    testsupport::pumpUntil(
        [&] {
            warned = warned || warningShown();
            return warned || second.state() == QProcess::NotRunning;
        },
        kBoxLimitMs);
    ASSERT_TRUE(warned) << "the second instance ended without saying why it does not measure";
    EXPECT_TRUE(endsOnRequest(second));
    EXPECT_EQ(program->state(), QProcess::Running);
    const events::EventFileContent recorded = events::readEventFile(folder() + "Data/Demo.EVT", 1000);
    for (const auto& stored : recorded.records)
        EXPECT_NE(stored->kind(), events::kSystemFailure) << "a system failure was recorded";
    EXPECT_TRUE(measuringTwice(*program)) << "the first instance does not measure on";
}

// The user ends the program (Datei > Beenden) with a change not saved (a diagram just added), and a
// request to end comes while the program asks whether to save it: the change is saved as the answer
// "Ja" saves it, and the text log says so; where it cannot be saved (the disk is full) the program ends
// with a status that says so.
TEST_F(ProgramBoxes, ARequestToEndWhileTheSaveQuestionWaitsSavesTheChange) {
    for (const bool diskFull : {false, true}) {
        SCOPED_TRACE(diskCase(diskFull));
        if (!diskFull) {
            ASSERT_NO_FATAL_FAILURE(openTheSystem());
        }
        const DocumentCase theCase(*this);
        QProcess run;
        ASSERT_NO_FATAL_FAILURE(startWithAChangedDocument(run));
        const ::testing::AssertionResult question = quitUntilAsked(run);
        ASSERT_TRUE(question);
        ASSERT_NO_FATAL_FAILURE(endOnRequestWithTheChange(run, diskFull, theCase.before,
                                                          "with the box " + std::string(question.message())));
        if (!diskFull) {
            EXPECT_TRUE(readFile(folder() + "Logfile.txt").contains("Das Programm wurde von au"))
                << readFile(folder() + "Logfile.txt").toStdString();
        }
    }
}

// A request to end comes while the program waits for its user with a change not saved and no question
// open: the change is saved as "Ja" to the save question saves it, the text log says so and the program
// ends with 0; where it cannot be saved (the disk is full) it ends with a status that says so, the
// document as it was.
TEST_F(ProgramBoxes, ARequestToEndWithAChangeNotSavedSavesIt) {
    ASSERT_NO_FATAL_FAILURE(openTheSystem());
    for (const bool diskFull : {false, true}) {
        SCOPED_TRACE(diskCase(diskFull));
        const DocumentCase theCase(*this);
        QProcess run;
        ASSERT_NO_FATAL_FAILURE(startWithAChangedDocument(run));
        ASSERT_NO_FATAL_FAILURE(endOnRequestWithTheChange(run, diskFull, theCase.before));
        if (!diskFull) {
            EXPECT_TRUE(logSaysSaved()) << readFile(folder() + "Logfile.txt").toStdString();
        }
    }
}

// The display is lost while the program waits with a change not saved, the question whether to save
// open or not: the change is saved as on a request to end, and the log says so and names no
// measurement, since none ran. The program ends with 1 (it did not end as asked), and the socket of
// its instance channel is gone from the runtime folder.
TEST_F(ProgramBoxes, LosingTheDisplayWithAChangeNotSavedSavesIt) {
    ASSERT_NO_FATAL_FAILURE(openTheSystem());
    for (const bool questionOpen : {true, false}) {
        SCOPED_TRACE(questionOpen ? "the question whether to save open" : "no question open");
        const DocumentCase theCase(*this);
        // A display of this case alone, which the case ends; the suite's server serves the next one.
        const QByteArray suiteDisplay = qgetenv("DISPLAY");
        const auto backToTheSuiteDisplay = qScopeGuard([&] { qputenv("DISPLAY", suiteDisplay); });
        e2e_test::XServer own;
        ASSERT_TRUE(own.ok());
        QProcess run;
        ASSERT_NO_FATAL_FAILURE(startWithAChangedDocument(run));
        if (questionOpen) {
            ASSERT_TRUE(quitUntilAsked(run));
        }
        own.end();
        ASSERT_TRUE(run.waitForFinished(kBoxLimitMs)) << "the program did not end when its display was lost";
        EXPECT_EQ(run.exitStatus(), QProcess::NormalExit) << "the program aborted";
        EXPECT_EQ(run.exitCode(), 1);
        EXPECT_NE(readFile(document), theCase.before) << "the change is in no file";
        const QByteArray log = readFile(folder() + "Logfile.txt");
        EXPECT_TRUE(log.contains("Das Programm hat seine Anzeige verloren")) << log.toStdString();
        EXPECT_TRUE(logSaysSaved()) << log.toStdString();
        EXPECT_FALSE(log.contains("laufende Messung")) << log.toStdString();
        const QStringList sockets = QDir(folder()).entryList({"VRG7-*"}, QDir::System);
        EXPECT_TRUE(sockets.isEmpty()) << "the instance's socket stayed: " << sockets.join(' ').toStdString();
    }
}

// A settings file that cannot be written: the program starts, measures, says so once, and ends with 0
// on a request, the file as it was, byte for byte. Root writes a file without write permission too,
// but the program's settings writer takes such a file as read-only, so the mode alone sets the state.
TEST_F(ProgramBoxes, AReadOnlySettingsFileIsSaidOnceAndStaysAsItWasThroughAWholeRun) {
    for (const QFile::Permissions mode : {QFile::Permissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther),
                                          QFile::Permissions()}) {
        SCOPED_TRACE(mode == QFile::Permissions() ? "mode 000" : "mode 444");
        const QString settings = folder() + "VRG7.INI";
        QFile::setPermissions(settings, QFile::ReadOwner | QFile::WriteOwner);
        QFile::remove(folder() + "WatchDog.txt");
        const QByteArray before = readFile(settings);
        ASSERT_TRUE(QFile::setPermissions(settings, mode));

        seen.clear();
        QProcess run;
        startOnX(run, {"/I", document});
        ASSERT_TRUE(showsABox(run));
        ASSERT_TRUE(measuringTwice(run)) << "the program did not measure";
        boxesOf(run);
        // The start's own progress window ("Konfigurationsabgleich") comes as well; the warnings count.
        QStringList titles;
        for (const auto& [window, title] : seen)
            titles << title;
        EXPECT_EQ(titles.count(QStringLiteral("Warnung")), 1)
            << "one message, not one per failed write: " << titles.join(" | ").toStdString();
        ASSERT_TRUE(endsOnRequest(run));
        EXPECT_EQ(run.exitCode(), 0);
        QFile::setPermissions(settings, QFile::ReadOwner | QFile::WriteOwner);
        EXPECT_EQ(readFile(settings), before);
    }
}

}  // namespace

namespace {

// The program folder and the document on a small real file system that fills up after a measurement
// was cut short (killed): the restart's record of the failure cannot be saved.
class ProgramOnAFullDisk : public ProgramBoxes {
protected:
    void SetUp() override {
        ProgramProcess::SetUp();
        if (!x->ok())
            GTEST_SKIP() << "no X server (Xvfb) could be started for the program's windows";
        disk = std::make_unique<testsupport::SmallDisk>(QFile::encodeName(folder()).toStdString(), 16 << 20);
        if (!disk->ok())
            GTEST_SKIP() << "no small file system here: " << disk->why();
        ASSERT_NO_FATAL_FAILURE(prepare(1, 0, kOneChannelEverySecond));
    }
    void TearDown() override {
        ProgramBoxes::TearDown();
        disk.reset();
    }
    std::unique_ptr<testsupport::SmallDisk> disk;
};

// The notice of the full disk does not hold up the start: the main window shows while it waits for
// its answer. The files that fail one after another at the start, the document too, are named in that
// one notice, not in a warning of their own beside it; the settings notice, which says that changed
// settings last until the end only, may stand beside it.
TEST_F(ProgramOnAFullDisk, TheMainWindowShowsWhileTheOneNoticeOfTheFullDiskWaits) {
    ASSERT_NO_FATAL_FAILURE(saveAfterEveryCycle());
    startProgram();
    ASSERT_TRUE(measuringTwice(*program)) << "the program did not measure";
    program->kill();
    program->waitForFinished();
    ASSERT_TRUE(disk->fill(0));

    QProcess start;
    startOnX(start, {"/I", document});
    // Every message box seen, modal or not: X window id to title.
    std::map<QString, QString> messages;
    const auto look = [&] {
        for (const QString& id : visibleWindowsNamed(start, QStringLiteral("^(Fehler|Warnung)$")))
            if (!messages.count(id))
                messages[id] = e2e_test::xToolOutput(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), id})
                                   .trimmed();
    };
    bool mainWindow = false;
    testsupport::pumpUntil(
        [&] {
            look();
            mainWindow = !windowNamed(start, "Demo\\.VRG").isEmpty();
            const bool told = std::any_of(messages.begin(), messages.end(), [](const auto& box) {
                return box.second == QStringLiteral("Fehler");
            });
            return (mainWindow && told) || start.state() == QProcess::NotRunning;
        },
        kBoxLimitMs);
    // The program measures on behind the notice, and each cycle fails to save the document: a few
    // cycles more, for a warning of it to show where one would come.
    const auto queries = [this] { return ixonsim::framesOf(sim->log(), true, QStringLiteral("?N")).size(); };
    const std::size_t queriedBefore = queries();
    testsupport::pumpUntil(
        [&] {
            look();
            return queries() >= queriedBefore + 4 || start.state() == QProcess::NotRunning;
        },
        kBoxLimitMs);
    look();
    QStringList titles;
    for (const auto& [window, title] : messages)
        titles << title;
    EXPECT_TRUE(mainWindow) << "boxes seen: " << titles.join(" | ").toStdString();
    EXPECT_GE(queries(), queriedBefore + 4) << "the program did not measure on";
    EXPECT_EQ(titles.count(QStringLiteral("Fehler")), 1) << titles.join(" | ").toStdString();
    EXPECT_LE(titles.count(QStringLiteral("Warnung")), 1) << titles.join(" | ").toStdString();
    EXPECT_TRUE(endsOnRequest(start));
}

}  // namespace

namespace {

// The program folder, the document in it, on a file system that takes no write (mounted read-only);
// the runtime folder lies elsewhere, as it does on a desktop.
class ProgramInAReadOnlyFolder : public ProgramOnAFullDisk {};

// Nothing the program measures can be saved: it measures all the same and says so in one notice,
// which names the document first (its text goes to the error output too, since the log cannot take
// it); a request to end cannot save the document, which the end says, and the program ends with
// status 1.
TEST_F(ProgramInAReadOnlyFolder, TheNoticeNamesTheDocumentFirstAndTheEndFails) {
    ASSERT_NO_FATAL_FAILURE(saveAfterEveryCycle());
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    runtimeFolder = runtime.path();
    const QByteArray before = readFile(document);
    ASSERT_TRUE(disk->makeReadOnly());
    errorOutputFile = runtime.filePath("errors.txt");
    QProcess run;
    startOnX(run, {"/I", document});
    const auto queries = [this] { return ixonsim::framesOf(sim->log(), true, QStringLiteral("?N")).size(); };
    bool told = false;
    testsupport::pumpUntil(
        [&] {
            for (const auto& [window, title] : boxesOf(run))
                told = told || title == QStringLiteral("Fehler");
            return (told && queries() >= 4) || run.state() == QProcess::NotRunning;
        },
        kBoxLimitMs);
    EXPECT_TRUE(told) << "no notice that saving fails";
    EXPECT_GE(queries(), 4u) << "the program did not measure";
    ASSERT_TRUE(endsOnRequest(run));
    EXPECT_EQ(run.exitCode(), 1) << "whoever ended it would believe the data saved";
    const QString said = QString::fromLocal8Bit(readFile(errorOutputFile));
    const QString notice = QStringLiteral("Das Programm kann seine Dateien nicht mehr speichern: \"%1\"")
                               .arg(QDir::toNativeSeparators(document));
    EXPECT_TRUE(said.contains(notice)) << said.toStdString();
    EXPECT_TRUE(
        said.contains(QStringLiteral("Die Messdaten konnten beim Beenden nicht in \"%1\"").arg(document)))
        << said.toStdString();
    EXPECT_EQ(readFile(document), before);
}

}  // namespace
