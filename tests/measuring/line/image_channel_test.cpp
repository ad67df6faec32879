#include "measuring/line/image_channel.h"

#include "line_fixture.h"
#include "logger/images/image_factory.h"
#include "logger/images/ixon200.h"
#include "measuring/line/dline.h"

#include <gtest/gtest.h>

using namespace measuring;
using namespace measuring::line;

namespace {

TEST(ImageChannel, ALineOnADeviceImageScalesOverTheImagesDisplayRange) {
    measuring::testing::ScopedServices scoped;
    const auto image = logger::images::createImage(logger::images::ImageKind::Ixon200);
    logger::images::tIxon200Kanal* channel = image->getKanal(1);
    ASSERT_NE(channel, nullptr);
    channel->setDarstellungsgroesse_min(-50.0f);
    channel->setDarstellungsgroesse_max(150.0f);
    channel->setLoggingModus(1);
    channel->setSpeicherModus(4);
    ImageChannelObject object(*channel);
    TKanalRecord record;
    record.device = 5;
    record.channel = 101;  // the minimum partner line, which needs storage bit 4
    record.channelObject = &object;
    TDLine line(&record);
    EXPECT_EQ(line.berechneWordValue(50.0), 32760);
    EXPECT_TRUE(line.IstKanalAktiviert(1));
    EXPECT_EQ(object.getMIxonTyp(), 0);
}

}  // namespace
