#pragma once
// Settings of a radio-modem (DECT) line, section "DECT" of the program INI file (logger_settings.h).
// They are read once at start-up (LoadDectSettings) and changed by the settings dialog, which writes
// every change at once. With the radio-modem line on, the protocol engine stretches every time-out by
// the factor and may send ASCII commands character by character.

#include "logger/logger_settings.h"

namespace logger::protocol {

using logger::DectSettings;

inline constexpr int kMinTimeOutFactor = 1;
inline constexpr int kMaxTimeOutFactor = 10;

// The program-wide values (a copy; any thread).
DectSettings dectSettings();
// Reads section DECT. A factor outside 1 .. 10 (a hand-edited file) is taken as the nearest allowed
// one: 0 would end every wait at once, a huge one would hang the program.
void LoadDectSettings();

// Each setter changes the program-wide value and writes its key at once.
void setUseDectLine(bool on);
void setTimeOutFactor(int factor);
void setUseCharDelay(bool on);
void setCharDelayTicks(int ms);
void setAdressWechselDelay(int ms);
void setPauseNachAbfrage(int ms);

// The factor of every engine time-out: the time-out factor while the radio-modem line is on, else 1.
int effectiveTimeOutFactor();
// The pause after each character of an ASCII send in ms, or 0 when characters go out as one block.
int effectiveCharDelayMs();

}  // namespace logger::protocol
