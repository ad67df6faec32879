/*
 * Keeps the accounts in memory, checks logons against them and decides whether the system is open.
 * Loading fills list_; adding, deleting and password changes save the whole file again, while a
 * logon's counter waits for the next save. A logon sets activeUser_ and a deadline, activity moves
 * the deadline on, and the first question after it has passed closes the session. Changes to list_
 * take listLock_ exclusively because proofUser() reads it for web requests under a shared lock;
 * the other readers take no lock and so belong on the thread that makes the changes.
 */
#include "events/users/user_verwaltung.h"

#include "events/store/event_file_facade.h"
#include "events/users/activity_filter.h"
#include "events/users/password_hash.h"
#include "events/users/user_events.h"
#include "events/users/user_settings.h"
#include "foundation/app/timer_pool.h"
#include "foundation/settings/accessors.h"
#include "foundation/settings/program_folder.h"
#include "foundation/text/lang.h"
#include "foundation/time/markers.h"
#include "foundation/time/rlm.h"
#include "foundation/time/time_scale.h"
#include "foundation/util/ansi.h"
#include "foundation/util/log_device.h"

#include <atomic>
#include <mutex>

namespace events::users {
namespace {

std::atomic<tUserVerwaltung*> gInstance{nullptr};

constexpr char kMasterName[] = "Brannor";
constexpr std::int64_t kSecondsPerDay = 86400;

// Keys are built and searched through this one conversion, which makes names match regardless of
// case.
QString upper(const QString& text) {
    return foundation::util::upperAnsi(text);
}

}  // namespace

tUserVerwaltung::tUserVerwaltung(Services services) : services_(std::move(services)) {
    // The administrator limit is taken from the settings here; the checks below compare against
    // this copy.
    adminMax_ = adminMax();
    // The callback extends the open period only during a session, so activity alone never opens a
    // closed system.
    activity_ = std::make_unique<ActivityFilter>([this] {
        if (loggedOn_)
            SetNewSystemoffenZeit();
    });
    gInstance = this;
}

tUserVerwaltung::~tUserVerwaltung() {
    tUserVerwaltung* self = this;
    // Clears the pointer only if it still names this object: when a second instance was made
    // later, destroying the first leaves the second registered.
    gInstance.compare_exchange_strong(self, nullptr);
}

tUserVerwaltung* tUserVerwaltung::instance() {
    return gInstance;
}

// A clock supplied in the services takes precedence over the system time. Event times, last
// changes and password ages all come from here, so they stay comparable.
std::int32_t tUserVerwaltung::now() const {
    return services_.now ? services_.now() : foundation::time::rlm().GMD();
}

std::int64_t tUserVerwaltung::steadyMs() const {
    return services_.steadyMs ? services_.steadyMs() : foundation::app::steadyMilliseconds();
}

// ---- file ----

void tUserVerwaltung::LoadUserFile() {
    // Loading must come before FirstStart(), which judges by the loaded list whether a master
    // account is needed. SetUserFileName() alone loads without creating one.
    SetUserFileName(foundation::settings::returnUSRFile());
    FirstStart();
}

void tUserVerwaltung::SetUserFileName(const QString& name) {
    fileName_ = name;
    LoadFromFile();
}

void tUserVerwaltung::LoadFromFile() {
    UserFileContents contents = readUserFile(fileName_, now());
    // This flag blocks both SaveToFile() and FirstStart(), so a file that could not be read is not
    // replaced by a new one holding just the master account.
    fileUnreadable_ = !contents.readable;
    lastError_.clear();
    if (fileUnreadable_) {
        lastError_ = contents.error;
        foundation::util::LogDevice().WriteLn(
            QStringLiteral("User file %1 cannot be read (%2); it is left as it is.")
                .arg(fileName_, lastError_));
    }
    // Fields that older files scrambled reversibly become hashes now; they reach the file with the
    // next save.
    for (TUserRecord& r : contents.records) {
        if (!isTaggedHash(r.password()))
            r.setPassword(hashLegacyField(r.password(), r.nameBytes()));
    }
    // The lock covers only the exchange of the list; reading and hashing are finished by now and
    // do not hold up proofUser().
    std::unique_lock lock(listLock_);
    list_ = std::move(contents.records);
}

bool tUserVerwaltung::SaveToFile() {
    // An empty list is not written, so a load that found no accounts cannot wipe the file.
    if (list_.empty() || fileName_.isEmpty() || fileUnreadable_)
        return false;
    QString error;
    if (!writeUserFile(fileName_, list_, &error)) {
        lastError_ = error;
        foundation::util::LogDevice().WriteLn(
            QStringLiteral("User file %1 cannot be written: %2").arg(fileName_, error));
        return false;
    }
    return true;
}

void tUserVerwaltung::FirstStart() {
    // Reached with an empty list when the file is missing or holds no records; an unreadable file
    // also leaves the list empty but must not get a new master account.
    if (!list_.empty() || fileUnreadable_)
        return;
    foundation::time::rlm().SetOffsetTime();
    TUserRecord master;
    master.setKey(upper(QString::fromLatin1(kMasterName)));
    master.setName(QString::fromLatin1(kMasterName));
    master.setPassword(masterPasswordHash());
    master.setRole(kRoleAdministrator);
    master.setTag(kUserValidityTag);
    // Made now, as every account is: the initial password ages like any other and is asked to be
    // changed once it is older than the expiry period.
    master.setLastChange(now());
    master.setLogonCounter(kCounterNormal);
    append(master);
}

// ---- accounts ----

int tUserVerwaltung::find(const QString& name) const {
    // The result is a position in list_, or -1, and holds only until the list changes. Of several
    // equal keys the first one wins.
    const QString key = upper(name);
    for (int i = 0; i < int(list_.size()); ++i) {
        if (list_[std::size_t(i)].key() == key)
            return i;
    }
    return -1;
}

int tUserVerwaltung::adminCount() const {
    int count = 0;
    for (const TUserRecord& r : list_)
        count += r.role() == kRoleAdministrator ? 1 : 0;
    return count;
}

int tUserVerwaltung::userCount() const {
    return int(list_.size());
}

std::vector<TUserRecord> tUserVerwaltung::records() const {
    return list_;
}

std::uint8_t tUserVerwaltung::AddUser(const QString& name, const QString& password,
                                      const QString& confirmation, std::uint8_t role, bool countLogons) {
    // With a limit of 3 the third administrator is accepted and the fourth refused. A limit of 1
    // is not checked here, because append() makes room by demoting the others; with 0 or less
    // neither rule applies.
    if (adminMax_ > 1 && role == kRoleAdministrator && adminCount() >= adminMax_)
        return result::kTooManyAdmins;
    if (int(list_.size()) >= kMaxUsers)
        return result::kTooManyUsers;
    if (name.isEmpty())
        return result::kEmptyOrUnknownName;
    if (password.isEmpty())
        return result::kEmptyPassword;
    if (password != confirmation)
        return result::kConfirmationDiffers;
    if (lengthCheck_ && password.size() < kMinPasswordLength)
        return result::kPasswordTooShort;
    if (find(name) >= 0)
        return result::kUserExists;
    TUserRecord r;
    r.setKey(upper(name));
    r.setName(name);
    r.setPassword(hashPassword(name, password));
    r.setRole(role);
    r.setTag(kUserValidityTag);
    r.setLastChange(now());
    // Starting at 0 gives the account three warned logons before it is locked, unless the password
    // is changed. append() sets an administrator back to the normal counter.
    r.setLogonCounter(countLogons ? 0 : kCounterNormal);
    append(r);
    return result::kDone;
}

void tUserVerwaltung::append(TUserRecord record) {
    const QString name = record.name();
    {
        std::unique_lock lock(listLock_);
        if (record.role() == kRoleAdministrator) {
            record.setLogonCounter(kCounterNormal);
            // The demotion runs before the new record joins the list, so the new administrator is
            // not demoted along with the others.
            if (adminMax_ == 1) {
                for (TUserRecord& other : list_) {
                    if (other.role() == kRoleAdministrator && other.logonCounter() != kCounterHidden)
                        other.setRole(kRoleMainUser);
                }
            }
        }
        list_.push_back(record);
    }
    // The handlers run after the lock is released; one that called proofUser() under it would wait
    // for itself.
    usersChanged();
    SaveToFile();
    writeEvent(activeUser_, activeLevel(), kUserAdded, name);
    SaveToFile();
}

void tUserVerwaltung::DeleteUser(const QString& name) {
    // The logged-on account cannot be deleted, in whatever case its name is given. Like the
    // refusal below, this returns without a message.
    if (upper(name) == upper(activeUser_))
        return;
    if (const int index = find(name); index >= 0) {
        const TUserRecord& r = list_[std::size_t(index)];
        if (adminMax_ > 1 && r.role() == kRoleAdministrator && adminCount() == 1)
            return;
        // Copied because r refers into list_ and is no longer valid after the erase, while the
        // event still needs the name.
        const QString deleted = r.name();
        {
            std::unique_lock lock(listLock_);
            list_.erase(list_.begin() + index);
        }
        usersChanged();
        writeEvent(activeUser_, activeLevel(), kUserDeleted, deleted);
    }
    SaveToFile();
}

std::uint8_t tUserVerwaltung::ChangeUserPasswort(const QString& name, const QString& password,
                                                 const QString& confirmation) {
    const int index = name.isEmpty() ? -1 : find(name);
    if (index < 0)
        return result::kEmptyOrUnknownName;
    if (password.isEmpty())
        return result::kEmptyPassword;
    if (password != confirmation)
        return result::kConfirmationDiffers;
    // Applies to every password change, whereas AddUser() checks the length only while
    // lengthCheck_ is set.
    if (password.size() < kMinPasswordLength)
        return result::kPasswordTooShort;
    // Here the code means that the new password equals the old one, which its message text also
    // says. The check keeps an expired password from being renewed unchanged.
    if (verifyPassword(list_[std::size_t(index)].password(), name, password))
        return result::kWrongPassword;
    // Hashing is slow on purpose and therefore happens before the lock is taken.
    const QByteArray hash = hashPassword(name, password);
    {
        std::unique_lock lock(listLock_);
        TUserRecord& r = list_[std::size_t(index)];
        r.setPassword(hash);
        // Back to normal, which ends both the warnings and a lock at 3. Together with the new last
        // change this lets the next logon pass without a message.
        r.setLogonCounter(kCounterNormal);
        r.setLastChange(now());
    }
    writeEvent(list_[std::size_t(index)].name(), activeLevel(), kPasswordChanged, QStringLiteral("-"));
    SaveToFile();
    return result::kDone;
}

// The password is checked first and the session opened; only then do the password's age and the
// logon counter decide between a plain, a warned and a refused logon. A refused one has therefore
// been open for a moment, and refuse() closes it again. A failed attempt also ends a session that
// was already running, unless keepOpen_ is set.
std::uint8_t tUserVerwaltung::ValidateUser(const QString& name, const QString& password) {
    const int index = find(name);
    if (index < 0) {
        CloseSystem();
        return result::kUnknownUser;
    }
    if (password.isEmpty()) {
        CloseSystem();
        return result::kEmptyPassword;
    }
    if (!verifyPassword(list_[std::size_t(index)].password(), name, password)) {
        // Level 4 stands for no role, since the attempt has not proved one.
        writeEvent(name, 4, kIntruder,
                   foundation::text::GetText(1788, QStringLiteral("StResUserVBenutzerkomment2")));
        CloseSystem();
        return result::kWrongPassword;
    }

    activeUser_ = name;
    // The new deadline must be in place before the handlers run: one that asks whether the system
    // is open would otherwise meet the old deadline and close the session just begun.
    SetNewSystemoffenZeit();
    loggedOn_ = true;
    openChanged();
    RunFormNotify();
    writeEvent(activeUser_, activeLevel(), kLoggedOn, QStringLiteral("-"));

    const TUserRecord& r = list_[std::size_t(index)];
    const std::int64_t age = std::int64_t{now()} - r.lastChange();
    // With 90 days the limit is 7,776,000 seconds: an age of exactly that is still valid, one
    // second more is expired. The product is 64-bit because large day counts exceed 32 bits.
    const bool expired = age > std::int64_t{passwordExpireDays()} * kSecondsPerDay;
    std::uint8_t counter = r.logonCounter();
    std::uint8_t answer = result::kDone;
    bool refused = false;
    if (expired) {
        answer = result::kPasswordExpired;
        // An administrator keeps the expired answer; other accounts move on to the lock.
        if (r.role() != kRoleAdministrator) {
            // An expired account starting at 4 goes to 0, 1 and 2 on its first three logons, which
            // are answered as expired; the fourth reaches 3 and is refused. A counter of 10
            // matches neither branch, so such an account is never locked.
            if (counter == kCounterNormal)
                counter = 0;
            else if (counter < 3)
                ++counter;
            refused = counter == 3;
        }
    } else if (counter == 3) {
        refused = true;
    } else if (counter < kCounterNormal) {
        // From 0 the logons lead to 1, 2 and 3, each with a warning; the next one finds 3 and is
        // refused by the branch above.
        ++counter;
        answer = result::kWarnedLogon;
    }
    // The counter changes in memory; it reaches the file with the next save.
    {
        std::unique_lock lock(listLock_);
        list_[std::size_t(index)].setLogonCounter(counter);
    }
    return refused ? refuse(index) : answer;
}

std::uint8_t tUserVerwaltung::refuse(int index) {
    CloseSystem();
    const TUserRecord& r = list_[std::size_t(index)];
    // The level comes from the record, because closing normally clears activeUser_: role 2 gives
    // level 3.
    writeEvent(r.name(), r.role() + 1, kPasswordExpired,
               foundation::text::GetText(1787, QStringLiteral("StResUserVBenutzerkomment1")));
    return result::kLocked;
}

// Tests a name and password without a logon: session, counter and events stay untouched.
bool tUserVerwaltung::proofUser(const QString& name, const QString& password) const {
    if (password.isEmpty())
        return false;
    QByteArray stored;
    {
        std::shared_lock lock(listLock_);
        const int index = find(name);
        if (index < 0)
            return false;
        stored = list_[std::size_t(index)].password();
    }
    // The slow hash runs outside the lock, so the main thread is never held up by a web request.
    return verifyPassword(stored, name, password);
}

void tUserVerwaltung::CloseSystem() {
    if (keepOpen_)
        return;
    loggedOn_ = false;
    // The event needs the user's name and level, so it is written before activeUser_ is cleared.
    // With nobody logged on there is no event, but the handlers below still run.
    if (!activeUser_.isEmpty())
        writeEvent(activeUser_, activeLevel(), kLoggedOff, QStringLiteral("-"));
    activeUser_.clear();
    // From the first close on a logon is required; while this is false, getSystemOffen() reports
    // the system open to everyone.
    saveStart_ = true;
    openChanged();
    RunFormNotify();
}

// Records the log-off at program end without changing the session or calling handlers, and does so
// even when keepOpen_ is set.
void tUserVerwaltung::ShutDown() {
    if (!activeUser_.isEmpty())
        writeEvent(activeUser_, activeLevel(), kLoggedOff, QStringLiteral("-"));
}

bool tUserVerwaltung::systemOpen() const {
    // Asking is what closes an expired period (the main window asks once a second).
    return const_cast<tUserVerwaltung*>(this)->getSystemOffen();
}

bool tUserVerwaltung::getSystemOffen() {
    if (!saveStart_)
        return true;
    if (!loggedOn_)
        return false;
    // Past the deadline the session still lasts while keepOpen_ is set or a wait holds the idle
    // lock.
    if (steadyMs() < openUntilMs_ || keepOpen_ || idleHolds_ > 0)
        return true;
    // CloseSystem() runs handlers that may ask again; closing_ keeps such a question from starting
    // a second close.
    if (!closing_) {
        closing_ = true;
        CloseSystem();
        closing_ = false;
    }
    return false;
}

void tUserVerwaltung::SetNewSystemoffenZeit() {
    // A setting of 300 seconds puts the deadline 300,000 ms ahead. The steady clock is used so
    // that setting the system time neither shortens nor extends a session.
    openUntilMs_ = steadyMs() + std::int64_t{foundation::settings::cachedSettings().systemLockSeconds} * 1000;
}

void tUserVerwaltung::holdIdleLock(bool hold) {
    if (hold) {
        // Holds are counted, so overlapping waits each need their own release; a surplus release
        // is ignored and cannot push the count below 0.
        ++idleHolds_;
        return;
    }
    if (idleHolds_ == 0)
        return;
    // The user watched the wait without touching a key: the time without activity counts from its end.
    if (--idleHolds_ == 0)
        SetNewSystemoffenZeit();
}

int tUserVerwaltung::getUserRole() const {
    // 3 is one above the last real role and means that nobody is logged on, or that the active
    // name is no longer in the list.
    if (activeUser_.isEmpty())
        return 3;
    const int index = find(activeUser_);
    return index < 0 ? 3 : list_[std::size_t(index)].role();
}

void tUserVerwaltung::DoForAll(const std::function<void(const QString& name)>& method) const {
    // The method runs while list_ is being walked, so it must not add or delete accounts.
    for (const TUserRecord& r : list_) {
        if (r.logonCounter() != kCounterHidden)
            method(r.name());
    }
}

// ---- notifications ----

void tUserVerwaltung::AddFormOpenChanged(std::int32_t key, std::function<void()> handler, const void*) {
    // Registering again under the same key replaces the earlier handler, so a window that is
    // opened twice is not notified twice.
    formNotify_.add(key, std::move(handler), measuring::OnExistingKey::Replace);
}

void tUserVerwaltung::RunFormNotify() {
    formNotify_.callBackward();
}

void tUserVerwaltung::setUsersChanged(std::int32_t key, std::function<void()> handler) {
    usersChanged_.add(key, std::move(handler), measuring::OnExistingKey::Replace);
}

void tUserVerwaltung::setOpenChanged(std::int32_t key, std::function<void()> handler) {
    openChanged_.add(key, std::move(handler), measuring::OnExistingKey::Replace);
}

void tUserVerwaltung::usersChanged() {
    usersChanged_.callForward();
}

void tUserVerwaltung::openChanged() {
    openChanged_.callForward();
}

void tUserVerwaltung::writeEvent(const QString& userName, int level, std::uint8_t action,
                                 const QString& text) {
    // A store from the services takes precedence over the program's event file. Without either the
    // event is dropped and the account operation goes on.
    tEventFile* store = services_.eventStore ? services_.eventStore() : eventFile();
    if (store)
        store->Add(userEvent(userName, level, static_cast<UserEventAction>(action), text, now()));
}

std::unique_ptr<foundation::UserAccounts> createUserAccounts() {
    return std::make_unique<tUserVerwaltung>();
}

}  // namespace events::users
