#include "devconfig/service_password.h"

#include "events/users/password_hash.h"
#include "foundation/settings/ini.h"

namespace devconfig {

namespace {

const QString kSection = QStringLiteral("Password");
const QString kKey = QStringLiteral("ServicePassword");

// The hash of the password service technicians have always used (case-sensitive form).
constexpr char kDefaultServiceHash[] =
    "$pbkdf2-sha256$100000$vrEXp0kwXwCTJm6Y+DK0og$qJKhToMT0aFmwxcnOdi4Yf34ewbuHqJTii0PW+EcYW0";

}  // namespace

QByteArray servicePasswordHash() {
    const QString stored = foundation::settings::ReadIniString(kSection, kKey, QString());
    if (stored.isEmpty())
        return QByteArray(kDefaultServiceHash);
    const QByteArray bytes = stored.toUtf8();
    if (events::users::isTaggedHash(bytes))
        return bytes;
    const QByteArray hash = events::users::hashExactPassword(stored);
    try {
        foundation::settings::WriteIniString(kSection, kKey, QString::fromLatin1(hash));
    } catch (const foundation::settings::IniWriteError&) {
        // The clear word stays on disk until the file can be written; it is still compared by hash.
    }
    return hash;
}

bool isServicePassword(const QString& typed) {
    if (typed.isEmpty())
        return false;
    return events::users::verifyExactPassword(servicePasswordHash(), typed);
}

}  // namespace devconfig
