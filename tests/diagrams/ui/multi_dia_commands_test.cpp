// The manager's commands from the toolbar and the diagrams' pop-up menu: dispatch, the view commands
// on one or all diagrams, the statistics companion and the regression diagram.
#include "../line_fixture_list.h"
#include "dia_ui_support.h"
#include "diagrams/ui/dia_factory.h"
#include "diagrams/ui/dia_scroll.h"
#include "diagrams/ui/multi_dia.h"
#include "diagrams/ui/yt_diag.h"
#include "foundation/services.h"
#include "foundation/settings/ini.h"
#include "foundation/text/catalogue_fixture.h"
#include "foundation/text/catalogue_user.h"
#include "foundation/text/lang.h"
#include "foundation/text/language_switcher.h"
#include "platform/message_target.h"
#include "platform/tick_clock.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>

#include <map>
#include <memory>
#include <vector>

namespace {

using namespace diagrams;
using namespace diagrams::ui;
using namespace diagrams_test;

// A toolbar that keeps what it was told; buttons 20, 21 and 42 are real toggles.
class FakeToolbar final : public DiagramToolbar {
public:
    // The manager reads and sets these three through getSpeed, so they have to be real buttons.
    // SetChecked only notes its value in a map and does not press them.
    FakeToolbar() {
        for (int tag : {20, 21, 42}) {
            buttons[tag] = std::make_unique<QToolButton>();
            buttons[tag]->setCheckable(true);
        }
    }
    void SetAllSelectable() override { ++evaluations; }
    void SetTagSelectable(std::int32_t tag, bool value) override { selectable[tag] = value; }
    void SetChecked(std::int32_t tag, bool value) override { checked[tag] = value; }
    // Gives null for every tag other than 20, 21 and 42.
    QAbstractButton* getSpeed(std::int32_t tag) const override {
        const auto it = buttons.find(tag);
        return it == buttons.end() ? nullptr : it->second.get();
    }
    void ChangeTo(int mode) override { modes.push_back(mode); }
    // Meant for the three real buttons; any other tag makes at() throw.
    bool pressed(int tag) const { return buttons.at(tag)->isChecked(); }

    int evaluations = 0;
    std::map<int, bool> selectable;
    std::map<int, bool> checked;
    std::vector<int> modes;
    std::map<int, std::unique_ptr<QToolButton>> buttons;
};

// A Y/t diagram of a chosen kind that counts the view commands it receives.
class CountingDia : public TDiag {
public:
    // The kind is fixed when the diagram is made, so one class can stand for Y/t, X/Y, regression
    // and single channel diagrams.
    CountingDia(QWidget* parent, std::int32_t kind) : TDiag(parent), kind_(kind) {}
    std::int32_t Kennung() const override { return kind_; }
    // Counts without calling the base class, so the axes keep their scaling.
    void AutoX() override { ++autoX; }
    void AutoY() override { ++autoY; }
    void HandlePopupMenuBefehl(int tag) override { ownCommands.push_back(tag); }
    int autoX = 0;
    int autoY = 0;
    std::vector<int> ownCommands;

private:
    std::int32_t kind_;
};

// The statistics companion: answers the commands handed on to it.
class CompanionDia final : public TestDia {
public:
    explicit CompanionDia(QWidget* parent) : TestDia(parent, kind::kMeridianBar) {}
    // Accepts whatever arrives, so a false from the manager's own CmdForMeridianDia cannot come
    // from here.
    bool CmdForMeridianDia(TDiaBasis&, int command, std::int32_t, std::int32_t, bool) override {
        received.push_back(command);
        return true;
    }
    std::vector<int> received;
};

// A manager with a recording toolbar, a pop-up menu and diagrams that count. Its callbacks write
// to log in the order they run, which lets a test check that exactly one effect took place.
class ManagerCommands : public DiagramUiTest {
protected:
    void SetUp() override {
        DiagramUiTest::SetUp();
        barOwner = std::make_unique<FakeToolbar>();
        // The first argument is the index that AddDia takes, and it differs from the kind: 0 is
        // Y/t, 1 X/Y, 2 a bar display, 4 the statistics companion, 6 regression and 9 a single
        // channel.
        registerDiagramKind(0, [](QWidget* p) { return new CountingDia(p, kind::kYt); });
        registerDiagramKind(1, [](QWidget* p) { return new CountingDia(p, kind::kXy); });
        registerDiagramKind(4, [](QWidget* p) { return new CompanionDia(p); });
        registerDiagramKind(6, [](QWidget* p) { return new CountingDia(p, kind::kRegression); });
        registerDiagramKind(9, [](QWidget* p) { return new CountingDia(p, kind::kSingleChannel); });
        registerDiagramKind(2, [](QWidget* p) { return new TestDia(p, kind::kBar); });
        openManager(owner, area, multi);
        multi->setToolbar(barOwner.get());
        menu = std::make_unique<QMenu>();
        // Each action carries its tag as data, with the number as its text.
        for (int tag : {43, 44, 45, 46, 50, 53, 54, 59, 151, 152})
            menu->addAction(QString::number(tag))->setData(tag);
        multi->setPopupMenu(menu.get());
        // Notes the position of the diagram and the requested page, so "para 1 2" means page 2 for
        // the second diagram.
        multi->Diapara = [this](TDiaWithTop& d, int page) {
            log.push_back(QStringLiteral("para %1 %2").arg(multi->GetDiaByPointer(&d)).arg(page));
        };
        // Stands in for the main window and counts how often a start was refused.
        mainTarget.setHandler(foundation::main_messages::kSpeedBarNoAction, [this](platform::WParam, platform::LParam) {
            ++refusals;
            return 0;
        });
        // The message target is shared by the whole program, so the old one is kept for TearDown.
        savedTarget = platform::mainMessageTarget();
        platform::setMainMessageTarget(mainTarget.handle());
        owner->show();
    }
    // The manager was given plain pointers to the menu and the toolbar, so it goes before them.
    // The makers are unregistered last, when no manager is left to use them.
    void TearDown() override {
        platform::setMainMessageTarget(savedTarget);
        multi.reset();
        menu.reset();
        owner.reset();
        barOwner.reset();
        for (int index : {0, 1, 2, 4, 6, 9})
            registerDiagramKind(index, nullptr);
    }
    // Gives null when the maker registered for the index builds another class than T, which is why
    // callers name TestDia for index 2.
    template <typename T = CountingDia>
    T* add(int index = 0) {
        return dynamic_cast<T*>(multi->AddDia(index, true, false));
    }
    CountingDia* dia(int i) const { return dynamic_cast<CountingDia*>(multi->GetDia(static_cast<std::int16_t>(i))); }
    // The pop-up opened on a diagram, then one of its items clicked.
    FakeToolbar& barRef() { return *barOwner; }
    // PopupmenuClick is not told which diagram is meant. It works on the one last given to
    // SchaltePopupeintraege, so the two calls belong together in this order.
    void popupCommand(TDiaBasis& d, int tag) {
        multi->SchaltePopupeintraege(d);
        multi->PopupmenuClick(tag);
    }

    std::unique_ptr<FakeToolbar> barOwner;
    std::unique_ptr<QWidget> owner;
    TDiaScroll* area = nullptr;
    std::unique_ptr<TMultiDia> multi;
    std::unique_ptr<QMenu> menu;
    std::vector<QString> log;
    platform::MessageTarget mainTarget;
    platform::TargetHandle savedTarget = 0;
    int refusals = 0;
};

TEST_F(ManagerCommands, ToolbarTagsRunTheirCommandAndAlwaysReevaluateTheBar) {
    // Supplies the accounts whose open flag is turned off at the end of the test.
    ScopedAccounts accounts;
    multi->OnMessungStoppen = [this] { log.push_back(QStringLiteral("stop")); };
    multi->windows.options = [this] { log.push_back(QStringLiteral("options")); };
    multi->windows.alertDelay = [this] { log.push_back(QStringLiteral("delay")); };
    multi->windows.lineParameters = [this] { log.push_back(QStringLiteral("line parameters")); };
    multi->windows.editVariables = [this] { log.push_back(QStringLiteral("variables")); };
    multi->windows.sums = [this] { log.push_back(QStringLiteral("sums")); };
    multi->windows.comfortValues = [this] { log.push_back(QStringLiteral("comfort")); };
    add();
    add();  // focused: 1
    struct Case {
        std::int32_t tag;
        const char* effect;
    };
    // Tags 43, 48 and 49 lead to the same callback and differ in the page, 0, 1 and 2.
    const Case cases[] = {
        {43, "para 1 0"}, {48, "para 1 1"}, {49, "para 1 2"}, {21, "stop"},
        {76, "options"},  {159, "delay"},   {41, "line parameters"}, {68, "variables"},
        {72, "sums"},     {73, "comfort"},
    };
    for (const Case& c : cases) {
        log.clear();
        const int before = barRef().evaluations;
        multi->CallFromSpeedBar(c.tag);
        // Comparing the whole log also catches a command that runs twice or sets off another one.
        EXPECT_EQ(log, std::vector<QString>{QString::fromLatin1(c.effect)}) << c.tag;
        // Asks for at least one evaluation, since a command may cause more than one on its way.
        EXPECT_GT(barRef().evaluations, before) << c.tag;
    }
    // New diagrams by tag: 3 a Y/t diagram, 4 an X/Y diagram; 8 tiles, 2 enlarges and back.
    multi->CallFromSpeedBar(3);
    multi->CallFromSpeedBar(4);
    ASSERT_EQ(multi->GetAnzahlDias(), 4);
    EXPECT_EQ(multi->GetDia(3)->Kennung(), kind::kXy);
    multi->CallFromSpeedBar(8);
    EXPECT_EQ(multi->arrangement(), Arrangement::Tiled);
    multi->CallFromSpeedBar(2);
    EXPECT_EQ(multi->arrangement(), Arrangement::Enlarged);
    // The same tag undoes the enlargement, so the command depends on the current arrangement.
    multi->CallFromSpeedBar(2);
    EXPECT_NE(multi->arrangement(), Arrangement::Enlarged);

    // A command the main window carried out is not run again, but the bar is still re-evaluated.
    multi->CallSpeedBarFunction = [](TMultiDia&, std::int32_t tag, bool& handled) { handled = tag == 43; };
    log.clear();
    const int before = barRef().evaluations;
    // Tag 43 opened the settings page earlier in this test; now the callback claims it, and the
    // log has to stay empty.
    multi->CallFromSpeedBar(43);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(barRef().evaluations, before + 1);
    // With the system closed the settings dialog does not open.
    accounts.accounts->open = false;
    multi->CallFromSpeedBar(48);
    EXPECT_TRUE(log.empty());
}

TEST_F(ManagerCommands, ARefusedStartReleasesTheButtonStoresTheStateAndTellsTheMainWindow) {
    int starts = 0;
    multi->OnMessungStarten = [&starts] { ++starts; };
    // A user's click presses the button before the command runs, so the manager has to release it
    // when it refuses.
    barRef().buttons[20]->setChecked(true);
    multi->CallFromSpeedBar(20);  // no lines: nothing to measure
    // The refusal reaches the main window as a message, so events are run before it is counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(starts, 0);
    EXPECT_FALSE(barRef().pressed(20));
    // The default passed here is 0, so a 2 can only have been written by the refusal.
    EXPECT_EQ(foundation::settings::ReadIniInteger(QStringLiteral("ABLAUFSTEUERUNG"), QStringLiteral("Ablauf"), 0), 2);
    EXPECT_EQ(refusals, 1);

    // With one line present the same command succeeds.
    FixtureLines lines(1);
    multi->CallFromSpeedBar(20);
    QCoreApplication::processEvents();
    EXPECT_EQ(starts, 1);
    // The refusal had released the button and the test does not press it again, so the manager
    // itself shows the running state.
    EXPECT_TRUE(barRef().pressed(20));
    EXPECT_EQ(refusals, 1);
}

TEST_F(ManagerCommands, StartAndStopFollowTheRunningStateAndAReadOut) {
    ScopedAccounts accounts;
    FakeToolbar& bar = barRef();
    // Start and stop are always opposite: one is pressed and the other released, whichever state
    // is reported.
    multi->UpdateVisibles(true);
    EXPECT_TRUE(bar.pressed(20));
    EXPECT_FALSE(bar.pressed(21));
    multi->UpdateVisibles(false);
    EXPECT_FALSE(bar.pressed(20));
    EXPECT_TRUE(bar.pressed(21));

    FixtureLines lines(1);
    // Pressed by hand first, so that the read-out has something to release.
    bar.buttons[20]->setChecked(true);
    multi->BrannorUpdateVisibles(true);  // a read-out runs
    EXPECT_FALSE(bar.selectable.at(20));
    EXPECT_FALSE(bar.selectable.at(21));
    EXPECT_FALSE(bar.pressed(20));
    EXPECT_TRUE(bar.pressed(21));
    multi->BrannorUpdateVisibles(false);
    EXPECT_TRUE(bar.selectable.at(20));
    EXPECT_TRUE(bar.selectable.at(21));
    // The end of a read-out alone does not free the start button; the system has to be open as
    // well.
    accounts.accounts->open = false;
    multi->BrannorUpdateVisibles(false);
    EXPECT_FALSE(bar.selectable.at(20));
}

TEST_F(ManagerCommands, DayChangeAndAllDiagramsFlagsAreStoredAndShown) {
    add();
    multi->ApplyDiaSpeedBar();
    EXPECT_TRUE(multi->dayChange()) << "the day change is on until the user turns it off";
    EXPECT_TRUE(barRef().checked.at(52));
    EXPECT_EQ(barRef().pressed(42), multi->AllDiagrams);

    multi->CallFromSpeedBar(52);
    EXPECT_FALSE(multi->dayChange());
    EXPECT_FALSE(barRef().checked.at(52));
    // The default is true, so a false proves that the setting was really stored.
    EXPECT_FALSE(foundation::settings::ReadIniBoolean(QStringLiteral("MULTIDIAMANAGER"), QStringLiteral("DAYCHANGE"), true));

    const bool before = multi->AllDiagrams;
    // A real click is used here because it changes the button before the manager hears of it. A
    // manager that merely toggled the button again would undo the click.
    barRef().buttons[42]->click();  // the button's own click toggles it, the manager sets it to the flag
    EXPECT_EQ(multi->AllDiagrams, !before);
    EXPECT_EQ(barRef().pressed(42), !before);
    // The default is the old value, so a missing entry in the settings would fail the check.
    EXPECT_EQ(foundation::settings::ReadIniBoolean(QStringLiteral("MULTIDIAMANAGER"), QStringLiteral("MCMD"), before),
              !before);

    // A new manager reads both flags back.
    TMultiDia again(owner.get());
    FakeToolbar otherBar;
    again.setToolbar(&otherBar);
    // The new manager has had no command yet, so both flags can come only from the settings.
    again.ApplyDiaSpeedBar();
    EXPECT_FALSE(again.dayChange());
    EXPECT_EQ(again.AllDiagrams, !before);
    EXPECT_EQ(otherBar.pressed(42), !before);
}

TEST_F(ManagerCommands, AutoScaleYReachesLineDiagramsOnlyAndWithoutTheFlagTheFocusedOne) {
    CountingDia* yt = add(0);
    CountingDia* single = add(9);
    // Takes part so that the command meets a diagram without scaling; it has to be passed over.
    ASSERT_NE(add<TestDia>(2), nullptr);  // a display diagram
    CountingDia* focusedOne = add(0);
    ASSERT_TRUE(yt && single && focusedOne);
    multi->AllDiagrams = true;
    multi->CallFromSpeedBar(46);
    // The two Y/t diagrams and the single channel one are scaled once each.
    EXPECT_EQ(yt->autoY + single->autoY + focusedOne->autoY, 3);
    EXPECT_EQ(yt->autoX, 0);

    multi->AllDiagrams = false;
    // Set explicitly, because without the flag the focus decides which diagram is scaled.
    multi->SetFocused(multi->GetDiaByPointer(focusedOne));
    multi->CallFromSpeedBar(45);
    multi->CallFromSpeedBar(46);
    EXPECT_EQ(focusedOne->autoX, 1);
    // One from the command to all diagrams and one from the command to the focused diagram. The
    // other Y/t diagram stays at 1.
    EXPECT_EQ(focusedOne->autoY, 2);
    EXPECT_EQ(yt->autoY, 1);
    EXPECT_EQ(single->autoX, 0);
}

// The pop-up's items on a Y/t diagram, each row the command its tag runs.
TEST_F(ManagerCommands, PopupTagsRunTheirCommands) {
    multi->windows.legendConfig = [this](TDiaBasis& d) {
        log.push_back(QStringLiteral("legend %1").arg(multi->GetDiaByPointer(&d)));
    };
    // Returns no window; the test is about the request and the diagram named in it.
    multi->windows.valueList = [this](QWidget*, TDiaBasis& d, bool) -> QWidget* {
        log.push_back(QStringLiteral("value list %1").arg(multi->GetDiaByPointer(&d)));
        return nullptr;
    };
    // Fills position 0, so that the target has position 1 and a command sent to the wrong diagram
    // shows in the log.
    add();
    CountingDia* target = add();
    struct Case {
        int tag;
        const char* effect;
    };
    const Case cases[] = {
        {43, "para 1 0"}, {48, "para 1 1"}, {49, "para 1 2"}, {150, "legend 1"}, {50, "value list 1"},
    };
    for (const Case& c : cases) {
        log.clear();
        popupCommand(*target, c.tag);
        EXPECT_EQ(log, std::vector<QString>{QString::fromLatin1(c.effect)}) << c.tag;
        // Checked first, since back() on an empty vector is undefined.
        ASSERT_FALSE(target->ownCommands.empty()) << c.tag;
        EXPECT_EQ(target->ownCommands.back(), c.tag) << "the diagram hears every command after the manager";
    }
    // 44 switches the diagram's grid.
    const bool grid = target->Grid();
    // The grid is a property of the diagram and leaves no entry in the log, so it is compared
    // before and after.
    popupCommand(*target, 44);
    EXPECT_NE(target->Grid(), grid);
}

TEST_F(ManagerCommands, TheLegendFromAnUnfocusedDiagramsPopupNegatesThatDiagramsState) {
    multi->AllDiagrams = false;
    CountingDia* a = add();
    CountingDia* b = add();
    // The states differ on purpose. Negating the focused diagram's false would switch the legend
    // of the other one on instead of off.
    a->ShouldShowLegende = false;
    b->ShouldShowLegende = true;
    multi->SetFocused(multi->GetDiaByPointer(a));
    popupCommand(*b, 54);
    // A command from the pop-up first moves the focus to the diagram it was opened on.
    EXPECT_EQ(multi->GetFocused(), multi->GetDiaByPointer(b));
    EXPECT_FALSE(b->ShouldShowLegende);
    EXPECT_FALSE(a->ShouldShowLegende);
    EXPECT_EQ(b->ownCommands, std::vector<int>{54});

    // A command the main window carried out skips the diagram's own handling.
    multi->CallPopUpFunction = [](TMultiDia&, std::int32_t tag, TDiaBasis*, bool& handled) { handled = tag == 56; };
    popupCommand(*a, 56);
    EXPECT_TRUE(a->ownCommands.empty());
    popupCommand(*a, 43);
    // The log was empty until now; the legend commands leave no entry in it.
    EXPECT_EQ(log, std::vector<QString>{QStringLiteral("para 0 0")});
    EXPECT_EQ(a->ownCommands, std::vector<int>{43});

    // The diagram gone between the menu's opening and the click: nothing happens.
    multi->SchaltePopupeintraege(*b);
    // The manager still has this diagram as the target of the open menu when it is freed.
    multi->FreeDiaByPointer(b);
    multi->PopupmenuClick(54);
    // The click must not fall back to the remaining diagram, whose legend would then be switched
    // on.
    EXPECT_FALSE(a->ShouldShowLegende);
}

TEST_F(ManagerCommands, ATimeAxisChangeReachesTimeDiagramsOnlyWithTheFlagAndNeverXY) {
    CountingDia* source = add(0);
    CountingDia* regression = add(6);
    CountingDia* single = add(9);
    CountingDia* xy = add(1);
    ASSERT_TRUE(source && regression && single && xy);
    XAxisSet changed = source->getXAxisSet();
    changed.start = 1000;
    changed.end = 4600;
    // Serves as the mark to look for: the diagrams must not have 9 before the flag is set.
    changed.mainIndex = 9;
    // Taken before the first change, so the comparison at the end covers both calls.
    const XAxisSet xyBefore = xy->getXAxisSet();

    multi->AllDiagrams = false;
    // Called as the diagram itself would report a new time axis.
    source->XAchseChanged(*source, changed);
    EXPECT_NE(regression->getXAxisSet().mainIndex, 9);
    EXPECT_NE(single->getXAxisSet().mainIndex, 9);

    multi->AllDiagrams = true;
    source->XAchseChanged(*source, changed);
    // The source is checked too: it has to end up with the same axis as the diagrams that follow
    // it.
    for (CountingDia* d : {source, regression, single})
        EXPECT_EQ(d->getXAxisSet().mainIndex, 9) << d->Kennung();
    EXPECT_EQ(xy->getXAxisSet(), xyBefore);
}

// "Dia-Zoom auf Maximalgröße" while a diagram is enlarged brings every diagram back, also when the
// enlarged one's statistics diagram was opened meanwhile and has the focus.
TEST_F(ManagerCommands, ZoomWhileEnlargedRestoresEvenWithTheStatisticsCompanionFocused) {
    platform::ManualTickClock clock;
    platform::setTickClock(&clock);
    // Declared after the clock, so it runs first on leaving and the program never keeps a pointer
    // to a clock that is gone.
    const auto resetClock = qScopeGuard([] { platform::setTickClock(nullptr); });
    CountingDia* caller = add();
    CountingDia* other = add();
    caller->SetisVisible(true);
    other->SetisVisible(true);
    multi->CallFromSpeedBar(8);
    // The place in the tiled arrangement, to which the diagram has to return.
    const QRect tiled = caller->geometry();
    multi->SetFocused(0);
    multi->CallFromSpeedBar(2);
    ASSERT_EQ(multi->arrangement(), Arrangement::Enlarged);
    ASSERT_NE(caller->geometry(), tiled);
    // The command waits for the clock while events run. The timer moves the clock from within that
    // wait, which a manual clock needs to come to an end.
    QTimer::singleShot(0, [&clock] { clock.advance(3); });
    ASSERT_TRUE(multi->CmdForMeridianDia(*caller, 0, 100, 200, false));
    ASSERT_EQ(multi->GetAnzahlDias(), 3);
    // The companion is the third diagram. With it focused, looking at the focused diagram alone
    // would enlarge it instead of restoring the caller.
    multi->SetFocused(2);
    const QRect companionBefore = multi->GetDia(2)->geometry();
    multi->CallFromSpeedBar(2);
    EXPECT_EQ(caller->geometry(), tiled) << "the enlarged diagram is back at its place";
    EXPECT_EQ(multi->GetDia(2)->geometry(), companionBefore) << "the statistics diagram is not enlarged";
}

TEST_F(ManagerCommands, TheStatisticsCompanionIsMadeOnceTitledAndAnsweredFor) {
    platform::ManualTickClock clock;
    platform::setTickClock(&clock);
    const auto resetClock = qScopeGuard([] { platform::setTickClock(nullptr); });
    // The wait ends when the clock has moved past two ticks.
    const auto moveClockSoon = [&clock] { QTimer::singleShot(0, [&clock] { clock.advance(3); }); };

    CountingDia* caller = add();
    caller->SetHbText(QStringLiteral("Halle 3"));
    // Colour and alignment are set so that the companion can be seen to take them over from its
    // caller.
    caller->SetHeaderBackGround(0x00123456);
    caller->SetHeaderAlignment(0);
    // Command 3 does not create a companion: without one it answers false and the number of
    // diagrams stays at 1.
    EXPECT_FALSE(multi->CmdForMeridianDia(*caller, 3, 0, 0, false));
    EXPECT_EQ(multi->GetAnzahlDias(), 1);

    moveClockSoon();
    EXPECT_TRUE(multi->CmdForMeridianDia(*caller, 0, 100, 200, false));
    ASSERT_EQ(multi->GetAnzahlDias(), 2);
    auto* companion = dynamic_cast<CompanionDia*>(multi->GetDia(1));
    ASSERT_NE(companion, nullptr);
    EXPECT_EQ(companion->GetHbText(), foundation::text::GetText(1076, QStringLiteral("StResStatisticsTitel")) +
                                          QStringLiteral(" Halle 3"));
    EXPECT_EQ(companion->HeaderBackEnd(), 0x00123456u);
    EXPECT_EQ(companion->HeaderAlignment(), 0);
    EXPECT_TRUE(companion->IsSubDia);
    EXPECT_EQ(companion->CallerHandle, caller->Diahandle);
    // The caller sent 0, but a companion that was just made receives 2 as its first command.
    EXPECT_EQ(companion->received, std::vector<int>{2});
    EXPECT_EQ(multi->names().back().first, companion->GetHbText());

    // No timer is needed this time, because an existing companion is not waited for.
    EXPECT_TRUE(multi->CmdForMeridianDia(*caller, 0, 100, 200, false));  // handed on, not made again
    EXPECT_EQ(multi->GetAnzahlDias(), 2);
    EXPECT_EQ(companion->received, (std::vector<int>{2, 0}));
    // The same command 3 that was refused above is accepted now that a companion exists.
    EXPECT_TRUE(multi->CmdForMeridianDia(*caller, 3, 0, 0, false));
    // Command 1 closes the companion, which brings the count back to 1.
    EXPECT_TRUE(multi->CmdForMeridianDia(*caller, 1, 0, 0, false));
    EXPECT_EQ(multi->GetAnzahlDias(), 1);
}

// The companion's title begins with the program's word for statistics: it follows a language change
// until the user gives the companion a title of their own.
TEST_F(ManagerCommands, TheStatisticsCompanionsTitleFollowsTheLanguageUntilTheUserRetitlesIt) {
    ASSERT_TRUE(QFile::copy(catalogue_test::generatedDatabase(), folder() + "LSWITCH.DBF"));
    // The program keeps the language database open while it runs.
    foundation::text::CatalogueUser program(QStringLiteral("frmMain"), nullptr);
    program.switcher().SetFileName(folder() + "LSWITCH.DBF");
    ASSERT_TRUE(program.switcher().Open());
    platform::ManualTickClock clock;
    platform::setTickClock(&clock);
    const auto resetClock = qScopeGuard([] { platform::setTickClock(nullptr); });
    CountingDia* caller = add();
    caller->SetHbText(QStringLiteral("Halle 3"));
    // Has to be set before the command, which does not return until the clock has moved.
    QTimer::singleShot(0, [&clock] { clock.advance(3); });
    ASSERT_TRUE(multi->CmdForMeridianDia(*caller, 0, 100, 200, false));
    auto* companion = dynamic_cast<TDiaWithTop*>(multi->GetDia(1));
    ASSERT_NE(companion, nullptr);
    EXPECT_EQ(companion->GetHbText(), QStringLiteral("Statistik: Halle 3"));
    // Making the companion and setting its title may have marked it as changed; cleared here so
    // that the later check sees the language change alone.
    companion->SetNTS(false);

    program.switcher().SetCurrentLanguage(foundation::text::lEnglish);
    EXPECT_EQ(companion->GetHbText(), QStringLiteral("Statistics: Halle 3"));
    EXPECT_EQ(multi->names().back().first, companion->GetHbText()) << "the diagram list follows";
    EXPECT_FALSE(companion->NeedToSave()) << "another language changes nothing to be saved";
    program.switcher().SetCurrentLanguage(foundation::text::lGerman);
    EXPECT_EQ(companion->GetHbText(), QStringLiteral("Statistik: Halle 3")) << "and back";
    // Back to English, so that the change to German after the retitling is a real one.
    program.switcher().SetCurrentLanguage(foundation::text::lEnglish);

    companion->SetHbText(QStringLiteral("Kessel"));
    program.switcher().SetCurrentLanguage(foundation::text::lGerman);
    EXPECT_EQ(companion->GetHbText(), QStringLiteral("Kessel")) << "typed by the user";
}

TEST_F(ManagerCommands, ACallerClosedDuringTheCompanionsWaitEndsTheCommand) {
    platform::ManualTickClock clock;
    platform::setTickClock(&clock);
    const auto resetClock = qScopeGuard([] { platform::setTickClock(nullptr); });
    for (bool companionCloses : {false, true}) {
        // Removes the diagrams of the previous round, so that the counts below start from zero.
        multi->FreeListe();
        // A Y/t caller closes its companion as it goes; a display diagram leaves it.
        TDiaWithTop* caller = companionCloses ? static_cast<TDiaWithTop*>(add()) : add<TestDia>(2);
        ASSERT_NE(caller, nullptr);
        // Runs inside the wait: the caller is freed first and then the clock moves, so the command
        // finds it gone when the wait ends.
        QTimer::singleShot(0, [&] {
            multi->FreeDiaByPointer(caller);
            clock.advance(3);
        });
        // The answer is false even though the companion had already been made by then.
        EXPECT_FALSE(multi->CmdForMeridianDia(*caller, 0, 0, 0, false));
        if (companionCloses) {
            EXPECT_EQ(multi->GetAnzahlDias(), 0);
        } else {
            ASSERT_EQ(multi->GetAnzahlDias(), 1);  // the companion stays, without lines or title
            auto* companion = dynamic_cast<CompanionDia*>(multi->GetDia(0));
            ASSERT_NE(companion, nullptr);
            // The command ended before anything was handed on, so not even the first 2 arrived.
            EXPECT_TRUE(companion->received.empty());
        }
    }
}

TEST_F(ManagerCommands, ARegressionDiagramTakesItsSourcesAxesAndTheChosenLine) {
    FixtureLines lines(1);
    CountingDia* source = add();
    AxisParams params = source->getAchsenParams();
    params.axes[0].upper = 250;
    params.axes[0].main = 50;
    // False is the expected answer here; that the axes were really taken shows in the 250 found in
    // the new diagram.
    ASSERT_FALSE(source->SetAchsenParams(encodeAxisParams(params)));
    // Relative time is set on the source because the regression diagram must not take it over with
    // the axes.
    source->SetXAchseRelativ(true);

    // An empty optional means that the choice was cancelled, which is different from a chosen line
    // that is null.
    std::optional<measuring::line::TDLine*> answer;  // cancelled
    TDiag* asked = nullptr;
    multi->windows.chooseRegressionLine = [&](TDiag* s) {
        asked = s;
        return answer;
    };
    popupCommand(*source, 24);
    EXPECT_EQ(asked, source);
    // Cancelling leaves no half-made diagram behind.
    EXPECT_EQ(multi->GetAnzahlDias(), 1);

    answer = lines.line(0);
    // The menu is not opened again: the source is still the target of the click before.
    multi->PopupmenuClick(24);
    ASSERT_EQ(multi->GetAnzahlDias(), 2);
    CountingDia* made = dia(1);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Kennung(), kind::kRegression);
    EXPECT_EQ(made->getAchsenParams().axes[0].upper, 250);
    EXPECT_FALSE(made->getAchseRelativ());
    // Only the chosen line is in the list.
    EXPECT_EQ(made->GettDLineList(), std::vector<measuring::line::TDLine*>{lines.line(0)});
    EXPECT_EQ(made->GetHbText(), QStringLiteral("Diagrammtitel: ?"));
    // At least once each, since the new diagram has to be scaled to its own values after taking
    // the axes.
    EXPECT_GE(made->autoX, 1);
    EXPECT_GE(made->autoY, 1);
    EXPECT_TRUE(made->isVisibleFlag());
}

TEST_F(ManagerCommands, ARightClickInAutozoomOpensNoMenuAndSingleWindowsComeToTheFront) {
    CountingDia* d = add();
    d->SetisVisible(true);
    multi->setPopupAutoPopup(false);
    // Carries the same point in the diagram's own and in screen coordinates.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(50, 50), d->mapToGlobal(QPoint(50, 50)));
    QApplication::sendEvent(d, &event);
    EXPECT_FALSE(menu->isVisible());

    multi->setPopupAutoPopup(true);
    // The same event is sent again, so the setting alone makes the difference.
    QApplication::sendEvent(d, &event);
    EXPECT_TRUE(menu->isVisible());
    menu->hide();

    int made = 0;
    // Becomes null by itself when the window is deleted, so the test never holds a dead pointer.
    QPointer<QWidget> window;
    multi->windows.password = [&](QWidget* parent) {
        ++made;
        window = new QWidget(parent, Qt::Window);
        window->show();
        return window.data();
    };
    multi->CallFromSpeedBar(74);
    // The window still exists, so the second command must not ask for another one.
    multi->CallFromSpeedBar(74);
    EXPECT_EQ(made, 1);
    delete window.data();  // its end clears the manager's reference
    multi->CallFromSpeedBar(74);
    EXPECT_EQ(made, 2);
}

}  // namespace
