/*
 * Keeps one program-wide copy of the radio-modem settings behind a mutex and derives from it the
 * values the engine uses. Changes go through change(), which holds the lock only for the
 * assignment; the setters write to the file after it is released. Readers take a whole copy, so
 * the fields they combine belong to the same moment.
 */
#include "logger/protocol/dect_settings.h"

#include <algorithm>
#include <mutex>

namespace logger::protocol {

namespace {

// A function-local static is built on first use, so it also works during static initialization.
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
    DectSettings s = readDectSettings();
    // Clamped before it is published, so no reader sees a factor outside the range.
    s.timeOutFactor = clampFactor(s.timeOutFactor);
    change([&](DectSettings& c) { c = s; });
}

void setUseDectLine(bool on) {
    change([&](DectSettings& c) { c.useDectLine = on; });
    writeUseDectLine(on);
}

void setTimeOutFactor(int factor) {
    // Memory and file both get the clamped value: 25 is kept and written as 10.
    factor = clampFactor(factor);
    change([&](DectSettings& c) { c.timeOutFactor = factor; });
    writeTimeOutFactor(factor);
}

void setUseCharDelay(bool on) {
    change([&](DectSettings& c) { c.useCharDelay = on; });
    writeUseCharDelay(on);
}

void setCharDelayTicks(int ms) {
    change([&](DectSettings& c) { c.charDelayTicks = ms; });
    writeCharDelayTicks(ms);
}

void setAdressWechselDelay(int ms) {
    change([&](DectSettings& c) { c.adressWechselDelay = ms; });
    writeAdressWechselDelay(ms);
}

void setPauseNachAbfrage(int ms) {
    change([&](DectSettings& c) { c.pauseNachAbfrage = ms; });
    writePauseNachAbfrage(ms);
}

int effectiveTimeOutFactor() {
    const DectSettings s = dectSettings();
    return s.useDectLine ? s.timeOutFactor : 1;
}

int effectiveCharDelayMs() {
    const DectSettings s = dectSettings();
    // Both switches must be on; a stored delay alone has no effect.
    return s.useDectLine && s.useCharDelay ? s.charDelayTicks : 0;
}

}  // namespace logger::protocol
