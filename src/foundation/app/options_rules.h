#pragma once
// The rules of the options dialog that do not depend on its widgets: which pages and controls are
// enabled for the logged-on user, the 16-character budget of the two name lengths, and what OK does.

#include "foundation/settings/option_keys.h"

#include <array>
#include <functional>

namespace foundation::app {

inline constexpr int kOptionPageCount = 7;
inline constexpr int kNameLengthBudget = 16;

// Who works with the dialog.
struct OptionsAccess {
    bool withAccounts = false;  // the program runs with user accounts
    bool systemOpen = true;
    bool plainUser = false;  // the logged-on user has the plain user role
    bool master = true;      // the logged-on user holds the administrator role
    // With accounts: the system is open and an administrator who is no plain user works with it.
    bool mayConfigure() const { return systemOpen && !plainUser && master; }
};
// The program's accounts as they are now.
OptionsAccess currentOptionsAccess();

// The check boxes the enabling follows.
struct OptionsChecks {
    bool useEV = true;
    bool useRelais = true;
    bool email = false;
    bool quitAutoPrint = true;
    bool createRunErrors = true;
};

struct OptionsEnabling {
    std::array<bool, kOptionPageCount> pages{};
    bool eventControls = false;  // the rest of page 0, behind "Ereignisverarbeitung verwenden"
    bool externalAlarm = false;  // "Externe Alarmierung"
    bool externalConfigure = false;
    bool autoPrint = false;  // "Automatischer Alarmausdruck"
    bool autoPrintConfigure = false;
    bool relayPanel = false;  // the two relay assignment boxes
    bool zipRunErrors = false;
    // Without user accounts the relay assignments are switched off (written false).
    bool clearRelayAssignments = false;
};
OptionsEnabling optionsEnabling(const OptionsAccess& access, const OptionsChecks& checks);

// Raising one name length while the sum is above the budget lowers the other by one; the other
// length is returned.
int otherNameLengthAfterRaise(int raised, int other);
// Validation of the two lengths: both 0 gives the channel length 16; a sum above the budget is
// refused (false).
bool validateNameLengths(int& deviceLength, int& channelLength);

// OK: writes the keys, makes the line diagrams redraw when the screen point reduction is switched
// off during a measurement, writes the point reduction and name lengths, and re-reads the cached
// settings. Throws settings::IniWriteError when the file cannot be written.
void WriteOptions(const settings::OptionValues& values);

// OK of the automatic alarm printout settings: writes them and reloads the printout's rules.
void WriteAutoAlarmPrintSettings(const settings::AutoAlarmPrintSettings& settings);

}  // namespace foundation::app
