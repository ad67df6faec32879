// The audit trail of a programmed device: one configuration-change event per changed field, with its
// exact change line, all inside one mass-insert bracket.

#include "foundation/util/ansi.h"
#include "logger/images/can_display.h"
#include "logger/images/image_factory.h"
#include "logger/images/ixon208.h"
#include "logger/support/locale_scope.h"
#include "logger/support/recording_events.h"
#include "two_channel_logger.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <bit>
#include <functional>

namespace logger::images {
namespace {

// Checks what AuditTrailChanges reports when an old device image is compared with a changed copy.
// A RecordingEventStore created beforehand catches the events without being passed in, and this
// helper reads the change line out of each record, a short string at byte 639 in a field of 253
// bytes. The store also logs its calls as characters: "[" and "]" for the bracket, "a" for an
// added event. The tests compare both, so wording, number and order of the events are fixed.
QStringList changeLines(const testing::RecordingEventStore& store) {
    QStringList lines;
    for (const auto& e : store.events)
        lines << foundation::util::readShortString(std::span(e).subspan(639, 253));
    return lines;
}

using fixtures::copyOf;
using fixtures::logger200;

TEST(AuditTrail, EachChangedFieldWritesItsChangeLine) {
    // The old image comes from a function, so each case starts from a fresh one; change is applied
    // to a copy of it, and lines holds the expected texts in the order they are written.
    struct Case {
        const char* what;
        std::function<std::unique_ptr<TIxon200>()> old;
        std::function<void(TIxon200&)> change;
        QStringList lines;
    };
    const Case cases[] = {
        {"identifier", logger200, [](TIxon200& i) { i.Setkennung(13); }, {"Feld: Kennung Alt: 12 Neu: 13"}},
        {"modem PIN", logger200, [](TIxon200& i) { i.SetPin(4321); }, {"Feld: Pin Alt: 0  Neu: 4321"}},
        {"device type",
         logger200,
         [](TIxon200& i) { i.SetIxonTyp(2); },
         {"Feld: Ixontyp IxonTyp Alt: 0 Neu: 2"}},
        {"polarity",
         logger200,
         [](TIxon200& i) { i.getKanal(1)->setUniPolar(1); },
         {"Kanal 1 Feld: Unipolar Alt: bipolar  Neu: unipolar"}},
        {"polarity outside the name table",
         logger200,
         [](TIxon200& i) { i.getKanal(2)->setUniPolar(5); },
         {"Kanal 2 Feld: Unipolar Alt: bipolar  Neu: 5"}},
        {"connection outside the name table",
         logger200,
         [](TIxon200& i) { i.getKanal(1)->setAnschluss(3); },
         {"Kanal 1 Feld: Anschluss Alt: 4Leitertechnik  Neu: 3"}},
        {"range name of eleven characters",
         [] {
             // The name has eleven characters but the line has room for ten, so "0-100000Ohm" is
             // expected as "0-100000Oh".
             auto i = logger200();
             i->getKanal(1)->setWertebereich(35);  // "0-100000Ohm"
             return i;
         },
         [](TIxon200& i) { i.getKanal(1)->setWertebereich(0); },
         {"Kanal 1 Feld: Wertebereich Alt: 0-100000Oh  Neu: 0-20mA"}},
        {"sampling time",
         logger200,
         [](TIxon200& i) { i.getKanal(1)->setAbtastRate(20000); },
         {"Kanal 1 Feld: Alt:  Abtastrate: 10 s  Neu: 20 s"}},
        {"measured-quantity range only: the alarm words stand still",
         logger200,
         [](TIxon200& i) { i.getKanal(2)->setDarstellungsgroesse_max(200.0f); },
         {"Kanal 2 Feld: Darstellungsgroesse Max Alt: 100.00  Neu: 200.00"}},
        {"alarm limit and hysteresis on each side's range",
         [] {
             // 65533 stands for no limit and prints as "-" instead of a number.
             auto i = logger200();
             i->getKanal(1)->setAlarmMax(65533);
             return i;
         },
         [](TIxon200& i) {
             // Raw values are scaled over 65520 steps: 32760 is half of the 0 to 100 range and
             // prints as 50.00, 6552 is a tenth and prints as 10.00.
             i.getKanal(1)->setAlarmMax(32760);
             i.getKanal(1)->setAlarmHysterese(6552);
         },
         {"Kanal 1 Feld: AlarmMax Alt: -  Neu: 50.00", "Kanal 1 Feld: AlarmHysterese Alt: 0.00  Neu: 10.00"}},
        {"unit and long unit share the field text",
         [] {
             // The long unit is padded to six characters, hence "bar" with three blanks plus the
             // two that separate it from "Neu:".
             auto i = createImage(ImageKind::Ixon208);
             i->getKanal(3)->setEinheitLang("bar");
             return i;
         },
         [](TIxon200& i) { i.getKanal(3)->setEinheitLang("mbar"); },
         {"Kanal 3 Feld: Einheit Alt: bar     Neu: mbar  "}},
        {"description in full width",
         logger200,
         [](TIxon200& i) { i.SetGeraetebeschreibung("Halle"); },
         {"Feld: Beschreibung Alt: " + QString(40, ' ') + "  Neu: Halle" + QString(35, ' ')}},
        {"erased floats on both sides are no change",
         [] {
             // With all bits set the float is a NaN, which never equals itself, so a plain
             // comparison would report a change between identical images.
             auto i = logger200();
             i->getKanal(1)->setOffset(std::bit_cast<float>(0xFFFFFFFFu));
             return i;
         },
         [](TIxon200&) {},
         {}},
        {"CAN display slot",
         [] {
             auto i = createImage(ImageKind::CanDisplay);
             i->SetCDCanKennung(2, 5);
             return i;
         },
         [](TIxon200& i) { i.SetCDCanKennung(2, 6); },
         {"Anzeige 2 Feld: Kennung Alt: 5  Neu: 6"}},
    };
    // Fixes the decimal point in texts such as "100.00", whatever the locale of the machine.
    const testing::LocaleScope locale(QLocale::c());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::RecordingEventStore store;
        const auto old = c.old();
        auto changed = copyOf(*old);
        c.change(*changed);
        // The image the method is called on supplies the "Alt" values, the argument the "Neu"
        // values.
        old->AuditTrailChanges(*changed);
        EXPECT_EQ(changeLines(store), c.lines);
        // One "a" per expected line inside the bracket: two alarm changes give "[aa]", and no
        // change still gives "[]".
        EXPECT_EQ(store.calls, "[" + std::string(c.lines.size(), 'a') + "]");
    }
}

TEST(AuditTrail, EventsCarryTheOldImagesDevice) {
    testing::RecordingEventStore store;
    const auto old = logger200();
    auto changed = copyOf(*old);
    // Identifier and description are the very fields that make up the device text. The events must
    // still say 12 and forty blanks, the state before the change.
    changed->Setkennung(13);
    changed->SetGeraetebeschreibung("Neu");
    old->AuditTrailChanges(*changed);
    ASSERT_EQ(store.events.size(), 2u);
    for (const auto& e : store.events)
        EXPECT_EQ(foundation::util::readShortString(std::span(e).subspan(91, 256)),
                  "Ixon 12: " + QString(40, ' '));
}

TEST(AuditTrail, AnOldFirmwareWritesNoGroupOrPreAlarmEvents) {
    const testing::LocaleScope locale(QLocale::c());
    auto old = createImage(ImageKind::Ixon208);
    old->Setsw_version(31);  // the new layout, to set the fields
    // A range of 65520 makes one raw step equal one unit, so the raw pre-alarm limit 100 prints as
    // 100.00.
    old->getKanal(1)->setDarstellungsgroesse_max(65520.0f);
    auto changed = copyOf(*old);
    changed->SetAlarmGruppenAusgang(2, 4);
    changed->getKanal(1)->SetVorAlarmMin(100);
    changed->getKanal(1)->SetAlarmGroup(3);
    {
        // The inner block ends this store's life before the second one is created, so the two
        // comparisons are recorded separately.
        testing::RecordingEventStore store;
        old->AuditTrailChanges(*changed);
        EXPECT_EQ(changeLines(store), (QStringList{"Feld: Alarmgruppeausgang Alt: 0 Neu: 4",
                                                   "Kanal 1 Feld: VorAlarmMin Alt: 0.00  Neu: 100.00",
                                                   "Kanal 1 Feld: Alarmgruppe Alt: 0  Neu: 3"}));
    }
    // The three differences remain in the images; only the version drops from 31 to 30. Both sides
    // get it, so that the version itself does not differ.
    old->Setsw_version(30);
    changed->Setsw_version(30);
    testing::RecordingEventStore store;
    old->AuditTrailChanges(*changed);
    EXPECT_TRUE(store.events.empty());
    EXPECT_EQ(store.calls, "[]");
}

TEST(AuditTrail, AFailingStoreStillClosesTheBracketAndKeepsTheEarlierEvents) {
    testing::RecordingEventStore store;
    // Counted from 0: the first event is stored and the second one throws. Of the three changes
    // below only the identifier is recorded, and the third is not attempted.
    store.failAt = 1;
    const auto old = logger200();
    auto changed = copyOf(*old);
    changed->Setkennung(13);
    changed->SetPin(1);
    changed->getKanal(2)->setAbtastRate(1000);
    EXPECT_THROW(old->AuditTrailChanges(*changed), std::runtime_error);
    EXPECT_EQ(store.calls, "[a]");
    EXPECT_EQ(changeLines(store), QStringList{"Feld: Kennung Alt: 12 Neu: 13"});
}

TEST(AuditTrail, RandomImagesComparedWithThemselvesWriteNothing) {
    // The fixed seed produces the same images in each run, so a failing round can be repeated.
    QRandomGenerator random(27);
    for (ImageKind kind :
         {ImageKind::Ixon200, ImageKind::Ixon208, ImageKind::CanDisplay, ImageKind::GroupActuator}) {
        for (int round = 0; round < 20; ++round) {
            auto image = createImage(kind);
            // Random bytes also produce NaN floats and codes outside the name tables, which the
            // comparison has to get through without reporting a difference.
            for (std::uint8_t& b : image->getEEPromData())
                b = std::uint8_t(random.bounded(256));
            testing::RecordingEventStore store;
            image->AuditTrailChanges(*copyOf(*image));
            EXPECT_EQ(store.calls, "[]") << int(kind) << " round " << round;
        }
    }
}

}  // namespace
}  // namespace logger::images
