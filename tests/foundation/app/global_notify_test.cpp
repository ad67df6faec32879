/*
 * Exercises the notification hub on one thread: a caller registers handlers through the setters,
 * and each request method passes its call on to the matching handler. A request without a handler
 * is dropped, and one that needs an answer is refused. Alert records travel by ownership, from the
 * hub to the caller, back through AlertIt and on to the alert handler. The tests use a hub of
 * their own, except the last, which creates and ends the program-wide one.
 */
#include "foundation/app/global_notify.h"

#include "platform/qt_test_app.h"

#include <gtest/gtest.h>

#include <vector>

namespace foundation::app {
namespace {

using testsupport::coreApp;

TEST(GlobalNotify, WithoutHandlersNothingIsShownAndProgressBarIsRefused) {
    coreApp();
    tGlobalNotifyObject hub;
    EXPECT_FALSE(hub.MessungLaeuft());
    EXPECT_FALSE(hub.InMessung());
    EXPECT_FALSE(hub.measurementStarted());
    EXPECT_FALSE(hub.protocolBusy());
    EXPECT_FALSE(hub.SteuerCallMessung());
    EXPECT_TRUE(hub.currentFile().isEmpty());

    EXPECT_FALSE(hub.InstallProgressBar("Lesen", 100));
    hub.NeedToSave();
    hub.DoCall();
    hub.UserHasCanceled();
    hub.setVariable1String("a");
    hub.Progress(5);
    hub.DeInstallProgressBar();
    hub.DiaStatusChanged(nullptr, 0, "", true);

    // The same call that was refused above now returns the handler's own answer, so the handler
    // decides whether a bar is shown.
    hub.SetOnInstallProgressBar(
        [](const QString& caption, std::int32_t maximum) { return caption == "Lesen" && maximum == 100; });
    EXPECT_TRUE(hub.InstallProgressBar("Lesen", 100));
}

TEST(GlobalNotify, InstallingACancelHandlerRaisesStatusThree) {
    coreApp();
    tGlobalNotifyObject hub;
    std::vector<std::uint16_t> codes;
    hub.SetOnStatus([&](std::uint16_t code) { codes.push_back(code); });

    int cancelled = 0;
    hub.setUserCancel([&] { ++cancelled; });
    EXPECT_EQ(codes, std::vector<std::uint16_t>{3});
    EXPECT_TRUE(hub.hasUserCancel());
    hub.UserHasCanceled();
    EXPECT_EQ(cancelled, 1);

    hub.DoCall();
    hub.setUserCancel({});  // removing sends no status signal
    // The 3 came from installing the cancel handler and the 2 from DoCall; the removal in between
    // this check and DoCall added nothing.
    EXPECT_EQ(codes, (std::vector<std::uint16_t>{3, 2}));
    EXPECT_FALSE(hub.hasUserCancel());
    hub.UserHasCanceled();
    EXPECT_EQ(cancelled, 1);
}

TEST(GlobalNotify, AStatusWindowGivesThePreviousHandlerBack) {
    coreApp();
    tGlobalNotifyObject hub;
    std::vector<int> seen;
    hub.SetOnStatus([&](std::uint16_t) { seen.push_back(1); });

    // auto takes a copy, so replacing the handler on the next line leaves this one intact. The
    // first DoCall then records 2, and the one after the restore records 1.
    const auto previous = hub.OnStatus();
    hub.SetOnStatus([&](std::uint16_t) { seen.push_back(2); });
    hub.DoCall();
    hub.SetOnStatus(previous);
    hub.DoCall();
    EXPECT_EQ(seen, (std::vector<int>{2, 1}));
}

TEST(GlobalNotify, AlertRecordsGetNewHandlesAndGoToTheAlarmClient) {
    coreApp();
    tGlobalNotifyObject hub;
    auto first = hub.getAlertEventRecord();
    auto second = hub.getAlertEventRecord();
    EXPECT_EQ(second->handle, first->handle + 1);
    EXPECT_FALSE(first->answer);
    EXPECT_EQ(first->kind, 0);
    EXPECT_TRUE(first->channelText.isEmpty());

    std::vector<std::unique_ptr<AlertRecord>> taken;  // the alarm client's active list
    hub.SetOnAlert([&](std::unique_ptr<AlertRecord> record) { taken.push_back(std::move(record)); });
    // Read the handle before AlertIt, because the move below gives the record away and first can
    // no longer be used.
    const std::int32_t handle = first->handle;
    first->kind = 2;
    EXPECT_EQ(hub.AlertIt(std::move(first)), handle);
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0]->handle, handle);
    EXPECT_EQ(taken[0]->kind, 2);
    // The release works on the caller's own pointer and sets it to null; the list keeps its now
    // empty entry.
    tGlobalNotifyObject::ReleaseAlertEventRecord(taken[0]);
    EXPECT_EQ(taken[0], nullptr);
}

// Without an alarm client nobody would free the record; the address sanitizer's leak check fails
// this test when the hub does not.
TEST(GlobalNotify, AnAlertWithoutHandlerIsReleased) {
    coreApp();
    tGlobalNotifyObject hub;
    auto record = hub.getAlertEventRecord();
    record->description = "Kühlraum 3";
    const std::int32_t handle = record->handle;
    EXPECT_EQ(hub.AlertIt(std::move(record)), handle);
}

TEST(GlobalNotify, CurrentFileKeepsAShortString) {
    coreApp();
    tGlobalNotifyObject hub;
    hub.setCurrentFile(QString(300, QChar('x')));
    EXPECT_EQ(hub.currentFile().size(), 255);
}

TEST(GlobalNotify, TheProgramWideHubLivesFromStartUpToExit) {
    coreApp();
    // Holds only while no earlier test in this process has left a program-wide hub behind, so
    // whoever creates one must end it with GlobalExit.
    EXPECT_EQ(GlobalNotify(), nullptr);
    CreateGlobalNotify();
    tGlobalNotifyObject* hub = GlobalNotify();
    ASSERT_NE(hub, nullptr);
    CreateGlobalNotify();
    EXPECT_EQ(GlobalNotify(), hub) << "a second start-up keeps the hub";
    GlobalExit();
    EXPECT_EQ(GlobalNotify(), nullptr);
}

}  // namespace
}  // namespace foundation::app
