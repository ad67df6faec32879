#include "plugins/common/generic_mutex.h"

#include "platform/qt_test_app.h"
#include "plugins/plugin_test_support.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

namespace plugins::common {
namespace {

// Whether the kernel lists a holder blocked in flock on the file (a "->" line of /proc/locks whose
// device:inode field ends with the file's inode).
bool aHolderIsBlockedOn(const QString& path) {
    struct stat file {};
    if (::stat(QFile::encodeName(path).constData(), &file) != 0)
        return false;
    std::ifstream locks("/proc/locks");
    const std::string inode = ":" + std::to_string(file.st_ino);
    for (std::string line; std::getline(locks, line);) {
        std::istringstream fields(line);
        std::vector<std::string> words{std::istream_iterator<std::string>(fields), {}};
        // "1: -> FLOCK  ADVISORY  WRITE 1234 fe:00:5678 0 EOF"
        if (words.size() >= 7 && words[1] == "->" && words[2] == "FLOCK" && words[6].ends_with(inode))
            return true;
    }
    return false;
}

class GenericMutexTest : public ::testing::Test {
protected:
    QTemporaryDir runtime;
    testing::ScopedEnv env{"XDG_RUNTIME_DIR", runtime.path()};
};

TEST_F(GenericMutexTest, ASecondHolderInTheSameProcessWaitsUntilTheFirstReleases) {
    TGenericMutex first(kIsdnMutexName);
    TGenericMutex second(kIsdnMutexName);
    ASSERT_TRUE(first.Get(kWaitForever));
    EXPECT_FALSE(second.Get(50));
    std::atomic<bool> got{false};
    std::thread waiter([&] { got = second.Get(kWaitForever); });
    // Blocked in the kernel, not merely not yet started.
    EXPECT_TRUE(testsupport::eventually(
        [&] { return aHolderIsBlockedOn(TGenericMutex::lockFileOf(kIsdnMutexName)); }));
    EXPECT_FALSE(got);
    EXPECT_TRUE(first.Release());
    waiter.join();
    EXPECT_TRUE(got);
    EXPECT_FALSE(first.Get(0));
    EXPECT_TRUE(second.Release());
    EXPECT_FALSE(second.Release());
    EXPECT_TRUE(first.Get(0));
}

// Run in a child process of the next test (this test program started again with a filter): takes the
// mutex, says so on the descriptor it was given and waits to be killed.
TEST(GenericMutexHolder, HoldsTheMutexUntilKilled) {
    const char* fd = std::getenv("VRG_TEST_MUTEX_READY_FD");
    if (fd == nullptr) {
        GTEST_SKIP() << "runs only as the holder process of the cross-process test";
    }
    TGenericMutex m(kIsdnMutexName);
    const char ok = m.Get(kWaitForever) ? '1' : '0';
    (void)::write(std::atoi(fd), &ok, 1);
    for (;;) {
        ::pause();
    }
}

TEST_F(GenericMutexTest, ASecondProcessWaitsAndAKilledHolderFreesTheMutex) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const std::string fdText = std::to_string(ready[1]);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::setenv("VRG_TEST_MUTEX_READY_FD", fdText.c_str(), 1);
        ::execl("/proc/self/exe", "holder", "--gtest_filter=GenericMutexHolder.*",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(ready[1]);
    char ok = 0;
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, '1');
    TGenericMutex mine(kIsdnMutexName);
    EXPECT_FALSE(mine.Get(100));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    EXPECT_TRUE(mine.Get(5000));
    ::close(ready[0]);
}

TEST_F(GenericMutexTest, TheLockFileIsNamedAfterTheMutexInTheRuntimeFolder) {
    EXPECT_EQ(TGenericMutex::lockFileOf("M"), runtime.filePath("M.lock"));
    testing::ScopedEnv none("XDG_RUNTIME_DIR", std::nullopt);
    EXPECT_TRUE(TGenericMutex::lockFileOf("M").endsWith(QStringLiteral("M.%1.lock").arg(::getuid())));
}

}  // namespace
}  // namespace plugins::common
