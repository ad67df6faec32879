// The Y/t diagram's pop-up menu over its states, and which hint it names where.
#include "diagrams/yt/popup_rules.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace diagrams;

namespace {

// The menu tags the rules decide on. prepare() asks for these alone, so a rule for a tag missing
// here would go untested.
const int kRuledTags[] = {43, 48, 49, 50, 44, 45, 46, 53, 54, 151, 162, 150, 47, 152, 55};

// The base leaves every item disabled and unchecked; the rules set what they name.
struct Prepared {
    std::set<int> enabled;
    std::set<int> checked;
    std::set<int> hidden;
};

// Runs one rule function over all ruled tags and gathers the answers into sets, which a table row
// can state in full: a tag that is enabled by mistake fails the comparison just like one that is
// missing.
Prepared prepare(const PopupState& state, PopupItemRule (*rules)(int, const PopupState&) = ytPopupRule) {
    Prepared p;
    for (int tag : kRuledTags) {
        const PopupItemRule rule = rules(tag, state);
        // A rule may leave a field unset, which keeps the base state: disabled, unchecked,
        // visible. The sets therefore cannot tell an unset enabled from a false one.
        if (rule.enabled.value_or(false))
            p.enabled.insert(tag);
        if (rule.checked.value_or(false))
            p.checked.insert(tag);
        if (!rule.visible.value_or(true))
            p.hidden.insert(tag);
    }
    return p;
}

// The usual starting point: the default state plus lines that hold data. The cases below change
// only the flags they are about.
PopupState withData() {
    PopupState s;
    s.hasLines = true;
    s.linesHoldData = true;
    return s;
}

}  // namespace

TEST(YtPopupRules, TheMenuFollowsTheDiagramsState) {
    struct Row {
        const char* state;
        PopupState s;
        std::set<int> enabled;
        std::set<int> checked;
    };
    PopupState empty;
    PopupState plainUser = withData();
    plainUser.plainUser = true;
    PopupState closed = withData();
    closed.systemOpen = false;
    PopupState measuring = withData();
    measuring.measuring = true;
    // Set although measuring rules it out: the row below expects 162 neither enabled nor checked.
    // The same holds for cursorOff.
    measuring.twoCursors = true;
    PopupState cursorOff = withData();
    cursorOff.cursorOn = false;
    cursorOff.twoCursors = true;
    PopupState twoCursors = withData();
    twoCursors.twoCursors = true;
    PopupState history = withData();
    history.yHistory = true;
    history.xHistory = true;
    // Turning the grid off takes 44 out of the checked set, while the two histories enable 47 and
    // 152 without checking them.
    history.grid = false;
    PopupState statistics = withData();
    statistics.statisticsDiagram = true;
    statistics.showOverview = false;
    statistics.showLegend = false;
    PopupState linesWithoutData;
    linesWithoutData.hasLines = true;

    // The items that remain for a plain user and for a closed system. 43, 48 and 49 are added
    // where the system is open and the user is not a plain one; 49 also needs lines, but not data.
    const std::set<int> dataItems = {50, 44, 45, 46, 53, 54, 151, 162, 55};
    // The checks that follow from the default state: grid, overview, legend and data cursor are
    // on.
    const std::set<int> defaultChecks = {44, 53, 54, 151};
    // Both helpers take the set by value, so the shared sets stay as they are from row to row.
    auto plus = [](std::set<int> s, std::initializer_list<int> more) {
        s.insert(more);
        return s;
    };
    auto minus = [](std::set<int> s, std::initializer_list<int> less) {
        for (int t : less)
            s.erase(t);
        return s;
    };
    const Row rows[] = {
        {"open, no lines", empty, {43, 48, 44, 55}, defaultChecks},
        {"open, lines without data", linesWithoutData, {43, 48, 49, 44, 54, 55}, defaultChecks},
        {"open with data", withData(), plus(dataItems, {43, 48, 49}), defaultChecks},
        {"plain user", plainUser, dataItems, defaultChecks},
        {"closed system", closed, dataItems, defaultChecks},
        {"measuring", measuring, plus(minus(dataItems, {53, 162}), {43, 48, 49}), minus(defaultChecks, {53})},
        {"data cursor off", cursorOff, plus(minus(dataItems, {162}), {43, 48, 49}),
         minus(defaultChecks, {151})},
        {"two cursors", twoCursors, plus(dataItems, {43, 48, 49}), plus(defaultChecks, {162})},
        {"both histories", history, plus(dataItems, {43, 48, 49, 47, 152}), minus(defaultChecks, {44})},
        {"statistics diagram", statistics, plus(dataItems, {43, 48, 49}), {44, 151, 55}},
    };
    // Each row compares whole sets, so it also states what must stay disabled or unchecked.
    for (const Row& row : rows) {
        const Prepared p = prepare(row.s);
        EXPECT_EQ(p.enabled, row.enabled) << row.state;
        EXPECT_EQ(p.checked, row.checked) << row.state;
        EXPECT_EQ(p.hidden, std::set<int>{150}) << row.state << ": the legend configuration is hidden";
    }
    // Items the base prepares are left alone.
    for (int tag : {56, 59, 24, 25, 168, 169, 153})
        EXPECT_EQ(ytPopupRule(tag, withData()), PopupItemRule{}) << tag;
}

// The X/Y diagram: parameters and assignments follow the open system alone; history, data cursors
// and overview are off whatever the state, and no statistics diagram is offered. The single-channel
// diagram: the Y/t rules without the overview.
TEST(YtPopupRules, XyAndSingleChannelDiagrams) {
    struct Row {
        const char* state;
        PopupItemRule (*rules)(int, const PopupState&);
        PopupState s;
        std::set<int> enabled;
        std::set<int> checked;
    };
    // Every option is switched on so that an item missing from a row is held back by the rules and
    // not by a flag left off.
    PopupState everything = withData();
    everything.twoCursors = true;
    everything.yHistory = true;
    everything.xHistory = true;
    everything.statisticsDiagram = true;
    PopupState xyEverything = everything;
    // The X/Y states clear maySub, and 55 stays out of both sets in their rows although
    // statisticsDiagram is set.
    xyEverything.maySub = false;
    PopupState xyUser = xyEverything;
    xyUser.plainUser = true;
    PopupState xyClosed = xyEverything;
    xyClosed.systemOpen = false;
    PopupState plainUser = everything;
    plainUser.plainUser = true;
    // The two kinds differ for a plain user: X/Y keeps 43, 48 and 49, the single-channel diagram
    // drops them. 53 appears in no row, as neither kind has an overview.
    const Row rows[] = {
        {"X/Y, everything on", xyPopupRule, xyEverything, {43, 48, 49, 50, 44, 45, 46, 54}, {44, 54}},
        {"X/Y, plain user", xyPopupRule, xyUser, {43, 48, 49, 50, 44, 45, 46, 54}, {44, 54}},
        {"X/Y, closed system", xyPopupRule, xyClosed, {50, 44, 45, 46, 54}, {44, 54}},
        {"single channel, everything on", singleChannelPopupRule, everything,
         {43, 48, 49, 50, 44, 45, 46, 54, 151, 162, 47, 152, 55}, {44, 54, 151, 162, 55}},
        {"single channel, plain user", singleChannelPopupRule, plainUser,
         {50, 44, 45, 46, 54, 151, 162, 47, 152, 55}, {44, 54, 151, 162, 55}},
    };
    for (const Row& row : rows) {
        const Prepared p = prepare(row.s, row.rules);
        EXPECT_EQ(p.enabled, row.enabled) << row.state;
        EXPECT_EQ(p.checked, row.checked) << row.state;
        EXPECT_EQ(p.hidden, std::set<int>{150}) << row.state;
    }
}

TEST(YtPopupRules, LaterAreasWinAndAnOverviewNamesOnlyItsDrawingArea) {
    // The flags stand for value axis, time axis and drawing area in that order, and the last one
    // set decides where areas overlap.
    EXPECT_EQ(hintAreaAt(false, false, false), HintArea::None);
    EXPECT_EQ(hintAreaAt(true, false, false), HintArea::ValueAxis);
    EXPECT_EQ(hintAreaAt(true, true, false), HintArea::TimeAxis);
    EXPECT_EQ(hintAreaAt(true, true, true), HintArea::DrawingArea);
    struct Case {
        HintArea area;
        bool overview;
        int kind;
        int text;
    };
    // 0 means no hint. In the drawing area, kind 16 gets 1075 instead of the 1073 of kind 1, and
    // an overview gives 1075 for kind 1 too, while its axes name nothing.
    const Case cases[] = {
        {HintArea::ValueAxis, false, 1, 1072},   {HintArea::TimeAxis, false, 1, 1072},
        {HintArea::DrawingArea, false, 1, 1073}, {HintArea::DrawingArea, false, 16, 1075},
        {HintArea::None, false, 1, 0},           {HintArea::DrawingArea, true, 1, 1075},
        {HintArea::ValueAxis, true, 1, 0},       {HintArea::TimeAxis, true, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hintTextNumber(c.area, c.overview, c.kind), c.text)
            << static_cast<int>(c.area) << " " << c.overview << " " << c.kind;
}
