/*
 * Moves the event settings between typed structs and sections of the INI file. Each reader starts
 * from a default-constructed struct and passes the field's own value as the fallback, so a default
 * is changed in the struct and not here. First and Last are the exception: they fall back to the
 * time the caller passes in.
 */
#include "events/events_settings.h"

#include "foundation/settings/ini.h"

namespace events {

namespace {
namespace events_ini = foundation::settings;
const QString kDbFilterSection = QStringLiteral("uDBFilter");
constexpr int kMaxChannelLength = 255;
}  // namespace

EventDbFilterSetting readEventDbFilter(double now) {
    EventDbFilterSetting f;
    f.first = events_ini::ReadIniFloat(kDbFilterSection, QStringLiteral("First"), now);
    f.last = events_ini::ReadIniFloat(kDbFilterSection, QStringLiteral("Last"), now);
    f.filterType = events_ini::ReadIniInteger(kDbFilterSection, QStringLiteral("FilterType"), f.filterType);
    f.channel = events_ini::ReadIniString(kDbFilterSection, QStringLiteral("Channel"), f.channel);
    return f;
}

// The keys are written one after the other, so an exception from one write leaves the keys after
// it unwritten.
void writeEventDbFilter(const EventDbFilterSetting& filter) {
    events_ini::WriteIniFloat(kDbFilterSection, QStringLiteral("First"), filter.first);
    events_ini::WriteIniFloat(kDbFilterSection, QStringLiteral("Last"), filter.last);
    events_ini::WriteIniInteger(kDbFilterSection, QStringLiteral("FilterType"), filter.filterType);
    // A shorter name passes unchanged; of 300 characters the first 255 are stored.
    events_ini::WriteIniString(kDbFilterSection, QStringLiteral("Channel"),
                               filter.channel.left(kMaxChannelLength));
}

EventListPrintSwitches readEventListPrintSwitches() {
    const QString section = QStringLiteral("RPDUNMORE");
    EventListPrintSwitches s;
    s.footerAssessment =
        events_ini::ReadIniBoolean(section, QStringLiteral("EREIGNISSMITFUSS"), s.footerAssessment);
    s.footerSignatures =
        events_ini::ReadIniBoolean(section, QStringLiteral("EREIGNISSMITUNTERSCHRIFTEN"), s.footerSignatures);
    s.headerSign = events_ini::ReadIniBoolean(section, QStringLiteral("HEADERSIGN"), s.headerSign);
    return s;
}

// Each key falls back on its own, so a section that holds only Server still yields the default
// user.
EventDbLogin readEventDbLogin() {
    const QString section = QStringLiteral("EVENTDB");
    EventDbLogin login;
    login.server = events_ini::ReadIniString(section, QStringLiteral("Server"), login.server);
    login.user = events_ini::ReadIniString(section, QStringLiteral("User"), login.user);
    login.password = events_ini::ReadIniString(section, QStringLiteral("Password"), login.password);
    return login;
}

}  // namespace events
