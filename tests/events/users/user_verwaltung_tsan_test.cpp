// The web server tests passwords on its connection threads while the main thread adds and deletes
// accounts.

#include "events/users/user_verwaltung.h"

#include "events/users/accounts_fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace events::users;
using namespace events::users::test;

namespace {
class AccountThreads : public AccountsTest {};
}  // namespace

TEST_F(AccountThreads, PasswordTestsWhileAccountsComeAndGo) {
    tUserVerwaltung& a = start();
    ASSERT_EQ(a.AddUser("Web", "web-pw1", "web-pw1", kRoleUser, false), result::kDone);
    std::atomic<bool> done{false};
    std::atomic<int> wrong{0};
    std::atomic<int> tests{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            while (!done) {
                // The standing account always passes and never with a wrong password; the ones
                // that come and go may or may not be there, but never pass with a wrong password.
                if (!a.proofUser("Web", "WEB-PW1") || a.proofUser("Web", "web-pw2"))
                    ++wrong;
                if (a.proofUser(QStringLiteral("Gast%1").arg(t), "falsch"))
                    ++wrong;
                a.proofUser(QStringLiteral("Gast%1").arg(t), "gast-pw");
                ++tests;
            }
        });
    }
    for (int round = 0; round < 20; ++round) {
        for (int t = 0; t < 4; ++t)
            a.AddUser(QStringLiteral("Gast%1").arg(t), "gast-pw", "gast-pw", kRoleUser, false);
        for (int t = 0; t < 4; ++t)
            a.DeleteUser(QStringLiteral("Gast%1").arg(t));
    }
    while (tests < 40)
        std::this_thread::yield();
    done = true;
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(a.userCount(), 2);
}
