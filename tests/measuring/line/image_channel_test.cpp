/*
 * Puts a line on a channel of a real Ixon200 image and checks that scaling, channel activity and
 * ownership work through the record's channel object.
 */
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
    const std::shared_ptr<logger::images::TIxon200> image =
        logger::images::createImage(logger::images::ImageKind::Ixon200);
    logger::images::tIxon200Kanal* channel = image->getKanal(1);
    ASSERT_NE(channel, nullptr);
    channel->setDarstellungsgroesse_min(-50.0f);
    channel->setDarstellungsgroesse_max(150.0f);
    channel->setLoggingModus(1);
    channel->setSpeicherModus(4);
    // The record holds the image's own channel, and with it the image.
    TKanalRecord record = measuring::testing::lineRecord(5, 101);  // the minimum partner line: storage bit 4
    // This shared_ptr constructor points at the channel but shares ownership of the whole image,
    // so the channel stays valid while the record holds it; it is the second owner counted below.
    record.setChannelObject(std::shared_ptr<const ChannelObject>(image, channel));
    TDLine line(&record);
    EXPECT_EQ(line.berechneWordValue(50.0), 32760);
    EXPECT_TRUE(line.IstKanalAktiviert(1));
    EXPECT_EQ(record.channelObject()->getMIxonTyp(), 0);
    EXPECT_EQ(image.use_count(), 2);
}

}  // namespace
