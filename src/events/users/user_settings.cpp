/*
 * Reads the account settings from the INI file on each call and replaces unusable values, so that
 * callers need no checks of their own for the expiry period and the master hash.
 */
#include "events/users/user_settings.h"

#include "events/users/password_hash.h"
#include "foundation/settings/ini.h"

#include <algorithm>

namespace events::users {
namespace {

// Only the hash of the initial master password is kept in the program.
constexpr char kDefaultMasterHash[] =
    "$pbkdf2-sha256$100000$ln1A03IuSAHmAPUKPOPQ/Q$IAqYlox5bFwl/phL0CAlSfI7fwiXGu5U0fQNzh3ffDA";

}  // namespace

std::int16_t adminMax() {
    return foundation::settings::ReadIniInteger(QStringLiteral("ADM"), QStringLiteral("MAX"), 3);
}

std::int32_t passwordExpireDays() {
    return std::max<std::int32_t>(
        10, foundation::settings::ReadIniLongInt(QStringLiteral("Password"), QStringLiteral("Expire"), 90));
}

QByteArray masterPasswordHash() {
    const QByteArray stored =
        foundation::settings::ReadIniString(QStringLiteral("Password"), QStringLiteral("MasterHash"),
                                            QString::fromLatin1(kDefaultMasterHash))
            .toLatin1();
    // An untagged value must not get into a record: LoadFromFile() would take it for an older
    // scrambled field and hash it again.
    return isTaggedHash(stored) ? stored : QByteArray(kDefaultMasterHash);
}

}  // namespace events::users
