#pragma once
// EEPROM images on the wire: an image travels in 128-byte blocks of 126 image bytes and the CRC-16
// of those bytes (little-endian). Packing fills the blocks with 0xFF first and copies the image in
// pieces of 126 bytes; the device keeps the degree sign of its unit texts as 0xDF where the program
// writes 0xB0, so the unit fields are mapped on the way out and back. The image CRC is the value a
// device reports for its stored image: the CRC-16 over a prefix of the image in the device's form.
//
// Pure functions over bytes, apart from the engine that sends and receives the blocks.

#include "logger/images/ixon200.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>

namespace logger::protocol {

inline constexpr int kImageBlockSize = 128;
inline constexpr int kImageBlockData = 126;
inline constexpr int kImageBufferBlocks = 10;
// Write steps (8-byte telegrams) of one block.
inline constexpr int kWriteStepsPerBlock = 16;

// Image size and block count of an image kind (721/6, 1176/10, 499/4, 79/1).
int imageSizeOfKind(images::ImageKind kind);
int blockCountOfKind(images::ImageKind kind);
// Blocks a read of a device of this type code expects: 7 one, 10 ten, 30 four, any other six.
int readBlockCountOfType(std::uint8_t typeCode);
// Bytes of the image CRC prefix (601, 816, 499, 39).
int imageCrcLength(images::ImageKind kind);

// The block buffer of ten blocks. It counts as holding an image only after a complete read (or
// after packing); a read that failed leaves it marked incomplete, and unpacking refuses it.
class BlockBuffer {
public:
    BlockBuffer() { clear(); }
    void clear();
    std::span<std::uint8_t, kImageBlockSize> block(int k);  // k from 1
    std::span<const std::uint8_t, kImageBlockSize> block(int k) const;
    std::span<std::uint8_t> bytes() { return data_; }
    std::span<const std::uint8_t> bytes() const { return data_; }
    // The number of whole blocks it holds; 0 when incomplete.
    int completeBlocks() const { return complete_; }
    void setComplete(int blocks) { complete_ = blocks; }

private:
    std::array<std::uint8_t, kImageBlockSize * kImageBufferBlocks> data_{};
    int complete_ = 0;
};

// `PruefeBlockCRC16`, `BildeBlockCRC16`.
bool PruefeBlockCRC16(std::span<const std::uint8_t, kImageBlockSize> block);
void BildeBlockCRC16(std::span<std::uint8_t, kImageBlockSize> block);

// Degree sign of the program's texts and of the devices.
inline constexpr std::uint8_t kProgramDegree = 0xB0;
inline constexpr std::uint8_t kDeviceDegree = 0xDF;
// Maps the degree sign in the unit fields of an image of the kind (0xB0 -> 0xDF towards the device,
// back otherwise); no other byte changes.
void mapDegreeFields(images::ImageKind kind, std::span<std::uint8_t> image, bool toDevice);

// Packs the image into the buffer (all blocks of its kind) and marks the buffer complete. The
// caller's image is not changed. `MoveEEpromDataToBlocks` and its kin are this one function.
void packImage(const images::TIxon200& image, BlockBuffer& buffer);
void MoveEEpromDataToBlocks(const images::TIxon200& image, BlockBuffer& buffer);
void Move208EEpromDataToBlocks(const images::TIxon200& image, BlockBuffer& buffer);
void MoveCanDisplayEEpromDataToBlocks(const images::TIxon200& image, BlockBuffer& buffer);
void MoveGruppenaktorEEpromDataToBlocks(const images::TIxon200& image, BlockBuffer& buffer);

// A new image of the kind from the buffer; none when the buffer does not hold the kind's blocks
// completely (a failed or cut read).
std::unique_ptr<images::TIxon200> unpackImage(images::ImageKind kind, const BlockBuffer& buffer);
std::unique_ptr<images::TIxon200> MoveBlocksToPEEpromdata(const BlockBuffer& buffer);
std::unique_ptr<images::TIxon200> MoveBlocksToP208EEpromdata(const BlockBuffer& buffer);
std::unique_ptr<images::TIxon200> MoveBlocksToCanDisplayEEpromdata(const BlockBuffer& buffer);
std::unique_ptr<images::TIxon200> MoveBlocksToGruppenaktor(const BlockBuffer& buffer);

// The image CRC of the image's kind (on a copy: the image is not changed).
std::uint16_t imageCrc(const images::TIxon200& image);
std::uint16_t BildeE2QuerSumme(const images::TIxon200& image);
std::uint16_t BildeE2208QuerSumme(const images::TIxon200& image);
std::uint16_t BildeCanDisplayQuerSumme(const images::TIxon200& image);
std::uint16_t BildGruppenaktorQuerSumme(const images::TIxon200& image);

}  // namespace logger::protocol
