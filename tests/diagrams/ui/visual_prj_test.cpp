// The visualisation project: its stored block byte for byte, loading untrusted blocks, screen
// selection and deletion, placing items at the visible corner, a status-square row placed through its
// settings dialog, and the square pop-ups' expiry.
#include "diagrams/ui/visual/visual_prj.h"

#include "../line_fixture_list.h"
#include "../visual/bitmap_fixture.h"
#include "dia_ui_support.h"
#include "diagrams/ui/items/bar_display.h"
#include "diagrams/ui/items/led_display.h"
#include "diagrams/ui/items/square_row.h"
#include "diagrams/ui/items/text_panel.h"
#include "diagrams/ui/items/wind_rose.h"
#include "diagrams/ui/visual/square_apply_dialog.h"
#include "diagrams/visual/visual_block.h"
#include "foundation/app/global_notify.h"
#include "foundation/app/message_recorder.h"
#include "foundation/controls/od_tree_view.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/time/rlm.h"
#include "foundation/util/handles.h"
#include "measuring/line/dline.h"

#include <QBuffer>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <optional>

namespace {

using namespace diagrams;
using namespace diagrams::ui;
using namespace diagrams_test;
using foundation::controls::TODCustomTreeView;

// Counts the events of one type that a widget receives while it lives.
class EventCounter : public QObject {
public:
    // Installs itself on the target. The count belongs to the caller and must outlive this object;
    // Qt drops the filter when the counter is destroyed, so counting stops at the end of its
    // scope.
    EventCounter(QObject& target, QEvent::Type type, int& count) : type_(type), count_(count) {
        target.installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == type_)
            ++count_;
        return false;
    }

private:
    QEvent::Type type_;
    int& count_;
};

// Builds the project on a real window: the screen tree on the left, the scrolled panel with the
// picture label on the right. Each caption the project reports is appended to captions, so back()
// is the latest one.
class VisualPrjTest : public DiagramUiTest {
protected:
    void SetUp() override {
        DiagramUiTest::SetUp();
        hostWindow = std::make_unique<QWidget>();
        QWidget& host = *hostWindow;
        host.resize(420, 320);
        scroll = new QScrollArea(&host);
        scroll->setGeometry(100, 0, 320, 320);
        // The scroll area takes over the panel, and the picture and the tree have parents too, so
        // destroying hostWindow frees them all.
        panel = new QWidget;
        scroll->setWidget(panel);
        picture = new QLabel(panel);
        tree = new TODCustomTreeView(&host);
        tree->setGeometry(0, 0, 100, 320);
        prj = std::make_unique<tVisualPrj>(*scroll, *picture, *panel, *tree,
                                           [this](const QString& caption) { captions.push_back(caption); });
        messages.emplace();
        host.show();
    }
    void TearDown() override {
        // The project was given references to the widgets, so it goes before the window that owns
        // them. The recorder goes last of the three and still catches messages from both.
        prj.reset();
        hostWindow.reset();
        messages.reset();
        // Takes out the clock a test may have set, so that the next one does not run on a stopped
        // time.
        foundation::time::rlm().setClockForTesting({});
        DiagramUiTest::TearDown();
    }
    QByteArray save() {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        EXPECT_TRUE(prj->SaveToFile(out));
        return out.data();
    }
    // Clears the project first, so what is counted afterwards comes from the bytes alone. Returns
    // what LoadFromFile says about the block and keeps the stream position in loadedUpTo, which
    // shows how far the block was read.
    bool load(QByteArray bytes) {
        prj->Neu();
        QBuffer in(&bytes);
        in.open(QIODevice::ReadOnly);
        const bool whole = prj->LoadFromFile(in);
        loadedUpTo = in.pos();
        return whole;
    }
    // Screen 1: display, square row with two lines, text panel; screen 2: wind rose and bar.
    void fillTwoScreens() {
        prj->AddDrawing(QStringLiteral("/pics/hall.jpg"), QStringLiteral("Halle"));
        prj->setVisual(0);
        prj->AddALine(lines.line(0), false);
        // True places the row without opening its settings dialog; its lines are then added
        // between InitAddALine and DoneAddALine.
        auto* row = qobject_cast<tSquareView*>(prj->AddSquareView(true)->view.data());
        row->InitAddALine();
        row->AddALine(lines.line(1));
        row->AddALine(lines.line(2));
        row->DoneAddALine();
        prj->addSimpleView(lines.line(2), false);
        prj->AddDrawing(QStringLiteral("/pics/yard.bmp"), QStringLiteral("Hof"));
        prj->setVisual(1);
        prj->addRosenDia(lines.line(1), false);
        prj->addVisuBalken(lines.line(0), false);
    }
    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    FixtureLines lines{3};
    std::unique_ptr<QWidget> hostWindow;
    QScrollArea* scroll = nullptr;
    QWidget* panel = nullptr;
    QLabel* picture = nullptr;
    TODCustomTreeView* tree = nullptr;
    std::unique_ptr<tVisualPrj> prj;
    std::vector<QString> captions;
    std::optional<foundation::app::MessageRecorder> messages;
    qint64 loadedUpTo = 0;
    QTemporaryDir dir;
};

TEST_F(VisualPrjTest, TheEmptyProjectAndOneScreenWithATextPanelAsStoredBytes) {
    // The empty block is six bytes: the four-byte tag B9BC52FA and a screen count of 0 in two
    // bytes.
    EXPECT_EQ(save(), QByteArray::fromHex("B9BC52FA0000"));
    EXPECT_TRUE(load(QByteArray::fromHex("B9BC52FA0000")));
    EXPECT_EQ(prj->getScreenCount(), 0);

    prj->AddDrawing(QStringLiteral("/pics/hall.jpg"), QStringLiteral("Halle"));
    prj->setVisual(0);
    VisualItemRecord* item = prj->addSimpleView(lines.line(0), false);
    ASSERT_TRUE(item);
    QBuffer own;
    own.open(QIODevice::WriteOnly);
    item->view->SaveToFile(own);
    const QByteArray bytes = save();
    QByteArray expected = QByteArray::fromHex("B9BC52FA0100");
    // Two text fields of 256 bytes each, made of a length byte, the text and zeros: 1 + 14 + 241
    // for the path, 1 + 5 + 250 for the name.
    expected += QByteArray("\x0e/pics/hall.jpg") + QByteArray(241, '\0') + QByteArray("\x05Halle") + QByteArray(250, '\0');
    // The item count in two bytes, then the item: four zero bytes and its kind 0x103, low byte
    // first. The handle of its line and the block the view writes itself follow below.
    expected += QByteArray::fromHex("0100" "00000000" "03010000");
    const std::int32_t handle = TDLineView(*lines.line(0)).LineHandle();
    expected += QByteArray(reinterpret_cast<const char*>(&handle), 4) + own.data();
    EXPECT_EQ(bytes, expected);
    EXPECT_FALSE(prj->NeedToSave());
}

TEST_F(VisualPrjTest, TwoScreensWithAllFiveKindsSaveLoadAndSaveByteForByte) {
    fillTwoScreens();
    const QByteArray first = save();
    ASSERT_TRUE(load(first));
    // The position equals the length: the load consumed the block to its last byte, so data stored
    // behind it would be read from the right place.
    EXPECT_EQ(loadedUpTo, first.size());
    ASSERT_EQ(prj->getScreenCount(), 2);
    EXPECT_EQ(prj->getVisualScreenInfo(0)->GetCount(), 3);
    EXPECT_EQ(prj->getVisualScreenInfo(1)->GetCount(), 2);
    const tVisualScreenInfo* screen1 = prj->getVisualScreenInfo(0);
    EXPECT_TRUE(qobject_cast<tVisLed*>(screen1->item(0).view.data()));
    EXPECT_TRUE(qobject_cast<tSquareView*>(screen1->item(1).view.data()));
    EXPECT_EQ(screen1->item(1).view->GetLineCount(), 2);
    EXPECT_TRUE(qobject_cast<TSimpleDigiPanel*>(screen1->item(2).view.data()));
    EXPECT_TRUE(qobject_cast<TWindrose*>(prj->getVisualScreenInfo(1)->item(0).view.data()));
    EXPECT_TRUE(qobject_cast<TVisuBar*>(prj->getVisualScreenInfo(1)->item(1).view.data()));
    // The last screen is shown and selected; items of the other screen stay hidden.
    EXPECT_EQ(prj->currentScreen(), prj->getVisualScreenInfo(1));
    ASSERT_TRUE(tree->GetCurrentItem());
    EXPECT_EQ(tree->GetCurrentItem()->Text, QStringLiteral("Hof"));
    EXPECT_EQ(captions.back(), QStringLiteral("Hof:  yard.bmp"));
    EXPECT_TRUE(prj->getVisualScreenInfo(1)->item(0).view->isVisible());
    EXPECT_FALSE(screen1->item(0).view->isVisible());
    EXPECT_FALSE(prj->NeedToSave());
    EXPECT_EQ(save(), first);
}

TEST_F(VisualPrjTest, PopupsAreNotStoredAndAnUnknownKindLoadsAsATextPanel) {
    prj->AddDrawing(QStringLiteral("/pics/a.bmp"), QStringLiteral("A"));
    prj->setVisual(0);
    // This row belongs to no screen; it only gives the pop-up a square to stand at. It lives on
    // the stack with the panel as parent, and Qt takes it out of the panel's children when it is
    // destroyed, before the panel goes.
    tSquareView row(panel);
    prj->svDblClick(row, 0, *lines.line(0));
    ASSERT_EQ(prj->getVisualScreenInfo(0)->GetCount(), 1);
    const QByteArray popupsOnly = save();
    // 6 bytes of block head, 512 for the screen's two text fields and 2 for its item count make
    // 520. The stored count is 0 although the screen holds one pop-up.
    EXPECT_EQ(popupsOnly.size(), 6 + 512 + 2);
    EXPECT_EQ(popupsOnly.right(2), QByteArray::fromHex("0000"));

    prj->Neu();
    prj->AddDrawing(QStringLiteral("/pics/a.bmp"), QStringLiteral("A"));
    prj->setVisual(0);
    prj->AddALine(lines.line(0), false);
    QByteArray bytes = save();
    // Offset 524: 6 + 512 + 2 lead to the first item and 4 more to its kind. Only the low byte
    // changes; the next one stays 0x01.
    bytes[6 + 512 + 2 + 4] = 0x7f;  // kind 0x17f
    ASSERT_TRUE(load(bytes));
    ASSERT_EQ(prj->getVisualScreenInfo(0)->GetCount(), 1);
    EXPECT_TRUE(qobject_cast<TSimpleDigiPanel*>(prj->getVisualScreenInfo(0)->item(0).view.data()));
}

TEST_F(VisualPrjTest, UntrustedBlocksAreRefusedCleanly) {
    // No tag: the stream stays where it was and the project keeps its screens.
    prj->AddDrawing(QStringLiteral("/pics/a.bmp"), QStringLiteral("A"));
    QByteArray other = QByteArray::fromHex("0102030405060708");
    QBuffer in(&other);
    in.open(QIODevice::ReadOnly);
    // True although nothing was loaded: a block without the tag counts as absent, not as damaged.
    // LoadFromFile is called directly because load() would first clear the screen whose survival
    // is checked.
    EXPECT_TRUE(prj->LoadFromFile(in));
    EXPECT_EQ(in.pos(), 0);
    EXPECT_EQ(prj->getScreenCount(), 1);
    EXPECT_FALSE(prj->partlyRead());

    // Screen count 30000 without the bytes for them.
    EXPECT_FALSE(load(QByteArray::fromHex("B9BC52FA3075") + QByteArray(1000, '\0')));
    EXPECT_EQ(prj->getScreenCount(), 0);
    EXPECT_TRUE(prj->partlyRead());
    EXPECT_EQ(messages->texts(foundation::app::MessageKind::Log).size(), 1);

    // Cut inside the bar's own block: the screens read so far stay, the bar is not kept and holds
    // no line, and a new document forgets the damage.
    prj->Neu();
    EXPECT_FALSE(prj->partlyRead());
    fillTwoScreens();
    const QByteArray whole = save();
    // Neu drops the filled screens and with them their hold on the lines. The counts must be back
    // at 0 here, or those after the load would prove nothing.
    prj->Neu();
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(lines.assigned(i), 0) << i;
    // The bar was placed last and is stored last, so a cut of 40 bytes from the end hits it and
    // leaves the items before it whole.
    EXPECT_FALSE(load(whole.left(whole.size() - 40)));
    ASSERT_EQ(prj->getScreenCount(), 2);
    EXPECT_EQ(prj->getVisualScreenInfo(0)->GetCount(), 3);
    EXPECT_EQ(prj->getVisualScreenInfo(1)->GetCount(), 1);
    EXPECT_TRUE(prj->partlyRead());
    EXPECT_EQ(prj->currentScreen(), prj->getVisualScreenInfo(1));
    // Line 0: the display only (the cut bar went); line 1: the row and the rose; line 2: row and panel.
    EXPECT_EQ(lines.assigned(0), 1);
    EXPECT_EQ(lines.assigned(1), 2);
    EXPECT_EQ(lines.assigned(2), 2);
}

TEST_F(VisualPrjTest, LoadingRaisesTheHandleCounterAboveTheLoadedItems) {
    prj->AddDrawing(QStringLiteral("/pics/a.bmp"), QStringLiteral("A"));
    prj->setVisual(0);
    // The higher handle comes first, so a load that went by the last item would set the counter to
    // 13 instead of 41.
    prj->addSimpleView(lines.line(0), false)->view->Diahandle = 40;
    prj->addSimpleView(lines.line(1), false)->view->Diahandle = 12;
    const QByteArray bytes = save();
    // The counter starts below both stored handles; after the load it must stand at 40 + 1 = 41.
    foundation::util::SetDiaHandleTo(5);
    ASSERT_TRUE(load(bytes));
    EXPECT_EQ(prj->getVisualScreenInfo(0)->item(0).view->Diahandle, 40);
    EXPECT_EQ(foundation::util::GetActuelDiaHandle(), 41);
    // A higher counter is not lowered (the load's new windows took handles from it first).
    foundation::util::SetDiaHandleTo(100);
    ASSERT_TRUE(load(bytes));
    EXPECT_EQ(foundation::util::GetActuelDiaHandle(), 102);
    foundation::util::SetDiaHandleTo(100);
    prj->AdjustToHighestDiaHandle();
    EXPECT_EQ(foundation::util::GetActuelDiaHandle(), 100);
    // A counter equal to a loaded handle would hand it out again.
    foundation::util::SetDiaHandleTo(40);
    prj->AdjustToHighestDiaHandle();
    EXPECT_EQ(foundation::util::GetActuelDiaHandle(), 41);
}

TEST_F(VisualPrjTest, APopupStandsAboveItsSquareAndClosesTwoSecondsAfterTheLastInput) {
    auto clock = std::chrono::system_clock::time_point(std::chrono::seconds(1'700'000'000));
    // The lambda reads clock by reference, so each clock += below moves the time the project sees,
    // without any waiting.
    foundation::time::rlm().setClockForTesting([&clock] { return clock; });
    prj->AddDrawing(QStringLiteral("/pics/a.bmp"), QStringLiteral("A"));
    prj->setVisual(0);
    auto* row = qobject_cast<tSquareView*>(prj->AddSquareView(true)->view.data());
    row->InitAddALine();
    for (int i = 0; i < 3; ++i)
        row->AddALine(lines.line(i));
    row->DoneAddALine();
    row->SetBounds(50, 200, row->width(), row->height());

    prj->svDblClick(*row, 2, *lines.line(2));
    const tVisualScreenInfo* screen = prj->getVisualScreenInfo(0);
    ASSERT_EQ(screen->GetCount(), 2);
    const VisualItemRecord& popup = screen->item(1);
    auto* display = qobject_cast<tVisLed*>(popup.view.data());
    ASSERT_TRUE(display);
    // Square 2 starts at 50 + 2 * 30 = 110 and the pop-up one pixel to its left, at 109. Its
    // height is taken off the row's top, 200, so its bottom edge meets the row.
    EXPECT_EQ(display->pos(), QPoint(50 + 2 * 30 - 1, 200 - display->height()));
    EXPECT_EQ(QPoint(popup.left, popup.top), display->pos());
    EXPECT_FALSE(display->ShowHeader());
    EXPECT_FALSE(display->Moveable);
    EXPECT_TRUE(tVisualScreenInfo::isPopup(popup));
    EXPECT_TRUE(prj->popupsActive());

    // Input keeps it open: a click and a key, each a second apart.
    for (int i = 0; i < 2; ++i) {
        clock += std::chrono::seconds(1);
        if (i == 0)
            QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(5, 5));
        else
            QTest::keyClick(panel, Qt::Key_A);
        prj->TempListWalkThough();
        EXPECT_EQ(screen->GetCount(), 2) << i;
    }
    // Second 3, one after the key press: still open. Second 4 below is two after it and the walk
    // closes the pop-up, so reaching the limit is enough, without passing it.
    clock += std::chrono::seconds(1);
    prj->TempListWalkThough();
    EXPECT_EQ(screen->GetCount(), 2);
    clock += std::chrono::seconds(1);
    prj->TempListWalkThough();
    EXPECT_EQ(screen->GetCount(), 1);
    EXPECT_FALSE(prj->popupsActive());
}

// The operator's way to a row while measuring: the command places the row and opens its settings,
// a double click there takes one line, OK waits for the running cycle; the row then stands at the
// visible corner with that line's square, painted anew in the colours of each new sample.
TEST_F(VisualPrjTest, ARowPlacedThroughItsSettingsShowsTheChosenLinesSquareInItsState) {
    foundation::app::CreateGlobalNotify();
    auto* hub = foundation::app::GlobalNotify();
    lines.line(1)->kanalRecord()->setUpperLimit(30);
    lines.line(1)->SetSignChar(QStringLiteral("RL"));
    prj->AddDrawing(QStringLiteral("/pics/a.bmp"), QStringLiteral("A"));
    prj->setVisual(0);
    // The opener is one static function shared by all projects, so the old one is kept and put
    // back right after the placing; otherwise later tests would open this dialog.
    const tVisualPrj::SquareDialog saved = tVisualPrj::squareDialog();
    tVisualPrj::squareDialog() = [](TDiaBasis& row, int page) {
        TfrmSquareApply dialog(row.window());
        dialog.SetApplyDia(&row);
        dialog.SetTab(page);
        dialog.exec();
    };
    hub->SetSteuerCallMessung(true);
    // Must be set up before AddSquareView(false): that call does not return while the modal dialog
    // is open, and this callback is what works the dialog.
    dialogs_test::whenModal([hub](QWidget* w) {
        auto* dialog = qobject_cast<TfrmSquareApply*>(w);
        if (!dialog) {
            // Another window is closed as well as reported; left open, it would keep the modal
            // call waiting and the test would hang.
            ADD_FAILURE() << "another window opened: " << w->objectName().toStdString();
            w->close();
            return;
        }
        QListWidgetItem* item = dialog->allLines()->item(1);
        dialog->allLines()->setCurrentItem(item);
        emit dialog->allLines()->itemDoubleClicked(item);
        QTest::mouseClick(dialog->findChild<QWidget*>(QStringLiteral("OKBtn")), Qt::LeftButton);
        hub->SetSteuerCallMessung(false);  // the cycle ends; the dialog's poll closes it
    });
    VisualItemRecord* record = prj->AddSquareView(false);
    tVisualPrj::squareDialog() = saved;
    ASSERT_TRUE(record);
    auto* row = qobject_cast<tSquareView*>(record->view.data());
    ASSERT_TRUE(row);
    EXPECT_EQ(row->GettDLineList(), std::vector<measuring::line::TDLine*>{lines.line(1)});
    EXPECT_TRUE(row->isVisible());
    EXPECT_EQ(row->geometry(), QRect(0, 0, 31, 30));

    // Each sample reaches the screen as a paint of the row; the colour is read in the middle of the
    // square's filled part, away from the sign.
    int paints = 0;
    EventCounter counter(*row, QEvent::Paint, paints);
    auto afterSample = [&](std::int32_t time, double value) {
        // Taken anew for each sample: the grab() at the end of the previous call paints the row as
        // well and must not be counted for this one.
        const int before = paints;
        addSample(*lines.line(1), time, value);
        // No event loop runs at this point, so posted events, repaints among them, have to be sent
        // by hand.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents();
        // grab() draws the row afresh, so its colour alone would not prove that the window was
        // repainted; the paint count does.
        EXPECT_GT(paints, before) << value;
        return row->grab().toImage();
    };
    EXPECT_EQ(row->grab().toImage().pixelColor(4, 26), kButtonFace) << "no samples yet";
    constexpr std::int32_t t0 = 800 * 86400;
    EXPECT_EQ(afterSample(t0, 40).pixelColor(4, 26), QColor(255, 0, 0));  // above the upper limit
    EXPECT_EQ(afterSample(t0 + 60, 20).pixelColor(4, 26), kButtonFace);
    const QImage red = afterSample(t0 + 120, 41);
    EXPECT_EQ(red.pixelColor(4, 26), QColor(255, 0, 0));
    // The sign in white on the red square.
    bool signShown = false;
    // The font decides which pixels of the sign are white, so the search covers the square's inner
    // field, x 2 to 28 and y 8 to 23, and ends at the first hit.
    for (int y = 8; y < 24 && !signShown; ++y)
        for (int x = 2; x < 29 && !signShown; ++x)
            signShown = red.pixelColor(x, y) == QColor(Qt::white);
    EXPECT_TRUE(signShown);
}

TEST_F(VisualPrjTest, DeletingScreensShowsTheFirstLeftAndTheLastClearsPictureAndCaption) {
    const diagrams::visual::test::BitmapSpec spec{2, 2, 24, 0, {}, {}, {{1}, {2}}};
    const QString path = writeFile(QStringLiteral("a.bmp"), diagrams::visual::test::makeBitmap(spec));
    for (const char* name : {"A", "B", "C"})
        prj->AddDrawing(path, QString::fromLatin1(name));
    // Lower-case b finds B: names are compared without regard to case, here and in DeleteADrawing
    // below.
    prj->setVisualByName(QStringLiteral("b"));
    EXPECT_EQ(captions.back(), QStringLiteral("B:  a.bmp"));
    EXPECT_FALSE(picture->pixmap().isNull());
    // Removes B from A, B, C. The first screen left, A, takes over, not the neighbour C.
    prj->DeleteCurrent();
    EXPECT_EQ(prj->currentScreen(), prj->getVisualScreenInfo(0));
    EXPECT_EQ(captions.back(), QStringLiteral("A:  a.bmp"));
    EXPECT_EQ(tree->GetCurrentItem()->Text, QStringLiteral("A"));
    // Deleting another screen keeps the current one.
    prj->DeleteADrawing(QStringLiteral("c"));
    EXPECT_EQ(prj->currentScreen()->GetName(), QStringLiteral("A"));
    prj->DeleteCurrent();
    EXPECT_EQ(prj->currentScreen(), nullptr);
    EXPECT_EQ(captions.back(), QString());
    EXPECT_TRUE(picture->pixmap().isNull());
    EXPECT_TRUE(prj->NeedToSave());
}

TEST_F(VisualPrjTest, ClosingAnItemLeavesTheChangedFlagAsTheMeasurementsLinesSay) {
    prj->AddDrawing(QStringLiteral("/pics/a.bmp"), QStringLiteral("A"));
    prj->setVisual(0);
    const std::int32_t withLines = prj->addSimpleView(lines.line(0), false)->view->Diahandle;
    const std::int32_t second = prj->addSimpleView(nullptr, false)->view->Diahandle;
    prj->SetNeedToSave(false);
    prj->DeleteView(withLines);
    EXPECT_TRUE(prj->NeedToSave());
    {
        // With a fixture list of no lines, the same call leaves the flag false, even though
        // SetNTS(true) comes just before it.
        FixtureLines none{0};
        prj->SetNeedToSave(false);
        prj->SetNTS(true);
        prj->DeleteView(second);
        EXPECT_FALSE(prj->NeedToSave());
    }
    EXPECT_EQ(prj->getVisualScreenInfo(0)->GetCount(), 0);
}

TEST_F(VisualPrjTest, ItemsStackAtTheVisibleTopLeftOfTheScrolledPanel) {
    // 3000 bytes a row are 1000 pixels of 3 bytes at 24 bits. That is a multiple of 4, so the
    // bitmap rows need no padding.
    std::vector<std::vector<std::uint8_t>> rows(800, std::vector<std::uint8_t>(3000, 0x80));
    const QString path = writeFile(QStringLiteral("big.bmp"),
                                   diagrams::visual::test::makeBitmap({1000, 800, 24, 0, {}, {}, rows}));
    prj->AddDrawing(path, QStringLiteral("Big"));
    prj->setVisual(0);
    EXPECT_EQ(panel->size(), QSize(1000, 800));
    EXPECT_EQ(picture->geometry(), QRect(1, 1, 1000, 800));
    QTest::qWait(0);
    // The offset is read, not taken as (0, 0). A scrolled panel has negative coordinates in the
    // viewport, and their amounts are the visible corner in the panel's own coordinates.
    const QPoint unscrolled(std::abs(panel->x()), std::abs(panel->y()));
    EXPECT_EQ(prj->addSimpleView(nullptr, false)->view->pos(), unscrolled);
    scroll->horizontalScrollBar()->setValue(150);
    scroll->verticalScrollBar()->setValue(100);
    EXPECT_EQ(panel->pos(), QPoint(-150, -100));
    // With the panel at (-150, -100), its point (150, 100) lies in the corner of the view. Both
    // new items go there, the second on top of the first.
    EXPECT_EQ(prj->AddALine(lines.line(0), false)->view->pos(), QPoint(150, 100));
    EXPECT_EQ(prj->addRosenDia(lines.line(1), false)->view->pos(), QPoint(150, 100));
}

TEST_F(VisualPrjTest, ScreenshotOfAJpegScreenWithOneItemOfEachKind) {
    QImage image(300, 220, QImage::Format_RGB32);
    for (int y = 0; y < 220; ++y)
        for (int x = 0; x < 300; ++x)
            image.setPixel(x, y, qRgb(120 + x / 5, 160 + y / 5, 200));
    // The upper-case ending checks that a JPEG is recognised whatever the case of its file name.
    const QString path = dir.filePath(QStringLiteral("hall.JPG"));
    ASSERT_TRUE(image.save(path, "JPEG", 90));
    prj->AddDrawing(path, QStringLiteral("Halle"));
    prj->setVisual(0);
    EXPECT_EQ(captions.back(), QStringLiteral("Halle:  hall.JPG"));
    // New items all land on the visible corner; place spreads them out at their own size so that
    // the screenshot shows each one.
    auto place = [](VisualItemRecord* r, int x, int y) { r->view->SetBounds(x, y, r->view->width(), r->view->height()); };
    place(prj->AddALine(lines.line(0), false), 10, 10);
    auto* row = prj->AddSquareView(true);
    auto* squares = row->view.data();
    squares->InitAddALine();
    squares->AddALine(lines.line(1));
    squares->AddALine(lines.line(2));
    squares->DoneAddALine();
    place(row, 10, 120);
    place(prj->addSimpleView(lines.line(2), false), 180, 10);
    place(prj->addRosenDia(lines.line(1), false), 120, 140);
    place(prj->addVisuBalken(lines.line(0), false), 230, 90);
    EXPECT_FALSE(picture->pixmap().isNull());
    dialogs_test::saveScreenshot(hostWindow.get(), QStringLiteral("picture_screen_items"));
}

}  // namespace
