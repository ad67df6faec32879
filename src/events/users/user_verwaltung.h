#pragma once
// tUserVerwaltung: the user accounts. Names, password hashes and roles in the user file
// (user_file.h), the logon with password expiry and a limited number of warned logons, the
// system-open state that ends after a period without user activity, and the user events (kind 6).
// The rest of the program asks foundation's program-wide functions (SystemOffen, RoleIsMaster, ...),
// which answer through this class once the program entry has installed its factory.
//
// Threads: everything runs on the main thread except proofUser, which the web server calls on its
// connection threads; the list is changed under an exclusive lock and proofUser reads it under a
// shared one.

#include "events/users/user_file.h"
#include "foundation/services.h"
#include "measuring/keyed_handlers.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <shared_mutex>
#include <vector>

namespace events {
class tEventFile;
}

namespace events::users {

class ActivityFilter;

// Result codes of the account operations.
namespace result {
inline constexpr std::uint8_t kDone = 0;
inline constexpr std::uint8_t kUserExists = 1;
inline constexpr std::uint8_t kConfirmationDiffers = 2;
inline constexpr std::uint8_t kUnknownUser = 3;
inline constexpr std::uint8_t kWrongPassword = 4;  // password change: the same password as before
inline constexpr std::uint8_t kEmptyPassword = 5;
inline constexpr std::uint8_t kEmptyOrUnknownName = 6;
inline constexpr std::uint8_t kTooManyUsers = 7;
inline constexpr std::uint8_t kWarnedLogon = 8;
inline constexpr std::uint8_t kLocked = 9;
inline constexpr std::uint8_t kTooManyAdmins = 10;
inline constexpr std::uint8_t kPasswordTooShort = 11;
inline constexpr std::uint8_t kPasswordExpired = 12;
}  // namespace result

inline constexpr int kMaxUsers = 100;
inline constexpr int kMinPasswordLength = 6;

class tUserVerwaltung : public foundation::UserAccounts {
public:
    // What the accounts ask of the rest of the program; an empty slot takes the program's own.
    struct Services {
        // Current system time (the date/time service).
        std::function<std::int32_t()> now;
        // Milliseconds of a steady clock (the system-open countdown).
        std::function<std::int64_t()> steadyMs;
        // The event store for the user events; none: no events are written.
        std::function<tEventFile*()> eventStore;
    };

    // Empty list, nobody logged on, locked start, [ADM] MAX read, activity filter installed on the
    // application (when there is one).
    explicit tUserVerwaltung(Services services = {});
    ~tUserVerwaltung() override;
    tUserVerwaltung(const tUserVerwaltung&) = delete;
    tUserVerwaltung& operator=(const tUserVerwaltung&) = delete;

    // ---- foundation::UserAccounts ----
    QString activeUser() const override { return activeUser_; }
    // Asking may close the system (getSystemOffen).
    bool systemOpen() const override;
    int userRole() const override { return getUserRole(); }
    void setSaveStart(bool locked) override { saveStart_ = locked; }
    void LoadUserFile() override;
    void SetNewSystemoffenZeit() override;
    void AddFormOpenChanged(std::int32_t key, std::function<void()> handler, const void* owner) override;
    void holdIdleLock(bool hold) override;

    // The locked-start flag: a logon is needed.
    bool SaveStart() const { return saveStart_; }
    // The web server's password test on its connection threads: no logon, no event.
    bool proofUser(const QString& name, const QString& password) const;
    // Writes the log-off event of the logged-on user at program end.
    void ShutDown();

    // ---- the file ----
    void SetUserFileName(const QString& name);
    QString userFileName() const { return fileName_; }
    void LoadFromFile();
    // Writes the whole file when the list is not empty, a name is set and the file was not found
    // unreadable. False when nothing was written.
    bool SaveToFile();
    // Adds the master account when the list is empty after loading (not when the file exists but
    // could not be read).
    void FirstStart();
    // The file exists but could not be read whole; it is then never written.
    bool userFileUnreadable() const { return fileUnreadable_; }
    // Why the file could not be read or written; empty when all went well.
    QString lastError() const { return lastError_; }

    // ---- accounts ----
    std::uint8_t AddUser(const QString& name, const QString& password, const QString& confirmation,
                         std::uint8_t role, bool countLogons);
    void DeleteUser(const QString& name);
    std::uint8_t ChangeUserPasswort(const QString& name, const QString& password,
                                    const QString& confirmation);
    std::uint8_t ValidateUser(const QString& name, const QString& password);
    // The log-off.
    void CloseSystem();
    bool getSystemOffen();
    // 0, 1, 2, or 3 when no active user is found.
    int getUserRole() const;
    // The names in list order, without the accounts whose logon counter is 10.
    void DoForAll(const std::function<void(const QString& name)>& method) const;
    // A copy of the list (tests and the windows read it).
    std::vector<TUserRecord> records() const;
    int userCount() const;

    // ---- the system-open state ----
    // While set, the open system does not close.
    void LockState(bool keepOpen) { keepOpen_ = keepOpen; }
    bool keepsOpen() const { return keepOpen_; }
    bool idleLockHeld() const { return idleHolds_ > 0; }
    bool loggedOn() const { return loggedOn_; }

    // ---- notifications ----
    // The windows' users-changed and open-changed methods, under keys from
    // GetUserVFormNotifyHandle: an empty handler removes the key. Called in the order they came, so a
    // window that came later runs after the one it found installed; a window that goes removes only
    // its own, whatever the order of closing.
    void setUsersChanged(std::int32_t key, std::function<void()> handler);
    void setOpenChanged(std::int32_t key, std::function<void()> handler);
    // The form notifications, from the last to the first.
    void RunFormNotify();

    // The program-wide instance, or null (no accounts).
    static tUserVerwaltung* instance();

private:
    std::int32_t now() const;
    std::int64_t steadyMs() const;
    // Index of the account whose key is the upper-cased name, -1 when none.
    int find(const QString& name) const;
    int adminCount() const;
    void usersChanged();
    void openChanged();
    void writeEvent(const QString& userName, int level, std::uint8_t action, const QString& text);
    // The active user's role + 1; 4 when nobody is logged on.
    int activeLevel() const { return getUserRole() + 1; }
    // The account's role + 1 and the expired event, then the log-off; result 9.
    std::uint8_t refuse(int index);
    // Appends a new account (steps 6 and 7 of adding).
    void append(TUserRecord record);

    Services services_;
    // Changed on the main thread under the exclusive lock; proofUser reads it under the shared one.
    mutable std::shared_mutex listLock_;
    std::vector<TUserRecord> list_;
    QString fileName_;
    QString activeUser_;
    bool loggedOn_ = false;
    std::int64_t openUntilMs_ = 0;
    bool saveStart_ = true;
    bool keepOpen_ = false;
    int idleHolds_ = 0;
    bool lengthCheck_ = true;
    bool closing_ = false;
    bool fileUnreadable_ = false;
    QString lastError_;
    std::int16_t adminMax_ = 3;
    measuring::KeyedHandlers<> usersChanged_;
    measuring::KeyedHandlers<> openChanged_;
    measuring::KeyedHandlers<> formNotify_;
    std::unique_ptr<ActivityFilter> activity_;
};

// The factory the program entry installs (foundation::setUserAccountsFactory) when the program runs
// with user accounts.
std::unique_ptr<foundation::UserAccounts> createUserAccounts();

}  // namespace events::users
