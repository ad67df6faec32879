/*
 * Follows the plug-in host from loading libraries to the end of their runs. The loading tests
 * install variants, start the host and compare the accepted menu names with the refusals it
 * reported. The run tests raise the pending counter, call RunAll and pump the event loop until
 * getAllDone before they read the final events. The tests at the end call the text callbacks
 * directly, without a host or a library.
 */
#include "events/plugin_host/plugin_host_fixture.h"

#include "events/plugin_host/pen_callbacks.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace events::plugin_host::test {
namespace {

using testsupport::pumpUntil;

TEST_F(PlugInHostTest, RefusesBrokenLibrariesWithTheirReasonsAndKeepsTheGoodOne) {
    // The probe's own time-out: every library that answers has the time a loaded machine needs.
    for (const char* v : {"tp_crash", "tp_missing_dep", "tp_no_menu", "tp_ready", "tp_v19"})
        install(QString::fromLatin1(v));
    ASSERT_TRUE(start());

    EXPECT_EQ(menuNames(), QStringList{QStringLiteral("Ready")});
    // Five libraries went in and one is accepted, so four lines are expected, one for each
    // refusal.
    ASSERT_EQ(reported.size(), 4) << reported.join('\n').toStdString();
    const struct {
        const char* file;
        const char* reason;
    } cases[] = {
        {"libtp_crash.so", "crashes"},
        {"libtp_missing_dep.so", "libtest_plugin_dep.so"},
        {"libtp_no_menu.so", "NotifyMenuName"},
        {"libtp_v19.so", "version 19"},
    };
    for (const auto& c : cases) {
        // Searches by file name because the order of the reports is not part of what is checked.
        const auto line = std::find_if(reported.begin(), reported.end(),
                                       [&](const QString& l) { return l.contains(QLatin1String(c.file)); });
        ASSERT_NE(line, reported.end()) << c.file;
        EXPECT_TRUE(line->contains(QLatin1String(c.reason))) << line->toStdString();
    }
    // A refused library is released as an accepted one would be at the end.
    EXPECT_EQ(count("Old", "NotifyEndDLL"), 1);
    EXPECT_EQ(count("NoMenu", "NotifyEndDLL"), 1);
    // The accepted one was handed the main window and the translator, in the program's process.
    EXPECT_EQ(count("Ready", "NotifyAppHandle"), 1);
    EXPECT_EQ(count("Ready", "NotifyPenTranslate"), 1);
}

// A library that never answers the probe is refused once the probe's time-out has passed; alone, so
// that the short time-out is no race for the others.
TEST_F(PlugInHostTest, RefusesALibraryThatHangsWhileLoading) {
    install("tp_hang");
    ASSERT_TRUE(start(500));
    EXPECT_EQ(menuNames(), QStringList{});
    ASSERT_EQ(reported.size(), 1) << reported.join('\n').toStdString();
    EXPECT_TRUE(reported[0].contains(QLatin1String("libtp_hang.so"))) << reported[0].toStdString();
    EXPECT_TRUE(reported[0].contains(QLatin1String("hangs"))) << reported[0].toStdString();
}

TEST_F(PlugInHostTest, RefusesALibraryOtherUsersMayWrite) {
    install("tp_ready");
    // Replaces the mode that install gave, adding write access for the group.
    QFile::setPermissions(folder() + "Plugin/libtp_ready.so",
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
    ASSERT_TRUE(start());
    EXPECT_TRUE(plugInList().empty());
    ASSERT_EQ(reported.size(), 1);
    EXPECT_TRUE(reported[0].contains("libtp_ready.so") && reported[0].contains("other users"))
        << reported[0].toStdString();
    EXPECT_EQ(count("Ready", "NotifyGetVersion"), 0);  // never loaded
}

TEST_F(PlugInHostTest, NoPluginFolderMeansNoPlugInsAndSignalsAreConsumed) {
    // rmdir removes an empty folder only, which it is here because nothing was installed.
    QDir(folder()).rmdir("Plugin");
    ASSERT_TRUE(start());
    EXPECT_TRUE(plugInList().empty());
    // The signals must be used up even without a plug-in; otherwise they would stay pending for a
    // later cycle.
    alarms::pendingPlugInRuns() = 3;
    PenRunClass()->RunAll();
    EXPECT_EQ(alarms::pendingPlugInRuns().load(), 0);
    EXPECT_EQ(eventFile()->getPensCount(), 0);
}

TEST_F(PlugInHostTest, TwoSignalsGiveOneRunPerPlugInLoggedAsEvents) {
    install("tp_ready");
    install("tp_fail");
    install("tp_no_run");
    ASSERT_TRUE(start());
    ASSERT_EQ(PenRunClass()->threadCount(), 3);

    // The alarm data is shared with the worker threads, so it is changed under its lock.
    alarms::pl_lock();
    alarms::plugInAlarmData().message = QStringLiteral("Grenzwert");
    alarms::pl_unlock();
    alarms::pendingPlugInRuns() += 2;
    PenRunClass()->RunAll();
    // Read before the event loop is pumped: each plug-in has one event with status 2 while its run
    // is open, although two signals were pending.
    EXPECT_EQ(plugInEvents(), (QStringList{"Failing|2", "NoRun|2", "Ready|2"}));

    ASSERT_TRUE(pumpUntil([] { return PenRunClass()->getAllDone(); }));
    // The same three events now carry the outcome: status 1 for the run that succeeded, 0 for the
    // two that did not, with the plug-in's own text in brackets.
    EXPECT_EQ(plugInEvents(), (QStringList{"Failing (busy)|0", "NoRun ()|0", "Ready (0815)|1"}));
    EXPECT_EQ(count("Ready", "NotifyRun"), 1);
    EXPECT_EQ(count("Failing", "NotifyRun"), 1);

    // No signal since: the next cycle starts nothing.
    PenRunClass()->RunAll();
    // Still three: finishing a run changed its event in place, and the second cycle added none.
    EXPECT_EQ(eventFile()->getPensCount(), 3);
}

TEST_F(PlugInHostTest, NotifyRunRunsOnTheWorkerAndEverythingElseOnTheMainThread) {
    install("tp_ready");
    ASSERT_TRUE(start());
    alarms::pendingPlugInRuns() = 1;
    PenRunClass()->RunAll();
    ASSERT_TRUE(pumpUntil([] { return PenRunClass()->getAllDone(); }));
    // On Linux the thread id of the main thread equals the process id, so getpid serves for both
    // comparisons.
    const long mainTid = ::getpid();  // the test's main thread
    int runs = 0;
    for (const auto& c : calls()) {
        if (c.pid != ::getpid())
            continue;  // the probe's process
        // The start and the end of a run are logged under different names that both begin with
        // "NotifyRun", hence the prefix here, while count compares the whole name.
        if (c.call.startsWith("NotifyRun")) {
            ++runs;
            EXPECT_NE(c.tid, mainTid);
        } else {
            EXPECT_EQ(c.tid, mainTid) << c.call.toStdString();
        }
    }
    EXPECT_EQ(runs, 2);  // start and end of the one run
}

TEST_F(PlugInHostTest, AnAlarmWhileARunIsBusyStartsNoRunLater) {
    install("tp_slow");
    ASSERT_TRUE(start());
    alarms::pendingPlugInRuns() = 1;
    PenRunClass()->RunAll();
    EXPECT_FALSE(PenRunClass()->getAllDone());  // the main window refuses to close now
    // This signal arrives during the run. RunAll uses it up without starting or queueing anything,
    // so the third RunAll, after the run has ended, finds nothing pending and the count stays at
    // one.
    alarms::pendingPlugInRuns() = 1;
    PenRunClass()->RunAll();
    EXPECT_EQ(alarms::pendingPlugInRuns().load(), 0);
    ASSERT_TRUE(pumpUntil([] { return PenRunClass()->getAllDone(); }));
    PenRunClass()->RunAll();
    EXPECT_EQ(count("Slow", "NotifyRun"), 1);
    EXPECT_EQ(plugInEvents(), QStringList{"Slow (late)|1"});
}

TEST_F(PlugInHostTest, APlugInConfiguredIntoReadinessGetsAWorker) {
    install("tp_unready");
    ASSERT_TRUE(start());
    // A plug-in that is not ready gets no worker. Configuring alone does not change that:
    // reFillThreadList has to be called afterwards to give it one.
    EXPECT_EQ(PenRunClass()->threadCount(), 0);
    ASSERT_TRUE(EventNotifyConfigure(plugInList()[0].library));
    PenRunClass()->reFillThreadList();
    EXPECT_EQ(PenRunClass()->threadCount(), 1);
    alarms::pendingPlugInRuns() = 1;
    PenRunClass()->RunAll();
    ASSERT_TRUE(pumpUntil([] { return PenRunClass()->getAllDone(); }));
    EXPECT_EQ(plugInEvents(), QStringList{"Unready (configured)|1"});
}

TEST_F(PlugInHostTest, NoRunStartsWhileConfiguring) {
    install("tp_ready");
    ASSERT_TRUE(start());
    PenRunClass()->SetInConfig(true);
    alarms::pendingPlugInRuns() = 1;
    // The signal is dropped here rather than held back; if it were kept, the RunAll after
    // SetInConfig(false) would start a run and leave an event.
    PenRunClass()->RunAll();
    PenRunClass()->SetInConfig(false);
    PenRunClass()->RunAll();
    EXPECT_EQ(eventFile()->getPensCount(), 0);
}

// The result has exactly max characters. "%s% at %d%" becomes "Hot at 01.02.2026 10:00" and is cut
// after ten, giving "Hot at 01."; "Alarm %s%" gives nine characters and gets one space. Tabs and
// line breaks at the end come out as spaces, and a maximum of 0 gives an empty text.
TEST(PenFormat, FillsCutsAndPadsToTheMaximum) {
    const struct {
        const char* templ;
        int max;
        const char* expected;
    } cases[] = {
        {"Alarm %s%", 10, "Alarm Hot "}, {"%s% at %d%", 10, "Hot at 01."}, {"short   ", 10, "short     "},
        {"tab\t\r\n", 6, "tab   "},      {"%s%%s%", 10, "HotHot    "},     {"x", 0, ""},
    };
    for (const auto& c : cases) {
        const QString out = formatTemplate(QString::fromLatin1(c.templ), QStringLiteral("01.02.2026 10:00"),
                                           QStringLiteral("Hot"), c.max);
        EXPECT_EQ(out, QString::fromLatin1(c.expected)) << c.templ;
    }
    // A replacement that holds a placeholder is not searched again.
    EXPECT_EQ(formatTemplate("%s%", "b", "%s%%d%", 8), "%s%%d%  ");
}

TEST(PenFormat, TheCallbackPointsAtTheFormattedText) {
    alarms::pl_lock();
    alarms::plugInAlarmData().message = QStringLiteral("Kühlraum");
    alarms::pl_unlock();
    QByteArray templ("Msg: %s%");
    char* text = templ.data();
    // The pointer is passed by address so that the callback can redirect it. The formatted text is
    // 13 characters long, five for "Msg: " and eight for the name, with the umlaut as the single
    // byte FC, so nothing is cut or padded.
    PenFormat(13, &text);
    EXPECT_EQ(QByteArray(text), QByteArray("Msg: K\xFChlraum"));
}

TEST(PenTranslate, ClampsToTheBufferAndTerminates) {
    // One byte more than the capacity for the terminator, and eight behind it that must stay
    // untouched.
    std::array<char, NOTIFY_TEXT_CAPACITY + 1 + 8> dest;
    dest.fill('#');
    // The requested length is far beyond the buffer, and the key is unknown, so the fallback text
    // is expected whole.
    PenTranslate(100000, dest.data(), "NoSuchKeyAnywhere");
    EXPECT_STREQ(dest.data(), "No StrRes found");
    dest.fill('#');
    // The length does not include the terminator: five characters are copied and the zero byte is
    // the sixth.
    PenTranslate(5, dest.data(), "NoSuchKeyAnywhere");
    EXPECT_STREQ(dest.data(), "No St");
    EXPECT_EQ(dest[NOTIFY_TEXT_CAPACITY + 1], '#');  // nothing beyond the buffer
}

}  // namespace
}  // namespace events::plugin_host::test
