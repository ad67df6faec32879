// Four web threads build both web texts while the main thread adds and removes lines and the cycle
// thread polls and commits: no line is freed under a reader, and nothing races (run under TSan).
#include "list_fixture.h"
#include "logger/tables/ixon_array.h"

#include <gtest/gtest.h>

#include <thread>

namespace ft = foundation::time;
using namespace measuring;
using namespace measuring::testing;

namespace {

// Runs list changes on the main thread against one polling thread and four text-building threads.
// Three lines of device 1 stay for the whole test, while each round adds two more and takes out
// those marked unusable. Readers work while the list changes, and removed lines are collected only
// on the main thread. A shared flag ends all the loops.
TEST(LineListThreads, WebAndCycleWalksWhileTheMainThreadChangesTheList) {
    ListRig rig;
    logger::tables::tIxonArray network;
    network.addCanID(1, 1);
    network.addCanID(2, 10);
    rig.engine.words[1] = {100, 200, 300, 400, 500, 600};
    rig.engine.words[2] = {700};
    TestChannel& two = rig.channel();
    two.storageMode = 7;
    TestChannel& eight = rig.channel();
    eight.family = 1;
    ft::rlm().Set_GMD(1000000);
    rig.add(1, 1, two);
    rig.add(1, 2, two);
    rig.add(1, 101, two);

    std::atomic<bool> done{false};
    std::atomic<int> cycles{0};
    std::atomic<int> texts{0};
    std::thread cycle([&] {
        while (!done) {
            rig.lines.MesseAlleIxon(network);
            rig.lines.BerechnungenNachZyklus();
            ++cycles;
        }
    });
    std::vector<std::thread> web;
    for (int i = 0; i < 4; ++i) {
        web.emplace_back([&] {
            while (!done) {
                const QString values = rig.lines.BuildValuesForHTTP();
                const QString desc = rig.lines.BuildChannelDescForHTTP();
                if (values.size() <= 255 && !desc.isNull()) {
                    ++texts;
                }
            }
        });
    }
    for (int round = 0; round < 200; ++round) {
        // Even rounds use channels 1, 3, 5 and 7, odd rounds 2, 4, 6 and 8. Only odd rounds keep
        // their line, so the lookup inside add cannot return an older line when this one is to be
        // marked.
        TDLine& added = rig.add(2, static_cast<std::int16_t>(1 + round % 8), eight);
        TDLine& partner = rig.add(1, 201, two);
        if (round % 2 == 0) {
            added.kanalRecord()->setUnusable(1);
        }
        partner.kanalRecord()->setUnusable(1);
        rig.lines.loescheAlleNichtBelegte();
        rig.lines.collectRetired();
    }
    // The 200 rounds may end before the other threads have done much, so the test waits until both
    // kinds of walk have run at least 20 times.
    while (cycles < 20 || texts < 20) {
        std::this_thread::yield();
    }
    done = true;
    cycle.join();
    for (std::thread& t : web) {
        t.join();
    }
    // After the joins no walk holds a line, so whatever was still waiting can go now.
    rig.lines.collectRetired();
    // The three fixed lines plus one from each of the 100 odd rounds.
    EXPECT_EQ(rig.lines.GetLineCount(), 3 + 100);
    EXPECT_EQ(rig.lock.locks, rig.lock.unlocks);
}

}  // namespace
