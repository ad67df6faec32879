/*
 * Reads and writes the web server's settings, one INI key per value, with the default for an
 * absent key given at each read. No value is cached here, so each call goes back to the INI
 * functions. The page settings are read as a group, the other values one at a time.
 */
#include "mainwindow/web/web_settings.h"

#include "foundation/settings/ini.h"
#include "foundation/settings/program_folder.h"

namespace mainwindow::web {

namespace fs = foundation::settings;

namespace {

const QString kSection = QString::fromLatin1(kWebSection);

}  // namespace

bool readActive() {
    return fs::ReadIniBoolean(kSection, QStringLiteral("ACTIVE"), false);
}

void writeActive(bool on) {
    fs::WriteIniBoolean(kSection, QStringLiteral("ACTIVE"), on);
}

std::int16_t readPort() {
    return fs::ReadIniInteger(kSection, QStringLiteral("PORT"), 80);
}

void writePort(std::int16_t port) {
    fs::WriteIniInteger(kSection, QStringLiteral("PORT"), port);
}

bool readLogging() {
    return fs::ReadIniBoolean(kSection, QStringLiteral("LOGGING"), false);
}

void writeLogging(bool on) {
    fs::WriteIniBoolean(kSection, QStringLiteral("LOGGING"), on);
}

WebPageSettings readPageSettings() {
    // All five values come through this one object, instead of a separate INI call for each.
    const fs::IniSnapshot ini(fs::returnIniFile());
    WebPageSettings s;
    s.pageTitle = ini.readString(kSection, QStringLiteral("PAGETITLE"), QString());
    s.useRefreshScript = ini.readBoolean(kSection, QStringLiteral("USEREFRESHScript"), false);
    // The key's spelling is shared with writePageSettings and readRefreshTimeForDialog; changed in
    // one place only, a saved time would no longer be found.
    s.refreshTime = ini.readString(kSection, QStringLiteral("REFREHSTIME"), QStringLiteral("0:30"));
    s.thumbs = ini.readBoolean(kSection, QStringLiteral("THUMBS"), false);
    s.drawThumbsAlways = ini.readBoolean(kSection, QStringLiteral("DRAWTHUMBSALLWAYS"), false);
    return s;
}

void writePageSettings(const WebPageSettings& s) {
    // Each key is a write of its own: if the third one throws, the first two have been carried out
    // and the last two are skipped.
    fs::WriteIniString(kSection, QStringLiteral("PAGETITLE"), s.pageTitle);
    fs::WriteIniBoolean(kSection, QStringLiteral("USEREFRESHScript"), s.useRefreshScript);
    fs::WriteIniString(kSection, QStringLiteral("REFREHSTIME"), s.refreshTime);
    fs::WriteIniBoolean(kSection, QStringLiteral("THUMBS"), s.thumbs);
    fs::WriteIniBoolean(kSection, QStringLiteral("DRAWTHUMBSALLWAYS"), s.drawThumbsAlways);
}

QString readRefreshTimeForDialog() {
    // Without a stored time the dialog gets "00:30" and a page "0:30"; once writePageSettings has
    // stored a time, both read that same text.
    return fs::ReadIniString(kSection, QStringLiteral("REFREHSTIME"), QStringLiteral("00:30"));
}

QString readTextUser() {
    return fs::ReadIniString(kSection, QString::fromLatin1(kTextUserKey),
                             QStringLiteral("bildarchivum zep morlawind"));
}

QString readTextPassword() {
    return fs::ReadIniString(kSection, QString::fromLatin1(kTextPasswordKey), QString());
}

void writeTextPassword(const QString& stored) {
    // The text is stored as given, with no hashing here, so the caller must pass the finished
    // hash.
    fs::WriteIniString(kSection, QString::fromLatin1(kTextPasswordKey), stored);
}

QByteArray defaultTextPasswordHash() {
    // Only the hash of the installation's password is kept in the program.
    return QByteArrayLiteral(
        "$pbkdf2-sha256$100000$RPh+X5tYKHFtvNavLKnQ4A$/cyKU+0R6WwLmpn3z/9CCKltpOXp7yR6hlzypoQ5jRU");
}

}  // namespace mainwindow::web
