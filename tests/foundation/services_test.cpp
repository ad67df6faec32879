/*
 * Checks the global questions about user accounts against a fake that a factory hands over.
 * WithAccounts installs the factory and starts the accounts, the test asks the free functions, and
 * the destructor ends the accounts before it takes the factory away. This state is global, so a
 * test that installs accounts has to remove them: the first test relies on there being no factory.
 */
#include "foundation/services.h"

#include <gtest/gtest.h>

namespace foundation {
namespace {

class FakeAccounts : public UserAccounts {
public:
    FakeAccounts(QString user, bool open, int role) : user_(std::move(user)), open_(open), role_(role) {}
    QString activeUser() const override { return user_; }
    bool systemOpen() const override { return open_; }
    int userRole() const override { return role_; }
    void setSaveStart(bool) override {}
    void LoadUserFile() override {}
    void SetNewSystemoffenZeit() override { ++restarts; }
    void holdIdleLock(bool) override {}
    void AddFormOpenChanged(std::int32_t, std::function<void()>, const void*) override {}
    int restarts = 0;

private:
    QString user_;
    bool open_;
    int role_;
};

// Installs accounts for one test and removes them again.
struct WithAccounts {
    explicit WithAccounts(FakeAccounts* fake) {
        // The new unique_ptr takes over the fake, so the factory may run once per fake: a second
        // run would give it two owners.
        setUserAccountsFactory([fake] { return std::unique_ptr<UserAccounts>(fake); });
        InitUserVerwaltung();
    }
    ~WithAccounts() {
        UserExit();
        setUserAccountsFactory({});
    }
};

TEST(UserAccountQuestions, WithoutAccountsTheSystemIsOpenAndEveryoneIsMaster) {
    InitUserVerwaltung();  // no factory: the program runs without user accounts
    EXPECT_EQ(userAccounts(), nullptr);
    EXPECT_TRUE(AktiverBenutzer().isEmpty());
    EXPECT_TRUE(SystemOffen());
    EXPECT_TRUE(RoleIsMaster());
    EXPECT_FALSE(RoleIsUser());
    EXPECT_TRUE(SystemOffenAndNotIsUser());
    SetNewSystemoffenZeit();  // nothing to restart
}

TEST(UserAccountQuestions, AnswersFollowTheLoggedOnUser) {
    // Role 0 answers as master and 2 as user, while 1 and 3 are neither, whether the system is
    // open or not. The last answer needs both: Schulz with role 2 gets false though the system is
    // open, Meier with role 0 gets false because it is closed.
    struct Case {
        const char* user;
        bool open;
        int role;
        bool master, user_, openAndNotUser;
    } cases[] = {
        {"Brannor", true, 0, true, false, true}, {"Meier", true, 1, false, false, true},
        {"Schulz", true, 2, false, true, false}, {"Schulz", false, 2, false, true, false},
        {"Meier", false, 0, true, false, false}, {"", true, 3, false, false, true},  // open without logon
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.user << " open " << c.open << " role " << c.role);
        auto* fake = new FakeAccounts(c.user, c.open, c.role);
        WithAccounts with(fake);
        ASSERT_EQ(userAccounts(), fake);
        EXPECT_EQ(AktiverBenutzer(), QString(c.user));
        EXPECT_EQ(SystemOffen(), c.open);
        EXPECT_EQ(RoleIsMaster(), c.master);
        EXPECT_EQ(RoleIsUser(), c.user_);
        EXPECT_EQ(SystemOffenAndNotIsUser(), c.openAndNotUser);
        SetNewSystemoffenZeit();
        // The fake is new for each case, so one call gives exactly 1.
        EXPECT_EQ(fake->restarts, 1);
    }
}

TEST(UserAccountQuestions, FormNotifyKeysAreFresh) {
    const std::int32_t a = GetUserVFormNotifyHandle();
    EXPECT_NE(GetUserVFormNotifyHandle(), a);
}

}  // namespace
}  // namespace foundation
