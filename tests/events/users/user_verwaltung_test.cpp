// The user accounts: result codes, warned and expired logons, administrators, the log-off, the user
// events and the system-open period.

#include "events/users/user_verwaltung.h"

#include "events/users/accounts_fixture.h"
#include "events/users/activity_filter.h"
#include "events/users/user_events.h"
#include "foundation/text/lang.h"
#include "platform/qt_test_app.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>

#include <cstring>

using namespace events;
using namespace events::users;
using namespace events::users::test;

namespace {

// Runs the accounts through logons, changes and idle times on a clock the tests move by hand, and
// reads the outcome from result codes, the logged-on name and the recorded events. Two times are
// kept apart: now, in seconds, dates passwords and events, while steadyMs, in milliseconds,
// measures the idle period. Idle closing happens when getSystemOffen() is asked, so that call can
// itself log the user off. Where a test needs settings from the outset, it writes them before the
// accounts start.
class Accounts : public AccountsTest {
protected:
    // The master account and an administrator "Chef" logged on.
    tUserVerwaltung& withAdministrator() {
        tUserVerwaltung& a = start();
        // EXPECT and not ASSERT, because a function that returns a value cannot use the ASSERT
        // macros.
        EXPECT_EQ(a.AddUser("Chef", "chef-pw", "chef-pw", kRoleAdministrator, true), result::kDone);
        EXPECT_EQ(a.ValidateUser("Chef", "chef-pw"), result::kDone);
        return a;
    }
    std::uint8_t counterOf(const QString& name) const {
        for (const TUserRecord& r : accounts->records()) {
            if (r.name() == name)
                return r.logonCounter();
        }
        // No account of that name: 0xFF makes a comparison with an expected counter fail instead
        // of passing by chance.
        return 0xFF;
    }
};

struct UserEventSeen {
    QString name;
    int level;
    int action;
    QString text;
    bool operator==(const UserEventSeen&) const = default;
};

// Reduces each event to the four compared fields and keeps the order, so a whole sequence can be
// compared at once. The time is left out and has to be checked on the bytes.
std::vector<UserEventSeen> seen(const std::vector<EventRecord>& events) {
    std::vector<UserEventSeen> out;
    for (const EventRecord& e : events)
        out.push_back({e.text(field::UserName), e.get(field::UserLevel), e.get(field::UserAction),
                       e.text(field::UserText)});
    return out;
}

}  // namespace

TEST_F(Accounts, AddingAndChangingAnswerTheirResultCodes) {
    // Brannor, Chef and Zweiter fill the three places, so the next administrator is refused.
    settings("[ADM]\nMAX=3\n");
    tUserVerwaltung& a = withAdministrator();
    EXPECT_EQ(a.AddUser("Zweiter", "zweit-pw", "zweit-pw", kRoleAdministrator, false), result::kDone);
    struct Case {
        const char* what;
        QString name, password, confirmation;
        std::uint8_t role;
        std::uint8_t expected;
    };
    // Each row breaks one rule. The confirmation is compared with its letter case, "abcdef"
    // against "abcdeF", although a logon ignores case; six characters are just enough.
    const Case adding[] = {
        {"exists in other case", "CHEF", "abcdef", "abcdef", kRoleUser, result::kUserExists},
        {"confirmation differs", "Neu", "abcdef", "abcdeF", kRoleUser, result::kConfirmationDiffers},
        {"empty password", "Neu", "", "", kRoleUser, result::kEmptyPassword},
        {"empty name", "", "abcdef", "abcdef", kRoleUser, result::kEmptyOrUnknownName},
        {"five characters", "Neu", "abcde", "abcde", kRoleUser, result::kPasswordTooShort},
        {"fourth administrator", "Neu", "abcdef", "abcdef", kRoleAdministrator, result::kTooManyAdmins},
    };
    for (const Case& c : adding) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(a.AddUser(c.name, c.password, c.confirmation, c.role, true), c.expected);
    }
    // The role is not used in these rows. The last one shows that a password differing from the
    // old one only in letter case counts as the same.
    const Case changing[] = {
        {"unknown", "Niemand", "abcdef", "abcdef", 0, result::kEmptyOrUnknownName},
        {"empty name", "", "abcdef", "abcdef", 0, result::kEmptyOrUnknownName},
        {"empty password", "Chef", "", "", 0, result::kEmptyPassword},
        {"confirmation differs", "Chef", "abcdef", "abcdeg", 0, result::kConfirmationDiffers},
        {"five characters", "Chef", "abcde", "abcde", 0, result::kPasswordTooShort},
        {"the same as before", "Chef", "CHEF-PW", "CHEF-PW", 0, result::kWrongPassword},
    };
    for (const Case& c : changing) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(a.ChangeUserPasswort(c.name, c.password, c.confirmation), c.expected);
    }
    // None of the refused calls may have left an account behind.
    EXPECT_EQ(a.userCount(), 3);

    // The hundredth account is the last; the count is checked before the name.
    for (int i = a.userCount(); i < kMaxUsers; ++i)
        ASSERT_EQ(a.AddUser(QStringLiteral("u%1").arg(i), "abcdef", "abcdef", kRoleUser, false),
                  result::kDone);
    EXPECT_EQ(a.AddUser("Chef", "abcdef", "abcdef", kRoleUser, false), result::kTooManyUsers);
}

TEST_F(Accounts, LogonRefusalsLogTheCurrentUserOff) {
    tUserVerwaltung& a = withAdministrator();
    const struct {
        const char* what;
        QString name, password;
        std::uint8_t expected;
    } cases[] = {
        {"unknown", "Niemand", "chef-pw", result::kUnknownUser},
        {"empty password", "Chef", "", result::kEmptyPassword},
        {"wrong password", "Chef", "falsch", result::kWrongPassword},
        {"name in another letter case", "chef", "chef-pw", result::kWrongPassword},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case needs somebody logged on first, or the log-off checked below would prove
        // nothing.
        ASSERT_EQ(a.ValidateUser("Chef", "CHEF-PW"), result::kDone);
        ASSERT_TRUE(a.getSystemOffen());
        EXPECT_EQ(a.ValidateUser(c.name, c.password), c.expected);
        EXPECT_FALSE(a.loggedOn());
        EXPECT_EQ(a.activeUser(), "");
        // Role 3 stands for nobody logged on; it lies behind the roles an account can have.
        EXPECT_EQ(a.getUserRole(), 3);
        EXPECT_FALSE(a.getSystemOffen());
    }
    // While a dialog keeps the system open, a failed logon logs nobody off.
    ASSERT_EQ(a.ValidateUser("Chef", "chef-pw"), result::kDone);
    a.LockState(true);
    EXPECT_EQ(a.ValidateUser("Chef", "falsch"), result::kWrongPassword);
    EXPECT_EQ(a.activeUser(), "Chef");
}

TEST_F(Accounts, NewAccountsGetThreeWarnedLogonsThenTheLock) {
    tUserVerwaltung& a = withAdministrator();
    ASSERT_EQ(a.AddUser("Meier", "meier-1", "meier-1", kRoleMainUser, true), result::kDone);
    // Setting up has already recorded events, so only those from this index on belong to the four
    // logons.
    const std::size_t before = userEvents().size();
    std::vector<std::uint8_t> answers;
    for (int i = 0; i < 4; ++i)
        answers.push_back(a.ValidateUser("Meier", "meier-1"));
    // Three warned logons answer 8, and the fourth finds the account locked and answers 9.
    EXPECT_EQ(answers, (std::vector<std::uint8_t>{8, 8, 8, 9}));
    EXPECT_FALSE(a.loggedOn());
    const std::vector<EventRecord> all = userEvents();
    const auto events = seen(std::vector<EventRecord>(all.begin() + std::ptrdiff_t(before), all.end()));
    // back() on an empty vector is undefined, so the test has to stop here if nothing was
    // recorded.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), (UserEventSeen{"Meier", 2, kPasswordExpired,
                                            foundation::text::GetText(1787, "StResUserVBenutzerkomment1")}));

    // A changed password ends the warnings.
    ASSERT_EQ(a.ChangeUserPasswort("Meier", "meier-2", "meier-2"), result::kDone);
    // The change also lifts the lock, as the plain logon that follows shows.
    EXPECT_EQ(counterOf("Meier"), kCounterNormal);
    EXPECT_EQ(a.ValidateUser("Meier", "meier-2"), result::kDone);
    // A new administrator is never warned.
    ASSERT_EQ(a.AddUser("Boss", "boss-pw", "boss-pw", kRoleAdministrator, true), result::kDone);
    // The account was added with the same flag as Meier, yet its first logon is a plain one.
    EXPECT_EQ(a.ValidateUser("Boss", "boss-pw"), result::kDone);
}

TEST_F(Accounts, ExpiredPasswordsLockOtherAccountsButNotAdministrators) {
    settings("[Password]\nExpire=30\n");
    tUserVerwaltung& a = withAdministrator();
    ASSERT_EQ(a.AddUser("Anwender", "anw-pw1", "anw-pw1", kRoleUser, false), result::kDone);
    // One day past the 30 allowed, counted from the change date the account got when it was added.
    now += 31 * kDay;
    std::vector<std::uint8_t> answers;
    for (int i = 0; i < 4; ++i)
        answers.push_back(a.ValidateUser("Anwender", "anw-pw1"));
    // An expired password uses up tries as a warned one does: 12 three times, then the lock with
    // 9.
    EXPECT_EQ(answers, (std::vector<std::uint8_t>{12, 12, 12, 9}));
    EXPECT_FALSE(a.loggedOn());

    // Four tries, because the fourth is the one that locked the ordinary user.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(a.ValidateUser("Chef", "chef-pw"), result::kPasswordExpired);
        EXPECT_TRUE(a.loggedOn());
        EXPECT_EQ(a.activeUser(), "Chef");
    }
    // Values below 10 days count as 10: eleven days old is expired, nine is not.
    settings("[Password]\nExpire=3\n");
    // The change dates the password afresh, so the days below count from here. No start() follows
    // the new setting, so the running accounts have to take it up themselves.
    ASSERT_EQ(a.ChangeUserPasswort("Chef", "chef-neu", "chef-neu"), result::kDone);
    now += 9 * kDay;
    EXPECT_EQ(a.ValidateUser("Chef", "chef-neu"), result::kDone);
    // Nine days and two more make eleven, past the lower limit of ten.
    now += 2 * kDay;
    EXPECT_EQ(a.ValidateUser("Chef", "chef-neu"), result::kPasswordExpired);
}

TEST_F(Accounts, OneAdministratorAtMostDemotesTheOthers) {
    settings("[ADM]\nMAX=1\n");
    tUserVerwaltung& a = withAdministrator();
    // With a maximum of 1 the new administrator is not refused with kTooManyAdmins, as happens
    // with a maximum of 3, but takes the place over.
    ASSERT_EQ(a.AddUser("Zweiter", "zweit-pw", "zweit-pw", kRoleAdministrator, false), result::kDone);
    std::vector<int> roles;
    for (const TUserRecord& r : a.records())
        roles.push_back(r.role());
    // In file order these are Brannor, Chef and Zweiter: the newest keeps the role, and even the
    // logged-on Chef loses it.
    EXPECT_EQ(roles, (std::vector<int>{kRoleMainUser, kRoleMainUser, kRoleAdministrator}));
}

TEST_F(Accounts, NobodyDeletesHimselfOrTheOnlyAdministrator) {
    settings("[ADM]\nMAX=3\n");
    tUserVerwaltung& a = start();
    ASSERT_EQ(a.AddUser("Meier", "meier-1", "meier-1", kRoleMainUser, false), result::kDone);
    ASSERT_EQ(a.ValidateUser("Meier", "meier-1"), result::kDone);
    // DeleteUser gives no answer here, so a refusal shows only in the unchanged count. Meier is
    // recognised as himself in capitals too.
    a.DeleteUser("MEIER");
    a.DeleteUser("Brannor");
    EXPECT_EQ(a.userCount(), 2);

    ASSERT_EQ(a.AddUser("Chef", "chef-pw", "chef-pw", kRoleAdministrator, false), result::kDone);
    // Chef is now a second administrator, so Brannor may go; the name is found in any letter case.
    a.DeleteUser("brannor");
    EXPECT_EQ(a.userCount(), 2);
    QStringList names;
    a.DoForAll([&](const QString& n) { names << n; });
    EXPECT_EQ(names, QStringList({"Meier", "Chef"}));
    // The file follows.
    start();
    // The accounts were loaded anew, so the count is read through the fixture's pointer and not
    // through the earlier reference a.
    EXPECT_EQ(accounts->userCount(), 2);
}

TEST_F(Accounts, UserEventsCarryTheirFieldsAtTheirOffsets) {
    tUserVerwaltung& a = withAdministrator();
    // Moves the clock so that the time in the checked event differs from the start time.
    now += 10;
    ASSERT_EQ(a.AddUser("Meier", "meier-1", "meier-1", kRoleUser, false), result::kDone);
    // The wrong password records the intruder first and then logs Chef off, so the deletion that
    // follows is done by nobody.
    a.ValidateUser("Meier", "nein");
    a.DeleteUser("Meier");
    a.CloseSystem();
    const std::vector<EventRecord> events = userEvents();
    const QString intruder = foundation::text::GetText(1788, "StResUserVBenutzerkomment2");
    // With nobody logged on the name is empty and the level 4. Chef's level is 1, one more than
    // his role 0. The closing CloseSystem() adds nothing, as nobody is logged on by then.
    EXPECT_EQ(seen(events), (std::vector<UserEventSeen>{
                                {"", 4, kUserAdded, "Brannor"},
                                {"", 4, kUserAdded, "Chef"},
                                {"Chef", 1, kLoggedOn, "-"},
                                {"Chef", 1, kUserAdded, "Meier"},
                                {"Meier", 4, kIntruder, intruder},
                                {"Chef", 1, kLoggedOff, "-"},
                                {"", 4, kUserDeleted, "Meier"},
                            }));

    // The bytes of the user-added event: kind, name, time, level, action, text, validity.
    const EventRecord::Bytes& b = events[3].bytes();
    // Texts are a length byte and their characters: the name has its length at 608, the text at
    // 91. The time stands twice, at 4 and at 864. An offset that moves makes recorded events
    // unreadable to code that relies on this layout.
    EXPECT_EQ(b[607], 6);
    EXPECT_EQ(b[608], 4);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&b[609]), 4), "Chef");
    // Exactly four bytes wide, since memcmp compares it in memory order with the four bytes of the
    // event.
    const std::int32_t time = kStartTime + 10;
    EXPECT_EQ(std::memcmp(&b[864], &time, 4), 0);
    EXPECT_EQ(std::memcmp(&b[4], &time, 4), 0);
    EXPECT_EQ(b[868], 1);
    EXPECT_EQ(b[869], 3);
    EXPECT_EQ(b[91], 5);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&b[92]), 5), "Meier");
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&b[357]), 4), QByteArray("\x31\x38\x6D\x87", 4));
    EXPECT_EQ(b[8], 0) << "no channel";
}

TEST_F(Accounts, TheOpenPeriodEndsWithoutKeysAndButtons) {
    // The application object has to exist before sendEvent, which passes events through its
    // filters.
    testsupport::coreApp();
    settings("[Zeit]\nSystem=600\n");
    tUserVerwaltung& a = withAdministrator();
    // 600 minutes are 36,000,000 ms. In seconds that is 36,000, more than the 32,767 of a signed
    // 16-bit number.
    const std::int64_t period = 600LL * 60 * 1000;
    QObject target;
    // Sent through the application and not straight to the object, so that filters installed there
    // see the event.
    const auto deliver = [&](QEvent::Type type) {
        QEvent event(type);
        QCoreApplication::sendEvent(&target, &event);
    };

    steadyMs += period - 1;
    EXPECT_TRUE(a.getSystemOffen()) << "600 minutes are longer than 16 bits of seconds";
    deliver(QEvent::KeyPress);
    steadyMs += period - 1;
    EXPECT_TRUE(a.getSystemOffen()) << "a key restarted the period";
    deliver(QEvent::MouseMove);
    deliver(QEvent::HoverMove);
    // This completes the period since the key press. The question asked one millisecond earlier
    // did not restart it, and neither did the two moves.
    steadyMs += 1;
    EXPECT_FALSE(a.getSystemOffen()) << "closed at the first question after the period";
    EXPECT_FALSE(a.loggedOn());
    EXPECT_EQ(a.activeUser(), "");
    // Asking again does not reopen a system that has been closed.
    EXPECT_FALSE(a.getSystemOffen());

    const struct {
        QEvent::Type type;
        bool counts;
    } kinds[] = {
        {QEvent::KeyPress, true},
        {QEvent::KeyRelease, true},
        {QEvent::MouseButtonPress, true},
        {QEvent::MouseButtonRelease, true},
        {QEvent::MouseButtonDblClick, true},
        {QEvent::NonClientAreaMouseButtonPress, true},
        {QEvent::Wheel, true},
        {QEvent::MouseMove, false},
        {QEvent::HoverMove, false},
        {QEvent::NonClientAreaMouseMove, false},
        {QEvent::Paint, false},
    };
    for (const auto& k : kinds) {
        // Built from the type alone, so the decision may rest on nothing but the type; casting to
        // a key or mouse event would read past this object.
        const QEvent event(k.type);
        EXPECT_EQ(ActivityFilter::isActivity(&event), k.counts) << int(k.type);
    }
}

TEST_F(Accounts, OpenWithoutLockedStartAndKeptOpenByDialogs) {
    tUserVerwaltung& a = start();
    a.setSaveStart(false);
    EXPECT_TRUE(a.getSystemOffen()) << "open without logon";
    // Closing by hand also brings the locked start back, so from here on a logon is needed.
    a.CloseSystem();
    EXPECT_TRUE(a.SaveStart());
    EXPECT_FALSE(a.getSystemOffen());

    ASSERT_EQ(a.AddUser("Chef", "chef-pw", "chef-pw", kRoleAdministrator, false), result::kDone);
    ASSERT_EQ(a.ValidateUser("Chef", "chef-pw"), result::kDone);
    a.LockState(true);
    // Ten hours, far past the idle period; the lock state alone keeps the system open.
    steadyMs += 10LL * 60 * 60 * 1000;
    EXPECT_TRUE(a.getSystemOffen());
    // Releasing it does not restart the idle time, so the next question closes the system.
    // holdIdleLock differs here and counts afresh from its release.
    a.LockState(false);
    EXPECT_FALSE(a.getSystemOffen());
}

// A wait the user watches holds off the lock after a time without keys: holds nest, and the time
// counts afresh from the end of the last one.
TEST_F(Accounts, AWatchedWaitHoldsOffTheLockAndTheIdleTimeCountsFromItsEnd) {
    testsupport::coreApp();
    settings("[Zeit]\nSystem=10\n");
    tUserVerwaltung& a = withAdministrator();
    const std::int64_t period = 10LL * 60 * 1000;

    steadyMs += period / 2;
    a.holdIdleLock(true);
    a.holdIdleLock(true);  // a second wait inside the first
    // Three and a half periods have passed since the logon, so only the hold can explain an open
    // system.
    steadyMs += 3 * period;
    EXPECT_TRUE(a.getSystemOffen()) << "no lock while the wait runs";
    a.holdIdleLock(false);
    EXPECT_TRUE(a.getSystemOffen()) << "the outer wait still runs";
    // One more period under the outer hold. If the inner release had started the count, the system
    // would close too early below.
    steadyMs += period;
    a.holdIdleLock(false);
    steadyMs += period - 1;
    EXPECT_TRUE(a.getSystemOffen()) << "the idle time counts from the end of the wait";
    steadyMs += 1;
    EXPECT_FALSE(a.getSystemOffen());
    EXPECT_FALSE(a.loggedOn());

    a.holdIdleLock(false);  // accounts that came during a wait get its release without its hold
    // The system was closed by the idle time above, so the next hold needs a new logon.
    ASSERT_EQ(a.ValidateUser("Chef", "chef-pw"), result::kDone);
    // If the stray release had pushed the count to -1, this hold would only bring it back to 0 and
    // would not protect the wait.
    a.holdIdleLock(true);
    steadyMs += 2 * period;
    EXPECT_TRUE(a.getSystemOffen()) << "a release without a hold took no later hold away";
    // The hold is still in place; it stops the idle closing only, not an explicit one.
    a.CloseSystem();
    EXPECT_FALSE(a.getSystemOffen()) << "a log-off by hand still locks";
}

TEST_F(Accounts, WindowsThatGoOutOfOrderLeaveTheOthersInstalled) {
    tUserVerwaltung& a = start();
    std::vector<QString> calls;
    // Each window gets its own handle, and its callback is stored and removed under it, so windows
    // may go in any order.
    const std::int32_t logon = foundation::GetUserVFormNotifyHandle();
    const std::int32_t deleting = foundation::GetUserVFormNotifyHandle();
    a.setUsersChanged(logon, [&] { calls.push_back("logon"); });
    a.setUsersChanged(deleting, [&] { calls.push_back("delete"); });
    a.AddUser("Eins", "abcdef", "abcdef", kRoleUser, false);
    EXPECT_EQ(calls, (std::vector<QString>{"logon", "delete"}));
    calls.clear();
    // An empty function removes the callback of this handle and leaves the other in place.
    a.setUsersChanged(logon, {});  // the logon window goes first
    a.AddUser("Zwei", "abcdef", "abcdef", kRoleUser, false);
    EXPECT_EQ(calls, (std::vector<QString>{"delete"}));

    std::vector<int> order;
    a.AddFormOpenChanged(
        1, [&] { order.push_back(1); }, nullptr);
    a.AddFormOpenChanged(
        2, [&] { order.push_back(2); }, nullptr);
    a.AddFormOpenChanged(
        1, [&] { order.push_back(11); }, nullptr);
    a.CloseSystem();
    // Registering key 1 again replaced its first callback and moved it behind key 2, so 1 is gone
    // and 11 comes last.
    EXPECT_EQ(order, (std::vector<int>{2, 11}));
    a.AddFormOpenChanged(2, {}, nullptr);
    order.clear();
    // Runs the same callbacks as CloseSystem() but without closing anything; key 2 was removed
    // just before.
    a.RunFormNotify();
    EXPECT_EQ(order, (std::vector<int>{11}));
}

TEST_F(Accounts, TheWebServersTestNeitherLogsOnNorWrites) {
    tUserVerwaltung& a = withAdministrator();
    // Taken after the setup, whose account and logon events would otherwise spoil the comparison.
    const std::size_t events = userEvents().size();
    EXPECT_TRUE(a.proofUser("Chef", "CHEF-pw"));
    // The name's letter case counts here just as it does in ValidateUser.
    EXPECT_TRUE(a.proofUser("CHEF", "chef-pw") == false);
    EXPECT_FALSE(a.proofUser("Chef", ""));
    EXPECT_FALSE(a.proofUser("Niemand", "chef-pw"));
    // Even the failed tests record nothing, whereas a failed ValidateUser leaves an intruder
    // event.
    EXPECT_EQ(userEvents().size(), events);
    // Nor does a failed test log off the current user.
    EXPECT_EQ(a.activeUser(), "Chef");
}
