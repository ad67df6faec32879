// Packing of device images into 128-byte transfer blocks and back, and the image CRC. Expected block
// bytes are built by hand from the layout (image piece, 0xFF fill) and checked with the simulator's
// own CRC code, so a fault shared with the program's CRC step cannot hide.
#include "logger/protocol/image_blocks.h"

#include "ixonsim/wire.h"
#include "logger/images/image_factory.h"
#include "wire_bytes.h"

#include <gtest/gtest.h>

#include <QByteArray>

namespace logger::protocol {
namespace {

using images::ImageKind;
using testing::bytesOf;

// An image whose byte i is (i * 7 + 3) mod 256, but with no degree sign anywhere.
std::unique_ptr<images::TIxon200> patterned(ImageKind kind) {
    auto image = images::createImage(kind);
    auto data = image->getEEPromData();
    for (std::size_t i = 0; i < data.size(); ++i) {
        data[i] = static_cast<std::uint8_t>(i * 7 + 3);
        if (data[i] == kProgramDegree || data[i] == kDeviceDegree)
            data[i] = 0x20;
    }
    return image;
}

TEST(ImageBlocks, EveryKindIsCutIntoItsBlocksWithFillAndCrcAndComesBack) {
    struct Case {
        ImageKind kind;
        int size;
        int blocks;
        int lastData;  // image bytes in the last block
    };
    const Case cases[] = {{ImageKind::Ixon200, 721, 6, 91},
                          {ImageKind::Ixon208, 1176, 10, 42},
                          {ImageKind::CanDisplay, 499, 4, 121},
                          {ImageKind::GroupActuator, 79, 1, 79}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const auto image = patterned(c.kind);
        const QByteArray raw = bytesOf(image->getEEPromData());
        BlockBuffer buffer;
        packImage(*image, buffer);
        EXPECT_EQ(buffer.completeBlocks(), c.blocks);
        for (int k = 1; k <= c.blocks; ++k) {
            const QByteArray block = bytesOf(buffer.block(k));
            const int n = k < c.blocks ? 126 : c.lastData;
            const QByteArray data = raw.mid((k - 1) * 126, n) + QByteArray(126 - n, char(0xFF));
            EXPECT_EQ(block.left(126).toHex(), data.toHex()) << "block " << k;
            EXPECT_EQ(ixonsim::readU16(block, 126), ixonsim::crc16(data)) << "block " << k;
        }
        const auto back = unpackImage(c.kind, buffer);
        ASSERT_TRUE(back);
        EXPECT_EQ(bytesOf(back->getEEPromData()), raw);
    }
}

TEST(ImageBlocks, LastTwoChannelBlockAndGroupActuatorBlockByHand) {
    const auto logger = patterned(ImageKind::Ixon200);
    BlockBuffer buffer;
    packImage(*logger, buffer);
    const QByteArray last = bytesOf(buffer.block(6));
    EXPECT_EQ(last.left(91), bytesOf(logger->getEEPromData()).mid(630, 91));  // image bytes 630-720
    EXPECT_EQ(last.mid(91, 35), QByteArray(35, char(0xFF)));

    const auto actuator = patterned(ImageKind::GroupActuator);
    packImage(*actuator, buffer);
    const QByteArray one = bytesOf(buffer.block(1));
    EXPECT_EQ(one.left(79), bytesOf(actuator->getEEPromData()));
    EXPECT_EQ(one.mid(79, 47), QByteArray(47, char(0xFF)));
    EXPECT_TRUE(PruefeBlockCRC16(buffer.block(1)));
    buffer.block(1)[5] ^= 1;
    EXPECT_FALSE(PruefeBlockCRC16(buffer.block(1)));
}

TEST(ImageBlocks, DegreeSignTravelsAsDfOnlyInTheUnitFieldsAndTheCallerKeepsB0) {
    auto image = images::createImage(ImageKind::Ixon200);
    auto data = image->getEEPromData();
    for (std::size_t at : {381u, 498u}) {  // unit texts of channels 1 and 2: "°C"
        data[at] = kProgramDegree;
        data[at + 1] = 'C';
    }
    data[100] = kProgramDegree;  // elsewhere a B0 is just a byte
    BlockBuffer buffer;
    packImage(*image, buffer);
    const QByteArray wire = bytesOf(buffer.bytes());
    auto at = [&](int imageOffset) {
        return wire.mid(imageOffset / 126 * 128 + imageOffset % 126, 2).toHex();
    };
    EXPECT_EQ(at(381), "df43");
    EXPECT_EQ(at(498), "df43");
    EXPECT_EQ(at(100).left(2), "b0");
    EXPECT_EQ(data[381], kProgramDegree);  // the caller's image is unchanged
    EXPECT_EQ(data[498], kProgramDegree);

    const auto back = MoveBlocksToPEEpromdata(buffer);
    ASSERT_TRUE(back);
    EXPECT_EQ(bytesOf(back->getEEPromData()), bytesOf(image->getEEPromData()));

    // The eight-channel logger maps six bytes at 190 + 80 (n - 1).
    auto eight = images::createImage(ImageKind::Ixon208);
    eight->getEEPromData()[190 + 80 * 7 + 5] = kProgramDegree;
    packImage(*eight, buffer);
    const int off = 190 + 80 * 7 + 5;
    EXPECT_EQ(buffer.bytes()[std::size_t(off / 126 * 128 + off % 126)], kDeviceDegree);
}

TEST(ImageBlocks, ImageCrcCoversItsPrefixInDeviceForm) {
    auto image = patterned(ImageKind::Ixon200);
    const std::uint16_t before = BildeE2QuerSumme(*image);
    const QByteArray raw = bytesOf(image->getEEPromData());
    EXPECT_EQ(before, ixonsim::crc16(raw.left(601)));
    image->getEEPromData()[650] ^= 0xFF;  // description text
    EXPECT_EQ(BildeE2QuerSumme(*image), before);
    image->getEEPromData()[600] ^= 0xFF;
    EXPECT_NE(BildeE2QuerSumme(*image), before);

    // The unit fields count in the device's form; the image itself is left as it is.
    image->getEEPromData()[381] = kProgramDegree;
    QByteArray device = bytesOf(image->getEEPromData()).left(601);
    device[381] = char(kDeviceDegree);
    EXPECT_EQ(imageCrc(*image), ixonsim::crc16(device));
    EXPECT_EQ(image->getEEPromData()[381], kProgramDegree);

    for (auto [kind, prefix] : {std::pair{ImageKind::Ixon208, 816}, std::pair{ImageKind::CanDisplay, 499},
                                std::pair{ImageKind::GroupActuator, 39}}) {
        const auto other = patterned(kind);
        EXPECT_EQ(imageCrc(*other), ixonsim::crc16(bytesOf(other->getEEPromData()).left(prefix))) << prefix;
    }
}

TEST(ImageBlocks, AnIncompleteBufferIsNeverUnpacked) {
    const auto image = patterned(ImageKind::CanDisplay);
    BlockBuffer buffer;
    packImage(*image, buffer);
    buffer.setComplete(3);  // a read that ended after three of four blocks
    EXPECT_FALSE(unpackImage(ImageKind::CanDisplay, buffer));
    buffer.setComplete(4);
    EXPECT_TRUE(unpackImage(ImageKind::CanDisplay, buffer));
    EXPECT_FALSE(unpackImage(ImageKind::Ixon208, buffer));  // four blocks are not ten
}

TEST(ImageBlocks, ReadBlockCountByTypeCode) {
    for (auto [type, blocks] : {std::pair{7, 1}, std::pair{10, 10}, std::pair{30, 4}, std::pair{1, 6},
                                std::pair{4, 6}, std::pair{99, 6}})
        EXPECT_EQ(readBlockCountOfType(std::uint8_t(type)), blocks) << type;
}

}  // namespace
}  // namespace logger::protocol
