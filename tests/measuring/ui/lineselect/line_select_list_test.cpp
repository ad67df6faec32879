// The line selection list in dialogs, offscreen: column layouts kept per dialog and the standard
// layout (a damaged one left for the standard), the fold-away tool bar on a test clock, heading clicks,
// check boxes and texts.
#include "measuring/ui/lineselect/line_select_list.h"

#include "foundation/app/user_messages.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/text/lang.h"
#include "foundation/text/ui/cut_texts.h"
#include "measuring/lineselect/header_save.h"
#include "measuring/lineselect/header_state_check.h"
#include "measuring/lineselect/line_columns.h"
#include "measuring/lineselect/selection_lines.h"
#include "measuring/ui/lineselect/list_glyphs.h"

#include <QApplication>
#include <QDialog>
#include <QEnterEvent>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QItemSelectionModel>
#include <QPainter>
#include <QPalette>
#include <QStringList>
#include <QStyle>
#include <QStyleOption>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace measuring;
using namespace measuring::lineselect;

namespace {

// A dialog holding one line list named name.
struct ListDialog {
    explicit ListDialog(const QString& name) {
        dialog = std::make_unique<QDialog>();
        dialog->resize(620, 240);
        list = new TVNLineSelectList(dialog.get());
        list->setObjectName(name);
        auto* layout = new QVBoxLayout(dialog.get());
        layout->setContentsMargins(4, 4, 4, 4);
        layout->addWidget(list);
    }
    void open() {
        dialog->show();
        EXPECT_TRUE(list->layoutLoaded());
    }
    int width(int column) const { return list->tree()->header()->sectionSize(column); }
    void setWidth(int column, int pixels) { list->tree()->header()->resizeSection(column, pixels); }

    std::unique_ptr<QDialog> dialog;
    TVNLineSelectList* list;
};

// Every test starts with no layout store and no ".hed" file, and runs its timers by hand.
class LineSelectList : public ::testing::Test {
protected:
    LineSelectList() {
        dialogs_test::ensureApplication();
        qputenv("VRG_PROGRAM_DIR", folder.path().toUtf8());
        FreeHeaderSaveClass();
        QFile::remove(THeaderSaveClass::HeaderFileName());
    }
    ~LineSelectList() override {
        FreeHeaderSaveClass();
        qunsetenv("VRG_PROGRAM_DIR");
    }

    static void enter(QWidget* w) {
        QEnterEvent event(QPointF(5, 2), QPointF(5, 2), QPointF(5, 2));
        QCoreApplication::sendEvent(w, &event);
    }
    static void leave(QWidget* w) {
        QEvent event(QEvent::Leave);
        QCoreApplication::sendEvent(w, &event);
    }

    QTemporaryDir folder;
    dialogs_test::ManualTimers timers;
    measuring::testing::SelectionLines lines;
};

TEST_F(LineSelectList, DialogsKeepTheirOwnLayoutsUntilOneIsSavedAsStandard) {
    {
        ListDialog a(QStringLiteral("ListA"));
        a.open();
        // Nothing stored and no standard yet: this list's layout became the standard and its own.
        EXPECT_EQ(a.list->layoutKey(), QStringLiteral("QDialogTVNLineSelectListListA"));
        ASSERT_NE(HeaderSaveClass().FindByName(kGlobalHeaderName), nullptr);
        ASSERT_NE(HeaderSaveClass().FindByName(a.list->layoutKey()), nullptr);
        a.setWidth(3, 300);
        ListDialog b(QStringLiteral("ListB"));
        b.open();
        EXPECT_EQ(b.width(3), 250);  // the standard
        b.setWidth(0, 160);
    }  // both store their layouts as they go

    ListDialog a(QStringLiteral("ListA"));
    ListDialog b(QStringLiteral("ListB"));
    a.open();
    b.open();
    EXPECT_EQ(a.width(3), 300);
    EXPECT_EQ(a.width(0), lineColumns()[0].width);
    EXPECT_EQ(b.width(3), 250);
    EXPECT_EQ(b.width(0), 160);

    // Save as standard in A, through its tool bar: B shows the standard at once.
    a.list->SetToolbarAutoHide(false);
    QTest::mouseClick(a.list->toolbar()->button(hbSetAsStandardVisible), Qt::LeftButton);
    EXPECT_EQ(b.width(3), 300);
    EXPECT_EQ(b.width(0), lineColumns()[0].width);
    EXPECT_EQ(a.width(3), 300);
    // The earlier layouts are forgotten: the standard and each list's copy of it.
    EXPECT_EQ(HeaderSaveClass().GetCount(), 3);

    // Reset changes only its own list.
    a.setWidth(1, 50);
    b.setWidth(1, 200);
    b.list->ResetToStandard();
    // The standard's width, or its heading's when that needs more: a column never cuts its heading.
    EXPECT_EQ(b.width(1), std::max(120, b.list->tree()->header()->sectionSizeHint(1)));
    EXPECT_EQ(a.width(1), 50);

    // A list that never stored a layout opens with the standard.
    ListDialog c(QStringLiteral("ListC"));
    c.open();
    EXPECT_EQ(c.width(3), 300);
}

TEST_F(LineSelectList, ADamagedLayoutOfTheListOpensTheStandardAtOnce) {
    QByteArray own;
    {
        ListDialog a(QStringLiteral("ListA"));
        a.open();
        a.setWidth(3, 300);
        a.list->SetAsStandard();
        a.setWidth(3, 180);
        own = a.list->tree()->header()->saveState();
        EXPECT_TRUE(headerStateFits(own, kColumnCount));
        // What Qt writes for the list moved, hidden and sorted is taken as it is too.
        ListDialog b(QStringLiteral("ListB"));
        b.open();
        QHeaderView* header = b.list->tree()->header();
        header->moveSection(0, 4);
        header->hideSection(2);
        header->setSortIndicator(1, Qt::DescendingOrder);
        EXPECT_TRUE(headerStateFits(header->saveState(), kColumnCount));
    }
    FreeHeaderSaveClass();
    // No moved or hidden sections: the section count stands at byte 74 (see header_state_check.h).
    ASSERT_EQ(own.mid(21, 16), QByteArray(16, '\0'));
    const QString key = QStringLiteral("QDialogTVNLineSelectListListA");
    for (const QByteArray& damaged :
         {QByteArray(own).replace(74, 4, QByteArray::fromHex("7fffffff")),
          QByteArray(own).replace(74, 4, QByteArray::fromHex("00000009")), own.left(60)}) {
        const std::vector<THeaderSaveRec> stored = readHedBytes([] {
            QFile file(THeaderSaveClass::HeaderFileName());
            EXPECT_TRUE(file.open(QIODevice::ReadOnly));
            return file.readAll();
        }());
        std::vector<THeaderSaveRec> records;
        for (const THeaderSaveRec& r : stored)
            records.push_back(r.name == key ? THeaderSaveRec{key, damaged} : r);
        {
            QFile file(THeaderSaveClass::HeaderFileName());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(hedBytes(records));
        }
        QStringList logged;
        const foundation::app::ScopedMessageReceiver receiver(
            [&logged](const foundation::app::UserMessage& m) { logged << m.text; });
        {
            ListDialog a(QStringLiteral("ListA"));
            a.open();
            EXPECT_EQ(a.width(3), 300) << "the standard";
        }
        EXPECT_EQ(logged.size(), 1);
        FreeHeaderSaveClass();
    }
}

TEST_F(LineSelectList, ToolBarButtonsTheirPlacesAndVisibleOptions) {
    ListDialog d(QStringLiteral("Bar"));
    TVNToolbar* bar = d.list->toolbar();
    d.list->SetHeaderButtonVisibleOptions(kAllHeaderButtons & ~hbSet(hbSetAsStandardVisible));
    d.open();
    EXPECT_EQ(bar->height(), TVNToolbar::kFoldedHeight);
    EXPECT_FALSE(bar->button(hbShowHeaderVisible)->isVisibleTo(bar));

    d.list->SetToolbarAutoHide(false);  // unfolds at once
    EXPECT_EQ(bar->height(), TVNToolbar::kUnfoldedHeight);
    const int lefts[] = {2, 45, 21, 65, bar->width() - 21, 89, 113, 132};
    for (int i = 0; i < kToolbarButtonCount; ++i) {
        SCOPED_TRACE(i);
        TMySpeedButton* b = bar->button(static_cast<THeaderButtonVisibleOption>(i));
        EXPECT_EQ(b->geometry(), QRect(lefts[i], 1, 19, 19));
        EXPECT_EQ(b->isVisibleTo(bar), i != hbSetAsStandardVisible);
    }

    d.list->SetTopDelta(3);
    EXPECT_EQ(bar->button(hbCheckAllVisible)->y(), 4);
    d.list->SetTopDelta(4);  // ignored
    EXPECT_EQ(d.list->TopDelta(), 3);
    EXPECT_EQ(bar->button(hbPushPinVisible)->y(), 4);

    d.list->SetMultiSelect(false);
    EXPECT_FALSE(bar->button(hbSelectAllVisible)->isEnabled());
    EXPECT_EQ(d.list->tree()->selectionMode(), QAbstractItemView::SingleSelection);

    // Glyphs as one value: assigning copies all of them into the other list's tool bar.
    ListDialog other(QStringLiteral("Other"));
    QImage strip(32, 16, QImage::Format_RGB32);
    strip.fill(Qt::red);
    TCustomListGlyphs glyphs(*d.list->toolbar());
    glyphs.SetCheckAllSelectedGlyph(strip);
    glyphs.SetCheckAllSelectedNumGlyphs(1);
    other.list->SetListGlyphs(d.list->ListGlyphs());
    EXPECT_EQ(other.list->ListGlyphs().CheckAllSelectedGlyph().convertToFormat(strip.format()), strip);
    EXPECT_EQ(other.list->ListGlyphs().CheckAllSelectedNumGlyphs(), 1);
    EXPECT_EQ(other.list->ListGlyphs().ToggleAutoHideGlyph(), d.list->ListGlyphs().ToggleAutoHideGlyph());
}

TEST_F(LineSelectList, TheBarUnfoldsAQuarterSecondAfterTheMouseEntersAndFoldsAfterItLeaves) {
    ListDialog d(QStringLiteral("Timers"));
    d.open();
    TVNToolbar* bar = d.list->toolbar();
    ASSERT_TRUE(bar->AutoHide());

    enter(bar);
    timers.advance(249);
    EXPECT_EQ(bar->height(), TVNToolbar::kFoldedHeight);
    timers.advance(1);
    EXPECT_EQ(bar->height(), TVNToolbar::kUnfoldedHeight);
    EXPECT_TRUE(bar->button(hbCheckAllVisible)->isVisibleTo(bar));

    leave(bar);
    timers.advance(249);
    EXPECT_EQ(bar->height(), TVNToolbar::kUnfoldedHeight);
    enter(bar->button(hbResetSortVisible));  // onto a button: the bar stays
    timers.advance(500);
    EXPECT_EQ(bar->height(), TVNToolbar::kUnfoldedHeight);
    leave(bar);
    timers.advance(250);
    EXPECT_EQ(bar->height(), TVNToolbar::kFoldedHeight);
    EXPECT_FALSE(bar->button(hbCheckAllVisible)->isVisibleTo(bar));

    // Pinned: the bar stays open when the mouse leaves.
    enter(bar);
    timers.advance(250);
    QTest::mouseClick(bar->button(hbPushPinVisible), Qt::LeftButton);
    EXPECT_FALSE(bar->AutoHide());
    leave(bar);
    timers.advance(1000);
    EXPECT_EQ(bar->height(), TVNToolbar::kUnfoldedHeight);
    // Unpinned again: folding resumes.
    QTest::mouseClick(bar->button(hbPushPinVisible), Qt::LeftButton);
    EXPECT_TRUE(bar->AutoHide());
    leave(bar);
    timers.advance(250);
    EXPECT_EQ(bar->height(), TVNToolbar::kFoldedHeight);
}

// A stored width is the least: a column whose width the layout keeps too narrow for its rows (the
// report's channel choice showed "IX291 M10..." at its first width) grows to its widest text.
TEST_F(LineSelectList, AColumnGrowsOverItsStoredWidthToItsWidestText) {
    {
        ListDialog first(QStringLiteral("Report"));
        first.open();
        first.setWidth(3, 30);
    }  // the layout holds the narrow width
    ListDialog d(QStringLiteral("Report"));
    d.list->SetSourceLineList(&lines.source);
    d.open();
    QApplication::processEvents();
    EXPECT_GT(d.width(3), 30);
    const std::vector<foundation::text::ui::CutText> cuts = foundation::text::ui::cutTexts(*d.dialog);
    for (const foundation::text::ui::CutText& cut : cuts)
        ADD_FAILURE() << cut.where.toStdString() << ": " << cut.text.toStdString();
}

TEST_F(LineSelectList, HeadingsChecksAndTextsInTheWindow) {
    ListDialog d(QStringLiteral("Window"));
    TVNLineSelectList& list = *d.list;
    LineList chosen{lines.line(2)};
    int destChanged = 0;
    std::vector<TDLine*> current;
    list.DestChanged = [&](TVNLineSelectList&) { ++destChanged; };
    list.OnOneLineChanged = [&](TVNLineSelectList&, TDLine& l) { current.push_back(&l); };
    list.SetSourceLineList(&lines.source);
    list.SetDestLineList(&chosen);
    d.open();
    QTreeView* tree = list.tree();
    QHeaderView* header = tree->header();

    // The check boxes under the mouse: a refused check leaves the box empty, an accepted one is told.
    std::vector<std::pair<TDLine*, bool>> checks;
    std::vector<TDLine*> clicked;
    list.OnCouldCheckIt = [&](TVNLineSelectList&, TDLine& l) { return &l != lines.line(0); };
    list.OnOnelineChecked = [&](TVNLineSelectList&, TDLine& l, bool on) { checks.push_back({&l, on}); };
    list.OnOneLineClicked = [&](TVNLineSelectList&, TDLine& l) { clicked.push_back(&l); };
    const auto clickBox = [&](int row) {
        const QRect cell = tree->visualRect(list.model()->index(row, kMainColumn));
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 10, cell.center().y()));
    };
    clickBox(0);
    clickBox(1);
    EXPECT_EQ(list.model()->isChecked(0), false);
    EXPECT_EQ(list.model()->isChecked(1), true);
    EXPECT_EQ(checks, (std::vector<std::pair<TDLine*, bool>>{{lines.line(1), true}}));
    EXPECT_EQ(clicked, (std::vector<TDLine*>{lines.line(0), lines.line(1)}));
    EXPECT_EQ(destChanged, 1);
    destChanged = 0;
    current.clear();

    // A click on a heading sorts; a second one flips; the arrow shows the model's direction.
    const auto clickHeading = [&](int column) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 10, header->height() / 2));
    };
    clickHeading(0);
    EXPECT_EQ(lines.rowOrder(*list.model()), (std::vector<int>{1, 2, 0, 3, 4}));
    clickHeading(0);
    EXPECT_EQ(lines.rowOrder(*list.model()), (std::vector<int>{4, 3, 0, 2, 1}));
    EXPECT_EQ(header->sortIndicatorSection(), 0);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
    list.toolbar()->button(hbResetSortVisible)->click();
    EXPECT_EQ(lines.rowOrder(*list.model()), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(header->sortIndicatorSection(), -1);

    // Select all and check all marked through the tool bar: one DestChanged, the last line current.
    list.toolbar()->button(hbSelectAllVisible)->click();
    EXPECT_EQ(current, (std::vector<TDLine*>{lines.line(4)}));
    list.toolbar()->button(hbCheckAllVisible)->click();  // no veto asked
    EXPECT_EQ(destChanged, 1);
    EXPECT_EQ(list.GetCheckCount(), 5);
    list.ApplyListUpdates();
    EXPECT_EQ(chosen.size(), 5u);

    // The show-header button hides and shows the headings.
    list.ShowHeaderClick();
    EXPECT_FALSE(list.ListHeaderVisible());
    list.ShowHeaderClick();
    EXPECT_TRUE(list.ListHeaderVisible());

    // A text handler re-labels the headings and hints at once.
    list.SetOnGetText([](int id, const QString& name) {
        return id == 0 && name == QLatin1String("StResVNTDim") ? QStringLiteral("Unit")
               : name == QLatin1String("StResVNTSortRemove") ? QStringLiteral("No sorting")
                                                             : name;
    });
    EXPECT_EQ(list.model()->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Unit"));
    EXPECT_EQ(list.toolbar()->button(hbResetSortVisible)->toolTip(), QStringLiteral("No sorting"));
}

// The header's font and the tool bar's colour start as the list's own and follow what a dialog sets.
// A check box or a column heading as a style draws it for the list's tree.
QImage drawnCheck(const QStyle& style, const QTreeView& tree, bool checked) {
    QImage image(13, 13, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter p(&image);
    QStyleOptionViewItem option;
    option.initFrom(&tree);
    option.rect = image.rect();
    option.state |= checked ? QStyle::State_On : QStyle::State_Off;
    style.drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &option, &p, &tree);
    return image;
}

QImage drawnHeading(const QStyle& style, const QHeaderView& header) {
    QImage image(60, 20, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter p(&image);
    QStyleOptionHeader option;
    option.initFrom(&header);
    option.rect = image.rect();
    style.drawControl(QStyle::CE_HeaderSection, &option, &p, &header);
    return image;
}

int pixelsOf(const QImage& image, QRgb colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == colour ? 1 : 0;
    return n;
}

TEST_F(LineSelectList, TheLookSettingsAreTheListsAndCanBeSet) {
    ListDialog d(QStringLiteral("Look"));
    TVNLineSelectList& list = *d.list;
    EXPECT_EQ(list.HeaderFont().family(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(list.HeaderFont().pixelSize(), 11);
    EXPECT_EQ(list.ToolbarColor(), list.palette().color(QPalette::Button));
    EXPECT_EQ(list.CheckImageKind(), CheckImage::Modern);
    EXPECT_EQ(list.ColumnHeaderStyle(), HeaderStyle::FlatButtons);

    QFont bold(QStringLiteral("Arial"));
    bold.setPixelSize(14);
    bold.setBold(true);
    list.SetHeaderFont(bold);
    list.SetToolbarColor(QColor(0xAA, 0xEF, 0xF2));
    EXPECT_EQ(list.tree()->header()->font(), bold);
    EXPECT_EQ(list.toolbar()->palette().color(QPalette::Button), QColor(0xAA, 0xEF, 0xF2));
    // The folded bar paints in its colour.
    d.open();
    const QImage bar = list.toolbar()->grab().toImage();
    EXPECT_EQ(QColor(bar.pixel(bar.width() - 3, bar.height() / 2)), QColor(0xAA, 0xEF, 0xF2));

    // Check boxes and headings: the program style's own, or drawn flat by the list.
    QTreeView& tree = *list.tree();
    QHeaderView& header = *tree.header();
    const QStyle& program = *QApplication::style();
    const QPalette& palette = tree.palette();
    struct Case {
        const char* name;
        CheckImage check;
        HeaderStyle heading;
    };
    const Case cases[] = {
        {"the settings at start", CheckImage::Modern, HeaderStyle::FlatButtons},
        {"flat check boxes, raised headings", CheckImage::Flat, HeaderStyle::Buttons},
        {"both flat", CheckImage::Flat, HeaderStyle::FlatButtons},
        {"both the program style's", CheckImage::Modern, HeaderStyle::Buttons},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list.SetCheckImageKind(c.check);
        list.SetColumnHeaderStyle(c.heading);
        EXPECT_EQ(list.CheckImageKind(), c.check);
        EXPECT_EQ(list.ColumnHeaderStyle(), c.heading);
        ASSERT_EQ(header.style(), tree.style()) << "the tree and its header draw alike";
        const QStyle& style = *tree.style();
        for (const bool checked : {false, true}) {
            SCOPED_TRACE(checked ? "checked" : "unchecked");
            const QImage box = drawnCheck(style, tree, checked);
            if (c.check == CheckImage::Modern) {
                EXPECT_EQ(box, drawnCheck(program, tree, checked));
                continue;
            }
            EXPECT_EQ(box.pixel(0, 6), palette.color(QPalette::Dark).rgb()) << "a thin frame";
            EXPECT_EQ(box.pixel(12, 6), palette.color(QPalette::Dark).rgb());
            EXPECT_EQ(box.pixel(2, 2), palette.color(QPalette::Base).rgb()) << "a white box";
            const int tick = pixelsOf(box, palette.color(QPalette::Text).rgb());
            if (checked)
                EXPECT_GE(tick, 8);
            else
                EXPECT_EQ(tick, 0);
        }
        const QImage heading = drawnHeading(style, header);
        if (c.heading == HeaderStyle::Buttons) {
            EXPECT_EQ(heading, drawnHeading(program, header));
            continue;
        }
        EXPECT_EQ(heading.pixel(30, 10), palette.color(QPalette::Button).rgb());
        EXPECT_EQ(heading.pixel(0, 0), palette.color(QPalette::Button).rgb()) << "no raised edge";
        EXPECT_EQ(heading.pixel(59, 10), palette.color(QPalette::Mid).rgb()) << "the line between headings";
        EXPECT_EQ(heading.pixel(30, 19), palette.color(QPalette::Mid).rgb());
        // The shown header: the first heading's top row, above its text, in the button colour.
        const QImage shown = header.grab().toImage();
        EXPECT_EQ(shown.pixelColor(header.sectionViewportPosition(0) + 3, 0),
                  header.palette().color(QPalette::Button));
    }
}

TEST_F(LineSelectList, ScreenshotOfAListWithItsToolBarAndALineDestroyedMeanwhile) {
    ListDialog d(QStringLiteral("Shot"));
    TVNLineSelectList& list = *d.list;
    LineList chosen{lines.line(0), lines.line(3)};
    list.SetSourceLineList(&lines.source);
    list.SetDestLineList(&chosen);
    list.SetToolbarAutoHide(false);
    list.SetOnGetText([](int id, const QString& name) { return foundation::text::GetText(id, name); });
    d.open();
    list.tree()->selectionModel()->select(list.model()->index(2, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    dialogs_test::saveScreenshot(d.dialog.get(), QStringLiteral("line_select_list"));

    lines.lines[3].reset();
    EXPECT_EQ(list.tree()->model()->rowCount(), 4);
    EXPECT_EQ(list.GetCheckCount(), 1);
    const QString path = dialogs_test::saveScreenshot(d.dialog.get(), QStringLiteral("line_select_list_line_gone"));
    EXPECT_TRUE(QFile::exists(path));
}

}  // namespace
