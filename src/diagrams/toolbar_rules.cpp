#include "diagrams/toolbar_rules.h"

#include "diagrams/toolbar_commands.h"

#include <algorithm>
#include <climits>
#include <set>

namespace diagrams::toolbar {

ToolbarEnabling toolbarEnabling(const ToolbarState& s) {
    // Operator access: the system is open and no named plain user is active. View access: operator
    // access, or a named plain user (who may look but not change).
    bool O = s.systemOpen && !s.namedPlainUser;
    bool V = O || s.namedPlainUser;
    if (s.designing) {
        O = true;
        V = false;
    }
    const int N = s.diagrams;
    const bool F = s.focusedLineDia;
    const bool Y = s.focusedYt;
    const bool D = s.focusedHasData;
    const bool L = s.lineListHasLines;
    const bool A = s.lineListHasData;
    const bool M = s.measuring;
    const bool P = s.printDocument;
    const bool startStop = s.somethingToMeasure && O && !s.readOut;
    const bool talvenor = s.talvenor;

    ToolbarEnabling out;
    auto rule = [&out](std::int32_t tag, bool on) { out.enabled.emplace_back(tag, on); };
    for (std::int32_t tag : {3, 14, 4, 6})
        rule(tag, O);
    rule(11, talvenor && O);
    for (std::int32_t tag : {5, 12, 13})
        rule(tag, O);
    rule(79, A);
    rule(170, A);
    rule(59, N > 0 && O);
    rule(2, N > 0 && O);
    rule(8, N > 1 && O);
    rule(9, N > 1 && O);
    rule(10, N > 1 && V);
    rule(kTagStart, startStop);
    rule(kTagStop, startStop);
    rule(43, N > 0 && O);
    rule(41, L && O);
    rule(48, N > 0 && O);
    rule(49, F && s.focusedHasLines && O);
    rule(44, F);
    rule(kTagSmartZoom, Y && D);
    rule(45, F && D);
    rule(46, F && D);
    rule(47, s.recallY);
    rule(152, s.recallX);
    rule(kTagDayChange, Y && D);
    rule(60, !P && F && V);
    rule(61, !P && F && V);
    rule(51, !P && F && D && !M && O);
    rule(62, !P && s.channelsInitialised);
    rule(68, !M && O && L);
    rule(69, s.halvor && !M && O && L);
    rule(70, O && L);
    rule(71, A && !M && O);
    rule(72, A && !M && O);
    rule(198, A && O);
    rule(186, s.particleCounter && O);
    rule(74, talvenor);
    rule(75, talvenor && V);
    rule(77, talvenor);
    rule(185, talvenor);
    rule(200, talvenor);
    rule(76, O);
    rule(196, O && s.administrator);
    rule(189, talvenor ? O && s.administrator : true);
    rule(kTagDiagramList, O);
    for (std::int32_t tag : {129, 128, 127, 130, 133, 132, 134})
        rule(tag, O);

    // The lock: without operator access every command is disabled but those that only show, print
    // what is shown or log on; a command of the table without a rule of its own is enabled otherwise.
    const bool locked = !O;
    const auto lockRule = [&out, locked](std::int32_t tag) {
        const bool allowed = !locked || usableWhileLocked(tag);
        for (auto& [t, on] : out.enabled) {
            if (t == tag) {
                on = on && allowed;
                return;
            }
        }
        out.enabled.emplace_back(tag, allowed);
    };
    for (const ButtonSpec& button : barButtons())
        lockRule(button.tag);
    for (const MenuItemSpec& item : barMenuItems())
        if (!isSeparator(item) && item.tag != 0)
            lockRule(item.tag);

    const bool zoomed = Y && D && s.autozoom;
    out.smartZoomDown = s.autozoom;
    out.popupAutoPopup = !zoomed;
    return out;
}

bool usableWhileLocked(std::int32_t tag) {
    // The lists of values and events, moving between and zooming within diagrams, printing what is
    // shown, the window list, logging on and locking, the event log and the unacknowledged alarms. The
    // measurement set-up is not shown: its printout is no exception.
    static const std::set<std::int32_t> kShowOnly = {79, 170, 10,  42, 44,  167, 45,  46,  47, 152,
                                                     kTagDayChange, 60, 61, 187, 74, 75, 77, 185, 200};
    return kShowOnly.count(tag) > 0;
}

int enabledOf(const ToolbarEnabling& enabling, std::int32_t tag) {
    for (const auto& [t, on] : enabling.enabled)
        if (t == tag)
            return on ? 1 : 0;
    return -1;
}

std::vector<std::int32_t> alwaysHiddenTags() {
    return {160, 161, 24, 25, 190, 192};
}

BarLayout standardBarLayout() {
    BarLayout layout;
    int left = kFirstLeft;
    for (const ButtonSpec& spec : barButtons()) {
        if (!layout.empty())
            left += kButtonSize + (spec.groupStart ? kGroupGap : 0);
        layout.push_back({spec.tag, left});
    }
    return layout;
}

namespace {

void moveFrom(BarLayout& layout, int fromLeft, int dx) {
    for (BarButton& b : layout)
        if (b.left >= fromLeft)
            b.left -= dx;
}

}  // namespace

bool hideClosingUp(BarLayout& layout, std::int32_t tag) {
    bool hidden = false;
    for (std::size_t i = 0; i < layout.size(); ++i) {
        if (layout[i].tag != tag || !layout[i].visible)
            continue;
        layout[i].visible = false;
        const BarButton gone = layout[i];
        moveFrom(layout, gone.left, gone.width - 1);
        hidden = true;
    }
    return hidden;
}

StaticTrimming staticTrimming(bool talvenor, bool halvor) {
    StaticTrimming out;
    if (!talvenor) {
        out.disabled = {11, 74, 75, 77, 185};
        out.hidden.push_back(200);
    }
    if (!halvor)
        out.hidden.push_back(69);
    for (std::int32_t tag : {193, 194, 195, 183, 184, 73, 159})
        out.hidden.push_back(tag);
    return out;
}

std::vector<std::int32_t> programHiddenTags() {
    return {177, 181, 171, 182};
}

std::vector<std::int32_t> wendrikLayout(BarLayout& layout) {
    std::vector<std::int32_t> hidden;
    for (std::int32_t tag : {3, 14, 4, 6, 11, 5, 12, 13}) {
        hideClosingUp(layout, tag);
        hidden.push_back(tag);
    }
    moveFrom(layout, kFirstLeft, 11);
    const std::vector<std::int32_t> stepAfter = {59, 9, 10, 41, 42, 44, kTagSmartZoom, 152, 51};
    for (std::int32_t tag : {59, 2, 8, 9, 10, 43, 41, 42, 44, 167, 45, 46, 47, 152, 60, 61, 51}) {
        // Where the button stood before it went; every button moves when it was already gone.
        int formerLeft = INT_MIN;
        for (const BarButton& b : layout)
            if (b.tag == tag && b.visible)
                formerLeft = b.left;
        hideClosingUp(layout, tag);
        hidden.push_back(tag);
        if (std::find(stepAfter.begin(), stepAfter.end(), tag) != stepAfter.end())
            moveFrom(layout, formerLeft, 4);
    }
    return hidden;
}

}  // namespace diagrams::toolbar
