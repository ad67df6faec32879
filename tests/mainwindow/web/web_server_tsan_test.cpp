// Pages built on the connection threads while the main thread publishes new snapshots: also run
// under the thread sanitizer.

#include "mainwindow/web/web_server_support.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace {

using namespace web_test;
using namespace mainwindow::web;

TEST_F(WebServerFixture, PagesReadSnapshotsThatTheMainThreadKeepsReplacing) {
    start();
    auto publishRound = [this](int round) {
        auto snapshot = std::make_shared<WebSnapshot>();
        snapshot->documentName = QStringLiteral("Runde%1.VRG").arg(round);
        // At least two diagrams: the page of diagram 2 exists in every round.
        for (int d = 0; d < 2 + round % 7; ++d)
            snapshot->diagrams.push_back(
                {1 + d % 9, QStringLiteral("Diagramm %1 in Runde %2").arg(d).arg(round)});
        snapshot->valueListOpen = round % 2 == 0;
        board.publish(std::move(snapshot));
    };
    // The first round is published before any page is asked for, so that diagram 2 exists from the first
    // request.
    publishRound(0);
    std::atomic<bool> done{false};
    std::atomic<int> pages{0};
    std::mutex failuresMutex;
    std::string failures;
    std::vector<std::thread> clients;
    for (int c = 0; c < 4; ++c) {
        clients.emplace_back([&, c] {
            httplib::Client client("127.0.0.1", server->port());
            client.set_keep_alive(c % 2 == 0);
            // The pages' latency is not what this test measures: under the sanitizer on a loaded machine a
            // first answer took longer than the client's usual five seconds.
            client.set_connection_timeout(120);
            client.set_read_timeout(120);
            client.set_write_timeout(120);
            const char* paths[] = {"/", "/Dia%202", "/Info", "/Messwertliste"};
            for (int i = 0; !done || i < 20; ++i) {
                const httplib::Result result = client.Get(paths[(i + c) % 4]);
                if (!result || result->status != 200) {
                    const std::lock_guard<std::mutex> lock(failuresMutex);
                    failures +=
                        std::string(paths[(i + c) % 4]) + " after " + std::to_string(i) + ": " +
                        (result ? std::to_string(result->status) : httplib::to_string(result.error())) + "\n";
                }
                ++pages;
                if (i > 400)
                    break;
            }
        });
    }
    for (int round = 1; round < 300; ++round) {
        publishRound(round);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    done = true;
    for (std::thread& t : clients)
        t.join();
    EXPECT_EQ(failures, "");
    EXPECT_GE(pages, 80);
}

}  // namespace
