// The image layouts against the tables written out from the device layouts: tiling, getters on a
// patterned buffer, setters that touch only their own bytes, and neutral answers for absent fields.

#include "image_rows_support.h"
#include "logger/images/image_factory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace logger::images::test {
namespace {

std::unique_ptr<TIxon200> patterned(ImageKind kind) {
    auto image = createImage(kind);
    EXPECT_TRUE(image->SetEEPromData(patternBytes(imageSize(kind))));
    return image;
}

class ImageLayout : public ::testing::TestWithParam<ImageKind> {};

TEST_P(ImageLayout, FieldsAndUninterpretedRangesCoverTheImageExactlyOnce) {
    const int size = imageSize(GetParam());
    // An empty string marks a byte that nothing has claimed yet.
    std::vector<std::string> owner(static_cast<std::size_t>(size));
    // An ASSERT in the lambda leaves the lambda and not the test, so the remaining rows are still
    // claimed and checked.
    auto claim = [&](int offset, int width, const std::string& name) {
        for (int i = offset; i < offset + width; ++i) {
            ASSERT_GE(i, 0);
            ASSERT_LT(i, size) << name;
            ASSERT_TRUE(owner[static_cast<std::size_t>(i)].empty())
                << name << " overlaps " << owner[static_cast<std::size_t>(i)] << " at " << i;
            owner[static_cast<std::size_t>(i)] = name;
        }
    };
    for (const Row& r : rowsOf(GetParam()))
        claim(r.offset, r.width, r.name);
    for (const Gap& g : gapsOf(GetParam()))
        claim(g.offset, g.width, "not interpreted");
    // A byte left empty means that a field or gap is missing from the tables.
    for (int i = 0; i < size; ++i)
        EXPECT_FALSE(owner[static_cast<std::size_t>(i)].empty()) << "byte " << i;
    EXPECT_EQ(createImage(GetParam())->GetStructSize(), size);
}

TEST_P(ImageLayout, GettersReadTheirBytesLittleEndian) {
    const auto image = patterned(GetParam());
    const auto pattern = patternBytes(imageSize(GetParam()));
    for (const Row& r : rowsOf(GetParam())) {
        if (r.isText) {
            const QByteArray expected(reinterpret_cast<const char*>(pattern.data() + r.offset), r.width);
            EXPECT_EQ(r.getText(*image), expected) << r.name;
        } else {
            EXPECT_EQ(r.get(*image), readLE(pattern, r.offset, r.width)) << r.name;
        }
    }
}

TEST_P(ImageLayout, SettersChangeOnlyTheirOwnBytes) {
    const auto pattern = patternBytes(imageSize(GetParam()));
    for (const Row& r : rowsOf(GetParam())) {
        // A new image for each row keeps an earlier row's write out of the comparison.
        auto image = patterned(GetParam());
        std::vector<std::uint8_t> expected = pattern;
        if (r.isText) {
            r.setText(*image, "AB");
            // A short text is padded with blanks to the field's width, so old characters do not
            // show behind it.
            for (int i = 0; i < r.width; ++i) {
                expected[static_cast<std::size_t>(r.offset + i)] = i == 0 ? 'A' : i == 1 ? 'B' : ' ';
            }
        } else {
            // Shifting a 64-bit value by 64 is undefined, hence the separate case for width 8.
            // Width 2 gives 0xFFFF.
            const std::uint64_t mask = r.width == 8 ? ~0ull : (1ull << (8 * r.width)) - 1;
            // The complement differs from the pattern in each byte, so a byte that the setter
            // misses is found.
            std::uint64_t value = ~readLE(pattern, r.offset, r.width) & mask;
            // Inverted bits could form a NaN, whose bits need not survive being passed as a float;
            // those of 12.5 do.
            if (r.isFloat)
                value = 0x41480000u;  // 12.5f
            r.set(*image, value);
            for (int i = 0; i < r.width; ++i) {
                // Low byte first: 12.5 is stored as 00 00 48 41.
                expected[static_cast<std::size_t>(r.offset + i)] =
                    static_cast<std::uint8_t>(value >> (8 * i));
            }
        }
        EXPECT_EQ(bytesOf(*image), expected) << r.name;
    }
}

TEST_P(ImageLayout, FieldsOfOtherKindsAnswerNeutralValuesAndWriteNothing) {
    // Fields are matched by name. One that both kinds have may sit at another offset and is left
    // to the other tests.
    std::set<std::string> own;
    for (const Row& r : rowsOf(GetParam()))
        own.insert(r.name);
    const auto pattern = patternBytes(imageSize(GetParam()));
    auto image = patterned(GetParam());
    for (const Row& r : allRows()) {
        if (own.count(r.name))
            continue;
        if (r.isText) {
            EXPECT_EQ(r.getText(*image), QByteArray(r.width, ' ')) << r.name;
            r.setText(*image, "XY");
        } else {
            std::uint64_t neutral = 0;
            // The eight-channel logger's channels answer two blanks for the two-character unit.
            if (r.name.find(".Einheit") != std::string::npos && GetParam() == ImageKind::Ixon208)
                neutral = 0x2020;
            // The parenthesis picks the display slots' rows, which are named with their index; the
            // channels' AnzeigeModus rows have none and expect 0.
            if (r.name.find("AnzeigeModus(") != std::string::npos && GetParam() != ImageKind::GroupActuator) {
                neutral = 1;
            }
            if (r.name == "TransferBlockLen")
                neutral = 128;
            EXPECT_EQ(r.get(*image), neutral) << r.name;
            r.set(*image, 0x5A5A5A5A);
        }
        // Compared after each write, so that a failure names the row that caused it.
        EXPECT_EQ(bytesOf(*image), pattern) << r.name;
    }
}

std::string kindName(const ::testing::TestParamInfo<ImageKind>& param) {
    switch (param.param) {
        case ImageKind::Ixon200:
            return std::string("Ixon200");
        case ImageKind::Ixon208:
            return std::string("Ixon208");
        case ImageKind::CanDisplay:
            return std::string("CanDisplay");
        case ImageKind::GroupActuator:
            return std::string("GroupActuator");
    }
    // Reached only by a value that is no enumerator.
    return std::string();
}

INSTANTIATE_TEST_SUITE_P(EachKind, ImageLayout, ::testing::ValuesIn(kAllKinds), kindName);

}  // namespace
}  // namespace logger::images::test
