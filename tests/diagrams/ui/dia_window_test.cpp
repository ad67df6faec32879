/*
 * Tests a diagram window through its stored form, its line list, its painted pixels and its header
 * buttons. The storage tests build byte records from fixtures, change single fields by offset,
 * load them through a memory buffer and compare the window or the bytes it writes back. The list
 * tests watch how often each line is assigned, which shows whether windows take and release lines
 * in step. Painting is checked on images rendered off screen, so the expected pixels depend on the
 * fixed palette from the support code. Button tests catch the messages a click posts, while the
 * bounds tests use program calls and mouse drags.
 */
#include "../line_fixture_list.h"
#include "../record_fixture.h"
#include "dia_ui_support.h"
#include "diagrams/services.h"
#include "diagrams/ui/bitmap_cache.h"
#include "diagrams/ui/colours.h"
#include "diagrams/ui/dia_parts.h"
#include "foundation/app/message_recorder.h"
#include "foundation/controls/speed_buttons.h"
#include "foundation/util/handles.h"
#include "platform/message_target.h"

#include <QApplication>
#include <QBuffer>
#include <QPainter>
#include <QTest>

namespace {

using namespace diagrams;
using namespace diagrams::ui;
using namespace diagrams_test;

class DiaWindow : public DiagramUiTest {};

QByteArray saved(TDiaBasis& window) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    window.SaveToFile(buffer);
    return bytes;
}

// The bytes come by value because QBuffer needs an array it may modify; endPos tells the caller
// where the read stopped.
bool load(TDiaBasis& window, QByteArray bytes, qint64* endPos = nullptr) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const bool ok = window.LoadFromFile(buffer);
    if (endPos)
        *endPos = buffer.pos();
    return ok;
}

TEST_F(DiaWindow, AWindowWithTwoLinesReadsAndWritesItsStoredFormByteForByte) {
    FixtureLines list(2);
    const QByteArray fixture =
        windowRecordFixture() +
        lineRefsFixture(list.line(0)->identity().LineHandle, list.line(1)->identity().LineHandle) +
        headerRecordFixture("IX05/M01 | IX05/M02");
    // 291 bytes of window record, 30 of line references and 523 of header. The references are 6
    // bytes plus 12 per line, so an empty list takes 6.
    ASSERT_EQ(fixture.size(), 291 + 30 + 523);
    TestDia window;
    ASSERT_TRUE(load(window, fixture));
    EXPECT_EQ(window.Diahandle, 7);
    EXPECT_EQ(window.bounds(), (PanelBounds{30, 40, 450, 200}));
    ASSERT_EQ(window.GetLineCount(), 2);
    EXPECT_EQ(window.GettDLineList()[1], list.line(1));
    EXPECT_EQ(window.GetHbText(), QStringLiteral("IX05/M01 | IX05/M02"));
    EXPECT_EQ(window.MorvenauPath, QStringLiteral("C:\\DATA\\A.RLM"));
    EXPECT_TRUE(window.HeaderFont().bold());
    EXPECT_FALSE(window.NeedToSave());
    EXPECT_EQ(saved(window), fixture);
}

TEST_F(DiaWindow, TheOlderReferenceFormResolvesLinesByHandle) {
    FixtureLines list(3);
    // This form is a 16-bit count followed by one 32-bit handle per line: 2 + 2 * 4 = 10 bytes.
    // The handles are stored as third line, then first, so the checks also show that the stored
    // order wins over the list's order.
    QByteArray older(10, '\0');
    poke16(older, 0, 2);
    poke32(older, 2, static_cast<std::uint32_t>(list.line(2)->identity().LineHandle));
    poke32(older, 6, static_cast<std::uint32_t>(list.line(0)->identity().LineHandle));
    TestDia window;
    ASSERT_TRUE(load(window, windowRecordFixture() + older + headerRecordFixture("A")));
    ASSERT_EQ(window.GetLineCount(), 2);
    EXPECT_EQ(window.GettDLineList()[0], list.line(2));
    EXPECT_EQ(window.GettDLineList()[1], list.line(0));
}

TEST_F(DiaWindow, RecordFieldsThatAreNotTakenOrComeFromOlderForms) {
    FixtureLines list(0);
    QByteArray record = windowRecordFixture();
    poke32(record, 5, 0x0000FF);  // background red: not taken
    poke8(record, 25, 1);         // focused: not taken
    poke8(record, 159, 0);
    poke32(record, 160, 0);      // no tag at 160: opens visible
    poke32(record, 49, 0x1234);  // foreign adaptation tag: the defaults
    QByteArray header = headerRecordFixture("Halle 3");
    // Font name and size are in the record, but without the style tag neither is used: the family
    // stays the window's and the size is 9, not 14.
    pokeString(header, 271, "Courier");
    poke16(header, 292, 14);
    poke32(header, 298, 0);  // no style tag: the window's font
    TestDia window;
    // Values set beforehand show that loading resets what the record does not supply: the path
    // becomes empty and the cycle goes from 9 to 1.
    window.MorvenauPath = QStringLiteral("old");
    window.LocalCycle = 9;
    // Two zero bytes are the older reference form with a count of 0, so the header follows
    // directly.
    ASSERT_TRUE(load(window, record + QByteArray(2, '\0') + header));
    EXPECT_EQ(window.BackGroundColor, clBtnFace);
    EXPECT_FALSE(window.focused());
    EXPECT_TRUE(window.isVisibleFlag());
    EXPECT_TRUE(window.MorvenauPath.isEmpty());
    EXPECT_EQ(window.LocalCycle, 1);
    EXPECT_FALSE(window.CalcMean);
    EXPECT_EQ(window.HeaderFont().family(), window.font().family());
    EXPECT_EQ(window.HeaderFont().pointSize(), 9);
    EXPECT_EQ(window.GetHbText(), QStringLiteral("Halle 3"));
}

TEST_F(DiaWindow, ALongFontNameIsStoredCutToTwenty) {
    TestDia window;
    QFont font = window.HeaderFont();
    // 25 letters go in; the first 20, up to the t, are stored.
    font.setFamily(QStringLiteral("Abcdefghijklmnopqrstuvwxy"));
    window.SetHeaderFont(font);
    const QByteArray bytes = saved(window);
    ASSERT_EQ(bytes.size(), 291 + 6 + 523);
    // The header starts after the window record and the empty reference list: 291 + 6 = 297.
    EXPECT_EQ(decodeHeaderRecord(bytes.mid(297)).fontName, QStringLiteral("Abcdefghijklmnopqrst"));
}

TEST_F(DiaWindow, ACutRecordOrAnOversizedCountIsRefusedAndLeavesTheWindowAsItWas) {
    FixtureLines list(2);
    const foundation::app::MessageRecorder messages;
    const QByteArray refs =
        lineRefsFixture(list.line(0)->identity().LineHandle, list.line(1)->identity().LineHandle);
    QByteArray huge = refs;
    // The count sits at offset 4 of the newer reference form; 30000 claims far more entries than
    // the bytes that follow could hold.
    poke16(huge, 4, 30000);
    const QByteArray cases[] = {
        windowRecordFixture().left(200),                                    // cut window record
        windowRecordFixture() + huge + headerRecordFixture("A"),            // count of 30000
        windowRecordFixture() + refs + headerRecordFixture("A").left(400),  // cut header record
    };
    for (const QByteArray& bytes : cases) {
        TestDia window;
        // These bounds differ from the fixture's 30, 40, 450, 200, so a window record applied too
        // early would show.
        window.SetBounds(11, 12, 300, 150);
        const std::int32_t handle = window.Diahandle;
        qint64 end = -1;
        EXPECT_FALSE(load(window, bytes, &end));
        // A refused read puts the device back to where it started, so the caller can go on from a
        // known position.
        EXPECT_EQ(end, 0);
        EXPECT_EQ(window.Diahandle, handle);
        EXPECT_EQ(window.bounds(), (PanelBounds{11, 12, 300, 150}));
        EXPECT_EQ(window.GetLineCount(), 0);
        EXPECT_EQ(list.assigned(0), 0);
        EXPECT_EQ(list.assigned(1), 0);
    }
    EXPECT_EQ(messages.texts(foundation::app::MessageKind::Error).size(), 3);
}

TEST_F(DiaWindow, ListedLinesAreRefusedButMarkTheWindowAndTheStandardHeaderTakesTheLineNames) {
    FixtureLines list(2);
    TestDia window;
    EXPECT_TRUE(window.AddALine(list.line(0)));
    // The first add has already marked the window. Clearing the mark here makes the later check
    // prove that the refused add sets it again.
    window.SetNTS(false);
    EXPECT_FALSE(window.AddALine(list.line(0)));
    EXPECT_TRUE(window.NeedToSave());
    EXPECT_EQ(list.assigned(0), 1);

    TestDia standard;
    // TestDia starts with its kind's standard header, which gives way to the line names; the
    // window below sets its own text first and keeps it.
    standard.SettDLineList({list.line(0), list.line(1)});
    EXPECT_EQ(standard.GetHbText(), QStringLiteral("IX05/M01 | IX05/M02"));

    TestDia own;
    own.SetHbText(QStringLiteral("Kühlhaus"));
    own.SettDLineList({list.line(0), list.line(1)});
    EXPECT_EQ(own.GetHbText(), QStringLiteral("Kühlhaus"));
}

TEST_F(DiaWindow, ALineDestroyedWhileTwoWindowsWithTheSameStoredHandleShowItLeavesBoth) {
    FixtureLines list(2);
    const QByteArray bytes =
        windowRecordFixture() +
        lineRefsFixture(list.line(0)->identity().LineHandle, list.line(1)->identity().LineHandle) +
        headerRecordFixture("A");
    TestDia first;
    TestDia second;
    ASSERT_TRUE(load(first, bytes));
    ASSERT_TRUE(load(second, bytes));
    // Both windows took the same handle from the record, so a removal that looked windows up by
    // handle could miss one of them. Each has to drop the line itself.
    ASSERT_EQ(first.Diahandle, second.Diahandle);
    EXPECT_EQ(list.assigned(0), 2);
    list.destroy(0);
    ASSERT_EQ(first.GetLineCount(), 1);
    ASSERT_EQ(second.GetLineCount(), 1);
    EXPECT_EQ(second.GettDLineList()[0], list.line(1));
}

// ---- painting -----------------------------------------------------------------------------------

TEST_F(DiaWindow, TheRaisedBevelTheFocusFrameAndTheHeaderBand) {
    TestDia window;
    // With no header text, no letters can fall on the pixels probed in the band.
    window.SetHbText(QString());
    window.resize(300, 150);
    window.Framed = true;
    QImage image = window.renderImage();
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::black));  // the frame
    EXPECT_EQ(image.pixelColor(299, 149), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(1, 5), kHighlight);  // raised: light top left
    EXPECT_EQ(image.pixelColor(5, 1), kHighlight);
    EXPECT_EQ(image.pixelColor(298, 40), kShadow);  // shadow bottom right
    EXPECT_EQ(image.pixelColor(40, 148), kShadow);
    EXPECT_EQ(image.pixelColor(3, 100), kButtonFace);  // background
    EXPECT_EQ(image.pixelColor(10, 10), kCaption);     // the header band
    EXPECT_EQ(image.pixelColor(10, 40), kButtonFace);  // below it

    window.DBasisDoSetFocus(true);
    image = window.renderImage();
    // The focus frame is two pixels wide: columns 0 and 1 are yellow, column 2 is not. It covers
    // both the black frame and the bevel.
    for (QPoint p : {QPoint(0, 0), QPoint(1, 1), QPoint(150, 1), QPoint(298, 148), QPoint(299, 70)})
        EXPECT_EQ(image.pixelColor(p), QColor(Qt::yellow)) << p.x() << "," << p.y();
    EXPECT_NE(image.pixelColor(2, 70), QColor(Qt::yellow));

    window.SetPosAndSizeLocked(true);  // the outer bevel goes
    window.DBasisDoSetFocus(false);
    image = window.renderImage();
    EXPECT_EQ(window.BevelOuter, 0);
    // With the outer bevel at 0, the pixel that was light above now shows the plain background.
    EXPECT_EQ(image.pixelColor(1, 5), kButtonFace);
}

TEST_F(DiaWindow, PictureCodes13And14PaintAlike) {
    auto paint = [](int code) {
        QImage image(26, 26, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        BitmapCache().PaintBitmap(p, QRect(0, 0, 26, 26), code);
        return image;
    };
    const QImage a = paint(13);
    EXPECT_EQ(a, paint(14));
    EXPECT_NE(a, paint(12));
    QImage blank(26, 26, QImage::Format_ARGB32);
    blank.fill(Qt::white);
    // Two codes that both painted nothing would also be equal, so the picture is compared with an
    // untouched image too.
    EXPECT_NE(a, blank);
    EXPECT_EQ(paint(21), blank);  // outside 0..20: nothing
    for (int code = 0; code <= 20; ++code)
        EXPECT_FALSE(BitmapCache().picture(code).isNull()) << code;
}

TEST_F(DiaWindow, ANumericAxisFromMinus50To50LabelsNegativeValuesInRed) {
    TXAchse axis;
    axis.setAszeitAchse(false);
    axis.SetNewAbzisse(50, -50);
    QImage image(400, 80, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(9);
    p.setFont(font);
    QRect r(10, 0, 380, 79);
    axis.ReturnCanvasRect(&p, r, false);
    // The axis is drawn from the bottom edge that r has after ReturnCanvasRect, and the pixel scan
    // below starts at the same row.
    axis.DrawDirect(&p, QRect(10, 0, 380, r.bottom()));
    p.end();
    int redLeft = 0, redRight = 0, blackRight = 0;
    for (int y = r.bottom(); y < 80; ++y) {
        for (int x = 0; x < 400; ++x) {
            const QColor c = image.pixelColor(x, y);
            // The thresholds are loose so that the blended edges of smoothed letters still count
            // as red or dark.
            const bool red = c.red() > 150 && c.green() < 100 && c.blue() < 100;
            const bool dark = c.red() < 100 && c.green() < 100 && c.blue() < 100;
            // The axis runs from x 10 (-50) to 390 (50): 0 lies at 200.
            if (red && x < 200)
                ++redLeft;
            // Red counts from 206 and dark from 211, which leaves a margin around the zero at 200
            // so that only labels clearly on the positive side are judged.
            if (red && x > 205)
                ++redRight;
            if (dark && x > 210)
                ++blackRight;
        }
    }
    EXPECT_GT(redLeft, 0);
    EXPECT_EQ(redRight, 0);
    EXPECT_GT(blackRight, 0);
}

// ---- header buttons -----------------------------------------------------------------------------

TEST_F(DiaWindow, TheHeaderButtonsPostCloseZoomAndHideWithTheHandle) {
    platform::MessageTarget target;
    std::vector<std::pair<int, platform::LParam>> got;
    for (int message : {foundation::main_messages::kCloseDiagram, foundation::main_messages::kZoomDiagram,
                        foundation::main_messages::kHideDiagram})
        target.setHandler(message, [&got, message](platform::WParam, platform::LParam l) {
            got.emplace_back(message, l);
            return 0;
        });
    // The main target is shared by the whole program, so the previous one is kept and put back
    // after the clicks.
    const platform::TargetHandle saved = platform::mainMessageTarget();
    platform::setMainMessageTarget(target.handle());
    {
        QWidget parent;
        parent.resize(800, 600);
        TestDia window(&parent);
        window.Diahandle = 4711;
        parent.show();
        window.renderImage();  // places the buttons
        for (auto* button : {window.closeButton(), window.zoomButton(), window.minimizeButton()}) {
            ASSERT_TRUE(button->isVisibleTo(&window));
            QTest::mouseClick(button, Qt::LeftButton);
        }
        // The clicks only post their messages; the handlers run when the event queue is worked off
        // here, while the window still exists.
        QCoreApplication::processEvents();
    }
    platform::setMainMessageTarget(saved);
    ASSERT_EQ(got.size(), 3u);
    // The entries follow the order of the clicks, and each carries the window's handle 4711 as its
    // LParam.
    EXPECT_EQ(got[0], std::make_pair(foundation::main_messages::kCloseDiagram, platform::LParam{4711}));
    EXPECT_EQ(got[1], std::make_pair(foundation::main_messages::kZoomDiagram, platform::LParam{4711}));
    EXPECT_EQ(got[2], std::make_pair(foundation::main_messages::kHideDiagram, platform::LParam{4711}));
}

TEST_F(DiaWindow, EnlargeAndRestoreButtonsSwapWhenTheWindowExactlyFillsItsArea) {
    QWidget parent;
    parent.resize(800, 600);
    TestDia window(&parent);
    parent.show();
    window.MakeLarge();
    EXPECT_EQ(window.geometry(), QRect(0, 0, 800, 600));
    EXPECT_TRUE(window.restoreButton()->isVisibleTo(&window));
    EXPECT_FALSE(window.zoomButton()->isVisibleTo(&window));
    // One pixel less in width, 799 instead of 800, is enough to bring the zoom button back.
    window.SetBounds(0, 0, 799, 600);
    EXPECT_FALSE(window.restoreButton()->isVisibleTo(&window));
    EXPECT_TRUE(window.zoomButton()->isVisibleTo(&window));
}

TEST_F(DiaWindow, PositionAndSizeLockKeepsTheBoundsAgainstProgramAndMouse) {
    QWidget parent;
    parent.resize(800, 600);
    TestDia window(&parent);
    window.SetBounds(100, 100, 300, 200);
    window.SetPosAndSizeLocked(true);
    window.SetBounds(10, 10, 500, 300);
    EXPECT_EQ(window.bounds(), (PanelBounds{100, 100, 300, 200}));
    // The window is 300 by 200, so (150, 100) is its middle and would move it by 100 and 80; x 298
    // in the next drag lies two pixels inside the right edge and would widen it.
    drag(&window, QPoint(150, 100), QPoint(250, 180));  // a move
    drag(&window, QPoint(298, 100), QPoint(350, 100));  // the right edge
    EXPECT_EQ(window.bounds(), (PanelBounds{100, 100, 300, 200}));
    window.SetPosAndSizeLocked(false);
    // Unlocking gives back what the lock took away: the raised outer bevel and the ability to be
    // sized.
    EXPECT_EQ(window.BevelOuter, 2);
    EXPECT_TRUE(window.Sizeable);
}

}  // namespace
