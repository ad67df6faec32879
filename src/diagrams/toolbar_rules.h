#pragma once
// The diagram toolbar's rules as pure functions: which commands are enabled in a program state, and
// where the buttons stand on the bar when commands are hidden (the bar closes up behind a hidden
// button).

#include <cstdint>
#include <utility>
#include <vector>

namespace diagrams::toolbar {

// What the enabling reads of the program.
struct ToolbarState {
    bool designing = false;        // the bar is being designed: operator access, no view access
    bool systemOpen = true;        // the user accounts report the system open
    bool namedPlainUser = false;   // an active user is named and has the plain user role
    bool administrator = true;     // the active user is an administrator, or there are no accounts
    int diagrams = 0;              // N
    bool focusedLineDia = false;   // F
    bool focusedYt = false;        // Y
    bool focusedHasData = false;   // D
    bool focusedHasLines = false;
    bool lineListHasLines = false;  // L
    bool lineListHasData = false;   // A
    bool measuring = false;         // M
    bool readOut = false;           // R
    bool printDocument = false;     // P
    bool somethingToMeasure = false;  // S
    bool particleCounter = false;
    bool channelsInitialised = false;
    bool autozoom = false;  // the focused Y/t diagram is in autozoom
    bool recallX = false;   // the focused Y/t diagram has an X view to restore
    bool recallY = false;
    bool talvenor = false;
    bool halvor = false;
};

struct ToolbarEnabling {
    // Enabled per tag, for every command with a rule (in the command table's order).
    std::vector<std::pair<std::int32_t, bool>> enabled;
    bool smartZoomDown = false;  // the "Autozoom" button is pressed
    bool popupAutoPopup = true;  // the diagrams' pop-up menu opens on a right click
};

// Every command of the table gets an entry: its rule, and the lock (without operator access only the
// commands usable while locked stay enabled).
ToolbarEnabling toolbarEnabling(const ToolbarState& state);
// The commands that only show (lists, zoom, printing what is shown) or log on: usable while locked.
// Every other command, a new one too, is disabled while locked.
bool usableWhileLocked(std::int32_t tag);
// Enabled of one tag in the result: 1 or 0, -1 when the tag has no rule.
int enabledOf(const ToolbarEnabling& enabling, std::int32_t tag);

// Tags hidden (without closing up) at every evaluation.
std::vector<std::int32_t> alwaysHiddenTags();

// ---- the bar's geometry -----------------------------------------------------------------------

struct BarButton {
    std::int32_t tag;
    int left;
    bool visible = true;
    int width = 24;
};
using BarLayout = std::vector<BarButton>;

// The buttons where the bar creates them.
BarLayout standardBarLayout();
// Hides the visible buttons with the tag; the buttons at or right of a hidden one move left by its
// width minus 1. Answers whether a button was hidden.
bool hideClosingUp(BarLayout& layout, std::int32_t tag);

// What the bar trims once it is loaded: commands disabled, and commands hidden with closing up.
struct StaticTrimming {
    std::vector<std::int32_t> disabled;
    std::vector<std::int32_t> hidden;
};
StaticTrimming staticTrimming(bool talvenor, bool halvor);

// The commands the program does not offer (hidden with closing up, in this order).
std::vector<std::int32_t> programHiddenTags();

// The reduced bar: the new-diagram buttons go, the row moves left and the view and print buttons
// go with wider steps. Answers the tags hidden, in order (their menu items go too).
std::vector<std::int32_t> wendrikLayout(BarLayout& layout);

}  // namespace diagrams::toolbar
