// The CAPI thread against requests put from another thread, and its end at release: the handler
// runs on the CAPI thread while the test thread keeps putting, and Release joins the thread before
// the application is given up.

#include "plugins/common/capi_library.h"
#include "plugins/common/plugin_registry.h"
#include "plugins/isdn/capi20_base.h"
#include "plugins/plugin_test_support.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <thread>

namespace plugins::isdn {
namespace {

class Counter : public TCapi20Base {
public:
    ~Counter() override { releaseBeforeDestruction(); }
    std::atomic<int> confirmations{0};
    std::atomic<bool> released{false};
    std::thread::id handlerThread;

protected:
    void HandleMessage(std::uint32_t command, std::uint32_t sub, std::uint32_t,
                       IndicationDatenType&) override {
        handlerThread = std::this_thread::get_id();
        if (command == capi::kListen && sub == capi::kConf) {
            ++confirmations;
        }
    }
    void BeforeRelease() override { released = true; }
};

TEST(Capi20BaseThreads, RequestsFromAnotherThreadAreConfirmedOnTheCapiThreadAndReleaseJoinsIt) {
    QTemporaryDir home;
    plugins::testing::ScopedEnv h("HOME", home.path());
    plugins::testing::ScopedEnv x("XDG_CONFIG_HOME", std::nullopt);
    plugins::testing::ScopedEnv s("CAPISIM_SOCKET", std::nullopt);
    ASSERT_TRUE(common::PluginRegistry().writeString(common::kPluginsKey, common::kCapiLibraryValue,
                                                     plugins::testing::capisimLibrary()));
    Counter capi;
    capi.Loaded();
    ASSERT_TRUE(capi.registered());
    CapiParameters listen;
    listen.id = 1;
    constexpr int kRequests = 200;
    std::thread putter([&] {
        for (int i = 0; i < kRequests; ++i) {
            capi.PutRequest(capi::kListen, listen);
        }
    });
    putter.join();
    // The limit (a minute) only keeps a lost confirmation from holding the test.
    for (int i = 0; i < 6000 && capi.confirmations < kRequests; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(capi.confirmations, kRequests);
    EXPECT_NE(capi.handlerThread, std::this_thread::get_id());
    capi.Release();
    EXPECT_TRUE(capi.released);
    EXPECT_FALSE(capi.registered());
    EXPECT_FALSE(capi.PutRequest(capi::kListen, listen));
}

}  // namespace
}  // namespace plugins::isdn
