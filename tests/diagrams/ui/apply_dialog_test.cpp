// The diagram settings dialog: its pages per kind, lines and axes changed at once and given back on
// Cancel, the header on OK, the X line of an X/Y diagram, the must-close message during a measuring
// call and the diagram's events while the dialog is open and after.
#include "diagrams/ui/dialogs/apply_dialog.h"

#include "../line_fixture_list.h"
#include "dia_ui_support.h"
#include "diagrams/ui/dia_factory.h"
#include "diagrams/ui/dia_scroll.h"
#include "diagrams/ui/multi_dia.h"
#include "diagrams/ui/yt_diag.h"
#include "foundation/app/global_notify.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/dialogs/fm_od_list_view.h"
#include "foundation/settings/ini.h"
#include "foundation/text/ui/cut_texts.h"
#include "logger/setup/unit_table.h"
#include "measuring/line/dline.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>

namespace {

using namespace diagrams;
using namespace diagrams::ui;
using namespace diagrams_test;
using foundation::controls::TODSelectMode;
using measuring::line::TDLine;

// Each test builds its own diagrams and dialogs on top of two shared fixtures: four measuring
// lines and a unit table with three units. An axis is kept in the line under the diagram's handle,
// so the tests check a change both in the diagram and in the lines. Most tests call the dialog's
// handlers directly; those that go through the manager answer a modal dialog from a queued timer.
class ApplyDialogTest : public DiagramUiTest {
protected:
    void SetUp() override {
        DiagramUiTest::SetUp();
        // The notifier is global and outlives a single test, so it is created only when no earlier
        // test has done so.
        if (!foundation::app::GlobalNotify())
            foundation::app::CreateGlobalNotify();
        // The order matters: "Volt" is the second record, and the Cancel test picks it by position
        // with chooseUnit(2, 1).
        for (const char* name : {"mbar", "Volt", "Kelvin"}) {
            logger::setup::EinheitRecord record;
            record.setIndex(units.NewMaxIndex());
            record.setName(QString::fromLatin1(name));
            // One past the last record appends: with an empty table the units go to positions 1, 2
            // and 3.
            ASSERT_TRUE(units.SaveToFilePos(record, units.MaxRecs() + 1)) << units.lastError().toStdString();
        }
    }
    void TearDown() override {
        // The measuring flag sits in the global notifier; left set, it would still hold in the
        // next test.
        foundation::app::GlobalNotify()->SetSteuerCallMessung(false);
        DiagramUiTest::TearDown();
    }
    // A Y/t diagram showing lines 0 (axis 1) and 1 (axis 2).
    void fillYt(TDiag& d) {
        // The axis is stored in the line under this diagram's handle, so it can be set before the
        // line belongs to the diagram.
        lines.line(0)->setAchse(d.Diahandle, 1);
        lines.line(1)->setAchse(d.Diahandle, 2);
        d.InitAddALine();
        d.AddALine(lines.line(0));
        d.AddALine(lines.line(1));
        d.DoneAddALine();
    }
    static std::vector<TDLine*> linesOf(const TDiaBasis& d) { return d.GettDLineList(); }
    // The first row replaces the old selection and the others are toggled onto it: {2, 3} leaves
    // just rows 2 and 3 selected. An empty list leaves the selection as it was.
    static void select(foundation::dialogs::TFMODListView& view, std::initializer_list<int> rows) {
        bool first = true;
        for (int row : rows) {
            view.SetItemSelection(row, first ? TODSelectMode::Single : TODSelectMode::Toggle);
            first = false;
        }
    }
    // The button ids are the axis numbers 1 to 3, so 0 is free to mean that no axis button is
    // checked.
    static int checkedAxis(const TfrmApply& dialog) {
        for (int axis = 1; axis <= 3; ++axis)
            if (dialog.axisGroup()->button(axis)->isChecked())
                return axis;
        return 0;
    }

    FixtureLines lines{4};
    logger::setup::TEinheitDat units{folder() + QStringLiteral("units.dat")};
};

TEST_F(ApplyDialogTest, DisplayDiagramsHaveNoAxisPage) {
    // Of the kinds in this table only the X/Y diagram keeps the third page, the one for the axes.
    // The Y/t diagram is checked separately below because it is filled with lines first.
    const struct {
        std::int32_t kind;
        int pages;
    } cases[] = {{kind::kDigital, 2},   {kind::kFunctionPanel, 2}, {kind::kBar, 2},  {kind::kMeridianBar, 2},
                 {kind::kText, 2},      {kind::kWindRose, 2},      {kind::kXy, 3}};
    for (const auto& c : cases) {
        TestDia d(nullptr, c.kind);
        TfrmApply dialog(nullptr, &units);
        dialog.SetApplyDia(&d);
        EXPECT_EQ(dialog.pages()->count(), c.pages) << c.kind;
    }
    TDiag yt;
    fillYt(yt);
    TfrmApply dialog(nullptr, &units);
    dialog.SetApplyDia(&yt);
    ASSERT_EQ(dialog.pages()->count(), 3);
    // The axis page has to show the title as typed here, before any OK.
    dialog.titleEdit()->setText(QStringLiteral("Kessel"));
    dialog.SetTab(2);
    EXPECT_EQ(dialog.pages()->currentIndex(), 2);
    EXPECT_EQ(dialog.property("HelpContext").toInt(), 2220);
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("AxisHeading"))->text(), QStringLiteral("Kessel"));
    dialog.SetTab(7);  // no such page
    EXPECT_EQ(dialog.pages()->currentIndex(), 2);
    // One entry for each unit SetUp stored, with no extra blank one.
    EXPECT_EQ(dialog.unitCombo(1)->count(), 3);
    dialogs_test::saveScreenshot(&dialog, QStringLiteral("apply_dialog_axes"));
    dialog.SetTab(1);
    dialogs_test::saveScreenshot(&dialog, QStringLiteral("apply_dialog_lines"));
    dialog.SetTab(0);
    dialogs_test::saveScreenshot(&dialog, QStringLiteral("apply_dialog_header"));
}

// The other tabs are yellow; the tab of the page shown is marked by its bold caption.
TEST_F(ApplyDialogTest, TheTabOfThePageShownHasItsCaptionInBold) {
    TDiag yt;
    fillYt(yt);
    TfrmApply dialog(nullptr, &units);
    dialog.SetApplyDia(&yt);
    dialog.show();
    QTabBar* tabs = dialog.pages()->tabBar();
    struct Look {
        int ink = 0;
        int yellow = 0;
    };
    auto lookOf = [tabs](int tab) {
        // The tab change has to be laid out and painted before the picture is taken, otherwise the
        // old look would be counted.
        QApplication::processEvents();
        const QImage image = tabs->grab(tabs->tabRect(tab)).toImage();
        Look look;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Dark pixels stand for the caption. Pure yellow has a qGray of 215, so the
                // background of an unselected tab does not count as ink.
                look.ink += qGray(c.rgb()) < 100 ? 1 : 0;
                look.yellow += c == QColor(Qt::yellow) ? 1 : 0;
            }
        return look;
    };
    for (int tab = 0; tab < tabs->count(); ++tab) {
        SCOPED_TRACE(tab);
        dialog.SetTab(tab);
        const Look shown = lookOf(tab);
        // A bold caption needs more room; every tab must still lie inside the bar, whichever page
        // is shown.
        for (int each = 0; each < tabs->count(); ++each)
            EXPECT_TRUE(tabs->rect().contains(tabs->tabRect(each))) << "tab " << each << " whole, not scrolled";
        // The next page is shown, from the last one back to the first, so that the same tab with
        // the same caption is measured in both states.
        dialog.SetTab((tab + 1) % tabs->count());
        const Look other = lookOf(tab);
        // Bold must give over a tenth more ink: if the plain caption has 200 dark pixels, the bold
        // one needs at least 221.
        EXPECT_GT(shown.ink, other.ink * 11 / 10) << "bold when shown";
        EXPECT_EQ(shown.yellow, 0);
        EXPECT_GT(other.yellow, 0);
    }
}

TEST_F(ApplyDialogTest, CancelGivesBackLinesAndAxesButKeepsAChangedUnit) {
    TDiag d;
    // Set before the lines go in, so that axis 2 starts with the unit of its line and the later
    // choice of "Volt" is a real change.
    lines.line(1)->setEinheit(units.RtWelches(QStringLiteral("mbar")));
    fillYt(d);
    TfrmApply dialog(nullptr, &units);
    dialog.SetApplyDia(&d);
    ASSERT_EQ(dialog.diagramLines()->Items().Count(), 2);
    EXPECT_EQ(dialog.unitCombo(2)->currentText(), QStringLiteral("mbar"));
    dialog.chooseUnit(2, 1);  // "Volt" on axis 2, instead of its line's unit
    EXPECT_EQ(d.getDimension(2), units.RtWelches(QStringLiteral("Volt")));

    dialog.removeLineAt(0);  // line 0 goes
    // Rows of the list of all lines match the fixture's numbering here, while rows of the other
    // two lists follow the diagram's present lines.
    select(*dialog.allLines(), {2, 3});
    dialog.addSelectedLines();  // lines 2 and 3 come
    EXPECT_EQ(linesOf(d), (std::vector<TDLine*>{lines.line(1), lines.line(2), lines.line(3)}));
    EXPECT_EQ(dialog.diagramLines()->Items().Count(), 3);
    EXPECT_EQ(dialog.allLines()->SelectedCount(), 0);
    select(*dialog.axisLines(), {1});
    dialog.assignAxis(3);  // line 2 to axis 3
    EXPECT_EQ(d.GetAchse(*lines.line(2)), 3);
    select(*dialog.axisLines(), {0});
    dialog.setLimitLines(true);  // line 1
    QFont font = d.HeaderFont();
    font.setPointSize(17);
    dialog.applyHeaderFont(font);
    EXPECT_EQ(d.HeaderFont().pointSize(), 17);  // at once

    dialog.reject();
    EXPECT_EQ(linesOf(d), (std::vector<TDLine*>{lines.line(0), lines.line(1)}));
    EXPECT_EQ(d.GetAchse(*lines.line(0)), 1);
    EXPECT_EQ(d.GetAchse(*lines.line(1)), 2);
    // SearchAchse reports through its result whether the line knows this diagram; the entry is
    // only an output it requires.
    int entry = -1;
    EXPECT_FALSE(lines.line(2)->SearchAchse(d.Diahandle, entry));  // no axis in this diagram any more
    // The backup is gone once the dialog has closed, so a later restore has no old list to bring
    // back.
    EXPECT_FALSE(d.backupValid());
    EXPECT_EQ(d.getDimension(2), units.RtWelches(QStringLiteral("Volt")));
    // The header font and the limit-line flag keep what was set.
    EXPECT_EQ(d.HeaderFont().pointSize(), 17);
    // ShowLV is held in the line's own display settings, not in the diagram's list of lines.
    EXPECT_EQ(lines.line(1)->display().ShowLV, 1);
}

TEST_F(ApplyDialogTest, RestoringSkipsALineDeletedMeanwhile) {
    TDiag d;
    fillYt(d);
    d.BackUpLineList();
    d.FreeListe();
    lines.destroy(0);
    d.restoreBackUpLines();
    EXPECT_EQ(linesOf(d), (std::vector<TDLine*>{lines.line(1)}));
    // No dialog is open in this test to drop the backup, so the test does it.
    d.destroyBackUp();
}

TEST_F(ApplyDialogTest, LinesOnDifferentAxesShowNoAxisAndOneClickMovesBoth) {
    TDiag d;
    fillYt(d);
    lines.line(0)->display().ShowLV = 1;
    lines.line(0)->display().ShowMinMax = 1;
    TfrmApply dialog(nullptr, &units);
    dialog.SetApplyDia(&d);
    EXPECT_EQ(checkedAxis(dialog), 1);  // the first line is selected
    EXPECT_TRUE(dialog.limitLinesBox()->isChecked());
    EXPECT_TRUE(dialog.minMaxBox()->isChecked());

    select(*dialog.axisLines(), {0, 1});
    // The test calls this itself after selecting rows from code, to bring the axis buttons and
    // boxes in line with the new selection.
    dialog.showSelectedLines();
    EXPECT_EQ(checkedAxis(dialog), 0);
    EXPECT_FALSE(dialog.limitLinesBox()->isChecked());  // the limit-line flags differ
    EXPECT_FALSE(dialog.minMaxBox()->isChecked());

    // A real click, so the button's connection is tested as well; the Cancel test calls assignAxis
    // directly.
    dialog.axisGroup()->button(3)->click();
    EXPECT_EQ(d.GetAchse(*lines.line(0)), 3);
    EXPECT_EQ(d.GetAchse(*lines.line(1)), 3);
    EXPECT_EQ(checkedAxis(dialog), 3);
    dialog.setMinMax(true);
    EXPECT_EQ(lines.line(1)->display().ShowMinMax, 1);
    EXPECT_EQ(lines.line(3)->display().ShowMinMax, 0);
}

TEST_F(ApplyDialogTest, OkAppliesTheHeaderButNotTheKindsStandardText) {
    const QString standard = StandardHeaderText(kind::kYt);
    // Typing the kind's standard text leaves the old header "Kessel" in place, while any other
    // text, here "Halle 2", becomes the header.
    const struct {
        QString typed;
        QString header;
    } cases[] = {{standard, QStringLiteral("Kessel")}, {QStringLiteral("Halle 2"), QStringLiteral("Halle 2")}};
    for (const auto& c : cases) {
        TDiag d;
        fillYt(d);
        d.SetHbText(QStringLiteral("Kessel"));
        TfrmApply dialog(nullptr, &units);
        dialog.SetApplyDia(&d);
        EXPECT_EQ(dialog.titleEdit()->text(), QStringLiteral("Kessel"));
        dialog.titleEdit()->setText(c.typed);
        dialog.setAlignment(0);
        // Target 1 is the header's background, as the check of HeaderBackGround after closing
        // shows.
        dialog.chooseColourTarget(1);
        dialog.setChosenColour(0x0000FF);
        // CloseForm is the OK path: it applies the header settings and ends with Accepted, whereas
        // reject gives the lines back.
        dialog.CloseForm();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(d.GetHbText(), c.header) << c.typed.toStdString();
        EXPECT_EQ(d.HeaderAlignment(), 0);
        EXPECT_EQ(d.HeaderBackGround(), 0x0000FFu);
        EXPECT_FALSE(d.backupValid());
    }
    // Nothing becomes the standard unless asked.
    EXPECT_EQ(foundation::settings::ReadIniLongInt(QStringLiteral("STANDARDDIASETTINGS"), QStringLiteral("Alignment"), -1), -1);
}

TEST_F(ApplyDialogTest, StandardWritesTheHeaderSettingsForNewDiagrams) {
    TDiag d;
    d.SetHeaderColor(0x00FF00);
    d.SetHeaderBackGround(0x808080);
    // The test sets no end colour; it notes the diagram's own and expects just that in the
    // settings. The cast matches the signed value the reader returns.
    const auto endColour = static_cast<std::int32_t>(d.HeaderBackEnd());
    TfrmApply dialog(nullptr, &units);
    dialog.SetApplyDia(&d);
    dialog.setAlignment(1);
    // Without this tick the settings stay unwritten, which the test before checks.
    dialog.standardBox()->setChecked(true);
    dialog.CloseForm();
    const QString section = QStringLiteral("STANDARDDIASETTINGS");
    namespace fs = foundation::settings;
    // The default -1 equals none of the values set in this test, so a key that was not written
    // cannot pass for one that was.
    EXPECT_EQ(fs::ReadIniLongInt(section, QStringLiteral("HeaderColor"), -1), 0x00FF00);
    EXPECT_EQ(fs::ReadIniLongInt(section, QStringLiteral("HeaderBackground"), -1), 0x808080);
    EXPECT_EQ(fs::ReadIniLongInt(section, QStringLiteral("HeaderBackEnd"), -1), endColour);
    EXPECT_EQ(fs::ReadIniLongInt(section, QStringLiteral("Alignment"), -1), 1);
    // Built after the settings were written: a new diagram takes its header colour and alignment
    // from them.
    TestDia next;
    EXPECT_EQ(next.HeaderAlignment(), 1);
    EXPECT_EQ(next.HeaderColor(), 0x00FF00u);
}

TEST_F(ApplyDialogTest, AnXyDiagramNeverListsItsXLineForAnAxis) {
    TestDia d(nullptr, kind::kXy);
    d.InitAddALine();
    d.AddALine(lines.line(2));
    d.AddALine(lines.line(0));
    d.DoneAddALine();
    TfrmApply dialog(nullptr, &units);
    dialog.SetApplyDia(&d);
    ASSERT_EQ(dialog.axisLines()->Items().Count(), 1);
    // The axis list is one row behind the diagram's list because it leaves out the X line: its row
    // 0 is row 1 there.
    EXPECT_EQ(dialog.axisLines()->Items().Strings(0), dialog.diagramLines()->Items().Strings(1));
    EXPECT_EQ(dialog.xLineLabel()->text(), TDLineView(*lines.line(2)).getErstelletext(3087));
    EXPECT_TRUE(dialog.minMaxBox()->isHidden());
    EXPECT_TRUE(dialog.limitLinesBox()->isHidden());

    dialog.removeLineAt(0);  // line 0 now gives the X values
    EXPECT_EQ(dialog.axisLines()->Items().Count(), 0);
    EXPECT_EQ(dialog.xLineLabel()->text(), TDLineView(*lines.line(0)).getErstelletext(3087));
}

TEST_F(ApplyDialogTest, MustCloseWaitsForTheMeasuringCall) {
    TDiag d;
    fillYt(d);
    TfrmApply dialog(nullptr, &units);
    dialog.SetApplyDia(&d);
    // The alignment reaches the diagram only on closing, so it shows below whether the dialog has
    // really closed: 2 before, 0 after.
    dialog.setAlignment(0);
    foundation::app::GlobalNotify()->SetSteuerCallMessung(true);
    dialog.messageTarget().send(TfrmApply::kMustCloseMessage);
    EXPECT_TRUE(dialog.timer()->isActive());
    EXPECT_EQ(dialog.timer()->interval(), 250);
    // The handler is called directly instead of waiting 250 ms. What it posts is delivered by
    // sendPostedEvents, and with the flag still set the timer must go on running.
    dialog.Timer1Timer();  // still inside the call: asks again
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(dialog.timer()->isActive());
    EXPECT_EQ(d.HeaderAlignment(), 2);

    foundation::app::GlobalNotify()->SetSteuerCallMessung(false);
    // The same two steps as before, but with the measuring call over they end in an accepted close
    // that applies the header.
    dialog.Timer1Timer();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(d.HeaderAlignment(), 0);
}

TEST_F(ApplyDialogTest, TheDiagramsEventsComeBackAlsoWhenTheDiagramWent) {
    int dimensionCalls = 0;
    {
        TDiag d;
        fillYt(d);
        // Set before the dialog opens. The dialog puts its own handler in its place while open and
        // must give this one back.
        d.OnSetDimension = [&dimensionCalls](TDiag&, std::int32_t, int) { ++dimensionCalls; };
        TfrmApply dialog(nullptr, &units);
        dialog.SetApplyDia(&d);
        // A line added elsewhere while the dialog is open shows at once.
        d.AddALine(lines.line(3));
        EXPECT_EQ(dialog.diagramLines()->Items().Count(), 3);
        // Changing the line's unit is followed by MakeAchsenAttachment, which raises the dimension
        // event. The dialog's combo takes the new unit, while the test's own counter stays at 0.
        lines.line(0)->setEinheit(units.RtWelches(QStringLiteral("mbar")));
        d.MakeAchsenAttachment();
        EXPECT_EQ(dialog.unitCombo(1)->currentText(), QStringLiteral("mbar"));
        EXPECT_EQ(dimensionCalls, 0);
        dialog.reject();
        // The diagram had no handler here before the dialog, so giving back the old state means an
        // empty one.
        EXPECT_FALSE(d.LineAdded);
        EXPECT_FALSE(d.LineDeleted);
        // The same call as above now reaches the test's handler, which proves that it was put back
        // and not just cleared.
        d.MakeAchsenAttachment();
        EXPECT_GT(dimensionCalls, 0);
    }
    {
        // A dialog freed without being closed leaves nothing behind either.
        TDiag d;
        fillYt(d);
        {
            // The inner scope destroys the dialog while the diagram lives on; adding a line
            // afterwards would call into the destroyed dialog if its handler were still set.
            TfrmApply dialog(nullptr, &units);
            dialog.SetApplyDia(&d);
            EXPECT_TRUE(d.LineAdded);
        }
        EXPECT_FALSE(d.LineAdded);
        EXPECT_FALSE(d.OnSetDimension);
        d.AddALine(lines.line(2));
    }
    // On the heap, because this diagram has to go before the dialog does. CloseForm must then
    // finish without a diagram to apply anything to.
    auto* d = new TDiag;
    fillYt(*d);
    TfrmApply dialog(nullptr, &units);
    dialog.SetApplyDia(d);
    delete d;  // the diagram goes while the dialog is open
    dialog.CloseForm();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// A diagram of the kind "digital" in a manager with its settings dialog, as the program has one: what
// the manager's command opens the settings dialog for.
struct ManagedDiagram {
    explicit ManagedDiagram(DiagramConstructor make = [](QWidget* p) { return new TestDia(p, kind::kDigital); })
        : multi(&owner) {
        // The registry is global and AddDia(0, ...) builds the diagram through it, so the
        // constructor has to be registered first.
        registerDiagramKind(0, std::move(make));
        owner.resize(800, 600);
        auto* area = new TDiaScroll(&owner);
        area->setGeometry(0, 0, 800, 600);
        multi.setDiaScroll(area);
        // This gives the manager's Diapara command the settings dialog to open.
        installDiagramSettings(multi);
        dia = multi.AddDia(0, true, false);
    }
    ~ManagedDiagram() {
        // The diagrams go first, then the registration is cleared so that a later test does not
        // find this constructor under kind 0.
        multi.FreeListe();
        registerDiagramKind(0, nullptr);
    }
    // Declared before the manager, which is built with its address; members are destroyed in
    // reverse order, so the window also outlives the manager.
    QWidget owner;
    TMultiDia multi;
    TDiaWithTop* dia = nullptr;
};

// The manager's command: nothing while the system is locked, otherwise the dialog on the page asked
// for, and the diagram's list entry follows the header typed.
TEST_F(ApplyDialogTest, TheManagerOpensTheDialogOnlyWhileTheSystemIsOpen) {
    ScopedAccounts accounts;
    ManagedDiagram managed;
    TMultiDia& multi = managed.multi;
    TDiaWithTop* d = managed.dia;
    ASSERT_NE(d, nullptr);

    // Stays -1 as long as no dialog has been answered.
    int shownPage = -1;
    // Diapara does not return until the dialog closes, so the answer is queued beforehand and runs
    // inside the dialog's own event loop.
    const auto answerDialog = [&shownPage] {
        auto* dialog = qobject_cast<TfrmApply*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        shownPage = dialog->pages()->currentIndex();
        dialog->titleEdit()->setText(QStringLiteral("Halle 2"));
        dialog->CloseForm();
    };
    accounts.accounts->open = false;
    QTimer::singleShot(0, answerDialog);
    multi.Diapara(*d, 1);
    // While locked no dialog runs the queued answer, so it is run here. It finds no modal window,
    // and none is left waiting for the second call.
    QCoreApplication::processEvents();
    EXPECT_EQ(shownPage, -1);

    accounts.accounts->open = true;
    QTimer::singleShot(0, answerDialog);
    multi.Diapara(*d, 1);
    EXPECT_EQ(shownPage, 1);
    EXPECT_EQ(d->GetHbText(), QStringLiteral("Halle 2"));
    ASSERT_EQ(multi.names().size(), 1u);
    EXPECT_EQ(multi.names()[0].first, QStringLiteral("Halle 2"));
}

// Opened from the diagram's menu the dialog is filled before it is shown: its line lists show their
// rows whole at first sight, not only after the event loop has come round to widening them.
TEST_F(ApplyDialogTest, TheLineListsShowTheirRowsWholeWhenTheMenuOpensTheDialog) {
    ScopedAccounts accounts;
    ManagedDiagram managed;
    TMultiDia& multi = managed.multi;
    TDiaWithTop* d = managed.dia;
    ASSERT_NE(d, nullptr);
    d->InitAddALine();
    d->AddALine(lines.line(0));
    d->AddALine(lines.line(1));
    d->DoneAddALine();

    QStringList cut;
    // Filled in by the queued answer; 2 at the end proves that the dialog did open, without which
    // an empty list of cut texts would mean nothing.
    int rows = 0;
    // Due before the dialog opens, as anything the program has waiting when the menu is used.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TfrmApply*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        rows = dialog->findChild<foundation::dialogs::TFMODListView*>(QStringLiteral("ZLine"))->Items().Count();
        // The search covers the whole dialog, but only texts in the list named "ZLine" count for
        // this test.
        for (const foundation::text::ui::CutText& c : foundation::text::ui::cutTexts(*dialog))
            if (c.where.contains(QLatin1String("ZLine")))
                cut << QStringLiteral("%1 \"%2\" (%3 of %4 px)").arg(c.where, c.text).arg(c.needed).arg(c.available);
        // The dialog has to be closed here, or Diapara would never return.
        dialog->CloseForm();
    });
    multi.Diapara(*d, 1);
    EXPECT_EQ(rows, 2);
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QStringLiteral("; ")).toStdString();
}

// Cancel gives back what the dialog changed and changes nothing itself: the document is not marked
// changed and a header of the kind's standard text is not renamed after the lines that come back.
// Only a change that Cancel keeps (the header font) marks it.
TEST_F(ApplyDialogTest, CancelMarksTheDocumentChangedOnlyForWhatItKeeps) {
    ScopedAccounts accounts;
    const struct {
        const char* what;
        std::function<void(TfrmApply&)> steps;
        bool changed;
    } cases[] = {
        {"nothing done", [](TfrmApply&) {}, false},
        {"lines and axes changed",
         [this](TfrmApply& dialog) {
             dialog.removeLineAt(0);
             select(*dialog.allLines(), {2, 3});
             dialog.addSelectedLines();
             select(*dialog.axisLines(), {0});
             dialog.assignAxis(3);
         },
         false},
        {"header font changed",
         [](TfrmApply& dialog) {
             QFont font = dialog.font();
             font.setPointSize(17);
             dialog.applyHeaderFont(font);
         },
         true},
    };
    const QString standard = StandardHeaderText(kind::kYt);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A real Y/t diagram, still registered as kind 0, because the lines and axes to be
        // restored need its axes.
        ManagedDiagram managed([](QWidget* p) { return new TDiag(p); });
        auto* d = qobject_cast<TDiag*>(managed.dia);
        ASSERT_NE(d, nullptr);
        fillYt(*d);
        d->SetHbText(standard);  // as a document may hold it
        // Filling the diagram may have marked it changed, so both marks, the diagram's and the
        // manager's, are cleared before the dialog opens.
        d->SetNTS(false);
        managed.multi.SetNTS(false);
        ASSERT_FALSE(managed.multi.NeedToSave());

        // Capturing the case by reference is fine, as the timer runs within Diapara, inside the
        // same pass of the loop.
        QTimer::singleShot(0, [&c] {
            auto* dialog = qobject_cast<TfrmApply*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            c.steps(*dialog);
            dialog->reject();
        });
        managed.multi.Diapara(*d, 0);
        EXPECT_EQ(linesOf(*d), (std::vector<TDLine*>{lines.line(0), lines.line(1)}));
        EXPECT_EQ(d->GetHbText(), standard);
        ASSERT_EQ(managed.multi.names().size(), 1u);
        EXPECT_EQ(managed.multi.names()[0].first, standard);
        // The marks were clear before, so only the dialog can have set this one: true for the
        // header font alone.
        EXPECT_EQ(managed.multi.NeedToSave(), c.changed);
    }
}

}  // namespace
