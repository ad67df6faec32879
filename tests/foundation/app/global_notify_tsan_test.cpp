/*
 * Calls the hub from worker threads and checks that its handlers run on the application's main
 * thread. A worker's notification is queued and returns at once; the handler runs when the main
 * thread processes events. Installing a progress bar is different, as the worker waits there for
 * the handler's answer. The handlers write into a shared journal, from which the tests read order,
 * content and thread.
 */
#include "foundation/app/global_notify.h"

#include "platform/qt_test_app.h"

#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace foundation::app {
namespace {

using testsupport::coreApp;
using testsupport::pumpUntil;

// What arrived at the handlers, and whether each ran on the main thread.
struct Journal {
    // Guards entries and allOnMain. The tests also read entries without it, which works because
    // the handlers are expected to run on the same main thread as the reader.
    std::mutex lock;
    std::vector<std::string> entries;
    bool allOnMain = true;

    void add(std::string entry) {
        std::lock_guard guard(lock);
        entries.push_back(std::move(entry));
        // One call on a wrong thread clears the flag for good, so a test needs to look at it only
        // once at the end.
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            allOnMain = false;
    }
    std::size_t size() {
        std::lock_guard guard(lock);
        return entries.size();
    }
};

TEST(GlobalNotifyThreads, HandlersCalledFromAWorkerRunOnTheMainThread) {
    coreApp();
    tGlobalNotifyObject hub;
    Journal journal;
    hub.SetOnNeedToSave([&] { journal.add("save"); });
    hub.SetOnStatus([&](std::uint16_t code) { journal.add("status " + std::to_string(code)); });
    hub.SetOnVariable1String([&](const QString& t) { journal.add("text1 " + t.toStdString()); });
    hub.SetOnVariable2String([&](const QString& t) { journal.add("text2 " + t.toStdString()); });
    hub.SetChangeDiaStatus([&](QObject*, std::uint8_t kind, const QString& text, bool) {
        journal.add("dia " + std::to_string(kind) + " " + text.toStdString());
    });
    hub.SetOnAlert(
        [&](std::unique_ptr<AlertRecord> record) { journal.add("alert " + std::to_string(record->kind)); });

    std::thread cycle([&] {
        hub.SetSteuerCallMessung(true);
        hub.NeedToSave();
        hub.setVariable1String("Gerät 3");
        hub.setVariable2String("Kanal 1");
        hub.DiaStatusChanged(nullptr, 3, "Kopf", false);
        auto record = hub.getAlertEventRecord();
        record->kind = 2;
        hub.AlertIt(std::move(record));
        hub.setUserCancel([] {});
        hub.SetSteuerCallMessung(false);
    });
    // Joining before any events are processed shows that none of these calls waits for the main
    // thread. The journal must still be empty here, as its handlers have only been queued.
    cycle.join();
    EXPECT_EQ(journal.size(), 0u) << "a handler ran on the cycle thread";

    // Six entries are one each for save, both texts, dia, alert and status. The two
    // SetSteuerCallMessung calls add none.
    ASSERT_TRUE(pumpUntil([&] { return journal.size() == 6; }));
    EXPECT_TRUE(journal.allOnMain);
    // The handlers run in the order of the worker's calls. The closing status 3 comes from
    // setUserCancel, which raises it on installation.
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"save", "text1 Gerät 3", "text2 Kanal 1",
                                                         "dia 3 Kopf", "alert 2", "status 3"}));
    EXPECT_FALSE(hub.SteuerCallMessung());
}

TEST(GlobalNotifyThreads, InstallProgressBarFromAWorkerWaitsForTheMainThreadsAnswer) {
    coreApp();
    tGlobalNotifyObject hub;
    Journal journal;
    // A plain bool is enough, since only the handlers touch it and they share the main thread.
    bool barShown = false;
    hub.SetOnInstallProgressBar([&](const QString& caption, std::int32_t maximum) {
        journal.add("install " + caption.toStdString() + " " + std::to_string(maximum));
        if (barShown)
            return false;  // a bar is shown already
        barShown = true;
        return true;
    });
    hub.SetOnProgress([&](std::int32_t position) { journal.add("at " + std::to_string(position)); });
    hub.SetOnDeInstallProgressBar([&] {
        barShown = false;
        journal.add("remove");
    });

    std::atomic<int> answers{0};  // bit 0: first install accepted, bit 1: second accepted
    std::atomic<bool> done{false};
    std::thread worker([&] {
        if (hub.InstallProgressBar("Filtern", 1000))
            answers |= 1;
        if (hub.InstallProgressBar("Filtern", 1000))
            answers |= 2;
        for (int i = 1; i <= 1000; ++i)
            hub.Progress(i);
        hub.DeInstallProgressBar();
        done = true;
    });
    // The main thread has to process events before it joins: the worker blocks in
    // InstallProgressBar until it is answered, so joining first would hang both. The size check
    // keeps back() off an empty journal.
    ASSERT_TRUE(pumpUntil([&] { return done && journal.size() > 0 && journal.entries.back() == "remove"; }));
    worker.join();

    // The first install sets bit 0 and the refused second one leaves bit 1 clear, which gives 1.
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(journal.allOnMain);
    // Two installs, at least one position and the removal make four; the index checks below rely
    // on that.
    ASSERT_GE(journal.entries.size(), 4u);
    EXPECT_EQ(journal.entries[0], "install Filtern 1000");
    EXPECT_EQ(journal.entries[1], "install Filtern 1000");
    // Positions that pile up while the main thread is busy are shown once, with the newest value;
    // the last one always arrives before the bar goes.
    EXPECT_EQ(journal.entries[journal.entries.size() - 2], "at 1000");
    // Even if no position were merged, two installs, 1000 positions and one removal make 1003
    // entries.
    EXPECT_LE(journal.entries.size(), 1004u);
}

// A record handed on from another thread must not leak when the hub goes before the main thread got
// to it. The record's answer holds a token: the token is gone once the record is.
TEST(GlobalNotifyThreads, AQueuedAlertIsReleasedWhenTheHubGoes) {
    coreApp();
    // Held by pointer so that the test can destroy the hub while the alert is still queued.
    auto hub = std::make_unique<tGlobalNotifyObject>();
    bool handled = false;
    hub->SetOnAlert([&](std::unique_ptr<AlertRecord>) { handled = true; });
    std::weak_ptr<int> token;
    std::thread worker([&] {
        auto record = hub->getAlertEventRecord();
        auto held = std::make_shared<int>(0);
        // The weak token does not keep the value alive. Once the worker's local held is gone, the
        // copy inside the record's answer is the only owner left.
        token = held;
        record->answer = [held](const AlertAnswerArgs&) { return *held; };
        hub->AlertIt(std::move(record));
    });
    worker.join();
    EXPECT_FALSE(token.expired()) << "the record waits for the main thread";
    hub.reset();
    // Gives a call that is still queued the chance to run; handled must stay false even so.
    QCoreApplication::processEvents();
    EXPECT_TRUE(token.expired()) << "the queued record outlived its hub";
    EXPECT_FALSE(handled);
}

}  // namespace
}  // namespace foundation::app
