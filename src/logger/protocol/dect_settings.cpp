#include "logger/protocol/dect_settings.h"

#include "foundation/settings/ini.h"

#include <algorithm>
#include <mutex>

namespace logger::protocol {

namespace {

const QString kSection = QStringLiteral("DECT");

std::mutex& lock() {
    static std::mutex m;
    return m;
}

DectSettings& current() {
    static DectSettings s;
    return s;
}

int clampFactor(int f) {
    return std::clamp(f, kMinTimeOutFactor, kMaxTimeOutFactor);
}

template <class Change>
void change(Change apply) {
    std::lock_guard l(lock());
    apply(current());
}

}  // namespace

DectSettings dectSettings() {
    std::lock_guard l(lock());
    return current();
}

void LoadDectSettings() {
    using namespace foundation::settings;
    DectSettings s;
    s.useDectLine = ReadIniBoolean(kSection, "USEDECTLINE", s.useDectLine);
    s.timeOutFactor = clampFactor(ReadIniInteger(kSection, "TimeOutFactor", std::int16_t(s.timeOutFactor)));
    s.useCharDelay = ReadIniBoolean(kSection, "UseCharDelay", s.useCharDelay);
    s.charDelayTicks = ReadIniInteger(kSection, "CharDelayTicks", std::int16_t(s.charDelayTicks));
    s.adressWechselDelay = ReadIniInteger(kSection, "Adresswechseldelay", std::int16_t(s.adressWechselDelay));
    s.pauseNachAbfrage = ReadIniInteger(kSection, "PauseNachAbfrage", std::int16_t(s.pauseNachAbfrage));
    change([&](DectSettings& c) { c = s; });
}

void setUseDectLine(bool on) {
    change([&](DectSettings& c) { c.useDectLine = on; });
    foundation::settings::WriteIniBoolean(kSection, "USEDECTLINE", on);
}

void setTimeOutFactor(int factor) {
    factor = clampFactor(factor);
    change([&](DectSettings& c) { c.timeOutFactor = factor; });
    foundation::settings::WriteIniInteger(kSection, "TimeOutFactor", std::int16_t(factor));
}

void setUseCharDelay(bool on) {
    change([&](DectSettings& c) { c.useCharDelay = on; });
    foundation::settings::WriteIniBoolean(kSection, "UseCharDelay", on);
}

void setCharDelayTicks(int ms) {
    change([&](DectSettings& c) { c.charDelayTicks = ms; });
    foundation::settings::WriteIniInteger(kSection, "CharDelayTicks", std::int16_t(ms));
}

void setAdressWechselDelay(int ms) {
    change([&](DectSettings& c) { c.adressWechselDelay = ms; });
    foundation::settings::WriteIniInteger(kSection, "Adresswechseldelay", std::int16_t(ms));
}

void setPauseNachAbfrage(int ms) {
    change([&](DectSettings& c) { c.pauseNachAbfrage = ms; });
    foundation::settings::WriteIniInteger(kSection, "PauseNachAbfrage", std::int16_t(ms));
}

int effectiveTimeOutFactor() {
    const DectSettings s = dectSettings();
    return s.useDectLine ? s.timeOutFactor : 1;
}

int effectiveCharDelayMs() {
    const DectSettings s = dectSettings();
    return s.useDectLine && s.useCharDelay ? s.charDelayTicks : 0;
}

}  // namespace logger::protocol
