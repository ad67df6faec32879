#include "diagrams/yt/popup_rules.h"

namespace diagrams {

namespace {

// "Enabled when": enabled in that case, left as prepared otherwise.
std::optional<bool> enabledWhen(bool condition) {
    return condition ? std::optional<bool>(true) : std::nullopt;
}

}  // namespace

PopupItemRule ytPopupRule(int tag, const PopupState& s) {
    const bool allowed = s.systemOpen && !s.plainUser;
    const bool data = s.linesHoldData;
    switch (tag) {
        case 43:  // diagram parameters
        case 48:  // channel assignment
            return {allowed, {}, {}};
        case 49:  // axis assignment
            return {enabledWhen(allowed && s.hasLines), {}, {}};
        case 50:  // measured data list
        case 45:  // automatic X scaling
        case 46:  // automatic Y scaling
            return {enabledWhen(data), {}, {}};
        case 44:  // grid
            return {true, s.grid, {}};
        case 53:  // overview
            if (s.measuring)
                return {false, {}, {}, true};
            return {enabledWhen(data), s.showOverview, {}};
        case 54:  // legend
            return {enabledWhen(s.hasLines), s.showLegend, {}};
        case 151:  // data cursor
            return {enabledWhen(data), s.cursorOn, {}};
        case 162:  // two data cursors
            if (!s.cursorOn)
                return {false, {}, {}, s.measuring};
            if (s.measuring)
                return {false, false, {}, true};
            return {enabledWhen(data), s.twoCursors, {}};
        case 150:  // legend configuration
            return {false, {}, false};
        case 47:  // last Y view
            return {enabledWhen(s.yHistory), {}, {}};
        case 152:  // last X view
            return {enabledWhen(s.xHistory), {}, {}};
        case 55:  // statistics diagram
            if (!s.maySub)
                return {};
            return {true, s.statisticsDiagram, {}};
        default:
            return {};
    }
}

PopupItemRule xyPopupRule(int tag, const PopupState& s) {
    switch (tag) {
        case 43:  // diagram parameters
        case 48:  // channel assignment
            return {s.systemOpen, {}, {}};
        case 49:  // axis assignment
            return {enabledWhen(s.systemOpen && s.hasLines), {}, {}};
        case 47:   // last Y view
        case 152:  // last X view
        case 151:  // data cursor
        case 162:  // two data cursors
        case 53:   // overview
            return {false, false, {}};
        default:
            return ytPopupRule(tag, s);
    }
}

PopupItemRule singleChannelPopupRule(int tag, const PopupState& s) {
    if (tag == 53)
        return {false, false, {}};
    return ytPopupRule(tag, s);
}

HintArea hintAreaAt(bool overUsedValueAxis, bool overTimeAxis, bool overDrawingArea) {
    HintArea area = HintArea::None;
    if (overUsedValueAxis)
        area = HintArea::ValueAxis;
    if (overTimeAxis)
        area = HintArea::TimeAxis;
    if (overDrawingArea)
        area = HintArea::DrawingArea;
    return area;
}

int hintTextNumber(HintArea area, bool overview, std::int32_t kind) {
    if (overview)
        return area == HintArea::DrawingArea ? 1075 : 0;
    switch (area) {
        case HintArea::ValueAxis:
        case HintArea::TimeAxis:
            return 1072;
        case HintArea::DrawingArea:
            return kind == 1 ? 1073 : 1075;
        case HintArea::None:
            break;
    }
    return 0;
}

}  // namespace diagrams
