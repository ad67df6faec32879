// The network block of a logger network, written by hand from its layout: load, save, cut-off streams,
// damaged counts and records, and the older layout.

#include "logger/images/image_factory.h"
#include "logger/support/block_bytes.h"
#include "logger/tables/ixon_array.h"

#include <gtest/gtest.h>

namespace logger::tables {
namespace {

using testing::Bytes;
using testing::pattern;
using testing::Sink;
using testing::Stream;

Bytes& entry(Bytes& b, std::int32_t id, const QByteArray& name, std::uint8_t type, bool hasImage) {
    return b.i32(id).shortString(name, 40).u8(type).u8(hasImage ? 1 : 0).zeros(50);
}

Bytes& trailer(Bytes& b, const QByteArray& phone, const QByteArray& host, std::uint8_t tcp) {
    return b.u32(0xFACDB915).text(phone).u32(0xCC0B7967).text(host).u32(0xCC0B7831).u8(tcp);
}

// Central actuator without image, both loggers, CAN display, group actuator; images of their sizes.
struct Fixture {
    Bytes b;
    int countAt = 0, phoneTagAt = 0, hostTagAt = 0, tcpTagAt = 0;
    Fixture() {
        b.u32(0xEAF41555);
        countAt = b.size();
        b.i16(5);
        entry(b, 3, "Zentralaktor (ID: 3)", 6, false);
        entry(b, 5, "Hall", 1, true).raw(pattern(721, 1));
        entry(b, 7, "Gruppe", 7, true).raw(pattern(79, 2));
        entry(b, 12, "Kessel", 10, true).raw(pattern(1176, 3));
        entry(b, 20, "Anzeige", 30, true).raw(pattern(499, 4));
        phoneTagAt = b.size();
        b.u32(0xFACDB915).text("0123");
        hostTagAt = b.size();
        b.u32(0xCC0B7967).text("10.0.0.5,8000");
        tcpTagAt = b.size();
        b.u32(0xCC0B7831).u8(1);
    }
};

QByteArray save(tIxonArray& network) {
    Sink sink;
    EXPECT_TRUE(network.SaveToFile(sink.io()));
    return sink.bytes();
}

TEST(NetworkBlock, AHandWrittenBlockLoadsAndSavesByteForByte) {
    Fixture f;
    Stream in(f.b.data);
    BlockReader reader(in.io());
    tIxonArray network;
    network.SetNTS(true);
    network.LoadFromFile(reader);
    ASSERT_FALSE(reader.failed()) << reader.error().toStdString();
    EXPECT_EQ(in.pos(), f.b.size());
    EXPECT_FALSE(network.GetNTS());

    ASSERT_EQ(network.GetCount(), 5);
    EXPECT_EQ(network.getEEPromData(3), nullptr);
    EXPECT_EQ(network.getEEPromData(5)->kind(), images::ImageKind::Ixon200);
    EXPECT_EQ(network.getEEPromData(7)->kind(), images::ImageKind::GroupActuator);
    EXPECT_EQ(network.getEEPromData(12)->kind(), images::ImageKind::Ixon208);
    EXPECT_EQ(network.getEEPromData(20)->kind(), images::ImageKind::CanDisplay);
    EXPECT_EQ(network.phone(), "0123");
    EXPECT_EQ(network.host(), "10.0.0.5,8000");
    EXPECT_TRUE(network.useTcp());
    EXPECT_TRUE(network.DoIHaveAnZA());
    EXPECT_TRUE(network.DoIHaveAnGA());
    EXPECT_TRUE(network.GetHasCanDisplays());

    const QByteArray saved = save(network);
    EXPECT_EQ(saved.toHex(), f.b.data.toHex());
    // The phone number travels as 04 30 31 32 33 after its tag.
    EXPECT_EQ(saved.mid(f.phoneTagAt + 4, 5).toHex(), "0430313233");
}

// Where the stream ends decides where reading stops and what is kept.
TEST(NetworkBlock, CutAtEachTagAndCount) {
    const Fixture f;
    struct Case {
        const char* what;
        int cut;      // bytes of the block that are there
        int stopsAt;  // stream position after loading
        int devices;
        const char* phone;
        const char* host;
        bool useTcp;
        bool stillChanged;
    };
    const Case cases[] = {
        {"no count", f.countAt, f.countAt, 0, "", "", false, true},
        {"half a count", f.countAt + 1, f.countAt, 0, "", "", false, true},
        {"no trailer", f.phoneTagAt, f.phoneTagAt, 5, "", "", false, true},
        {"half a phone tag", f.phoneTagAt + 2, f.phoneTagAt, 5, "", "", false, true},
        {"no host tag", f.hostTagAt, f.hostTagAt, 5, "0123", "", false, true},
        {"no TCP tag", f.tcpTagAt + 3, f.tcpTagAt, 5, "0123", "10.0.0.5,8000", false, true},
        {"whole", f.b.size(), f.b.size(), 5, "0123", "10.0.0.5,8000", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stream in(f.b.data.left(c.cut));
        BlockReader reader(in.io());
        tIxonArray network;
        network.SetNTS(true);
        network.LoadFromFile(reader);
        EXPECT_FALSE(reader.failed());
        EXPECT_EQ(in.pos(), c.stopsAt);
        EXPECT_EQ(network.GetCount(), c.devices);
        EXPECT_EQ(network.phone(), c.phone);
        EXPECT_EQ(network.host(), c.host);
        EXPECT_EQ(network.useTcp(), c.useTcp);
        EXPECT_EQ(network.GetNTS(), c.stillChanged);
    }
}

TEST(NetworkBlock, OnlyTheUseTcpByteOneMeansTcp) {
    for (const std::uint8_t byte : {0, 1, 2, 255}) {
        Bytes b;
        b.u32(0xEAF41555).i16(0);
        trailer(b, "", "h,1", byte);
        Stream in(b.data);
        BlockReader reader(in.io());
        tIxonArray network;
        network.LoadFromFile(reader);
        EXPECT_EQ(network.useTcp(), byte == 1) << int(byte);
    }
}

// Counts and records from a damaged file are refused before anything is allocated or taken.
TEST(NetworkBlock, DamagedBlocksAreFormatErrors) {
    const Fixture f;
    const int firstImage = f.countAt + 2 + 97 + 97;
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    Bytes negative;
    negative.u32(0xEAF41555).i16(-1);
    Bytes tooMany;
    tooMany.u32(0xEAF41555).i16(30000).zeros(500);
    Bytes cutString;
    cutString.raw(f.b.data.left(f.phoneTagAt + 4)).u8(10).raw("01");
    const Case cases[] = {
        {"negative count", negative.data},
        {"count beyond the bytes left", tooMany.data},
        {"record cut short", f.b.data.left(f.countAt + 2 + 97 + 40)},
        {"image cut short", f.b.data.left(firstImage + 300)},
        {"phone cut short", cutString.data},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stream in(c.bytes);
        BlockReader reader(in.io());
        tIxonArray network;
        network.LoadFromFile(reader);
        EXPECT_TRUE(reader.failed());
        EXPECT_FALSE(reader.error().isEmpty());
        EXPECT_EQ(network.GetCount(), 0);  // nothing of a damaged block is taken
        EXPECT_EQ(network.phone(), "");
    }
}

// The older layout: no tag, 45-byte entries, each with a two-channel image. It is saved in today's
// layout; an image whose type byte names another kind keeps a two-channel type code, so that the next
// load reads the 721 bytes that were written.
TEST(NetworkBlock, TheOlderLayoutSavesAsTheNew) {
    QByteArray logger = pattern(721, 5);
    logger[3] = 2;
    QByteArray misnamed = pattern(721, 6);
    misnamed[3] = 10;
    Bytes old;
    old.i16(2).i32(9).shortString("Alt", 40).raw(logger).i32(11).shortString("Falsch", 40).raw(misnamed);
    trailer(old, "", "", 0);

    Stream in(old.data);
    BlockReader reader(in.io());
    tIxonArray network;
    network.LoadFromFile(reader);
    ASSERT_FALSE(reader.failed());
    ASSERT_EQ(network.GetCount(), 2);

    Bytes expected;
    expected.u32(0xEAF41555).i16(2);
    entry(expected, 9, "Alt", 2, true).raw(logger);
    entry(expected, 11, "Falsch", 1, true).raw(misnamed);
    trailer(expected, "", "", 0);
    EXPECT_EQ(save(network).toHex(), expected.data.toHex());

    // Without trailer it is read all the same.
    Stream bare(old.data.left(2 + 2 * (45 + 721)));
    BlockReader bareReader(bare.io());
    tIxonArray again;
    again.LoadFromFile(bareReader);
    EXPECT_FALSE(bareReader.failed());
    EXPECT_EQ(again.GetCount(), 2);
}

// A stored name whose length byte is above 40 reads as 40 characters and is written back unchanged.
TEST(NetworkBlock, AnOverlongNameLengthIsClampedAndKept) {
    Bytes b;
    b.u32(0xEAF41555).i16(1).i32(3).u8(200).raw(QByteArray(40, 'N')).u8(6).u8(0).zeros(50);
    trailer(b, "", "", 0);
    Stream in(b.data);
    BlockReader reader(in.io());
    tIxonArray network;
    network.LoadFromFile(reader);
    ASSERT_EQ(network.GetCount(), 1);
    EXPECT_EQ(network.GetIxonBeschreibung(3), QString(40, 'N'));
    EXPECT_EQ(save(network).toHex(), b.data.toHex());
}

TEST(NetworkBlock, AnEntryThatLacksItsImageIsStoredWithout) {
    tIxonArray network;
    network.addCanID(4, 1);  // needs an image, has none yet
    Bytes expected;
    expected.u32(0xEAF41555).i16(1);
    entry(expected, 4, "", 1, false);
    trailer(expected, "", "", 0);
    EXPECT_EQ(save(network).toHex(), expected.data.toHex());
}

}  // namespace
}  // namespace logger::tables
