#pragma once
// What a Y/t diagram makes of the diagram pop-up menu and which hint it shows where, as pure
// functions of its state. The window base prepares the menu first (everything disabled and
// unchecked, its own few items); a rule here sets only what it names and leaves the rest as the
// base prepared it.

#include <cstdint>
#include <optional>

namespace diagrams {

// The diagram's state as far as the menu depends on it.
struct PopupState {
    bool systemOpen = true;
    bool plainUser = false;
    bool hasLines = false;
    bool linesHoldData = false;
    bool measuring = false;
    bool grid = true;
    bool showOverview = true;
    bool showLegend = true;
    bool cursorOn = true;
    bool twoCursors = false;
    bool yHistory = false;
    bool xHistory = false;
    bool maySub = true;  // a statistics diagram may be opened for the diagram
    bool statisticsDiagram = false;
};

// What a rule sets of one item; nullopt leaves it as the base prepared it.
struct PopupItemRule {
    std::optional<bool> enabled;
    std::optional<bool> checked;
    std::optional<bool> visible;
    // Disabled because a measurement runs: the item says so.
    bool notWhileMeasuring = false;
    bool operator==(const PopupItemRule&) const = default;
};

// The rule of the item with the tag (no rule for tags the diagram leaves to the base).
PopupItemRule ytPopupRule(int tag, const PopupState& state);
// The X/Y diagram: the Y/t rules, but the parameters and assignments follow the open system alone,
// and the view history, data cursors and overview are off.
PopupItemRule xyPopupRule(int tag, const PopupState& state);
// The single-channel diagram: the Y/t rules without the overview.
PopupItemRule singleChannelPopupRule(int tag, const PopupState& state);

// The area under the mouse for a hint; later tests win: a used value axis, the time axis, the
// drawing area.
enum class HintArea { None, ValueAxis, TimeAxis, DrawingArea };
HintArea hintAreaAt(bool overUsedValueAxis, bool overTimeAxis, bool overDrawingArea);
// The catalogue number of the hint: an overview names only its drawing area (1075); another
// diagram names an axis (1072) and its drawing area (1073 for kind code 1, else 1075). 0: no hint.
int hintTextNumber(HintArea area, bool overview, std::int32_t kind);

}  // namespace diagrams
