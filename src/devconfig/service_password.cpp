#include "devconfig/service_password.h"

#include "devconfig/connection_settings.h"
#include "events/users/password_hash.h"
#include "foundation/settings/ini_document.h"

namespace devconfig {

namespace {

// The hash of the password service technicians have always used (case-sensitive form).
constexpr char kDefaultServiceHash[] =
    "$pbkdf2-sha256$100000$vrEXp0kwXwCTJm6Y+DK0og$qJKhToMT0aFmwxcnOdi4Yf34ewbuHqJTii0PW+EcYW0";

}  // namespace

QByteArray servicePasswordHash() {
    const QString stored = readServicePasswordSetting();
    if (stored.isEmpty())
        return QByteArray(kDefaultServiceHash);
    const QByteArray bytes = stored.toUtf8();
    if (events::users::isTaggedHash(bytes))
        return bytes;
    const QByteArray hash = events::users::hashExactPassword(stored);
    try {
        writeServicePasswordSetting(QString::fromLatin1(hash));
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
