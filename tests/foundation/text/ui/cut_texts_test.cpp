// The cut-text check on small windows: what it finds (a caption wider than its widget, a column
// narrower than a row), what it lets pass (a whole text, an elided text offered whole as a tool
// tip, hidden widgets), and the widgets that size themselves for their texts (the date and time
// picker in a layout, a line list that widens its columns).

#include "foundation/text/ui/cut_texts.h"

#include "foundation/controls/column_fit.h"
#include "foundation/controls/od_list_view.h"
#include "foundation/controls/od_tree_view.h"
#include "foundation/controls/tab_columns.h"
#include "foundation/dialogs/fm_od_list_view.h"
#include "foundation/dialogs/null_picker.h"
#include "foundation/text/ui/widget_fixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QTreeWidget>

using foundation::text::ui::CutText;
using foundation::text::ui::cutTexts;

namespace {

QStringList whereOf(const std::vector<CutText>& cuts) {
    QStringList out;
    for (const CutText& c : cuts)
        out << c.where;
    return out;
}

QTreeWidget* channelList(QWidget* parent, int width) {
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QStringLiteral("lvChannels"));
    list->setColumnCount(2);
    list->setHeaderLabels({QStringLiteral("Kanal"), QStringLiteral("Einheit")});
    list->setRootIsDecorated(false);
    list->setColumnWidth(0, width);
    list->addTopLevelItem(new QTreeWidgetItem({QStringLiteral("IX01/Kühlraum Nordseite"), QStringLiteral("°C")}));
    return list;
}

}  // namespace

TEST(CutTexts, FindsCutCaptionsAndColumnsAndPassesWholeOrOfferedTexts) {
    catalogue_test::ensureApplication();
    QDialog window;
    window.resize(400, 300);
    auto* cut = new QLabel(QStringLiteral("Warnmeldeunterdrückung in Sekunden:"), &window);
    cut->setObjectName(QStringLiteral("lblCut"));
    cut->setGeometry(0, 0, 40, 20);
    auto* whole = new QLabel(QStringLiteral("Ok"), &window);
    whole->setObjectName(QStringLiteral("lblWhole"));
    whole->setGeometry(0, 30, 100, 20);
    auto* offered = new QLabel(QStringLiteral("Kühl…"), &window);
    offered->setObjectName(QStringLiteral("lblOffered"));
    offered->setToolTip(QStringLiteral("Kühlraum Nordseite"));
    offered->setGeometry(0, 60, 40, 20);
    auto* hidden = new QLabel(QStringLiteral("Ein langer verborgener Text"), &window);
    hidden->setGeometry(0, 90, 20, 20);
    hidden->hide();
    channelList(&window, 30)->setGeometry(0, 120, 400, 150);
    window.show();

    EXPECT_EQ(whereOf(cutTexts(window)),
              (QStringList{QStringLiteral("lblCut"), QStringLiteral("lvChannels column 0 heading"),
                           QStringLiteral("lvChannels column 0 row 0")}));
}

TEST(CutTexts, AListThatKeepsItsColumnsWideEnoughIsNeverCut) {
    catalogue_test::ensureApplication();
    QDialog window;
    auto* layout = new QHBoxLayout(&window);
    QTreeWidget* list = channelList(&window, 30);
    layout->addWidget(list);
    foundation::controls::keepColumnsWideEnough(*list);
    window.resize(500, 200);
    window.show();
    EXPECT_GE(list->columnWidth(0), 30) << "the set width stays the least";
    EXPECT_TRUE(cutTexts(window).empty()) << whereOf(cutTexts(window)).join(", ").toStdString();

    list->addTopLevelItem(new QTreeWidgetItem({QStringLiteral("IX291/Lager Halle 3 hinten links"), QString()}));
    QApplication::processEvents();
    EXPECT_TRUE(cutTexts(window).empty()) << "a row added later widens the column again";

    // Short headings over an empty list: the headings alone set the widths.
    auto* alarms = new QTreeWidget(&window);
    alarms->setObjectName(QStringLiteral("ListBox1"));
    alarms->setHeaderLabels({QStringLiteral("Nr."), QStringLiteral("Art"), QStringLiteral("Zeit"),
                             QStringLiteral("Kanal"), QStringLiteral("Wert")});
    for (int c = 0; c < alarms->columnCount(); ++c)
        alarms->setColumnWidth(c, 1);
    layout->addWidget(alarms);
    foundation::controls::keepColumnsWideEnough(*alarms);
    window.resize(900, 200);
    QApplication::processEvents();
    EXPECT_TRUE(cutTexts(window).empty()) << whereOf(cutTexts(window)).join(", ").toStdString();
}

TEST(CutTexts, TheDateAndTimePickerTakesTheRoomOfBothItsParts) {
    catalogue_test::ensureApplication();
    QDialog window;
    auto* layout = new QHBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Start der Speicherung:"), &window));
    auto* picker = new foundation::dialogs::TVNRLMDateTimePicker(&window);
    picker->setObjectName(QStringLiteral("dtpStart"));
    layout->addWidget(picker, 1);
    window.adjustSize();
    window.show();
    EXPECT_TRUE(cutTexts(window).empty()) << whereOf(cutTexts(window)).join(", ").toStdString();
}

// The window manager cuts a title at the window's width, less its icon and buttons.
TEST(CutTexts, ATitleLongerThanTheWindowIsCutThereAndAShortOneIsNot) {
    catalogue_test::ensureApplication();
    const QString title = QStringLiteral("Bitte wählen Sie die Led-Anzeige, die Sie hinzufügen möchten");
    struct Case {
        int width;
        bool cut;
    };
    for (const Case c : {Case{200, true}, Case{700, false}}) {
        QDialog window;
        window.setObjectName(QStringLiteral("frmLedSelect"));
        window.setWindowTitle(title);
        window.resize(c.width, 100);
        window.show();
        EXPECT_EQ(whereOf(cutTexts(window)),
                  c.cut ? QStringList{QStringLiteral("frmLedSelect title")} : QStringList{})
            << c.width << " px";
    }
}

// The owner-drawn lists cut a cell with "..." at its column and offer no tool tip.
TEST(CutTexts, AnOwnerDrawnListIsCutWhereAColumnIsNarrowerThanARow) {
    catalogue_test::ensureApplication();
    struct Case {
        int nameWidth;
        QStringList cut;
    };
    for (const Case& c : {Case{40, {QStringLiteral("lvLines column 1 row 0")}}, Case{220, {}}}) {
        QDialog window;
        window.resize(400, 200);
        auto* list = new foundation::controls::TODListView(&window);
        list->setObjectName(QStringLiteral("lvLines"));
        list->setGeometry(0, 0, 400, 200);
        list->Columns().Add(QString(), 30);
        list->Columns().Add(QString(), c.nameWidth);
        list->Items().Add(QStringLiteral("1\tm_IX01/Kühlraum Nordseite"));
        window.show();
        EXPECT_EQ(whereOf(cutTexts(window)), c.cut) << c.nameWidth << " px";
    }
}

// The owner-drawn lists draw a text glyph by glyph, a few pixels wider than the font's measure of the
// whole text: a column as wide as that measure (plus the cell's margins) shows "Kühlra..." although the
// list has room to spare, and the check finds it; a column as wide as the drawn text is not cut.
TEST(CutTexts, AnOwnerDrawnColumnIsJudgedByTheWidthItsTextIsDrawnWith) {
    catalogue_test::ensureApplication();
    const QString name = QStringLiteral("IX01/Kühlraum");
    const QString sensor = QStringLiteral("Kühlraum");
    QDialog window;
    window.resize(500, 200);
    auto* list = new foundation::controls::TODListView(&window);
    list->setObjectName(QStringLiteral("ZLine"));
    list->setGeometry(0, 0, 500, 200);
    list->Items().Add(name + QLatin1Char('\t') + sensor);
    const QFontMetrics font(list->font());
    list->Columns().Add(QString(), font.horizontalAdvance(name) + 12);
    list->Columns().Add(QString(), font.horizontalAdvance(sensor) + 12);
    window.show();
    ASSERT_GT(list->drawnTextWidth(name), font.horizontalAdvance(name)) << "the fixture's font draws wider";
    EXPECT_EQ(whereOf(cutTexts(window)),
              (QStringList{QStringLiteral("ZLine column 0 row 0"), QStringLiteral("ZLine column 1 row 0")}));

    list->Columns().SetWidth(0, list->drawnTextWidth(name) + 12);
    list->Columns().SetWidth(1, list->drawnTextWidth(sensor) + 12);
    EXPECT_EQ(whereOf(cutTexts(window)), QStringList());
}

// The line lists widen a column to its widest row: to the width the row's text is drawn with.
TEST(CutTexts, ALineListWidenedToItsRowsShowsThemWhole) {
    catalogue_test::ensureApplication();
    QDialog window;
    window.resize(900, 200);
    auto* list = new foundation::dialogs::TFMODListView(&window);
    list->setObjectName(QStringLiteral("All_Lines"));
    list->setGeometry(0, 0, 900, 200);
    for (const std::int16_t width : foundation::dialogs::TFMODListView::kDefaultWidths)
        list->Columns().Add(QString(), width);
    list->Items().Add(QStringLiteral("IX01/Kühlraum\tKühlraum\t°C\tKühlraum Nordseite\tIX1 M01"));
    list->Items().Add(QStringLiteral("m_IX01/Kühlraum\tKühlraum\t°C\tKühlraum Nordseite\tIX1 M101"));
    list->Items().Add(QStringLiteral("IX291/M01\tERROR NO SENSOR\t°C\tLager\tIX291 M01"));
    list->widenColumnsToRows();
    window.show();
    EXPECT_EQ(whereOf(cutTexts(window)), QStringList());
}

// A list of TAB-separated line rows is out of line where a long name pushes the fields after it to
// the next tab stop ("IX291/Lager Lager °C L"); in columns as wide as their widest fields it is not.
TEST(CutTexts, TabSeparatedRowsAreJudgedForFieldsOutOfLine) {
    catalogue_test::ensureApplication();
    const QStringList rows{QStringLiteral("IX01/Kühlraum\tKühlraum\t°C\tKühlraum Nordseite"),
                           QStringLiteral("IX291/Lager\tLager\t°C\tLager"),
                           QStringLiteral("m_IX291/Lager\tLager\t°C\tLager")};
    for (const bool columns : {false, true}) {
        SCOPED_TRACE(columns);
        QDialog window;
        window.resize(500, 200);
        auto* list = new QListWidget(&window);
        list->setObjectName(QStringLiteral("All_Lines"));
        list->setGeometry(0, 0, 500, 200);
        if (columns)
            foundation::controls::showTabFieldsInColumns(*list);
        list->addItems(rows);
        window.show();
        EXPECT_EQ(whereOf(cutTexts(window)),
                  columns ? QStringList() : QStringList{QStringLiteral("All_Lines row 1 field 1")});
        if (!columns)
            continue;
        // A row added later widens its column again.
        list->addItem(QStringLiteral("IX291/Lager Halle 3 hinten links\tLager\t°C\tLager"));
        EXPECT_EQ(whereOf(cutTexts(window)), QStringList());
    }
}

// A tree's first column is as wide as its levels, images and labels are drawn: a tree that sizes its
// column to its rows cuts none of them.
TEST(CutTexts, ATreeThatSizesItsColumnToItsRowsIsNeverCut) {
    catalogue_test::ensureApplication();
    QDialog window;
    window.resize(300, 200);
    auto* tree = new foundation::controls::TODCustomTreeView(&window);
    tree->setObjectName(QStringLiteral("PictureScreenTree"));
    tree->setGeometry(0, 0, 300, 200);
    foundation::controls::TODTreeViewItem* hall = tree->AddItem(nullptr, QStringLiteral("Halle"));
    tree->AddItem(hall, QStringLiteral("Kühlraum Nordseite"));
    tree->FullExpand(hall);
    window.show();
    EXPECT_EQ(whereOf(cutTexts(window)), QStringList());
}
