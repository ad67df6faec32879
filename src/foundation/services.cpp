/*
 * One optional accounts object, made by a plugged-in factory, stands behind the program-wide user
 * questions. Each question has its own answer for when no accounts exist: the system then counts
 * as open and the role as master. The service table is kept apart from it and starts with null
 * pointers.
 */
#include "foundation/services.h"

namespace foundation {
namespace {

std::function<std::unique_ptr<UserAccounts>()>& accountsFactory() {
    // A function-local static is built on first use, so it is ready even for a caller that runs
    // during static initialisation.
    static std::function<std::unique_ptr<UserAccounts>()> factory;
    return factory;
}

std::unique_ptr<UserAccounts>& accounts() {
    static std::unique_ptr<UserAccounts> instance;
    return instance;
}

constexpr int kRoleAdministrator = 0;
constexpr int kRoleUser = 2;

}  // namespace

void setUserAccountsFactory(std::function<std::unique_ptr<UserAccounts>()> factory) {
    accountsFactory() = std::move(factory);
}

void InitUserVerwaltung() {
    // Existing accounts are kept; a new object is made only after UserExit().
    if (!accounts() && accountsFactory())
        accounts() = accountsFactory()();
}

void UserExit() {
    accounts().reset();
}

UserAccounts* userAccounts() {
    return accounts().get();
}

QString AktiverBenutzer() {
    return accounts() ? accounts()->activeUser() : QString();
}

bool SystemOffen() {
    return !accounts() || accounts()->systemOpen();
}

bool RoleIsUser() {
    return accounts() && accounts()->userRole() == kRoleUser;
}

bool RoleIsMaster() {
    // Role 1 is neither master nor user, so both role questions answer false for it.
    return !accounts() || accounts()->userRole() == kRoleAdministrator;
}

bool SystemOffenAndNotIsUser() {
    if (!SystemOffen())
        return false;
    return AktiverBenutzer().isEmpty() || !RoleIsUser();
}

std::int32_t GetUserVFormNotifyHandle() {
    static std::atomic<std::int32_t> counter{0};
    // Keys start at 1, and the atomic increment gives concurrent callers different ones.
    return ++counter;
}

void SetNewSystemoffenZeit() {
    if (accounts())
        accounts()->SetNewSystemoffenZeit();
}

IdleLockHold::IdleLockHold() : held_(userAccounts()) {
    if (held_)
        held_->holdIdleLock(true);
}

IdleLockHold::~IdleLockHold() {
    // Accounts replaced meanwhile (program end) have no hold of this one to release.
    if (held_ && held_ == userAccounts())
        held_->holdIdleLock(false);
}

Services& services() {
    static Services s;
    return s;
}

}  // namespace foundation
