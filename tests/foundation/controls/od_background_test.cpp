/*
 * Tests tiled background images: how views share them, how shades and transparency alter them, how
 * tiles line up between views, and how damaged files are refused. The bitmap files are built in
 * memory byte by byte, so each test controls the depth, palette and pixels, and can break one
 * header field at a time. Drawing goes either into a small image or through two real list views
 * that are grabbed and compared pixel by pixel. Entry counts are taken relative to a starting
 * value, because the bitmap store is one shared instance.
 */
#include "foundation/controls/od_background.h"
#include "foundation/controls/od_list_view.h"

#include "foundation/dialogs/dialog_test_support.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <functional>

namespace foundation::controls {
namespace {

// Writes the low byte first, as bitmap files need on every platform: 40 becomes 40, 0, 0, 0. The
// array must already reach to at + 3.
void put32(QByteArray& b, int at, quint32 v) {
    for (int i = 0; i < 4; ++i) {
        b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    }
}

void put16(QByteArray& b, int at, quint16 v) {
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>(v >> 8);
}

// A bitmap file of w x h at bpp (4, 8 or 24) with the palette given (4 and 8 bits) and pixel(x, y)
// giving the palette index or, at 24 bits, the colour.
QByteArray bitmapFile(int w, int h, int bpp, const std::vector<QRgb>& palette,
                      const std::function<quint32(int, int)>& pixel) {
    // Rows are padded to whole 4-byte units: 2 pixels at 24 bits are 48 bits, and (48 + 31) / 32 =
    // 2 units give 8 bytes, 2 of them padding.
    const int rowBytes = ((w * bpp + 31) / 32) * 4;
    const int tableBytes = 4 * static_cast<int>(palette.size());
    // A 14-byte file header and a 40-byte info header come before the colour table, so two palette
    // colours put the pixels at byte 62.
    const int offset = 14 + 40 + tableBytes;
    // The zero fill matters: it leaves the compression field at 30 as uncompressed, and the 4-bit
    // branch below ORs its pixels into bytes it expects to be empty.
    QByteArray b(offset + rowBytes * h, '\0');
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 2, static_cast<quint32>(b.size()));
    put32(b, 10, static_cast<quint32>(offset));
    put32(b, 14, 40);
    put32(b, 18, static_cast<quint32>(w));
    put32(b, 22, static_cast<quint32>(h));
    put16(b, 26, 1);
    put16(b, 28, static_cast<quint16>(bpp));
    put32(b, 46, static_cast<quint32>(palette.size()));
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const int at = 54 + 4 * static_cast<int>(i);
        // A table entry is blue, green, red and an unused byte that stays zero.
        b[at] = static_cast<char>(qBlue(palette[i]));
        b[at + 1] = static_cast<char>(qGreen(palette[i]));
        b[at + 2] = static_cast<char>(qRed(palette[i]));
    }
    for (int y = 0; y < h; ++y) {
        // A positive height means the bottom row is stored first, so y = 0 goes into the last
        // stored row.
        const int row = offset + rowBytes * (h - 1 - y);
        for (int x = 0; x < w; ++x) {
            const quint32 v = pixel(x, y);
            if (bpp == 24) {
                b[row + 3 * x] = static_cast<char>(qBlue(v));
                b[row + 3 * x + 1] = static_cast<char>(qGreen(v));
                b[row + 3 * x + 2] = static_cast<char>(qRed(v));
            } else if (bpp == 8) {
                b[row + x] = static_cast<char>(v);
            } else {
                // Two pixels share a byte, with the left one in the high half; x = 0 and x = 1
                // both go into byte 0.
                const int shift = x % 2 == 0 ? 4 : 0;
                b[row + x / 2] = static_cast<char>(b[row + x / 2] | static_cast<char>(v << shift));
            }
        }
    }
    return b;
}

// A 24-bit tile whose colour says where in the tile a pixel is.
QByteArray coordinateTile(int size) {
    // With steps of 10 the colours stay unique for sizes up to 26; beyond that a channel would
    // pass 255.
    return bitmapFile(size, size, 24, {}, [](int x, int y) { return qRgb(x * 10, y * 10, 200); });
}

QImage drawn(const TODBackground& bg, QSize size, int shade, QPoint origin = QPoint(0, 0)) {
    QImage image(size, QImage::Format_RGB32);
    // Black differs from the white fill handed to Draw, so an area that was not painted at all
    // cannot pass for a filled one.
    image.fill(Qt::black);
    QPainter p(&image);
    bg.Draw(p, image.rect(), image.rect(), Qt::white, shade, origin);
    return image;
}

class ODBackground : public ::testing::Test {
protected:
    static void SetUpTestSuite() { dialogs_test::ensureApplication(); }
};

TEST_F(ODBackground, TwoViewsShareOneEntryThatLivesWhileEitherDoes) {
    const QByteArray tile = coordinateTile(8);
    // Other bitmaps may already be in the store, so only the difference to this count is checked.
    const int before = TODBackgroundBitmaps::instance().Count();
    auto first = std::make_unique<TODListView>();
    auto second = std::make_unique<TODListView>();
    first->Background().SetBitmap(tile);
    second->Background().SetBitmap(QByteArray(tile));  // equal bytes, another copy
    EXPECT_EQ(TODBackgroundBitmaps::instance().Count(), before + 1);
    EXPECT_EQ(first->Background().entry(), second->Background().entry());
    EXPECT_EQ(first->Background().entry()->useCount(), 2);
    // The first view gives up its use when destroyed; the entry goes only with the last user.
    first.reset();
    EXPECT_EQ(TODBackgroundBitmaps::instance().Count(), before + 1);
    EXPECT_EQ(second->Background().entry()->useCount(), 1);
    second.reset();
    EXPECT_EQ(TODBackgroundBitmaps::instance().Count(), before);
}

TEST_F(ODBackground, ShadesScaleTrueColourAndPaletteImagesOnly) {
    // The list names the shades this background offers; a shade outside it, such as 75 below,
    // draws the fill instead of the image.
    TODBackground bg({100, 50});
    bg.SetBitmap(bitmapFile(4, 4, 24, {}, [](int, int) { return qRgb(200, 101, 10); }));
    EXPECT_EQ(drawn(bg, {4, 4}, 50).pixel(1, 1), qRgb(100, 51, 5));  // 50.5 rounds up, as 5
    EXPECT_EQ(drawn(bg, {4, 4}, 100).pixel(1, 1), qRgb(200, 101, 10));
    EXPECT_EQ(drawn(bg, {4, 4}, 75).pixel(1, 1), qRgb(255, 255, 255)) << "no such shade: solid fill";

    TODBackground palette({100, 50});
    palette.SetBitmap(bitmapFile(4, 4, 8, {qRgb(0, 0, 0), qRgb(100, 200, 40)}, [](int, int) { return 1; }));
    // Shade 50 halves the palette colour 100, 200, 40 that index 1 selects.
    EXPECT_EQ(drawn(palette, {4, 4}, 50).pixel(0, 0), qRgb(50, 100, 20));

    TODBackground four({100, 50});
    four.SetBitmap(bitmapFile(4, 4, 4, {qRgb(0, 0, 0), qRgb(10, 20, 30)}, [](int, int) { return 1; }));
    EXPECT_EQ(drawn(four, {4, 4}, 100).pixel(2, 2), qRgb(10, 20, 30));
    EXPECT_EQ(drawn(four, {4, 4}, 50).pixel(2, 2), qRgb(255, 255, 255)) << "4 bits draw only at 100";

    // Transparent: the bottom-left colour shows the fill.
    TODBackground see({100});
    see.SetBitmap(bitmapFile(2, 2, 24, {}, [](int x, int y) { return x == 1 && y == 0 ? qRgb(1, 2, 3) : qRgb(9, 9, 9); }));
    see.SetTransparent(true);
    // The bottom-left pixel is 9, 9, 9, so the top-left one of the same colour lets the white fill
    // through, while the differing top-right pixel is drawn.
    const QImage t = drawn(see, {2, 2}, 100);
    EXPECT_EQ(t.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(t.pixel(1, 0), qRgb(1, 2, 3));
}

TEST_F(ODBackground, TilesContinueAcrossTwoViewsOfOneForm) {
    const QByteArray tile = coordinateTile(8);
    QWidget form;
    form.resize(200, 100);
    TODListView left(&form), right(&form);
    left.setGeometry(0, 0, 100, 100);
    // 103 is 12 tiles of 8 and 7 more, so tiles counted from this view's own corner would not
    // match those counted from the form's.
    right.setGeometry(103, 0, 97, 100);  // not a multiple of the tile size away
    for (TODListView* v : {&left, &right}) {
        // Without options there is no header, so the tiles can be checked from the top of the
        // viewport on.
        v->SetOptions(0);
        v->Background().SetBitmap(tile);
    }
    form.show();
    const QImage l = left.viewport()->grab().toImage(), r = right.viewport()->grab().toImage();
    // The viewport may sit inside a frame, so its offset on the form is measured and not taken
    // from the geometry set above.
    const QPoint lAt = left.viewport()->mapTo(&form, QPoint(0, 0)), rAt = right.viewport()->mapTo(&form, QPoint(0, 0));
    // Every pixel shows the tile position of its place on the form.
    for (const auto& [image, at] : {std::pair{l, lAt}, std::pair{r, rAt}}) {
        // Steps of 3 and 5 share no factor with the tile size of 8, so the samples fall on
        // differing tile positions.
        for (int y = 0; y < 20; y += 3) {
            for (int x = 0; x < 20; x += 5) {
                const int fx = x + at.x(), fy = y + at.y();
                ASSERT_EQ(image.pixel(x, y), qRgb((fx % 8) * 10, (fy % 8) * 10, 200)) << x << "," << y;
            }
        }
    }
    dialogs_test::saveScreenshot(&form, QStringLiteral("od_background_tiles"));
}

TEST_F(ODBackground, DamagedBitmapsGiveClearErrors) {
    // The intact file is 78 bytes: 54 of headers, 8 of colour table and 4 rows of 4.
    const QByteArray good = bitmapFile(4, 4, 8, {qRgb(0, 0, 0), qRgb(1, 1, 1)}, [](int, int) { return 0; });
    struct Case {
        const char* name;
        std::function<void(QByteArray&)> damage;
        const char* error;
    };
    // Each case damages one thing. 200 colours would need 854 bytes in the 78-byte file; the huge
    // width would overflow a 32-bit row size, and -2^31 has no positive 32-bit counterpart.
    const Case cases[] = {
        {"header size 12", [](QByteArray& b) { put32(b, 14, 12); }, "Invalid bitmap image"},
        {"two planes", [](QByteArray& b) { put16(b, 26, 2); }, "Invalid bitmap image"},
        {"compressed", [](QByteArray& b) { put32(b, 30, 1); }, "Unsupported bitmap image"},
        {"colour table beyond the end", [](QByteArray& b) { put32(b, 46, 200); }, "Invalid bitmap image"},
        {"pixels cut short", [](QByteArray& b) { b.chop(5); }, "Invalid bitmap image"},
        {"huge size", [](QByteArray& b) { put32(b, 18, 0x7FFFFFFF); }, "Unsupported bitmap image"},
        {"height -2^31", [](QByteArray& b) { put32(b, 22, 0x80000000u); }, "Unsupported bitmap image"},
        {"pixel offset past the end", [](QByteArray& b) { put32(b, 10, 0x7FFFFFF0u); }, "Invalid bitmap image"},
        {"no file header", [](QByteArray& b) { b.truncate(20); }, "Invalid bitmap image"},
    };
    for (const Case& c : cases) {
        QByteArray bytes = good;
        c.damage(bytes);
        TODBackground bg;
        try {
            bg.SetBitmap(bytes);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const TBitmapError& e) {
            EXPECT_STREQ(e.what(), c.error) << c.name;
        }
        // A refused file must not leave a half-loaded image behind.
        EXPECT_FALSE(bg.hasImage()) << c.name;
    }
    TODBackground bg;
    // The same bytes load undamaged, so each error above comes from its damage alone.
    bg.SetBitmap(good);
    EXPECT_TRUE(bg.hasImage());
}

}  // namespace
}  // namespace foundation::controls
