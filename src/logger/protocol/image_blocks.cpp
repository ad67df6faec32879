/*
 * Converts EEPROM images to CRC-protected transfer blocks and back, with sizes chosen by image
 * kind. Packing first makes a copy in the device's form, cuts it into blocks and then records the
 * block count in the buffer; unpacking checks that count, joins the data parts and maps the degree
 * signs back. The image CRC is taken over the same device form, so it matches the bytes that are
 * sent. The state lives in the caller's BlockBuffer, which has no lock of its own.
 */
#include "logger/protocol/image_blocks.h"

#include "logger/images/image_factory.h"
#include "logger/protocol/replies.h"

#include <algorithm>
#include <vector>

namespace logger::protocol {

using images::ImageKind;

int imageSizeOfKind(ImageKind kind) {
    switch (kind) {
        case ImageKind::Ixon208:
            return 1176;
        case ImageKind::CanDisplay:
            return 499;
        case ImageKind::GroupActuator:
            return 79;
        case ImageKind::Ixon200:
            break;
    }
    // Reached by Ixon200 and by any value outside the listed kinds.
    return 721;
}

int blockCountOfKind(ImageKind kind) {
    // Rounds up so that a partly filled last block counts: 721 bytes give (721 + 125) / 126 = 6
    // blocks, 1176 give 10, which is all the buffer can hold.
    return (imageSizeOfKind(kind) + kImageBlockData - 1) / kImageBlockData;
}

int readBlockCountOfType(std::uint8_t typeCode) {
    switch (typeCode) {
        case 7:
            return 1;
        case 10:
            return 10;
        case 30:
            return 4;
        default:
            return 6;
    }
}

// Each length is at most the size imageSizeOfKind gives for the same kind; imageCrc depends on
// this when it takes the prefix of an image of that size.
int imageCrcLength(ImageKind kind) {
    switch (kind) {
        case ImageKind::Ixon208:
            return 816;
        case ImageKind::CanDisplay:
            return 499;
        case ImageKind::GroupActuator:
            return 39;
        case ImageKind::Ixon200:
            break;
    }
    return 601;
}

// --- buffer ---------------------------------------------------------------------------------------

void BlockBuffer::clear() {
    data_.fill(0);
    // Zeroed together with the data, so a cleared buffer cannot be unpacked.
    complete_ = 0;
}

// k must be 1 to kImageBufferBlocks and is not checked here. Block 1 starts at byte 0, block 10 at
// byte 1152.
std::span<std::uint8_t, kImageBlockSize> BlockBuffer::block(int k) {
    return std::span<std::uint8_t, kImageBlockSize>(data_.data() + (k - 1) * kImageBlockSize,
                                                    kImageBlockSize);
}

std::span<const std::uint8_t, kImageBlockSize> BlockBuffer::block(int k) const {
    return std::span<const std::uint8_t, kImageBlockSize>(data_.data() + (k - 1) * kImageBlockSize,
                                                          kImageBlockSize);
}

bool PruefeBlockCRC16(std::span<const std::uint8_t, kImageBlockSize> block) {
    return blockCrcMatches(block);
}

void BildeBlockCRC16(std::span<std::uint8_t, kImageBlockSize> block) {
    // The CRC covers the 126 data bytes only, so they must be final, filler included, before this
    // is called. A CRC of 0x1234 is stored as 0x34 at index 126 and 0x12 at index 127.
    const std::uint16_t crc = blockCrc(block.first(kImageBlockData));
    block[kImageBlockData] = static_cast<std::uint8_t>(crc & 0xFF);
    block[kImageBlockData + 1] = static_cast<std::uint8_t>(crc >> 8);
}

// --- degree sign ----------------------------------------------------------------------------------

void mapDegreeFields(ImageKind kind, std::span<std::uint8_t> image, bool toDevice) {
    const std::uint8_t from = toDevice ? kProgramDegree : kDeviceDegree;
    const std::uint8_t to = toDevice ? kDeviceDegree : kProgramDegree;
    auto map = [&](std::size_t offset, std::size_t width) {
        // The size bound lets a short image pass: the part of a field beyond its end is skipped.
        for (std::size_t i = offset; i < offset + width && i < image.size(); ++i)
            if (image[i] == from)
                image[i] = to;
    };
    if (kind == ImageKind::Ixon200) {
        map(381, 2);
        map(498, 2);
    } else if (kind == ImageKind::Ixon208) {
        // Eight unit fields lie 80 bytes apart, the first at 190 to 195 and the last at 750 to
        // 755.
        for (int n = 1; n <= 8; ++n)
            map(190 + 80 * (n - 1), 6);
    }
}

// --- packing --------------------------------------------------------------------------------------

namespace {

// Brings the image to exactly the size of its kind, padding with zeros or cutting off, so that
// packing and the CRC can rely on that length. Working on a copy keeps the program's own degree
// signs in the caller's image.
std::vector<std::uint8_t> deviceForm(const images::TIxon200& image) {
    const auto src = image.getEEPromData();
    std::vector<std::uint8_t> copy(src.begin(), src.end());
    copy.resize(std::size_t(imageSizeOfKind(image.kind())), 0);
    mapDegreeFields(image.kind(), copy, true);
    return copy;
}

}  // namespace

void packImage(const images::TIxon200& image, BlockBuffer& buffer) {
    const std::vector<std::uint8_t> bytes = deviceForm(image);
    const int blocks = blockCountOfKind(image.kind());
    buffer.clear();
    for (int k = 1; k <= blocks; ++k) {
        auto block = buffer.block(k);
        // The filler is part of the block CRC. The last block of a 721-byte image holds 91 image
        // bytes followed by 35 bytes of 0xFF.
        std::fill(block.begin(), block.end(), 0xFF);
        const std::size_t from = std::size_t(k - 1) * kImageBlockData;
        // The subtraction cannot wrap: the block count is rounded up from the same size, so even
        // the last block starts inside the image.
        const std::size_t n = std::min<std::size_t>(kImageBlockData, bytes.size() - from);
        std::copy_n(bytes.begin() + std::ptrdiff_t(from), n, block.begin());
        BildeBlockCRC16(block);
    }
    // Set last, after every block has its CRC.
    buffer.setComplete(blocks);
}

void MoveEEpromDataToBlocks(const images::TIxon200& image, BlockBuffer& buffer) {
    packImage(image, buffer);
}
void Move208EEpromDataToBlocks(const images::TIxon200& image, BlockBuffer& buffer) {
    packImage(image, buffer);
}
void MoveCanDisplayEEpromDataToBlocks(const images::TIxon200& image, BlockBuffer& buffer) {
    packImage(image, buffer);
}
void MoveGruppenaktorEEpromDataToBlocks(const images::TIxon200& image, BlockBuffer& buffer) {
    packImage(image, buffer);
}

std::unique_ptr<images::TIxon200> unpackImage(ImageKind kind, const BlockBuffer& buffer) {
    const int blocks = blockCountOfKind(kind);
    // Only the number of blocks is compared, not the kind they were made from, so the caller must
    // name the right kind. Block CRCs are not tested again here.
    if (buffer.completeBlocks() < blocks)
        return nullptr;
    const std::size_t size = std::size_t(imageSizeOfKind(kind));
    std::vector<std::uint8_t> bytes;
    bytes.reserve(size);
    for (int k = 1; k <= blocks; ++k) {
        const auto block = buffer.block(k);
        // At most 126 bytes are taken, which leaves out the CRC, and in the last block only what
        // the image still lacks, which leaves out the filler.
        const std::size_t n = std::min<std::size_t>(kImageBlockData, size - bytes.size());
        bytes.insert(bytes.end(), block.begin(), block.begin() + std::ptrdiff_t(n));
    }
    mapDegreeFields(kind, bytes, false);
    auto image = images::createImage(kind);
    // A null result therefore means either an incomplete buffer or bytes the image object refused.
    if (!image->SetEEPromData(std::move(bytes)))
        return nullptr;
    return image;
}

std::unique_ptr<images::TIxon200> MoveBlocksToPEEpromdata(const BlockBuffer& buffer) {
    return unpackImage(ImageKind::Ixon200, buffer);
}
std::unique_ptr<images::TIxon200> MoveBlocksToP208EEpromdata(const BlockBuffer& buffer) {
    return unpackImage(ImageKind::Ixon208, buffer);
}
std::unique_ptr<images::TIxon200> MoveBlocksToCanDisplayEEpromdata(const BlockBuffer& buffer) {
    return unpackImage(ImageKind::CanDisplay, buffer);
}
std::unique_ptr<images::TIxon200> MoveBlocksToGruppenaktor(const BlockBuffer& buffer) {
    return unpackImage(ImageKind::GroupActuator, buffer);
}

// --- image CRC ------------------------------------------------------------------------------------

std::uint16_t imageCrc(const images::TIxon200& image) {
    const std::vector<std::uint8_t> bytes = deviceForm(image);
    // The unit fields lie inside the CRC prefix of the kinds that have them, so leaving out the
    // degree mapping would change the result for images with a degree sign there.
    return blockCrc(std::span<const std::uint8_t>(bytes).first(std::size_t(imageCrcLength(image.kind()))));
}

std::uint16_t BildeE2QuerSumme(const images::TIxon200& image) {
    return imageCrc(image);
}
std::uint16_t BildeE2208QuerSumme(const images::TIxon200& image) {
    return imageCrc(image);
}
std::uint16_t BildeCanDisplayQuerSumme(const images::TIxon200& image) {
    return imageCrc(image);
}
std::uint16_t BildGruppenaktorQuerSumme(const images::TIxon200& image) {
    return imageCrc(image);
}

}  // namespace logger::protocol
