/*
 * Checks that bitmap headers are validated and rows decoded to opaque 32-bit pixels. Files are
 * made in memory by the bitmap fixture; checkBitmapHead() either yields a head with the layout or
 * a refusal reason, and an accepted head then drives decodeBitmapRow() row by row. One group of
 * cases covers the bit depths in both row orders, another damages a good file one field at a time,
 * and the last looks at palette indexes and padding in a narrow row.
 */
#include "foundation/util/bitmap_head.h"

#include "bitmap_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace diagrams::visual {

using namespace foundation::util;
namespace {

using test::BitmapSpec;
using test::makeBitmap;
using test::putU32;

// Passes the checker just the leading bytes and the full file size, so the row bounds have to be
// judged from the size alone. A refused head fails the test and returns no pixels, because the
// layout needed for decoding is missing.
std::vector<std::uint32_t> decodeAll(const QByteArray& file) {
    const auto check = checkBitmapHead(file.left(kBitmapHeadBytes), file.size());
    EXPECT_TRUE(check.head.has_value());
    if (!check.head) {
        return {};
    }
    const BitmapHead& head = *check.head;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(head.width) * head.height);
    // Top row first, whichever way the file stores them.
    for (int y = 0; y < head.height; ++y) {
        // In a bottom-up file of height 2, picture row 0 is stored row 1; a top-down file needs no
        // turning.
        const int stored = head.topDown ? y : head.height - 1 - y;
        const auto* row = reinterpret_cast<const std::uint8_t*>(file.constData()) + head.pixelOffset + stored * head.rowBytes;
        decodeBitmapRow(head, row, pixels.data() + static_cast<std::size_t>(y) * head.width, head.width);
    }
    return pixels;
}

// Decoded pixels are 0xAARRGGBB with full alpha, while the palette entries below have a zero top
// byte.
constexpr std::uint32_t kRed = 0xffff0000;
constexpr std::uint32_t kGreen = 0xff00ff00;
constexpr std::uint32_t kBlue = 0xff0000ff;
constexpr std::uint32_t kWhite = 0xffffffff;

// Each depth stores a 2 x 2 picture: top row red, green; bottom row blue, white (bottom row stored
// first for positive heights).
TEST(BitmapHead, EachBitDepthDecodesToItsPixelsBottomUpAndTopDown) {
    const std::vector<std::uint32_t> palette{0xff0000, 0x00ff00, 0x0000ff, 0xffffff};
    struct Case {
        const char* name;
        std::uint16_t bits;
        std::vector<std::uint32_t> palette;
        std::vector<std::uint32_t> masks;
        std::uint32_t compression;
        std::vector<std::uint8_t> top;
        std::vector<std::uint8_t> bottom;
    };
    // Bytes are in file order, low byte first: 0x00, 0x7c is 0x7c00, the five red bits of 5-5-5,
    // and 24-bit red is 0, 0, 255 because blue comes first. At 1 bit the leftmost pixel is the
    // highest bit, so 0b01000000 is colour 0, then colour 1.
    const std::vector<Case> cases{
        {"1 bit", 1, {0xff0000, 0xffffff}, {}, 0, {0b01000000}, {0b00000000}},
        {"4 bits", 4, palette, {}, 0, {0x01}, {0x23}},
        {"8 bits", 8, palette, {}, 0, {0, 1}, {2, 3}},
        {"16 bits 5-5-5", 16, {}, {}, 0, {0x00, 0x7c, 0xe0, 0x03}, {0x1f, 0x00, 0xff, 0x7f}},
        {"16 bits 5-6-5 masks", 16, {}, {0xf800, 0x07e0, 0x001f}, 3, {0x00, 0xf8, 0xe0, 0x07}, {0x1f, 0x00, 0xff, 0xff}},
        {"24 bits", 24, {}, {}, 0, {0, 0, 255, 0, 255, 0}, {255, 0, 0, 255, 255, 255}},
        {"32 bits", 32, {}, {}, 0, {0, 0, 255, 0, 0, 255, 0, 0}, {255, 0, 0, 0, 255, 255, 255, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The 1-bit case has two colours: its bottom row is red, red.
        const std::vector<std::uint32_t> expected =
            c.bits == 1 ? std::vector<std::uint32_t>{kRed, kWhite, kRed, kRed} : std::vector<std::uint32_t>{kRed, kGreen, kBlue, kWhite};
        BitmapSpec spec{2, 2, c.bits, c.compression, c.palette, c.masks, {c.bottom, c.top}};
        EXPECT_EQ(decodeAll(makeBitmap(spec)), expected) << "bottom-up";
        // Only the sign of the height and the order of the stored rows change, so the expected
        // pixels stay the same.
        spec.height = -2;
        spec.rows = {c.top, c.bottom};
        EXPECT_EQ(decodeAll(makeBitmap(spec)), expected) << "top-down";
    }
}

TEST(BitmapHead, HostileHeadsAreRefusedWithTheirReason) {
    // Rows take 4 * 3 = 12 bytes, so the file has 54 + 3 * 12 = 90 bytes; the cases below are
    // measured against that.
    const BitmapSpec plain{4, 3, 24, 0, {}, {}, {{1}, {2}, {3}}};
    const QByteArray good = makeBitmap(plain);
    struct Case {
        const char* name;
        std::function<void(QByteArray&)> damage;
        BitmapRefusal refusal;
    };
    const std::vector<Case> cases{
        {"no signature", [](QByteArray& b) { b[0] = 'X'; }, BitmapRefusal::NotBitmap},
        {"info size 2^31", [](QByteArray& b) { putU32(b, test::kInfoSizeField, 0x80000000u); }, BitmapRefusal::InfoHeader},
        {"info size 12 (old core header)", [](QByteArray& b) { putU32(b, test::kInfoSizeField, 12); }, BitmapRefusal::InfoHeader},
        {"offset inside the info header", [](QByteArray& b) { putU32(b, test::kOffsetField, 30); }, BitmapRefusal::InfoHeader},
        {"offset past the end", [](QByteArray& b) { putU32(b, test::kOffsetField, 0x7fffffff); }, BitmapRefusal::InfoHeader},
        {"width 0", [](QByteArray& b) { putU32(b, test::kWidthField, 0); }, BitmapRefusal::Size},
        {"width 2^30 at 32 bits",
         [](QByteArray& b) {
             // A row would need 2^30 * 32 = 2^35 bits, more than 32-bit arithmetic can hold, so
             // the width must be refused before a row size is relied on.
             putU32(b, test::kWidthField, 1u << 30);
             b[test::kBitCountField] = 32;
         },
         BitmapRefusal::Size},
        {"height -2^31", [](QByteArray& b) { putU32(b, test::kHeightField, 0x80000000u); }, BitmapRefusal::Size},
        {"height 32768", [](QByteArray& b) { putU32(b, test::kHeightField, 32768); }, BitmapRefusal::Size},
        {"bit count 2", [](QByteArray& b) { b[test::kBitCountField] = 2; }, BitmapRefusal::BitCount},
        {"compression 1", [](QByteArray& b) { putU32(b, test::kCompressionField, 1); }, BitmapRefusal::Compression},
        {"compression 2", [](QByteArray& b) { putU32(b, test::kCompressionField, 2); }, BitmapRefusal::Compression},
        {"masks at 24 bits", [](QByteArray& b) { putU32(b, test::kCompressionField, 3); }, BitmapRefusal::Compression},
        {"palette outside the block",
         [](QByteArray& b) {
             b[test::kBitCountField] = 8;
             // 200 colours need 800 bytes, but the pixels start at 54, directly after the headers,
             // which leaves no room for a palette.
             putU32(b, test::kColoursUsedField, 200);
         },
         BitmapRefusal::Palette},
        {"rows past the end", [](QByteArray& b) { putU32(b, test::kHeightField, 4); }, BitmapRefusal::RowsPastEnd},
        {"cut last row", [](QByteArray& b) { b.chop(1); }, BitmapRefusal::RowsPastEnd},
    };
    // The undamaged file must pass, or the refusals below would not prove that the damage caused
    // them.
    ASSERT_TRUE(checkBitmapHead(good, good.size()).head);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case damages its own copy, so one change cannot affect the next case.
        QByteArray bytes = good;
        c.damage(bytes);
        const auto check = checkBitmapHead(bytes.left(kBitmapHeadBytes), bytes.size());
        EXPECT_FALSE(check.head.has_value());
        EXPECT_EQ(check.refusal, c.refusal);
    }
}

TEST(BitmapHead, FourBitPaletteRowsAndPaddingStayWithinTheRow) {
    // Width 3 at 4 bits: 2 bytes of pixels, padded to 4; the third pixel is the high nibble.
    const BitmapSpec spec{3, 1, 4, 0, {0x000000, 0x112233, 0x445566}, {}, {{0x12, 0x20}}};
    const QByteArray file = makeBitmap(spec);
    const auto check = checkBitmapHead(file, file.size());
    ASSERT_TRUE(check.head);
    EXPECT_EQ(check.head->rowBytes, 4);
    // The bytes 0x12, 0x20 hold the indexes 1, 2, 2; the last nibble and the two padding bytes
    // must not become pixels.
    EXPECT_EQ(decodeAll(file), (std::vector<std::uint32_t>{0xff112233, 0xff445566, 0xff445566}));
}

}  // namespace
}  // namespace diagrams::visual
