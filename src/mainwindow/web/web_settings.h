#pragma once
// The web server's keys in section [WEBEXT] of the program INI file, read where they are used, so a
// changed page setting applies to the next request. Writers throw foundation::settings::IniWriteError
// when the file cannot be written.

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace mainwindow::web {

inline constexpr char kWebSection[] = "WEBEXT";

// ACTIVE (off): the server is to run.
bool readActive();
void writeActive(bool on);
// PORT (80): the listening port, a 16-bit Integer.
std::int16_t readPort();
void writePort(std::int16_t port);
// LOGGING (off): stored only; the server keeps no access log.
bool readLogging();
void writeLogging(bool on);

// The keys the pages read.
struct WebPageSettings {
    QString pageTitle;              // PAGETITLE, empty
    bool useRefreshScript = false;  // USEREFRESHScript
    QString refreshTime;            // REFREHSTIME, "0:30" for a page
    bool thumbs = false;            // THUMBS
    bool drawThumbsAlways = false;  // DRAWTHUMBSALLWAYS
};
WebPageSettings readPageSettings();
// What the configuration dialog writes; the refresh time is the edit's text ("00:30" by default).
void writePageSettings(const WebPageSettings& settings);
// REFREHSTIME as the dialog reads it: "00:30" by default.
QString readRefreshTimeForDialog();

// The user name and password of the two text documents. The password is kept only as a PBKDF2
// hash; ASCIIPASSWORD may hold a clear password, which the server replaces by its hash at its next
// start.
inline constexpr char kTextUserKey[] = "ASCIIUSER";
inline constexpr char kTextPasswordKey[] = "ASCIIPASSWORD";
QString readTextUser();      // default "bildarchivum zep morlawind"
QString readTextPassword();  // the stored value, empty when none is stored
void writeTextPassword(const QString& stored);
// The hash of the password of an installation that stores none (a tagged hash,
// events/users/password_hash.h).
QByteArray defaultTextPasswordHash();

}  // namespace mainwindow::web
