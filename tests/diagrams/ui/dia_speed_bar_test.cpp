// The diagram toolbar on a window: its buttons and menu items hand their tags over, the enabling
// reaches both, the start/stop pair, the menus in the window's menu bar, the buttons' texts through
// the form translation, and the bar going before its manager.

#include "diagrams/ui/dia_speed_bar.h"
#include "dia_ui_support.h"
#include "diagrams/services.h"
#include "diagrams/toolbar_commands.h"
#include "diagrams/toolbar_rules.h"
#include "diagrams/ui/dia_factory.h"
#include "foundation/controls/speed_buttons.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/text/catalogue_fixture.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

#include <map>

namespace {

using namespace diagrams;
using namespace diagrams::ui;
using namespace diagrams_test;

// A window as the program's main window holds the bar: a menu bar with "Hilfe" behind the diagram
// menus, the bar above a diagram area, and the manager.
class SpeedBar : public DiagramUiTest {
protected:
    // The bar is made here but not bound; load() does that, so a test can look at it or set the
    // services first.
    void SetUp() override {
        DiagramUiTest::SetUp();
        registerDiagramKind(0, [](QWidget* p) { return new TestDia(p, kind::kYt); });
        host = std::make_unique<QMainWindow>();
        host->setObjectName(QStringLiteral("frmBar"));
        help = host->menuBar()->addMenu(QStringLiteral("&Hilfe"));
        // The group number decides the place in the menu bar: the diagram menus are put in front
        // of this one when they are merged.
        help->menuAction()->setProperty("GroupIndex", 90);
        auto* central = new QWidget;
        auto* layout = new QVBoxLayout(central);
        layout->setContentsMargins(0, 0, 0, 0);
        bar = new TDiaSpeedBar;
        bar->setObjectName(QStringLiteral("DiaSpeedBar1"));
        area = new TDiaScroll;
        layout->addWidget(bar);
        layout->addWidget(area, 1);
        // The window now owns the central widget with the bar and the area in it, and the manager
        // is its child, so the plain pointers of the fixture are borrowed.
        host->setCentralWidget(central);
        multi = new TMultiDia(host.get());
        multi->setDiaScroll(area);
        host->resize(1100, 500);
    }
    // Deleting the window takes bar, area and manager with it. The adaptation switches are shared
    // by all tests and are reset for the next one.
    void TearDown() override {
        host.reset();
        registerDiagramKind(0, nullptr);
        services().talvenorAdaptation = services().halvorAdaptation = services().wendrikAdaptation = false;
    }
    // The bar bound as the program binds it.
    void load() {
        bar->Loaded();
        multi->setToolbar(bar);
        bar->OnCommand = [this](TDiaSpeedBar& sender, std::int32_t tag) { commands.emplace_back(&sender, tag); };
    }
    // Null when no action has that object name.
    QAction* item(const char* name) const { return host->findChild<QAction*>(QString::fromLatin1(name)); }
    QAbstractButton* button(std::int32_t tag) const { return bar->getSpeed(tag); }
    QStringList shownMenus() const {
        QStringList names;
        for (QAction* a : host->menuBar()->actions())
            if (a->isVisible())
                names << a->text();
        return names;
    }
    // Asks isHidden() and not isVisible(), because the window is never shown and isVisible() would
    // be false for every button.
    std::map<std::int32_t, int> visibleLefts() const {
        std::map<std::int32_t, int> out;
        for (const auto* b : bar->buttons())
            if (!b->isHidden())
                out[b->property("Tag").toInt()] = b->x();
        return out;
    }

    std::unique_ptr<QMainWindow> host;
    QMenu* help = nullptr;
    TDiaSpeedBar* bar = nullptr;
    TDiaScroll* area = nullptr;
    TMultiDia* multi = nullptr;
    std::vector<std::pair<TDiaSpeedBar*, std::int32_t>> commands;
};

TEST_F(SpeedBar, AButtonAndItsMenuItemHandOverTheSameTag) {
    load();
    ASSERT_EQ(bar->buttons().size(), 40u);
    for (const auto* b : bar->buttons()) {
        EXPECT_EQ(b->size(), QSize(24, 24)) << b->objectName().toStdString();
        EXPECT_FALSE(b->icon().isNull()) << b->objectName().toStdString();
    }
    EXPECT_EQ(button(3)->toolTip(), QStringLiteral("Neues Y/t-Diagramm"));
    EXPECT_TRUE(button(toolbar::kTagStop)->isChecked()) << "stop is pressed from the start";

    // The button with tag 68 and the item SpeedBarEditVars are one command, so the first two
    // entries in the list are equal.
    static_cast<QToolButton*>(button(68))->click();
    item("SpeedBarEditVars")->trigger();
    item("SpeedBarNeuesYtDiagramm")->trigger();
    using Command = std::pair<TDiaSpeedBar*, std::int32_t>;
    EXPECT_EQ(commands, (std::vector<Command>{{bar, 68}, {bar, 68}, {bar, 3}}));
}

TEST_F(SpeedBar, NothingIsEvaluatedBeforeTheManagerIsBound) {
    // Without a manager there is nothing to judge by, so the call leaves the buttons as they are,
    // enabled.
    bar->SetAllSelectable();
    for (std::int32_t tag : {2, 8, 10, 60})
        EXPECT_TRUE(button(tag)->isEnabled()) << tag;
    EXPECT_TRUE(host->menuBar()->actions().size() == 1) << "no menus yet";

    load();
    bar->SetAllSelectable();
    for (std::int32_t tag : {2, 8, 10, 60})
        EXPECT_FALSE(button(tag)->isEnabled()) << "no diagram: " << tag;
    EXPECT_FALSE(item("SpeedBarAnordnen")->isEnabled());
    multi->AddDia(0, true, false);
    multi->AddDia(0, true, false);  // the manager re-evaluates the bar itself
    EXPECT_TRUE(button(8)->isEnabled());
    EXPECT_TRUE(item("SpeedBarAnordnen")->isEnabled());
}

TEST_F(SpeedBar, HiddenCommandsStayHiddenWhateverTheState) {
    load();
    // A diagram and a fresh evaluation would be the occasion for a hidden command to come back.
    multi->AddDia(0, true, false);
    bar->SetAllSelectable();
    for (std::int32_t tag : {69, 73, 159})
        EXPECT_TRUE(button(tag)->isHidden()) << tag;
    for (const char* name : {"SpeedBarEditRules", "SpeedbarPPDWert", "SpeedBarAlertDelay", "SpeedSPUnquit",
                             "SpeedBarPardeckProtdrucken", "XN27", "SpeedbarRegression", "SpeedbarAbwasser",
                             "SpeedBarPDFExportConfig", "XN35"})
        EXPECT_FALSE(item(name)->isVisible()) << name;
    EXPECT_FALSE(item("SpeedBarNeuesFunktionspanel")->isEnabled()) << "without the Talvenor switch";
    EXPECT_TRUE(item("SpeedBarNeuesYtDiagramm")->isVisible());
}

TEST_F(SpeedBar, TheStopButtonIsPressedAgainWhenItComesBack) {
    load();
    QAbstractButton* start = button(toolbar::kTagStart);
    QAbstractButton* stop = button(toolbar::kTagStop);
    // Start and stop exclude each other, so pressing one releases the other.
    start->setChecked(true);
    EXPECT_FALSE(stop->isChecked()) << "one group";
    bar->SetTagSelectable(toolbar::kTagStop, true);
    EXPECT_TRUE(start->isChecked()) << "an enabled stop button is left alone";
    // It is the change from disabled to enabled that presses stop again, so both calls are needed;
    // the single call above changed nothing.
    bar->SetTagSelectable(toolbar::kTagStop, false);
    bar->SetTagSelectable(toolbar::kTagStop, true);
    EXPECT_TRUE(stop->isChecked());
    EXPECT_FALSE(start->isChecked());
    bar->SetTagSelectable(4711, false);  // no button, no item: nothing happens
    EXPECT_EQ(bar->getSpeed(4711), nullptr);
}

TEST_F(SpeedBar, TheDayChangeIsTheCheckMarkOfItsItem) {
    load();
    bar->SetChecked(toolbar::kTagDayChange, true);
    EXPECT_TRUE(item("SpeedBarTageswechsel")->isChecked());
    bar->SetChecked(toolbar::kTagDayChange, false);
    EXPECT_FALSE(item("SpeedBarTageswechsel")->isChecked());
}

TEST_F(SpeedBar, TheMenusStandInTheMenuBarByGroupAndChangeWithThePage) {
    load();
    // Five menus, of which four are visible at a time: the first place is taken by "Dia&gramme" on
    // page 0 and by "Visualisierung" on page 1.
    ASSERT_EQ(bar->submenus().size(), 5u);
    bar->ChangeTo(0);
    const QStringList diagrams = {"Dia&gramme", "Ausgabe", "Auswerten", "Optionen", "&Hilfe"};
    EXPECT_EQ(shownMenus(), diagrams);
    bar->ChangeTo(1);
    const QStringList pictures = {"Visualisierung", "Ausgabe", "Auswerten", "Optionen", "&Hilfe"};
    EXPECT_EQ(shownMenus(), pictures);
    bar->ChangeTo(2);
    EXPECT_EQ(shownMenus(), pictures) << "any other mode leaves both";
    // Five menus and "&Hilfe" make six, still so after three changes, as a change shows and hides
    // menus and does not add them again.
    EXPECT_EQ(host->menuBar()->actions().size(), 6) << "merged once";

    // The diagram list is handed to the manager, which lists each diagram under it.
    multi->setDiagramListMenu(bar->diagramListMenu());
    multi->AddDia(0, true, false);
    // The one diagram brings the list to four entries, and it is added behind the fixed ones.
    EXPECT_EQ(bar->diagramListMenu()->actions().size(), 4);
    EXPECT_EQ(bar->diagramListMenu()->actions().first()->objectName(), "SpeedBarAllDiasShow");
}

TEST_F(SpeedBar, TheButtonsStandWhereTheRulesPutThemAndMoveWithTheOffset) {
    load();
    // The expected places are worked out from the rules: the standard layout, then each trimmed
    // tag hidden with the buttons behind it closing up. The bar must arrive at the same left
    // edges.
    toolbar::BarLayout expected = toolbar::standardBarLayout();
    for (std::int32_t tag : toolbar::staticTrimming(false, false).hidden)
        toolbar::hideClosingUp(expected, tag);
    std::map<std::int32_t, int> lefts;
    for (const toolbar::BarButton& b : expected)
        if (b.visible)
            lefts[b.tag] = b.left;
    EXPECT_EQ(visibleLefts(), lefts);
    // Hides two menu items and must not move a button.
    bar->ForProgramm();
    EXPECT_EQ(visibleLefts(), lefts);
    EXPECT_FALSE(item("SpeedBarService")->isVisible());
    EXPECT_FALSE(item("SpeedbarJahresPrg")->isVisible());

    for (const auto* b : bar->buttons())
        EXPECT_EQ(b->y(), 4);
    // The offset is added to the normal top of 4, so 5 gives 9.
    bar->SetYoffset(5);
    for (const auto* b : bar->buttons())
        EXPECT_EQ(b->y(), 9);

    bar->asWendrikVersion();
    const auto reduced = visibleLefts();
    EXPECT_EQ(reduced.size(), 12u);
    EXPECT_EQ(reduced.at(75), 296);
    // A second call must not close up the remaining twelve buttons once more, so every left edge
    // has to stay, such as 296 for tag 75.
    bar->asWendrikVersion();
    EXPECT_EQ(visibleLefts(), reduced) << "once per run";
}

TEST_F(SpeedBar, TheSwitchesComeFromTheServices) {
    // The switches are set before load(), because the bar reads them while it is being bound.
    services().wendrikAdaptation = true;
    services().halvorAdaptation = true;
    load();
    EXPECT_FALSE(button(69)->isHidden()) << "the rules editor with the Halvor switch";
    // The reduced bar hides the buttons 3 and 59, but 69, which the other switch has brought in,
    // survives the reduction.
    bar->SetAllSelectable();
    EXPECT_TRUE(button(3)->isHidden()) << "the reduced bar";
    EXPECT_TRUE(button(59)->isHidden());
    EXPECT_FALSE(button(69)->isHidden()) << "the evaluation commands stay";
}

TEST_F(SpeedBar, RecordedTextsComeBackAndAMissingOneKeepsTheButtonsText) {
    using foundation::text::ui::TLanguageWizard;
    using foundation::text::ui::WizardMode;
    // A database of the program folder, which the form's translation opens.
    const QString database =
        catalogue_test::writeDatabase(folder(), {{"frmBarTfrmBarTfrmBar", {"Leiste", "Bar"}}});
    TLanguageWizard wizard(host.get(), QStringLiteral("TfrmBar"));
    wizard.SetFileName(database);
    // The wizard has to have opened its database before texts can be collected or translated.
    ASSERT_TRUE(wizard.AllowGoOn());
    // Three cases for the recording: button 3 has a caption and a hint, button 4 a hint alone, and
    // button 14 is left without a hint.
    button(3)->setText(QStringLiteral("Neu"));
    button(14)->setToolTip(QString());  // nothing to record
    bar->Language(wizard, WizardMode::Collect);

    // Overwrites the texts with markers, so a text that comes back can have come from the record
    // alone, and a marker that stays shows that nothing was recorded.
    for (std::int32_t tag : {3, 4, 14}) {
        button(tag)->setText(QStringLiteral("x"));
        button(tag)->setToolTip(QStringLiteral("y"));
    }
    bar->Language(wizard, WizardMode::Translate);
    EXPECT_EQ(button(3)->text(), QStringLiteral("Neu"));
    EXPECT_EQ(button(3)->toolTip(), QStringLiteral("Neues Y/t-Diagramm"));
    EXPECT_EQ(button(4)->toolTip(), QStringLiteral("Neues X/Y-Diagramm"));
    EXPECT_EQ(button(4)->text(), QStringLiteral("x")) << "an empty caption was not recorded";
    EXPECT_EQ(button(14)->toolTip(), QStringLiteral("y")) << "no text: the hint stays";
}

TEST_F(SpeedBar, TheBarFreedBeforeTheManagerLeavesNoToolbarBehind) {
    load();
    ASSERT_EQ(multi->toolbar(), bar);
    // The bar may go first: it takes its menus out of the menu bar and the manager forgets it, so
    // the next AddDia finds no dangling toolbar.
    delete bar;
    EXPECT_EQ(multi->toolbar(), nullptr);
    EXPECT_NE(multi->AddDia(0, true, false), nullptr);  // re-evaluates no toolbar
    EXPECT_EQ(host->menuBar()->actions().size(), 1) << "the menus left with the bar";
}

TEST_F(SpeedBar, TheManagerFreedBeforeTheBarLeavesTheBarUnbound) {
    load();
    // The other order. A deleted child leaves its parent's list, so the window does not delete the
    // manager again in TearDown.
    delete multi;
    EXPECT_TRUE(bar->MultiDia.isNull());
    // Has to return quietly, with no manager left to ask.
    bar->SetAllSelectable();
}

}  // namespace
