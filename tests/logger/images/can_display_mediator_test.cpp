// The rules that keep CAN display slots in step with the logger channels they show.

#include "logger/images/can_display_mediator.h"
#include "logger/images/image_factory.h"
#include "logger/setup/unit_table.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

namespace logger::images {
namespace {

using M = TCanDisplayMediator;

struct Logger {
    std::shared_ptr<TIxon200> image;
    tIxon200Kanal& ch(int n) { return *image->getKanal(n); }
};

// A logger with every channel logging, storing the mean, over 0 .. 100.
Logger makeLogger(std::uint16_t id, std::uint8_t typeCode, bool newLayout) {
    Logger l{images::createImageForTypeCode(typeCode)};
    l.image->Setkennung(id);
    l.image->SetIxonTyp(typeCode);
    l.image->Setsw_version(newLayout ? 70 : 10);
    for (int n = 1; n <= l.image->getChannelCount(); ++n) {
        l.ch(n).setLoggingModus(1);
        l.ch(n).setSpeicherModus(1);
        l.ch(n).setDarstellungsgroesse_min(0.0f);
        l.ch(n).setDarstellungsgroesse_max(100.0f);
        l.ch(n).setKommastelle(1);
        l.ch(n).setAlarmMax(60000);
        l.ch(n).setAlarmMin(100);
        l.ch(n).setAlarmHysterese(20);
        l.ch(n).setSpeicherRate(10000);
    }
    return l;
}

void showSlot(TCanDisplay& d, int n, std::uint16_t id, std::uint8_t channel) {
    d.SetCDCanKennung(n, id);
    d.SetCDKanal(n, channel);
    d.setCDAnzeigeModus(n, 1);
    d.setCDBeschriftung(n, QByteArray("Slot ") + QByteArray::number(n));
}

class Mediator : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // "°C" (3 characters with its blank) has the code "GC"; "mbar" is too long and shows "mb".
        setup::EinheitRecord celsius;
        celsius.setIndex(1);
        celsius.setName(QStringLiteral("°C"));
        celsius.setCode(QStringLiteral("GC"));
        setup::EinheitRecord millibar;
        millibar.setIndex(2);
        millibar.setName(QStringLiteral("mbar"));
        millibar.setCode(QStringLiteral("mb"));
        ASSERT_TRUE(units.SaveToFilePos(celsius, 1));
        ASSERT_TRUE(units.SaveToFilePos(millibar, 2));
    }
    static std::uint16_t code(const char* two) {
        return std::uint16_t(std::uint8_t(two[0]) | std::uint8_t(two[1]) << 8);
    }

    QTemporaryDir dir;
    setup::TEinheitDat units{dir.path() + "/VRGEINH.DAT"};
    M mediator{units};
};

TEST_F(Mediator, ValueKindAndValuePointerRules) {
    struct Case {
        std::uint8_t storage, requested, mode;
    };
    for (const Case c :
         {Case{6, 1, 2}, Case{7, 1, 1}, Case{7, 0, 0}, Case{8, 1, 8}, Case{4, 2, 4}, Case{0, 2, 2}})
        EXPECT_EQ(M::ermittleGueltigenAnzeigeModus(c.storage, c.requested), c.mode)
            << int(c.storage) << "/" << int(c.requested);

    struct Pointer {
        int count;
        std::uint8_t storage, display, position;
    };
    const Pointer pointers[] = {{1, 1, 1, 0},  {1, 2, 2, 0}, {2, 5, 1, 1}, {2, 6, 2, 1}, {2, 3, 2, 0},
                                {2, 6, 4, 0},  {2, 9, 8, 1}, {3, 7, 1, 2}, {3, 7, 2, 1}, {3, 7, 4, 0},
                                {3, 14, 8, 2}, {4, 7, 1, 0}, {3, 7, 3, 0}};
    for (const Pointer& p : pointers)
        EXPECT_EQ(M::BerechneMesswertPointer(p.count, p.storage, p.display), p.position)
            << p.count << "/" << int(p.storage) << "/" << int(p.display);

    // Channel 2 of a two-channel logger follows channel 1's values; the eight-channel logger has no
    // such offset.
    Logger two = makeLogger(5, 1, true);
    two.ch(1).setSpeicherModus(7);
    EXPECT_EQ(M::ermittleMesswertPointer(1, two.ch(2), 2), 3);
    EXPECT_EQ(M::ermittleMesswertPointer(1, two.ch(1), 1), 2);
    Logger eight = makeLogger(6, 10, true);
    eight.ch(1).setSpeicherModus(7);
    EXPECT_EQ(M::ermittleMesswertPointer(1, eight.ch(2), 2), 0);
}

TEST_F(Mediator, UnitTextsFromTheUnitTable) {
    Logger l = makeLogger(5, 1, true);
    l.ch(1).setEinheit(code("GC"));
    l.ch(2).setEinheit(code("mb"));
    EXPECT_EQ(mediator.ReturnPassendeEinheit(l.ch(1)), "°C");
    EXPECT_EQ(mediator.ReturnPassendeEinheit(l.ch(2)), "mb");  // "mbar" is longer than 3
    Logger eight = makeLogger(6, 10, true);
    eight.ch(1).setEinheitLang("mbar  ");
    EXPECT_EQ(mediator.ReturnPassendeEinheit(eight.ch(1)), "mb");
}

// A slot showing a channel that no longer logs goes; the slots above move down, slot 4 becomes
// neutral; every slot of the logger gets its channel's settings, 0x11 and 0.
TEST_F(Mediator, AdaptingADisplayToOneLogger) {
    Logger l = makeLogger(5, 1, true);
    l.ch(1).setSpeicherModus(6);
    l.ch(1).setEinheit(code("GC"));
    l.ch(2).setLoggingModus(0);
    TCanDisplay d;
    d.SetAktKanaele(4);
    showSlot(d, 1, 5, 1);
    showSlot(d, 2, 5, 2);
    showSlot(d, 3, 8, 1);
    showSlot(d, 4, 9, 3);
    d.SetCDAlarmauswertung(1, 0x33);
    d.SetCDAlarmDarstellung(1, 7);
    EXPECT_FALSE(mediator.IsEqual(d, l.image.get()));

    mediator.PasseCandisplayan(d, *l.image);
    EXPECT_TRUE(d.GetisChanged());
    EXPECT_EQ(d.GetAktKanaele(), 3);
    EXPECT_EQ(d.GetCDCanKennung(2), 8);
    EXPECT_EQ(d.getCDBeschriftung(2).trimmed(), "Slot 3");
    EXPECT_EQ(d.GetCDCanKennung(3), 9);
    EXPECT_EQ(d.GetCDCanKennung(4), 0);
    EXPECT_EQ(d.getCDBeschriftung(4), QByteArray(20, ' '));
    EXPECT_EQ(d.getCDAnzeigeModus(4), 1);

    EXPECT_EQ(d.getCDEinheit(1), QByteArray("\xB0"
                                            "C "));
    EXPECT_EQ(d.getCDKommastelle(1), 1);
    EXPECT_EQ(d.getCDDST_Max(1), 100.0f);
    EXPECT_EQ(d.getCDAlarmMax(1), 60000);
    EXPECT_EQ(d.getCDAlarmMin(1), 100);
    EXPECT_EQ(d.getCDAlarmHysteres(1), 20);
    EXPECT_EQ(d.getCDSpeicherrate(1), 10000u);
    EXPECT_EQ(d.getCDSpeichermodus(1), 6);
    EXPECT_EQ(d.getCDAnzeigeModus(1), 2);     // the mean is not stored: the maximum is shown
    EXPECT_EQ(d.getCDMesswertPointer(1), 1);  // after the minimum
    EXPECT_EQ(d.GetCDAlarmauswertung(1), 0x11);
    EXPECT_EQ(d.GetCDAlarmDarstellung(1), 0);
    EXPECT_TRUE(mediator.IsEqual(d, l.image.get()));
}

TEST_F(Mediator, PreAlarmFieldsAreCopiedOnlyWhenBothImagesHaveTheNewLayout) {
    struct Case {
        bool displayNew, loggerNew, preAlarmOn;
        std::uint16_t low;
        std::uint8_t group;
    };
    for (const Case c : {Case{true, true, true, 1200, 3}, Case{true, true, false, 0xFFFD, 0},
                         Case{false, true, true, 0xFFFD, 0}, Case{true, false, true, 0xFFFD, 0}}) {
        SCOPED_TRACE(::testing::Message() << c.displayNew << c.loggerNew << c.preAlarmOn);
        Logger l = makeLogger(5, 1, c.loggerNew);
        l.ch(1).setRelModus(c.preAlarmOn ? 0x11 : 0x01);
        l.ch(1).SetVorAlarmMin(1200);
        l.ch(1).SetVorAlarmMax(50000);
        l.ch(1).SetAlarmGroup(3);
        l.ch(1).SetVorAlarmGroup(4);
        TCanDisplay d;
        d.Setsw_version(c.displayNew ? 20 : 5);
        d.SetAktKanaele(1);
        showSlot(d, 1, 5, 1);
        d.SetCDVorAlarmMin(1, 7);
        d.SetCDAlarmGruppe(1, 9);
        mediator.PasseCandisplayan(d, *l.image);
        EXPECT_EQ(d.GetCDVorAlarmMin(1), c.low);
        EXPECT_EQ(d.GetCDVorAlarmMax(1), c.low == 0xFFFD ? 0xFFFD : 50000);
        EXPECT_EQ(d.GetCDAlarmGruppe(1), c.group);
        EXPECT_EQ(d.GetCDVorAlarmGruppe(1), c.group == 0 ? 0 : 4);
        EXPECT_EQ(d.getCDAlarmmodus(1), c.preAlarmOn ? 0x11 : 0x01);
        EXPECT_TRUE(mediator.IsEqual(d, l.image.get()));
    }
}

TEST_F(Mediator, ADeletedDeviceLeavesTheDisplay) {
    TCanDisplay d;
    d.SetAktKanaele(2);
    showSlot(d, 1, 9, 1);
    showSlot(d, 2, 5, 1);
    EXPECT_TRUE(mediator.IxonWillBeDeleted(d, 9, true));
    EXPECT_EQ(d.GetAktKanaele(), 2);
    EXPECT_FALSE(d.GetisChanged());
    EXPECT_FALSE(mediator.IxonWillBeDeleted(d, 9, false));
    EXPECT_EQ(d.GetAktKanaele(), 1);
    EXPECT_EQ(d.GetCDCanKennung(1), 5);
    EXPECT_TRUE(d.GetisChanged());
    EXPECT_TRUE(mediator.hasCanID(d, 5));
    EXPECT_FALSE(mediator.hasCanID(d, 9));
}

TEST_F(Mediator, RemovingSlotsAtTheEdges) {
    TCanDisplay d;
    mediator.KopiereKanal(d, 0);  // no slot 0: nothing
    EXPECT_FALSE(d.GetisChanged());
    mediator.KopiereKanal(d, 1);  // no slot in use: the count stays 0
    EXPECT_EQ(d.GetAktKanaele(), 0);
    d.SetAktKanaele(255);  // an erased EEPROM
    mediator.KopiereKanal(d, 6);
    EXPECT_EQ(d.GetAktKanaele(), 254);
    EXPECT_TRUE(d.GetisChanged());
    EXPECT_FALSE(mediator.IxonWillBeDeleted(d, 0, false));  // slots above 4 are never read
}

// Adapting a loaded display walks its slots downward, so a removal never moves an unexamined slot
// past the walk; a slot naming a channel its logger lacks is removed like one that does not log.
TEST_F(Mediator, AdaptingALoadedDisplayExaminesEverySlot) {
    Logger five = makeLogger(5, 1, true);
    five.ch(2).setLoggingModus(0);
    Logger eight = makeLogger(8, 1, true);
    MediatorNetwork network;
    network.devices = {{5, 1, five.image}, {8, 1, eight.image}};
    network.logger = [&](std::int32_t id) -> std::shared_ptr<const TIxon200> {
        return id == 5 ? five.image : id == 8 ? eight.image : nullptr;
    };
    TCanDisplay d;
    d.SetAktKanaele(4);
    showSlot(d, 1, 5, 2);   // no longer logs
    showSlot(d, 2, 8, 1);   // stale settings
    showSlot(d, 3, 8, 9);   // a channel the logger lacks
    showSlot(d, 4, 12, 1);  // a device the network lacks
    d.setCDKommastelle(2, 4);
    EXPECT_TRUE(mediator.PruefeLoadedCanDisplay(d, network));

    mediator.passeLoadedCandisplayAn(d, network);
    EXPECT_EQ(d.GetAktKanaele(), 1);
    EXPECT_EQ(d.GetCDCanKennung(1), 8);
    EXPECT_EQ(d.getCDKommastelle(1), 1);
    EXPECT_TRUE(mediator.PruefeCanDisplayGueltig(d, network));

    // The network's check over all its displays, and the adapted copies it makes.
    auto shown = std::make_shared<TCanDisplay>();
    shown->SetAktKanaele(1);
    showSlot(*shown, 1, 12, 1);
    network.devices.push_back({20, 30, shown});
    EXPECT_FALSE(mediator.PruefeCandisplaysaufGueltigkeit(network));
    const auto adapted = mediator.PrepareCanDisplays(network);
    ASSERT_EQ(adapted.size(), 1u);
    EXPECT_EQ(adapted[0].first, 2);
    EXPECT_EQ(adapted[0].second->GetAktKanaele(), 0);
    EXPECT_TRUE(adapted[0].second->GetisChanged());
    EXPECT_EQ(shown->GetAktKanaele(), 1);  // the network's own image is untouched
}

// An erased EEPROM holds NaN in its float fields: a display copied from it matches, and is not
// programmed again at every check.
TEST_F(Mediator, ErasedFloatFieldsMatchTheirCopies) {
    Logger l = makeLogger(5, 1, true);
    const float erased = std::bit_cast<float>(0xFFFFFFFFu);
    l.ch(1).setDarstellungsgroesse_min(erased);
    l.ch(1).setDarstellungsgroesse_max(erased);
    TCanDisplay d;
    d.SetAktKanaele(1);
    showSlot(d, 1, 5, 1);
    mediator.PasseCandisplayan(d, *l.image);
    EXPECT_TRUE(std::isnan(d.getCDdst_Min(1)));
    EXPECT_TRUE(mediator.IsEqual(d, l.image.get()));
    l.ch(1).setDarstellungsgroesse_min(std::numeric_limits<float>::quiet_NaN());  // another NaN
    EXPECT_FALSE(mediator.PruefeDarstMin(d, l.ch(1), 1));
}

}  // namespace
}  // namespace logger::images
