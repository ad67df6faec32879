// The cycle thread and the main thread use the settings at the same time: writers in one process must
// not lose each other's keys, and a reader must always see a whole file.
#include "foundation/settings/ini.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace foundation::settings;

TEST(IniThreads, WritersInOneProcessLoseNoKeyAndReadersSeeWholeFiles) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("threads.ini");
    fWriteIniString(ini, "KEEP", "k", "kept");
    constexpr int kKeys = 200;
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::thread reader([&] {
        while (!done) {
            if (fReadIniString(ini, "KEEP", "k", "") != "kept")
                ++torn;
        }
    });
    std::thread writers[2];
    for (int t = 0; t < 2; ++t) {
        writers[t] = std::thread([&, t] {
            for (int i = 0; i < kKeys; ++i) {
                fWriteIniLongInt(ini, QStringLiteral("T%1").arg(t), QStringLiteral("K%1").arg(i), i);
            }
        });
    }
    for (auto& w : writers)
        w.join();
    done = true;
    reader.join();
    EXPECT_EQ(torn, 0);
    for (int t = 0; t < 2; ++t) {
        for (int i = 0; i < kKeys; ++i) {
            EXPECT_EQ(fReadIniLongInt(ini, QStringLiteral("T%1").arg(t), QStringLiteral("K%1").arg(i), -1),
                      i);
        }
    }
}
