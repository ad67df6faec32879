// The configuration block at the head of a data file: a block written by hand from the layout tables
// loads and saves byte for byte; older layouts load with their defaults; damaged files give errors.

#include "foundation/time/markers.h"
#include "setup_fixture.h"

#include <gtest/gtest.h>

namespace logger::setup {
namespace {

using logger::testing::pattern;
using logger::testing::Sink;
using logger::testing::Stream;
using testing::banner;
using testing::Bytes;
using testing::channelRecord;
using testing::cycleBlock;
using testing::emptyTables;

// Offsets of the parts of the current block, for cutting it.
struct Current {
    Bytes b;
    // Each offset is the size of b just before its part is written: left(x) gives all that
    // precedes the part, mid(x) the part and the rest. Keep each assignment directly in front of
    // its part, since the tests cut and splice at these places.
    int devicesAt = 0, networksAt = 0, channelTagAt = 0, cycleAt = 0, tablesAt = 0;
    // The order is fixed: a 51-byte banner, 100 flag bytes, tagged file information, devices,
    // networks, tagged channels, cycle block, tables. The lists carry an int16 count in front of
    // their records.
    Current() {
        banner(b);
        b.u8(1).zeros(99);  // network record 0 carries ROVORA-5 fields
        b.u32(0xADC987F0).text("Titel").text("Bearbeiter").i16(2).text("Zeile 1").text("Zeile 2");
        devicesAt = b.size();
        // A 512-byte record filled with a pattern, so that lost or altered bytes show in the
        // comparison after saving. Its first four bytes become a length byte of 3 and the letters
        // TMX.
        QByteArray device = pattern(512, 9);
        device.replace(0, 4, QByteArray("\x03TMX", 4));
        b.i16(1).raw(device);
        networksAt = b.size();
        b.i16(2);
        b.i16(0).i16(3).shortString("Mess A", 40).u8(2).shortString("V5.1", 8);
        b.i16(0).i16(7).shortString("Mess B", 40).u8(0).shortString("", 8);
        channelTagAt = b.size();
        b.u32(0xFA145BC2).i16(3);
        b.raw(channelRecord(5, 1, "Temperatur", "", 1).data);
        b.raw(channelRecord(3, 0, "Druck", "", 2).data);
        b.raw(channelRecord(-1, -1, "Formel", "IX05M01*2", 2).data);
        cycleAt = b.size();
        cycleBlock(b, 10);
        tablesAt = b.size();
        emptyTables(b);
    }
};

class ConfigurationBlock : public testing::SetupTest {};

TEST_F(ConfigurationBlock, AHandWrittenBlockLoadsAndSavesByteForByte) {
    const Current c;
    Stream in(c.b.data + "LINES");
    ASSERT_TRUE(setup->LoadFromFile(in.io())) << setup->lastError().toStdString();
    EXPECT_TRUE(setup->headerAccepted());
    EXPECT_EQ(lines.readBack, "LINES");  // the line list reads what follows the block

    EXPECT_EQ(setup->GetTitle(), "Titel");
    EXPECT_EQ(setup->getBearbeiter(), "Bearbeiter");
    EXPECT_EQ(setup->getFileComment(), (QStringList{"Zeile 1", "Zeile 2"}));
    EXPECT_EQ(setup->AnzahlGeraete(), 1);
    EXPECT_EQ(setup->getNetzLineCount(), 2);
    EXPECT_EQ(setup->getNetzAdresse(1), 7);
    // The block holds two networks, at positions 0 and 1; position 2 is past the end and gives -2.
    EXPECT_EQ(setup->getNetzAdresse(2), -2);
    // The argument is the network address, not the position: address 3 belongs to record 0, the
    // one whose flag is set.
    EXPECT_TRUE(setup->ThisToolIsRovora5(3));
    EXPECT_EQ(setup->GetpNetzRecord(0)->rovora5Version(), "V5.1");
    ASSERT_EQ(setup->channelCount(), 3);
    const TKanalRecord* formula = setup->FindeKanalRecord(-1, -1);
    ASSERT_TRUE(formula);
    EXPECT_EQ(formula->formula(), "IX05M01*2");
    EXPECT_TRUE(DArudezo::getisFormel(*formula));
    EXPECT_EQ(setup->FindeKanalRecord(5, 1)->lowerLimit(), -5.0);
    EXPECT_EQ(setup->FindeKanalRecord(5, 1)->alarmExpiry(), 60);
    EXPECT_EQ(cycle.getZyklusZeit(), 10);
    EXPECT_FALSE(setup->NeedToSave());

    Sink out;
    ASSERT_TRUE(setup->SaveToFile(out.io()));
    // Compared as hex so that a difference can be read in the failure message. LINES is part of
    // it, because the line list writes its text back behind the block.
    EXPECT_EQ(out.bytes().toHex(), (c.b.data + "LINES").toHex());
}

// Older files: other banners, no file information, 533- and 147-byte channel records, the 12-byte
// cycle block, the 813-byte block of other versions.
TEST_F(ConfigurationBlock, OlderLayoutsLoadWithTheirDefaults) {
    const Current c;
    // Ends before the channel tag: the older channel lists below start directly with their count.
    // Together with afterChannels this leaves out the whole current channel part.
    const QByteArray head = c.b.data.left(c.channelTagAt);
    const QByteArray afterChannels = c.b.data.mid(c.cycleAt);

    // A channel record of the 533-byte layout: today's 416 bytes and 117 more; without the newer tags.
    auto old533 = [](std::int16_t address, std::int16_t channel, const QByteArray& description) {
        // The formula is passed as the description, with the formula field empty, which is how the
        // old layout is expected to hold it; loading has to move it.
        QByteArray r = channelRecord(address, channel, description, "", 0).data;
        for (int tag : {211, 215, 231, 236, 407})
            r.replace(tag, 4, QByteArray(4, '\0'));
        r[235] = 0;
        // 416 + 117 = 533 bytes. The tail is not zero, so that reading it as part of the next
        // record would be noticed.
        return r + QByteArray(117, 'x');
    };

    struct Case {
        const char* what;
        QByteArray bytes;
    };
    Bytes v10;
    banner(v10, "Corvada 1.0 Version 4, Release 1");
    Bytes noInfo;
    // Keeps the banner and the flags, 51 + 100 bytes, and goes on at the device count, dropping
    // the file information together with its tag.
    noInfo.raw(head.left(51 + 100)).raw(head.mid(c.devicesAt));
    Bytes records533;
    records533.raw(head).i16(2).raw(old533(-1, -2, "A*2")).raw(old533(5, 1, "Kanal")).raw(afterChannels);
    Bytes records147;
    // Only the first 147 bytes of a current record are kept; the fields behind them must come from
    // the defaults.
    records147.raw(head).i16(1).raw(channelRecord(5, 2, "Alt", "", 0).data.left(147)).raw(afterChannels);
    Bytes cycle12;
    // Three int32 make the 12 bytes. The first is the cycle time, checked as 30 at the end of this
    // test.
    cycle12.raw(c.b.data.left(c.cycleAt)).i32(30).i32(1).i32(2);
    emptyTables(cycle12);
    Bytes block813;
    // The extra block has its own tag and stands between the cycle block and the tables; its 813
    // bytes must be passed over for the tables to be found.
    block813.raw(c.b.data.left(c.tablesAt)).u32(0xA978CFE5).raw(pattern(813, 1));
    emptyTables(block813);
    const Case cases[] = {
        {"1.0 banner", v10.data + c.b.data.mid(51)},
        {"no file information", noInfo.data + c.b.data.mid(c.channelTagAt)},
        {"533-byte records", records533.data},
        {"147-byte records", records147.data},
        {"12-byte cycle block", cycle12.data},
        {"813-byte block", block813.data},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // A new setup for each case, so that nothing loaded by the previous one can satisfy the
        // checks.
        const auto f = fresh();
        Stream in(k.bytes);
        ASSERT_TRUE(f->setup->LoadFromFile(in.io())) << f->setup->lastError().toStdString();
        // The stream must end exactly at the last byte. A wrongly chosen record size would stop
        // early or run into the next part, even if loading reported success.
        EXPECT_EQ(in.pos(), k.bytes.size());
        EXPECT_EQ(f->setup->getNetzLineCount(), 2);
    }

    {
        const auto f = fresh();
        Stream in(noInfo.data + c.b.data.mid(c.channelTagAt));
        f->setup->LoadFromFile(in.io());
        EXPECT_EQ(f->setup->GetTitle(), "");
        EXPECT_TRUE(f->setup->getFileComment().isEmpty());
        EXPECT_EQ(f->setup->AnzahlGeraete(), 1);
    }
    {
        const auto f = fresh();
        Stream in(records533.data);
        f->setup->LoadFromFile(in.io());
        ASSERT_EQ(f->setup->channelCount(), 2);
        const TKanalRecord* formula = f->setup->FindeKanalRecord(-1, -2);
        EXPECT_EQ(formula->formula(), "A*2");  // moved from the description
        EXPECT_EQ(formula->description(), "");
        EXPECT_EQ(formula->decimals(), 2);
        const TKanalRecord* device = f->setup->FindeKanalRecord(5, 1);
        EXPECT_EQ(device->formula(), "");
        EXPECT_EQ(device->description(), "Kanal");
        EXPECT_EQ(device->decimals(), 1);  // its sensor's, from the sensor table
        EXPECT_EQ(device->inUse(), 1);
        EXPECT_EQ(device->alarmThreshold(), foundation::time::kNoValue);
        // The same channel loaded from the current layout has an expiry of 60; with the tags
        // blanked the stored value does not count and 0 takes its place.
        EXPECT_EQ(device->alarmExpiry(), 0);
        EXPECT_EQ(device->get<std::int16_t>(240), -3);
        EXPECT_EQ(device->get<std::int16_t>(242), -3);
    }
    {
        const auto f = fresh();
        Stream in(records147.data);
        f->setup->LoadFromFile(in.io());
        const TKanalRecord* r = f->setup->FindeKanalRecord(5, 2);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->description(), "Alt");
        // Offset 414 is the last int16 of a 416-byte record, far behind the 147 bytes in the file.
        EXPECT_EQ(r->get<std::int16_t>(414), -7718);  // the rest is a new record's
        EXPECT_EQ(r->lowerLimit(), -5.0);
    }
    {
        const auto f = fresh();
        Stream in(cycle12.data);
        f->setup->LoadFromFile(in.io());
        EXPECT_EQ(f->cycle.getZyklusZeit(), 30);
    }
}

TEST_F(ConfigurationBlock, DamagedFilesGiveClearErrors) {
    const Current c;
    Bytes negative;
    // Replaces the two bytes of the device count and leaves the rest as it was.
    negative.raw(c.b.data.left(c.devicesAt)).i16(-2).raw(c.b.data.mid(c.devicesAt + 2));
    Bytes tooMany;
    // The 6 bytes skipped are the tag and the count. The new count claims 500 records where three
    // follow.
    tooMany.raw(c.b.data.left(c.channelTagAt)).u32(0xFA145BC2).i16(500).raw(c.b.data.mid(c.channelTagAt + 6));
    Bytes cut813;
    cut813.raw(c.b.data.left(c.tablesAt)).u32(0xA978CFE5).zeros(100);
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* error;  // the start of the text
    };
    // Counts are checked against the bytes that remain, so a list cut within its records is
    // reported as an invalid count: two networks are announced, but only 30 bytes follow. A cut
    // inside a count, a text or a block of fixed size is reported as the file ending.
    const Case cases[] = {
        {"negative device count", negative.data, "Die Datei ist beschädigt: ungültige Anzahl"},
        {"channel count beyond the file", tooMany.data, "Die Datei ist beschädigt: ungültige Anzahl"},
        {"network records cut off", c.b.data.left(c.networksAt + 2 + 30),
         "Die Datei ist beschädigt: ungültige Anzahl"},
        {"no device count", c.b.data.left(c.devicesAt + 1), "Die Datei ist beschädigt: sie endet"},
        {"cycle block cut short", c.b.data.left(c.cycleAt + 8), "Die Datei ist beschädigt: sie endet"},
        {"813-byte block cut short", cut813.data, "Die Datei ist beschädigt: sie endet"},
        {"file information cut short", c.b.data.left(51 + 100 + 4 + 3),
         "Die Datei ist beschädigt: sie endet"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const auto f = fresh();
        Stream in(k.bytes);
        EXPECT_FALSE(f->setup->LoadFromFile(in.io()));
        // The banner is intact in all these cases. This tells a damaged file from one of another
        // kind, which the last part of the test covers.
        EXPECT_TRUE(f->setup->headerAccepted());
        EXPECT_TRUE(f->setup->lastError().startsWith(QString::fromUtf8(k.error)))
            << f->setup->lastError().toStdString();
    }

    // No accepted banner: nothing beyond the 51 bytes is read, and it is no damage.
    Bytes other;
    // Everything behind this banner is the valid block, so the banner alone causes the refusal.
    banner(other, "Corvada 2.0 Version 1, Release 1");
    const auto f = fresh();
    Stream in(other.data + c.b.data.mid(51));
    EXPECT_FALSE(f->setup->LoadFromFile(in.io()));
    EXPECT_FALSE(f->setup->headerAccepted());
    EXPECT_EQ(in.pos(), 51);
    EXPECT_TRUE(f->setup->lastError().isEmpty());
}

// Counts are stored as int16: a list that does not fit is refused before anything is written.
TEST_F(ConfigurationBlock, ACountThatWouldWrapIsNeverWritten) {
    // An int16 ends at 32767; 32768 lines would be stored as -32768, which loading takes for
    // damage.
    setup->setFileComment(QStringList(32768, QStringLiteral("x")));
    Sink out;
    EXPECT_FALSE(setup->SaveToFile(out.io()));
    EXPECT_TRUE(out.bytes().isEmpty());
    EXPECT_TRUE(setup->lastError().startsWith(QString::fromUtf8("Die Messung ist zu groß")));
    // A refused save must leave the setup marked as changed, since nothing has been stored.
    EXPECT_TRUE(setup->changed());

    // The network list guards its own count in the same way. The ids all differ, so each call adds
    // an entry and the list reaches 32768.
    tables::tIxonArray network;
    for (std::int32_t id = 0; id < 32768; ++id)
        network.addCanID(id, 1);
    Sink block;
    EXPECT_FALSE(network.SaveToFile(block.io()));
    EXPECT_TRUE(block.bytes().isEmpty());
}

// The ROVORA-5 fields belong to their record: inserting a network in front of it keeps them, and
// positions beyond the 100 flags read as 0.
TEST_F(ConfigurationBlock, RovoraFiveFieldsStayWithTheirRecord) {
    ASSERT_TRUE(setup->AddTonetzWerk(4, 10));
    ASSERT_TRUE(setup->AddTonetzWerk(4, 20));
    // Addressed by network, not by position, while 20 is still at position 1. The version is
    // longer than its field, which holds 8 characters, so V1.23456 is what comes back.
    setup->AddRovora5Stuff(20, "V1.23456789", 2);
    ASSERT_TRUE(setup->AddTonetzWerk(4, 15));  // 20 moves from position 1 to 2
    Sink out;
    ASSERT_TRUE(setup->SaveToFile(out.io()));
    const QByteArray saved = out.bytes();
    // The flags begin behind the 51-byte banner, one byte for each position. The addresses are
    // sorted as 10, 15, 20, so the third byte is set.
    EXPECT_EQ(saved.mid(51, 3).toHex(), "000001");

    const auto f = fresh();
    Stream in(saved);
    ASSERT_TRUE(f->setup->LoadFromFile(in.io()));
    NetworkRecord* r = nullptr;
    ASSERT_TRUE(f->setup->IsInNetzListe(20, &r, nullptr));
    EXPECT_EQ(r->rovora5Version(), "V1.23456");
    EXPECT_TRUE(f->setup->ThisToolIsRovora5(20));
    f->setup->IsInNetzListe(15, &r, nullptr);
    // Address 15 took over position 1, where 20 was before, and must not inherit its flag.
    EXPECT_FALSE(r->rovora5Valid);

    // A file with more than 100 network records: the ones beyond have no flag.
    Bytes many;
    banner(many);
    // All 100 flags are set and the file information is left out, so the device count follows them
    // directly. The 101 networks then exceed the flags by one.
    many.raw(QByteArray(100, '\1')).i16(1).raw(testing::descriptionRecord("TMX", 4)).i16(101);
    for (int i = 0; i < 101; ++i)
        many.i16(0).i16(static_cast<std::int16_t>(i)).shortString("", 40).u8(2).shortString("V9", 8);
    many.u32(0xFA145BC2).i16(0);
    cycleBlock(many, 10);
    emptyTables(many);
    const auto g = fresh();
    Stream manyIn(many.data);
    ASSERT_TRUE(g->setup->LoadFromFile(manyIn.io())) << g->setup->lastError().toStdString();
    EXPECT_EQ(g->setup->GetpNetzRecord(99)->rovora5Version(), "V9");
    // The file holds V9 for this record too, but position 100 has no flag byte, so the version is
    // not taken over. Position 99 is the last that has one.
    EXPECT_EQ(g->setup->GetpNetzRecord(100)->rovora5Version(), "");
    // ... and no further network is taken.
    EXPECT_FALSE(g->setup->AddTonetzWerk(4, 500));
    // Address 500 is not in the list yet, so the refusal comes from its size, and the count stays
    // as loaded.
    EXPECT_EQ(g->setup->getNetzLineCount(), 101);
}

}  // namespace
}  // namespace logger::setup
