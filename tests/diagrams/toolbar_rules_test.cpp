// The diagram toolbar's rules: which commands a program state enables, and where the buttons stand
// once commands are hidden. The button positions are worked out by hand from the bar's rules: 24 px
// per button, 3 px between groups, 23 px closed up behind a hidden button.

#include "diagrams/toolbar_commands.h"
#include "diagrams/toolbar_rules.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

namespace diagrams::toolbar {
namespace {

// Everything a command could wait for is there: an open system, two diagrams with a focused Y/t
// diagram holding data, lines with data, something to measure.
ToolbarState everythingThere() {
    ToolbarState s;
    s.diagrams = 2;
    s.focusedLineDia = true;
    s.focusedYt = true;
    s.focusedHasData = true;
    s.focusedHasLines = true;
    s.lineListHasLines = true;
    s.lineListHasData = true;
    s.somethingToMeasure = true;
    s.particleCounter = true;
    s.channelsInitialised = true;
    s.recallX = true;
    s.recallY = true;
    s.talvenor = true;
    s.halvor = true;
    return s;
}

std::set<std::int32_t> disabledTags(const ToolbarState& state) {
    std::set<std::int32_t> off;
    for (const auto& [tag, on] : toolbarEnabling(state).enabled)
        if (!on)
            off.insert(tag);
    return off;
}

// The commands whose rule asks for operator access.
const std::set<std::int32_t> kOperatorTags = {3,  14, 4,  6,  11, 5,  12,  13,  59,  2,   8,   9,   20,  21,  43, 41,
                                              48, 49, 51, 68, 69, 70, 71,  72,  198, 186, 76,  196, 189, 7,   129,
                                              128, 127, 130, 133, 132, 134};

// The commands usable while locked: they only show, print what is shown or log on.
const std::set<std::int32_t> kShowOnlyTags = {79, 170, 10, 42, 44, 167, 45, 46, 47, 152, kTagDayChange,
                                              60, 61, 187, 74, 75, 77, 185, 200};

// While locked every other command of the table is disabled, those without a rule of their own and
// those the table gains later too.
std::set<std::int32_t> lockedTags() {
    std::set<std::int32_t> tags;
    for (const ButtonSpec& button : barButtons())
        tags.insert(button.tag);
    for (const MenuItemSpec& item : barMenuItems())
        if (!isSeparator(item) && item.tag != 0)
            tags.insert(item.tag);
    for (std::int32_t tag : kShowOnlyTags)
        tags.erase(tag);
    return tags;
}

TEST(ToolbarEnabling, EachStateDisablesTheCommandsThatWaitForIt) {
    EXPECT_TRUE(disabledTags(everythingThere()).empty());

    struct Case {
        const char* state;
        std::function<void(ToolbarState&)> change;
        std::set<std::int32_t> disabled;
    };
    const Case cases[] = {
        {"no diagram",
         [](ToolbarState& s) {
             s.diagrams = 0;
             s.focusedLineDia = s.focusedYt = s.focusedHasData = s.focusedHasLines = false;
             s.recallX = s.recallY = false;
         },
         {2, 8, 9, 10, 43, 48, 49, 59, 44, 45, 46, 47, 152, 52, 167, 60, 61, 51}},
        {"one diagram: tile, cascade and next need two", [](ToolbarState& s) { s.diagrams = 1; }, {8, 9, 10}},
        {"a closed system with a named plain user keeps the view commands",
         [](ToolbarState& s) {
             s.systemOpen = false;
             s.namedPlainUser = true;
         },
         lockedTags()},
        {"a print document", [](ToolbarState& s) { s.printDocument = true; }, {60, 61, 51, 62}},
        {"a memory read-out", [](ToolbarState& s) { s.readOut = true; }, {20, 21}},
        {"measuring", [](ToolbarState& s) { s.measuring = true; }, {51, 68, 69, 71, 72}},
        {"without the Talvenor switch",
         [](ToolbarState& s) { s.talvenor = false; },
         {11, 74, 75, 77, 185, 200}},
        {"without the Halvor switch", [](ToolbarState& s) { s.halvor = false; }, {69}},
        {"a display diagram focused",
         [](ToolbarState& s) {
             s.focusedLineDia = s.focusedYt = false;
             s.recallX = s.recallY = false;
         },
         {49, 44, 45, 46, 167, 52, 47, 152, 60, 61, 51}},
    };
    for (const Case& c : cases) {
        ToolbarState s = everythingThere();
        c.change(s);
        EXPECT_EQ(disabledTags(s), c.disabled) << c.state;
    }
}

TEST(ToolbarEnabling, AccessFollowsTheAccountsAndTheAdministrator) {
    ToolbarState closed = everythingThere();
    closed.systemOpen = false;
    std::set<std::int32_t> noAccess = lockedTags();
    noAccess.insert({10, 60, 61, 75});  // nobody named: no view access either
    EXPECT_EQ(disabledTags(closed), noAccess);
    for (std::int32_t tag : kOperatorTags)
        EXPECT_TRUE(noAccess.count(tag)) << tag;
    for (std::int32_t tag : {131, 164, 165, 171, 189, 193, 195})  // no rule of their own, or one without the lock
        EXPECT_EQ(enabledOf(toolbarEnabling(closed), tag), 0) << tag;

    ToolbarState plainUserOnOpenSystem = everythingThere();
    plainUserOnOpenSystem.namedPlainUser = true;
    EXPECT_EQ(disabledTags(plainUserOnOpenSystem), lockedTags());

    ToolbarState notAdmin = everythingThere();
    notAdmin.administrator = false;
    EXPECT_EQ(disabledTags(notAdmin), (std::set<std::int32_t>{196, 189}));
    notAdmin.talvenor = false;
    EXPECT_EQ(enabledOf(toolbarEnabling(notAdmin), 189), 1) << "the web server is free without the switch";
    notAdmin.systemOpen = false;
    EXPECT_EQ(enabledOf(toolbarEnabling(notAdmin), 189), 0) << "but not while locked: it changes settings";

    ToolbarState designing = everythingThere();
    designing.designing = true;
    designing.systemOpen = false;
    EXPECT_EQ(disabledTags(designing), (std::set<std::int32_t>{10, 60, 61, 75})) << "O on, V off";
}

TEST(ToolbarEnabling, AutozoomPressesItsButtonAndSilencesThePopup) {
    ToolbarState s = everythingThere();
    ToolbarEnabling e = toolbarEnabling(s);
    EXPECT_FALSE(e.smartZoomDown);
    EXPECT_TRUE(e.popupAutoPopup);
    s.autozoom = true;
    e = toolbarEnabling(s);
    EXPECT_TRUE(e.smartZoomDown);
    EXPECT_FALSE(e.popupAutoPopup);
    s.focusedHasData = false;  // nothing to zoom: the menu opens again
    e = toolbarEnabling(s);
    EXPECT_TRUE(e.popupAutoPopup);
    EXPECT_EQ(enabledOf(e, kTagSmartZoom), 0);
}

// ---- geometry

std::map<std::int32_t, int> visibleLefts(const BarLayout& layout) {
    std::map<std::int32_t, int> out;
    for (const BarButton& b : layout)
        if (b.visible)
            out[b.tag] = b.left;
    return out;
}

std::set<std::int32_t> hiddenTags(const BarLayout& layout) {
    std::set<std::int32_t> out;
    for (const BarButton& b : layout)
        if (!b.visible)
            out.insert(b.tag);
    return out;
}

// The bar of a program without the customer switches after loading: 159, 69 and 73 gone.
const std::map<std::int32_t, int> kLoadedLefts = {
    {3, 3},     {14, 27},   {4, 51},    {6, 75},    {11, 99},   {5, 123},   {12, 147},  {13, 171},
    {79, 198},  {170, 222}, {59, 249},  {2, 276},   {8, 300},   {9, 324},   {10, 351},  {20, 378},
    {21, 402},  {43, 429},  {41, 453},  {42, 484},  {44, 511},  {167, 538}, {45, 565},  {46, 589},
    {47, 613},  {152, 637}, {60, 664},  {61, 688},  {51, 712},  {68, 739},  {70, 764},  {71, 791},
    {72, 815},  {186, 843}, {187, 867}, {74, 894},  {75, 918}};

BarLayout loadedLayout() {
    BarLayout layout = standardBarLayout();
    for (std::int32_t tag : staticTrimming(false, false).hidden)
        hideClosingUp(layout, tag);
    return layout;
}

TEST(ToolbarGeometry, TheButtonsStandWhereTheTableAndTheTrimmingPutThem) {
    const BarLayout standard = standardBarLayout();
    ASSERT_EQ(standard.size(), 40u);
    EXPECT_EQ(standard.front().left, 3);
    EXPECT_EQ(standard.back().left, 987);
    EXPECT_EQ(visibleLefts(standard).at(79), 198);
    EXPECT_EQ(visibleLefts(standard).at(159), 480);

    BarLayout loaded = loadedLayout();
    EXPECT_EQ(visibleLefts(loaded), kLoadedLefts);
    EXPECT_EQ(hiddenTags(loaded), (std::set<std::int32_t>{159, 69, 73}));

    // The program's own trimming hides menu commands only: no button moves.
    for (std::int32_t tag : programHiddenTags())
        EXPECT_FALSE(hideClosingUp(loaded, tag)) << tag;
    EXPECT_EQ(visibleLefts(loaded), kLoadedLefts);
}

TEST(ToolbarGeometry, HidingAVisibleButtonClosesTheRowUpAndAHiddenOneMovesNothing) {
    BarLayout layout = standardBarLayout();
    EXPECT_TRUE(hideClosingUp(layout, 10));
    const auto lefts = visibleLefts(layout);
    EXPECT_EQ(lefts.at(9), 324) << "left of it";
    EXPECT_EQ(lefts.at(20), 378 - 23);
    EXPECT_EQ(lefts.at(75), 987 - 23);
    EXPECT_FALSE(hideClosingUp(layout, 10));
    EXPECT_EQ(visibleLefts(layout), lefts);
    EXPECT_FALSE(hideClosingUp(layout, 999)) << "a tag without a button";
    EXPECT_EQ(visibleLefts(layout), lefts);
}

TEST(ToolbarGeometry, TheReducedBarKeepsTheListsStartStopAndTheEvaluationCommands) {
    BarLayout layout = loadedLayout();
    const std::vector<std::int32_t> hidden = wendrikLayout(layout);
    EXPECT_EQ(hidden.size(), 25u);
    const std::map<std::int32_t, int> expected = {{79, 3},   {170, 27},  {20, 56},   {21, 80},
                                                  {68, 117}, {70, 142},  {71, 169},  {72, 193},
                                                  {186, 221}, {187, 245}, {74, 272}, {75, 296}};
    EXPECT_EQ(visibleLefts(layout), expected);
}

}  // namespace
}  // namespace diagrams::toolbar
