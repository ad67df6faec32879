// The host with the program's own alarm plug-ins, as they lie in the "Plugin" folder beside the
// program.

#include "events/plugin_host/plugin_host_fixture.h"

#include "events/plugin_host/plugin_library.h"

#include <gtest/gtest.h>

namespace events::plugin_host::test {
namespace {

#ifdef VRG_PLUGIN_LIBRARIES_BUILT

TEST_F(PlugInHostTest, TheProgramsOwnPlugInsAreListedWithVersion20AndWaitForTheirJobs) {
    // The program's folder itself, with its probe beside it (an empty probe means that one).
    HostSetup setup;
    setup.programFolder = QStringLiteral(VRG_BINARY_DIR "/bin/");
    setup.programPath = setup.programFolder + QStringLiteral("VRG7");
    setup.report = [this](const QString& line) { reported << line; };
    ASSERT_TRUE(PCinitialize(setup));

    EXPECT_TRUE(reported.isEmpty()) << reported.join('\n').toStdString();
    ASSERT_EQ(menuNames(), (QStringList{"Voice Over ISDN", "SMS"}));
    for (const PlugInEntry& entry : plugInList()) {
        std::int32_t version = 0;
        ASSERT_TRUE(EventGetVersionInfo(entry.library, version)) << entry.fileName.toStdString();
        EXPECT_EQ(version, 20) << entry.fileName.toStdString();
        bool ready = true;
        ASSERT_TRUE(EventNotifyIsInit(entry.library, ready));
        EXPECT_FALSE(ready) << entry.fileName.toStdString();
    }
    // Neither has its job yet: no worker, and an alarm starts no run.
    EXPECT_EQ(PenRunClass()->threadCount(), 0);
    alarms::pendingPlugInRuns() = 1;
    PenRunClass()->RunAll();
    EXPECT_EQ(alarms::pendingPlugInRuns().load(), 0);
    EXPECT_EQ(eventFile()->getPensCount(), 0);
    EXPECT_TRUE(PenRunClass()->getAllDone());

    unload();
    EXPECT_TRUE(plugInList().empty());
}

#endif

}  // namespace
}  // namespace events::plugin_host::test
