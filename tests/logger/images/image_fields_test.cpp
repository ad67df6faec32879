// Spot checks at the layouts' offsets and the rules of single fields: descriptions, indices, the raw
// scale, the new-layout gate and the alarm flags.

#include "image_rows_support.h"
#include "logger/images/can_display.h"
#include "logger/images/group_actuator.h"
#include "logger/images/image_factory.h"
#include "logger/images/ixon208.h"
#include "logger/images/raw_scale.h"

#include <gtest/gtest.h>

namespace logger::images {
namespace {

using test::bytesOf;

TEST(ImageFields, ChannelsAndSlotsSitWhereTheLayoutsPutThem) {
    TIxon200 two;
    // Channel n starts at 250 + 117 * n, so channel 1 sits at 367 and channel 2 at 484; the
    // one-based accessor needs 368 to reach the first.
    two.getKanal(1)->setSensorArt(0x11);
    two.getKanal(2)->setSensorArt(0x22);
    EXPECT_EQ(two.getEEpromByte(250 + 117 * 1 + 1), 0x11);  // getEEpromByte counts from 1
    EXPECT_EQ(two.getEEPromData()[250 + 117 * 2], 0x22);

    TIxon208 eight;
    eight.getKanal(8)->setSensorArt(0x88);
    eight.SetKanalBeschreibung(8, "Kanal acht");
    // 96 + 80 * 8 gives 736 for the channel record, and 816 + 40 * 8 gives 1136 for its
    // description.
    EXPECT_EQ(eight.getEEPromData()[736], 0x88);
    EXPECT_EQ(eight.getEEPromData()[1136], 'K');
    // Equal addresses show that the channel's data is a view into the image's buffer and no copy
    // of it.
    EXPECT_EQ(eight.getKanal(8)->getKanalKonf().data(), eight.getEEPromData().data() + 736);

    TCanDisplay display;
    display.SetCDCanKennung(1, 0x0201);
    display.SetCDCanKennung(4, 0x0403);
    display.setCDBeschriftung(4, QByteArray(20, 'L'));
    const auto b = display.getEEPromData();
    // Slot n starts at 100 * n - 1, and its two-byte word is stored low byte first.
    EXPECT_EQ(b[99], 0x01);
    EXPECT_EQ(b[100], 0x02);
    EXPECT_EQ(b[399], 0x03);
    EXPECT_EQ(b[400], 0x04);
    // The label of slot 4 fills 422 to 441; the byte behind it must stay untouched even when all
    // 20 characters are used.
    EXPECT_EQ(b[441], 'L');
    EXPECT_EQ(b[442], 0);

    TGruppenaktor actuator;
    actuator.SetGeraetebeschreibung(QByteArray(40, 'G'));
    // The description takes the last 40 of the 79 bytes, offsets 39 to 78, with no room for a
    // terminator.
    EXPECT_EQ(bytesOf(actuator), [] {
        std::vector<std::uint8_t> e(79, 0);
        std::fill(e.begin() + 39, e.end(), 'G');
        return e;
    }());
}

TEST(ImageFields, ReplacedBufferIsReadByTheChannelsAtOnce) {
    TIxon208 image;
    std::vector<std::uint8_t> fresh(1176, 0);
    // Offset 336 is the first byte of channel 3. A channel still bound to the old storage would
    // not see the 9.
    fresh[96 + 80 * 3] = 9;
    ASSERT_TRUE(image.SetEEPromData(fresh));
    EXPECT_EQ(image.getKanal(3)->getSensorArt(), 9);
}

TEST(ImageFields, DescriptionsOfErasedAndPartlyFilledImages) {
    TIxon200 logger;
    EXPECT_EQ(logger.getGeraetebeschreibung(), QByteArray(40, ' '));  // all zero bytes
    // The explicit length keeps the two zero bytes and the x; without it the text would end after
    // Hall.
    QByteArray withZeros("Hall\0\0x", 7);
    logger.SetGeraetebeschreibung(withZeros);
    // A logger returns zero bytes inside a partly filled text as they are, although a field of
    // zeros alone reads as blanks.
    EXPECT_EQ(logger.getGeraetebeschreibung(), withZeros + QByteArray(33, ' '));
    EXPECT_EQ(logger.getKanalBeschreibung(0), logger.getGeraetebeschreibung());

    TCanDisplay display;
    display.SetGeraetebeschreibung(withZeros);
    EXPECT_EQ(display.getGeraetebeschreibung(), QByteArray("Hall  x") + QByteArray(33, ' '));
    TGruppenaktor actuator;
    EXPECT_EQ(actuator.getGeraetebeschreibung(), QByteArray(40, ' '));
}

TEST(ImageFields, IndexedAccessorsOutsideTheirRangeAnswerNeutrallyAndWriteNothing) {
    TIxon200 two;
    TIxon208 eight;
    TCanDisplay display;
    const auto before200 = bytesOf(two);
    const auto before208 = bytesOf(eight);
    const auto beforeDisplay = bytesOf(display);

    EXPECT_EQ(two.getKanal(0), nullptr);
    EXPECT_EQ(two.getKanal(3), nullptr);
    EXPECT_EQ(eight.getKanal(9), nullptr);
    // 0 is left out because it is a valid index here: it addresses the device description.
    for (int n : {-1, 3, 255}) {
        two.SetKanalBeschreibung(n, "x");
        EXPECT_EQ(two.getKanalBeschreibung(n), QByteArray(40, ' '));
    }
    eight.SetKanalBeschreibung(9, "x");
    for (int n : {0, 5}) {
        eight.SetAlarmGruppenAusgang(n, 1);
        EXPECT_EQ(eight.GetAlarmGruppenAusgang(n), 0);
    }
    for (int n : {-3, 0, 5, 255}) {
        display.SetCDCanKennung(n, 1);
        display.setCDBeschriftung(n, "x");
        display.SetCDAlarmauswertung(n, 1);
        EXPECT_EQ(display.getCDBeschriftung(n), QByteArray(20, ' '));
        EXPECT_EQ(display.getCDEinheit(n), QByteArray(3, ' '));
        // 1 is the neutral display mode of this kind, so an answer of 0 would be wrong.
        EXPECT_EQ(display.getCDAnzeigeModus(n), 1);
        EXPECT_EQ(display.GetCDAlarmauswertung(n), 0);
    }
    for (int n : {0, 6}) {
        display.SetAlarmfrequenz(n, 1);
        EXPECT_EQ(display.GetAlarmfrequenz(n), 0);
    }
    // The one-based range is 1 to 721, so these are the nearest positions outside it.
    EXPECT_EQ(two.getEEpromByte(0), 0);
    EXPECT_EQ(two.getEEpromByte(722), 0);
    // Comparing whole images also finds a write that landed in a neighbouring field.
    EXPECT_EQ(bytesOf(two), before200);
    EXPECT_EQ(bytesOf(eight), before208);
    EXPECT_EQ(bytesOf(display), beforeDisplay);
}

TEST(ImageFields, NeutralAnswersThatDifferByKind) {
    TIxon200 two;
    TCanDisplay display;
    TGruppenaktor actuator;
    // The neutral answer depends on the image's kind and not on the getter alone: the logger
    // answers 1 and the group actuator 0.
    EXPECT_EQ(two.getCDAnzeigeModus(1), 1);
    EXPECT_EQ(actuator.getCDAnzeigeModus(1), 0);
    EXPECT_EQ(display.getTransferBlockLen(), 128);
    EXPECT_EQ(actuator.getTransferBlockLen(), 128);
    EXPECT_EQ(display.getChannelCount(), 0);
    EXPECT_EQ(display.getKanal(1), nullptr);
    EXPECT_EQ(actuator.getInitString(), QByteArray(32, ' '));
    EXPECT_EQ(display.getTelefon_1(), QByteArray(16, ' '));
    EXPECT_EQ(two.getCDEinheit(1), QByteArray(3, ' '));
}

TEST(ImageFields, NewLayoutStartsAtEachKindsFirmware) {
    struct Case {
        ImageKind kind;
        std::uint8_t firmware;
        bool expected;
    };
    // Each pair holds the last firmware of the old layout and the first of the new one. The group
    // actuator stays on the old answer even at 255, the highest value of the byte.
    const Case cases[] = {
        {ImageKind::Ixon200, 60, false},        {ImageKind::Ixon200, 61, true},
        {ImageKind::Ixon208, 30, false},        {ImageKind::Ixon208, 31, true},
        {ImageKind::CanDisplay, 12, false},     {ImageKind::CanDisplay, 13, true},
        {ImageKind::GroupActuator, 255, false},
    };
    for (const Case& c : cases) {
        auto image = createImage(c.kind);
        image->Setsw_version(c.firmware);
        EXPECT_EQ(image->NewEEProm(), c.expected) << int(c.kind) << " fw " << int(c.firmware);
    }
}

TEST(ImageFields, PreAlarmFieldsAreGatedByTheLayout) {
    struct Case {
        ImageKind kind;
        std::uint8_t firmware;
        std::uint8_t flags;  // relay mode byte (two-channel) or alarm output byte (eight-channel)
        bool alarm;
        bool preAlarm;
        std::uint16_t vorAlarmMax;   // answer of GetVorAlarmMax
        std::uint16_t cVorAlarmMax;  // answer of GetCVorAlarmMax
        std::uint8_t group;
    };
    // Value 1 in the flags byte stands for the alarm and 16 for the pre-alarm, so 17 and 0x11 set
    // both. Without the pre-alarm bit GetVorAlarmMax answers kRawNotSet while GetCVorAlarmMax
    // still gives the stored 1000. Below the new layout both answer kRawNotSet and the groups
    // answer 0, although the pre-alarm bit is set.
    const Case cases[] = {
        {ImageKind::Ixon200, 61, 0x11, true, true, 1000, 1000, 5},
        {ImageKind::Ixon200, 61, 0x10, false, true, 1000, 1000, 5},
        {ImageKind::Ixon200, 61, 0x01, true, false, kRawNotSet, 1000, 5},
        {ImageKind::Ixon200, 60, 0x11, true, false, kRawNotSet, kRawNotSet, 0},
        {ImageKind::Ixon208, 31, 17, true, true, 1000, 1000, 5},
        {ImageKind::Ixon208, 31, 16, false, true, 1000, 1000, 5},
        {ImageKind::Ixon208, 30, 17, true, false, kRawNotSet, kRawNotSet, 0},
    };
    for (const Case& c : cases) {
        auto image = createImage(c.kind);
        image->Setsw_version(c.firmware);
        tIxon200Kanal* ch = image->getKanal(1);
        if (c.kind == ImageKind::Ixon200) {
            ch->setRelModus(c.flags);
        } else {
            ch->setAlarmAusgang(c.flags);
        }
        ch->SetVorAlarmMax(1000);
        ch->SetAlarmGroup(5);
        ch->SetVorAlarmGroup(5);
        SCOPED_TRACE(::testing::Message()
                     << int(c.kind) << " fw " << int(c.firmware) << " flags " << int(c.flags));
        EXPECT_EQ(ch->IstAlarmAktiv(), c.alarm);
        EXPECT_EQ(ch->IstVorAlarmAktiv(), c.preAlarm);
        EXPECT_EQ(ch->GetVorAlarmMax(), c.vorAlarmMax);
        EXPECT_EQ(ch->GetCVorAlarmMax(), c.cVorAlarmMax);
        EXPECT_EQ(ch->GetAlarmGroup(), c.group);
        EXPECT_EQ(ch->GetVorAlarmGroup(), c.group);
    }
}

TEST(ImageFields, RawScaleOnARangeOfMinus20To80) {
    // 32760 is half of 65520, so the value lies half way up the span of 100: -20 + 50 = 30.
    EXPECT_DOUBLE_EQ(rawToValue(-20.0, 80.0, 32760), 30.0);
    EXPECT_EQ(valueToRaw(-20.0, 80.0, 30.0), 32760);
    // A span leaves out the lower bound: 655 / 65520 * 100 is about 0.9997.
    EXPECT_NEAR(rawSpanToValue(-20.0, 80.0, 655), 1.0, 0.001);  // "about 1.0"
    EXPECT_DOUBLE_EQ(rawToValue(-20.0, 80.0, 0), -20.0);
    EXPECT_DOUBLE_EQ(rawToValue(-20.0, 80.0, kRawFullScale), 80.0);
    EXPECT_EQ(valueToRaw(-20.0, 80.0, 80.0), kRawFullScale);
    // Outside the range and on an empty range the word stays on the scale.
    EXPECT_EQ(valueToRaw(-20.0, 80.0, 500.0), kRawFullScale);
    EXPECT_EQ(valueToRaw(-20.0, 80.0, -500.0), 0);
    // With equal bounds the share of the range cannot be computed, as it would divide by zero, so
    // the answer is 0.
    EXPECT_EQ(valueToRaw(5.0, 5.0, 5.0), 0);

    TIxon200 image;
    image.getKanal(1)->setDarstellungsgroesse_min(-20.0f);
    image.getKanal(1)->setDarstellungsgroesse_max(80.0f);
    image.getKanal(1)->setAlarmMax(valueToRaw(-20.0, 80.0, 30.0));
    EXPECT_DOUBLE_EQ(
        rawToValue(image.getKanal(1)->getDarstellungsgroesse_min(),
                   image.getKanal(1)->getDarstellungsgroesse_max(), image.getKanal(1)->getAlarmMax()),
        30.0);
}

TEST(ImageFields, EightChannelSpecialFields) {
    TIxon208 image;
    image.SetZentralAktor(0x01 | 0x04);  // outputs 1 and 3
    EXPECT_EQ(image.getEEPromData()[16], 5);
    // Channel 2 holds 35 in each round, so these cases also show that the kind of channel 1
    // decides; 34 and 36 are the values next to it.
    for (std::uint8_t kind : {0, 34, 36, 255}) {
        image.getKanal(1)->setSensorArt(kind);
        image.getKanal(2)->setSensorArt(35);
        EXPECT_FALSE(image.GetIsAsPartikelConfigured()) << int(kind);
    }
    image.getKanal(1)->setSensorArt(35);
    EXPECT_TRUE(image.GetIsAsPartikelConfigured());
    image.getKanal(1)->setStartJahr(8);
    EXPECT_EQ(2000 + image.getKanal(1)->getStartJahr(), 2008);
    // This kind has no two-character unit field and answers two blanks, 0x20 each.
    EXPECT_EQ(image.getKanal(1)->getEinheit(), 0x2020);
    EXPECT_FLOAT_EQ(image.getKanal(1)->getDarstellungsbereichMax(), 0.0f);
}

}  // namespace
}  // namespace logger::images
