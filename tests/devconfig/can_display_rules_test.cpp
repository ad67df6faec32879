// Taking a logger channel into a CAN display slot: the channel number of a line above 100, the label,
// the unit cut to three characters, the copied range, words and rates, the pre-alarms by the
// generations of display and logger, and a second choice of the same channel changing nothing.

#include "devconfig/can_display_rules.h"
#include "devconfig_fixture_support.h"
#include "logger/images/can_display_mediator.h"
#include "logger/images/image_factory.h"

#include <gtest/gtest.h>

namespace devconfig {
namespace {

using namespace devconfig::fixture;
using logger::images::tIxon200Kanal;

// Gives channel 1 of one logger a different value in nearly each setting, so a setting copied into
// the wrong place of a display slot shows up as a wrong number in the expectations.
class CanDisplayRules : public ::testing::Test {
protected:
    CanDisplayRules() {
        tIxon200Kanal& k = *logger->getKanal(1);
        // The sum is 6 and lacks bit 1. The first test sets its slot to display mode 1, which this
        // channel does not store, so the slot has to move on to mode 2.
        k.setSpeicherModus(2 | 4);
        k.setKommastelle(1);
        k.setDarstellungsgroesse_min(-10);
        k.setDarstellungsgroesse_max(50);
        k.setAlarmMax(50000);
        k.setAlarmMin(1000);
        k.setAlarmHysterese(300);
        k.setSpeicherRate(60000);
        k.setAlarm_SpeicherIntervalle(3);
        k.setRelModus(1 + 16);
        k.SetVorAlarmMax(40000);
        k.SetVorAlarmMin(2000);
        k.SetAlarmGroup(7);
        k.SetVorAlarmGroup(8);
    }
    // The label has 31 characters, more than either display generation keeps, so each test that
    // reads it back also sees where it is cut.
    ChosenLine line(int lineChannel) const {
        return {5, *logger, lineChannel, QStringLiteral("Halle Kanal 1 Vorlauftemperatur")};
    }
    // Has to stay ahead of the mediator and the logger: members are initialised in the order of
    // declaration, and both of these take references or addresses from the tables.
    ConfigTables t;
    TCanDisplayMediator mediator{t.units()};
    std::unique_ptr<TIxon200> logger = deviceImage(1, 61, 5, &t.sensors(), &t.units());
};

TEST_F(CanDisplayRules, ALineAboveHundredIsTakenAsItsLoggerChannel) {
    auto display = deviceImage(30, 13, 9);
    display->setCDAnzeigeModus(2, 1);
    ASSERT_TRUE(BelegeMitKanalInfo(*display, 2, line(101), mediator));
    EXPECT_EQ(display->GetCDKanal(2), 1);
    EXPECT_EQ(display->GetCDCanKennung(2), 5);
    EXPECT_EQ(display->GetCDIxonTyp(2), 1);
    EXPECT_EQ(display->GetCDAlarmauswertung(2), kEvalAlarmOnly);
    EXPECT_EQ(display->getCDBeschriftung(2), QByteArray("Halle Kanal 1 Vorlau"));
    // The literal is split because a hex escape takes in as many hex digits as follow, and C is
    // one of them. Written together, it would no longer be the degree byte followed by a letter.
    EXPECT_EQ(display->getCDEinheit(2), QByteArray("\xB0"
                                                   "C "));
    EXPECT_EQ(display->getCDKommastelle(2), 1);
    EXPECT_EQ(display->getCDdst_Min(2), -10.0f);
    EXPECT_EQ(display->getCDDST_Max(2), 50.0f);
    EXPECT_EQ(display->getCDAlarmmodus(2), 17);
    EXPECT_EQ(display->getCDAlarmMax(2), 50000);
    EXPECT_EQ(display->getCDAlarmMin(2), 1000);
    EXPECT_EQ(display->getCDAlarmHysteres(2), 300);
    EXPECT_EQ(display->getCDSpeicherrate(2), 60000u);
    EXPECT_EQ(display->getCDAlarm_Speicherintervalle(2), 3);
    EXPECT_EQ(display->getCDSpeichermodus(2), 6);
    EXPECT_EQ(display->GetCDVorAlarmMax(2), 40000);
    EXPECT_EQ(display->GetCDVorAlarmMin(2), 2000);
    EXPECT_EQ(display->GetCDAlarmGruppe(2), 7);
    EXPECT_EQ(display->GetCDVorAlarmGruppe(2), 8);
    EXPECT_EQ(display->getCDAnzeigeModus(2), 2) << "mean value is not stored: the first value that is";
    // The expected value comes from the mediator's own function. This checks that the slot stores
    // what that function returns, not that the number itself is right.
    EXPECT_EQ(display->getCDMesswertPointer(2),
              TCanDisplayMediator::ermittleMesswertPointer(2, *logger->getKanal(1), 1));
}

// The display is created with 12 where the other tests pass 13. The logger still has pre-alarms of
// 40000 and 2000, but the slot must hold 65533, the value for a limit that is off, and group 0.
TEST_F(CanDisplayRules, FirstGenerationDisplayKeepsNoPreAlarms) {
    auto display = deviceImage(30, 12, 9);
    // 34 stands in the slot beforehand, and taking the channel must turn it into 17.
    display->SetCDAlarmauswertung(1, 2 + 32);
    ASSERT_TRUE(BelegeMitKanalInfo(*display, 1, line(1), mediator));
    EXPECT_EQ(display->GetCDVorAlarmMax(1), std::uint16_t{65533});
    EXPECT_EQ(display->GetCDVorAlarmMin(1), std::uint16_t{65533});
    EXPECT_EQ(display->GetCDAlarmGruppe(1), 0);
    EXPECT_EQ(display->GetCDVorAlarmGruppe(1), 0);
    EXPECT_EQ(display->GetCDAlarmauswertung(1), 17);
    // The text is cut after 16 characters and filled with four blanks to the same 20 that the
    // newer display uses.
    EXPECT_EQ(display->getCDBeschriftung(1), QByteArray("Halle Kanal 1 Vo    ")) << "16 characters";
}

TEST_F(CanDisplayRules, TheSameChannelAgainChangesNothing) {
    auto display = deviceImage(30, 13, 9);
    ASSERT_TRUE(BelegeMitKanalInfo(*display, 1, line(1), mediator));
    display->setCDBeschriftung(1, displayLabel(QStringLiteral("Eigen"), true));
    auto before = logger::images::copyImage(*display);
    logger->getKanal(1)->setAlarmMax(123);
    EXPECT_FALSE(BelegeMitKanalInfo(*display, 1, line(201), mediator));
    const auto a = display->getEEPromData();
    const auto b = before->getEEPromData();
    EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin(), b.end()));
}

// The display is a single bit from 16 upwards and the mode is added below it. Display 3 gives 64,
// and with mode 8 the tag is 72; display 4 gives 128.
TEST(CanDisplayTags, ButtonTagsNameDisplayAndMode) {
    EXPECT_EQ(displayModeTag(1, 1), 17);
    EXPECT_EQ(displayModeTag(3, 8), 72);
    EXPECT_EQ(displayOfTag(72), 3);
    EXPECT_EQ(modeOfTag(72), 8);
    EXPECT_EQ(displayOfTag(128 + 4), 4);
    EXPECT_EQ(loggerChannel(201), 1);
    EXPECT_EQ(loggerChannel(8), 8);
}

TEST_F(CanDisplayRules, MemoLinesOfASlot) {
    auto display = deviceImage(30, 13, 9);
    BelegeMitKanalInfo(*display, 1, line(1), mediator);
    display->setCDAlarmMin(1, std::uint16_t{65533});
    const QStringList withSensor = FillMemo1(*display, 1, QStringLiteral("Pt 100"));
    ASSERT_EQ(withSensor.size(), 8);
    EXPECT_TRUE(withSensor[0].endsWith(QStringLiteral(" Pt 100")));
    // The stored 50000 is shown scaled to the channel's range of -10 to 50: about 76 percent of
    // the span of 60, counted from -10.
    EXPECT_TRUE(withSensor[3].endsWith(QStringLiteral(" 35.79"))) << withSensor[3].toStdString();
    EXPECT_TRUE(withSensor[4].endsWith(QStringLiteral(" -"))) << "a limit that is off";
    EXPECT_EQ(FillMemo1(*display, 1, QString()).size(), 7) << "no data line, no sensor line";
}

}  // namespace
}  // namespace devconfig
