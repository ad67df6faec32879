// The text log written from two threads at once.
#include "measuring/text_log.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>
#include <thread>

using namespace measuring;

namespace {

TEST(TextLogThreads, TwoThreadsLoseNoLine) {
    QTemporaryDir dir;
    TextLogFile file(dir.path());
    LogAssign(file);
    const auto writer = [](int thread) {
        for (int i = 0; i < 1000; ++i) {
            // Thread and counter make each line distinct, so a lost, doubled or mixed-up line
            // shows in the counts below.
            LogFile().WriteLn(QStringLiteral("thread %1 line %2").arg(thread).arg(i));
        }
    };
    std::thread a(writer, 1);
    std::thread b(writer, 2);
    a.join();
    b.join();
    // Closed only after both joins, when no writer can still use the channel, and before the file
    // is read.
    LogClose();
    QFile f(file.path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList written = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
    // The split leaves an empty piece behind the final line end.
    written.removeLast();
    EXPECT_EQ(written.size(), 2000);
    const std::set<QString> unique(written.begin(), written.end());
    EXPECT_EQ(unique.size(), 2000u);
    EXPECT_TRUE(unique.count(QStringLiteral("thread 2 line 999")));
}

}  // namespace
