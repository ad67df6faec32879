/*
 * Exercises TFlatBitBtn and what it draws with: the presets that SetKind applies, the arithmetic
 * of CalcButtonLayout, and the glyph images that buttons share through TGlyphCache. The tests set
 * a button up through its setters and then read back its properties or its pixels, from glyphImage
 * for the glyph alone or from grab for the whole face. Key and enter events are sent straight to
 * the button, so no real mouse or keyboard is needed. Glyph lists are reached through one shared
 * cache instance, so the sharing test measures against the number of lists it finds at its start.
 */
#include "foundation/dialogs/flat_bit_btn.h"

#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/dialogs/help_topic.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>

namespace foundation::dialogs {
namespace {

using K = TBitBtnWithColorKind;

class FlatBitBtn : public ::testing::Test {
protected:
    // Widgets, and the palette colours the tests compare with, need a QApplication, so it has to
    // exist before the first test body builds a button.
    static void SetUpTestSuite() { dialogs_test::ensureApplication(); }
};

// One SetKind call has to bring caption, modal result, default and cancel flags and a glyph.
// bkAbort has the same caption as bkCancel, but its modal result is 3 instead of 2 and it is no
// cancel button. bkHelp and bkClose carry modal result 0.
TEST_F(FlatBitBtn, StockKindsSetCaptionModalResultDefaultAndCancel) {
    struct Case {
        K kind;
        const char* caption;
        int modalResult;
        bool isDefault, isCancel;
    };
    const Case cases[] = {
        {K::bkOK, "OK", 1, true, false},
        {K::bkCancel, "Abbrechen", 2, false, true},
        {K::bkHelp, "&Hilfe", 0, false, false},
        {K::bkYes, "&Ja", 6, true, false},
        {K::bkNo, "&Nein", 7, false, true},
        {K::bkClose, "S&chliessen", 0, false, false},
        {K::bkAbort, "Abbrechen", 3, false, false},
        {K::bkRetry, "&Wiederholen", 4, false, false},
        {K::bkIgnore, "&Ignorieren", 5, false, false},
        {K::bkAll, "&Alle", 8, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        TFlatBitBtn button;
        button.SetKind(c.kind);
        EXPECT_EQ(button.text(), QString::fromUtf8(c.caption));
        EXPECT_EQ(button.ModalResult(), c.modalResult);
        EXPECT_EQ(button.Default(), c.isDefault);
        EXPECT_EQ(button.Cancel(), c.isCancel);
        // The number of images decides how the disabled look is made: stock kinds have two, while
        // a glyph with one image is embossed, as DisabledImagesAreRecolouredOrEmbossed shows.
        EXPECT_EQ(button.NumGlyphs(), 2);
        EXPECT_EQ(button.Kind(), c.kind);
        EXPECT_FALSE(button.glyphImage(TFlatBitBtn::gsUp).isNull());
    }
}

TEST_F(FlatBitBtn, ChangingWhatAStockKindSetsFallsBackToCustom) {
    // Each change departs from what bkOK sets (modal result 1, default, not cancel, stock glyph),
    // because setting a value the kind already has would not show the fallback.
    const std::function<void(TFlatBitBtn&)> changes[] = {
        [](TFlatBitBtn& b) { b.SetModalResult(5); },
        [](TFlatBitBtn& b) { b.SetDefault(false); },
        [](TFlatBitBtn& b) { b.SetCancel(true); },
        [](TFlatBitBtn& b) {
            QImage own(16, 16, QImage::Format_ARGB32);
            own.fill(Qt::red);
            b.SetGlyph(own);
        },
    };
    for (const auto& change : changes) {
        // A fresh button for each change shows that every one of them is enough by itself.
        TFlatBitBtn button;
        button.SetKind(K::bkOK);
        change(button);
        EXPECT_EQ(button.Kind(), K::bkCustom);
        // Modal result 1 is the value bkOK had, so putting it back does not bring the stock kind
        // back either.
        button.SetModalResult(1);  // the kind stays custom
        EXPECT_EQ(button.Kind(), K::bkCustom);
    }
}

// Worked through for the first row: glyph, spacing and caption take 16 + 4 + 40 = 60 of 100, the
// remaining 40 is halved, so the glyph starts at 10 + 20 = 30 and the caption at 30 + 16 + 4 = 50.
// Across the layout direction each part is centred by itself: 5 + (30 - 16) / 2 = 12 for the glyph
// and 5 + (30 - 12) / 2 = 14 for the caption.
TEST_F(FlatBitBtn, LayoutOfGlyphAndCaption) {
    struct Case {
        TButtonLayout layout;
        // Margin runs from the glyph's side of the face to the glyph, spacing from glyph to
        // caption; -1 leaves the value to the layout. With both at -1 the free 100 - 56 = 44 is
        // split in three, 14 each, giving 24 and 54. With margin 5 and spacing -1 the caption is
        // centred in the 79 behind the glyph: 31 + 19 = 50.
        int margin, spacing;
        QSize glyph, caption;
        // Right-to-left mirrors the sides: blGlyphLeft then gives the same points as blGlyphRight,
        // with the glyph at 110 - 5 - 16 = 89 and the caption at 89 - 4 - 40 = 45.
        bool rtl;
        QPoint glyphAt, captionAt;
    };
    // Face 100 x 30 at (10, 5).
    const Case cases[] = {
        {TButtonLayout::blGlyphLeft, -1, 4, {16, 16}, {40, 12}, false, {30, 12}, {50, 14}},
        {TButtonLayout::blGlyphLeft, -1, -1, {16, 16}, {40, 12}, false, {24, 12}, {54, 14}},
        {TButtonLayout::blGlyphLeft, 5, -1, {16, 16}, {40, 12}, false, {15, 12}, {50, 14}},
        {TButtonLayout::blGlyphRight, 5, 4, {16, 16}, {40, 12}, false, {89, 12}, {45, 14}},
        {TButtonLayout::blGlyphLeft, 5, 4, {16, 16}, {40, 12}, true, {89, 12}, {45, 14}},
        {TButtonLayout::blGlyphTop, -1, 4, {16, 16}, {40, 8}, false, {52, 6}, {40, 26}},
        {TButtonLayout::blGlyphBottom, 2, 4, {16, 16}, {40, 8}, false, {52, 17}, {40, 5}},
        {TButtonLayout::blGlyphLeft, -1, 4, {0, 0}, {40, 12}, false, {40, 20}, {40, 14}},  // no glyph: no
                                                                                           // spacing
    };
    for (const Case& c : cases) {
        const ButtonPlacement p =
            CalcButtonLayout(QRect(10, 5, 100, 30), c.glyph, c.caption, c.layout, c.margin, c.spacing, c.rtl);
        EXPECT_EQ(p.glyph, c.glyphAt) << static_cast<int>(c.layout) << " " << c.margin << " " << c.spacing;
        EXPECT_EQ(p.caption, c.captionAt)
            << static_cast<int>(c.layout) << " " << c.margin << " " << c.spacing;
    }
}

TEST_F(FlatBitBtn, DisabledImagesAreRecolouredOrEmbossed) {
    TFlatBitBtn button;
    button.SetKind(K::bkOK);
    const QImage disabled = button.glyphImage(TFlatBitBtn::gsDisabled);
    const QColor light = button.palette().color(QPalette::Light),
                 dark = button.palette().color(QPalette::Dark);
    // Every pixel is sorted into one of three colours. This needs light, dark and face to differ
    // from each other, since a pixel that matched two of them would be counted twice and spoil the
    // sum below.
    int lights = 0, darks = 0, faces = 0;
    for (int y = 0; y < disabled.height(); ++y) {
        for (int x = 0; x < disabled.width(); ++x) {
            const QRgb c = disabled.pixel(x, y);
            lights += c == light.rgb();
            darks += c == dark.rgb();
            faces += c == button.Color().rgb();
            EXPECT_NE(c, QColor(0, 128, 0).rgb());  // nothing of the up image
        }
    }
    EXPECT_GT(lights, 0);
    EXPECT_GT(darks, 0);
    // The sum equals the number of pixels only if no fourth colour is left in the image.
    EXPECT_EQ(lights + darks + faces, disabled.width() * disabled.height());

    // One image: dark pixels give shadow, with highlight one pixel right and down.
    QImage single(8, 8, QImage::Format_ARGB32);
    // The fill colour acts as the transparent one: it comes out as the face colour, both in the
    // embossed image at (5, 5) and in the up image at (0, 0).
    single.fill(QColor(128, 128, 0));
    single.setPixelColor(2, 2, Qt::black);
    TFlatBitBtn plain;
    plain.SetGlyph(single);
    EXPECT_EQ(plain.NumGlyphs(), 1);
    const QImage embossed = plain.glyphImage(TFlatBitBtn::gsDisabled);
    EXPECT_EQ(embossed.pixel(2, 2), plain.palette().color(QPalette::Dark).rgb());
    EXPECT_EQ(embossed.pixel(3, 3), plain.palette().color(QPalette::Light).rgb());
    EXPECT_EQ(embossed.pixel(5, 5), plain.Color().rgb());
    EXPECT_EQ(plain.glyphImage(TFlatBitBtn::gsUp).pixel(0, 0), plain.Color().rgb());
}

TEST_F(FlatBitBtn, GlyphsOfOneSizeShareAListAndIdenticalImagesOneSlot) {
    // The instance can be null here, which counts as no lists.
    const int listsBefore = TGlyphCache::Instance() ? TGlyphCache::Instance()->ListCount() : 0;
    auto okA = std::make_unique<TFlatBitBtn>(), okB = std::make_unique<TFlatBitBtn>();
    auto cancel = std::make_unique<TFlatBitBtn>();
    okA->SetKind(K::bkOK);
    okB->SetKind(K::bkOK);
    cancel->SetKind(K::bkCancel);
    // Asking for the up image makes each button take its place in a list; the checks on List and
    // Slot below depend on it.
    for (TFlatBitBtn* b : {okA.get(), okB.get(), cancel.get()}) {
        b->glyphImage(TFlatBitBtn::gsUp);
    }
    // These references point into the buttons and end with them, so nothing may be read through
    // them after the matching reset.
    const TButtonGlyph &a = okA->buttonGlyph(), &b = okB->buttonGlyph(), &c = cancel->buttonGlyph();
    const TGlyphList* list = a.List();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->cellSize(), QSize(18, 18));
    EXPECT_EQ(b.List(), list);
    EXPECT_EQ(c.List(), list);
    EXPECT_EQ(b.Slot(TButtonGlyph::gsUp), a.Slot(TButtonGlyph::gsUp));  // one image for both OK buttons
    EXPECT_NE(c.Slot(TButtonGlyph::gsUp), a.Slot(TButtonGlyph::gsUp));
    const int used = list->Count();
    // Another face colour builds its own image; the first one stays while a button holds it.
    okB->SetColor(QColor(200, 220, 255));
    const QImage recoloured = okB->glyphImage(TFlatBitBtn::gsUp);
    EXPECT_EQ(recoloured.pixelColor(0, 0), QColor(200, 220, 255));
    EXPECT_NE(b.Slot(TButtonGlyph::gsUp), a.Slot(TButtonGlyph::gsUp));
    // okA still holds the shared image, so the new colour adds a slot instead of replacing one.
    EXPECT_EQ(list->Count(), used + 1);
    EXPECT_EQ(okA->glyphImage(TFlatBitBtn::gsUp).pixelColor(0, 0), okA->Color());
    // A freed slot is taken by the next image.
    const int freed = a.Slot(TButtonGlyph::gsUp);
    okA.reset();
    // okB has moved to its own image, so okA was the last holder of the first one and its slot is
    // released.
    EXPECT_EQ(list->Count(), used);
    cancel->glyphImage(TFlatBitBtn::gsDisabled);
    EXPECT_EQ(c.Slot(TButtonGlyph::gsDisabled), freed);
    // Another cell size gets a list of its own.
    QImage small(16, 16, QImage::Format_ARGB32);
    small.fill(Qt::red);
    TFlatBitBtn own;
    own.SetGlyph(small);
    own.glyphImage(TFlatBitBtn::gsUp);
    EXPECT_NE(own.buttonGlyph().List(), list);
    EXPECT_EQ(own.buttonGlyph().List()->cellSize(), QSize(16, 16));
    // The lists go with the last image that holds them.
    okB.reset();
    cancel.reset();
    // Changing the number of images makes the button drop what it had built, and with it the 16 x
    // 16 list, although the button itself lives on.
    own.SetNumGlyphs(2);
    ASSERT_NE(TGlyphCache::Instance(), nullptr);  // own still lives
    EXPECT_EQ(TGlyphCache::Instance()->ListCount(), listsBefore);
}

TEST_F(FlatBitBtn, StyleAlignmentHotTrackAndHighlightColourAreKeptAndLeaveTheFace) {
    QWidget form;
    TFlatBitBtn button(&form);
    button.SetKind(K::bkOK);
    button.setGeometry(5, 5, 100, 30);
    form.show();
    // The reference face is taken before any change; the four setters then act together on this
    // same button, and the picture must stay equal to the pixel.
    const QImage before = button.grab().toImage();
    const std::function<void(TFlatBitBtn&)> changes[] = {
        [](TFlatBitBtn& b) { b.SetStyle(TButtonStyle::bsWin31); },
        [](TFlatBitBtn& b) { b.SetAlignment(TAlignment::taRightJustify); },
        [](TFlatBitBtn& b) { b.SetHotTrack(true); },
        [](TFlatBitBtn& b) { b.SetHighlightColor(Qt::red); },
    };
    for (const auto& change : changes) {
        change(button);
    }
    EXPECT_EQ(button.Style(), TButtonStyle::bsWin31);
    EXPECT_EQ(button.Alignment(), TAlignment::taRightJustify);
    EXPECT_TRUE(button.HotTrack());
    EXPECT_EQ(button.HighlightColor(), QColor(Qt::red));
    EXPECT_EQ(button.grab().toImage(), before);
    // Hovering with hot tracking on still draws the caption in the font colour.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    // The highlight colour was set to red above, so a caption drawn in it would leave red pixels
    // in the hovered face.
    QApplication::sendEvent(&button, &enter);
    const QImage hovered = button.grab().toImage();
    bool red = false;
    for (int y = 0; y < hovered.height(); ++y) {
        for (int x = 0; x < hovered.width(); ++x) {
            red = red || hovered.pixelColor(x, y) == QColor(Qt::red);
        }
    }
    EXPECT_FALSE(red);
}

TEST_F(FlatBitBtn, SpaceDoesNothingAndHelpOpensItsTopicWithoutOnClick) {
    QDialog dialog;
    // The help button takes its topic from this property of the dialog it stands on.
    dialog.setProperty("HelpContext", 4711);
    TFlatBitBtn help(&dialog);
    help.SetKind(K::bkHelp);
    int clicks = 0, topic = 0;
    help.OnClick = [&](TFlatBitBtn&) { ++clicks; };
    setHelpViewer([&](std::int32_t context) { topic = context; });
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(&help, &press);
    // Both halves of the key stroke are sent, since a Qt button normally clicks when Space is
    // released.
    QApplication::sendEvent(&help, &release);
    EXPECT_EQ(topic, 0);
    EXPECT_EQ(clicks, 0);
    help.click();
    EXPECT_EQ(topic, 4711);
    EXPECT_EQ(clicks, 0);
    // The viewer captures the local topic by reference, so it must be removed before the test
    // returns.
    setHelpViewer(nullptr);

    TFlatBitBtn ok(&dialog);
    ok.SetKind(K::bkOK);
    ok.OnClick = [&](TFlatBitBtn&) { ++clicks; };
    ok.click();
    EXPECT_EQ(clicks, 1);
    // The dialog was never run; its result comes from the button's modal result being handed on by
    // the click.
    EXPECT_EQ(dialog.result(), 1);
}

TEST_F(FlatBitBtn, FacesAtRestHoverAndPressed) {
    QWidget form;
    form.resize(330, 40);
    TFlatBitBtn rest(&form), hover(&form), pressed(&form);
    int x = 5;
    for (TFlatBitBtn* b : {&rest, &hover, &pressed}) {
        b->SetKind(K::bkOK);
        b->setGeometry(x, 5, 100, 30);
        x += 108;
    }
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&hover, &enter);
    EXPECT_TRUE(hover.mouseIn());
    // Sets the pressed look directly, without a mouse press, so no click follows.
    pressed.setDown(true);
    form.show();
    const QImage restFace = rest.grab().toImage(), hoverFace = hover.grab().toImage();
    const QImage pressedFace = pressed.grab().toImage();
    dialogs_test::saveScreenshot(&form, QStringLiteral("flat_bit_btn_faces"));
    // At rest no edge; hovering a light top edge; pressed a dark top edge.
    EXPECT_EQ(restFace.pixel(10, 0), rest.Color().rgb());
    EXPECT_EQ(hoverFace.pixel(10, 0), hover.palette().color(QPalette::Light).rgb());
    EXPECT_EQ(pressedFace.pixel(10, 0), pressed.palette().color(QPalette::Dark).rgb());
}

}  // namespace
}  // namespace foundation::dialogs
