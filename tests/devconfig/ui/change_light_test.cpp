// Dimming a picture: only 24-bit pictures change, every colour byte scaled, rounded half to even and
// limited to 255.

#include "devconfig/ui/change_light.h"

#include <gtest/gtest.h>

namespace devconfig::ui {
namespace {

TEST(ChangeLight, ScalesEveryColourByteOfA24BitPicture) {
    struct Case {
        int byte;
        double factor;
        int result;
    };
    // 200 x 1.5 is 300 and stops at 255; 5 x 0.5 is 2.5 and 7 x 0.5 is 3.5, which go to their even
    // neighbours 2 and 4; 255 x 0.88 is 224.4 and becomes 224.
    const Case cases[] = {{200, 1.5, 255}, {5, 0.5, 2}, {7, 0.5, 4}, {255, 0.88, 224}, {0, 3.0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.byte << " x " << c.factor);
        // Three RGB888 pixels take 9 bytes, but QImage pads each row to 12, so the second row
        // comes out right only if the scaling steps from row to row by the padded length.
        QImage picture(3, 2, QImage::Format_RGB888);
        picture.fill(QColor(c.byte, c.byte, c.byte));
        ASSERT_TRUE(ChangeLight(picture, c.factor));
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(picture.pixelColor(x, y), QColor(c.result, c.result, c.result));
    }
}

TEST(ChangeLight, LeavesOtherPicturesAsTheyAre) {
    QImage wide(2, 2, QImage::Format_RGB32);
    wide.fill(QColor(200, 100, 50));
    EXPECT_FALSE(ChangeLight(wide, 0.5));
    EXPECT_EQ(wide.pixelColor(1, 1), QColor(200, 100, 50));
    // A null image takes the same refusal as a wrong format.
    QImage empty;
    EXPECT_FALSE(ChangeLight(empty, 0.5));
}

}  // namespace
}  // namespace devconfig::ui
