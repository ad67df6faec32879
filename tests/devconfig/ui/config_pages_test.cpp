// The logging, alarm and CAN display pages in the dialog: what the user's clicks write into the
// working image, the particle counter button, the central actuator refusal and the CAN display's
// channel choice over two loggers' data lines; screenshots of each page.

#include "../../logger/support/recording_line_list.h"
#include "config_dialog_support.h"
#include "devconfig/rate_rules.h"
#include "devconfig/ui/alarm_tab.h"
#include "devconfig/ui/can_display_page.h"
#include "devconfig/ui/channel_page.h"
#include "devconfig/ui/logging_tab.h"
#include "foundation/settings/ini.h"
#include "foundation/text/lang.h"
#include "logger/images/can_display_mediator.h"
#include "logger/images/ixon200.h"
#include "logger/tables/ixon_array.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

namespace devconfig::uitest {
namespace {

using logger::images::TIxon200;
using logger::images::tIxon200Kanal;

// Brings main page 1, the channel page, to the front and then one of its tabs; the tests here pass
// 1 for logging and 2 for alarm. Both steps matter, because isVisible() is true only while every
// parent page of a widget is showing.
void showChannelTab(ui::TfrmIxonConfig& dialog, int tab) {
    dialog.mainPages()->setCurrentIndex(1);
    dialog.channelPage()->notebook()->setCurrentIndex(tab);
}

// Settings written to a program folder of the test's own.
class ProgramFolder {
public:
    // The old value is kept in the initializer list, before the body puts the temporary folder in
    // its place. Settings read or written while the object lives go by the new value, so create it
    // before the dialog that depends on them.
    ProgramFolder() : saved_(qgetenv("VRG_PROGRAM_DIR")) {
        qputenv("VRG_PROGRAM_DIR", dir_.path().toLocal8Bit());
    }
    // The body runs before the members are destroyed, so the variable points away from the
    // temporary folder before that folder is deleted.
    ~ProgramFolder() { qputenv("VRG_PROGRAM_DIR", saved_); }
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

private:
    QTemporaryDir dir_;
    QByteArray saved_;
};

using ConfigPages = ConfigDialogTest;

TEST_F(ConfigPages, LoggingAndAlarmTabsOfEachKindAndGeneration) {
    const struct {
        std::int32_t canId;
        const char* screenshot;
    } devices[] = {{kTwoChannelNew, "devconfig_2ch_new"},
                   {kTwoChannelOld + 1, "devconfig_2ch_old_type2"},
                   {kEightChannelOld, "devconfig_8ch_old"},
                   {kEightChannelNew, "devconfig_8ch_new"}};
    for (const auto& d : devices) {
        SCOPED_TRACE(d.screenshot);
        auto dialog = open(d.canId);
        showChannelTab(*dialog, 1);
        auto* particle = child<QPushButton>(dialog.get(), "btnPartikelConfig");
        // Of the four devices only the two eight-channel ones show the particle counter button;
        // the generation makes no difference.
        EXPECT_EQ(particle->isVisible(), d.canId == kEightChannelOld || d.canId == kEightChannelNew);
        EXPECT_EQ(child<QLabel>(dialog.get(), "lblAbtastWert")->text(), QStringLiteral(" 1 s"));
        EXPECT_EQ(child<QLabel>(dialog.get(), "lblSpeicherWert")->text(), QStringLiteral(" 1 min"));
        EXPECT_FALSE(saveScreenshot(dialog.get(), QString::fromLatin1(d.screenshot) + "_logging").isEmpty());
        showChannelTab(*dialog, 2);
        saveScreenshot(dialog.get(), QString::fromLatin1(d.screenshot) + "_alarm");
        // Filling the controls must not run the handlers that write to the image, or merely
        // looking at a page would count as an edit.
        EXPECT_FALSE(dialog->working().configChanged()) << "showing the pages changes nothing";
    }
}

TEST_F(ConfigPages, StorageBoxesSwitchTheLoggingModeAndRatesStep) {
    auto dialog = open(kTwoChannelNew);
    showChannelTab(*dialog, 1);
    tIxon200Kanal& k = *dialog->working().image().getKanal(1);
    k.setSpeicherModus(kStoreMean);
    k.setLoggingModus(1);
    // The two setters above write past the page, so the controls are reloaded from the image;
    // otherwise the click would toggle a box that still shows the old state.
    dialog->channelPage()->DisplayChannel(true);
    // Mean was the only value stored, so taking it away leaves nothing to log and the page
    // switches logging off by itself.
    child<QCheckBox>(dialog.get(), "cboxMean")->click();
    EXPECT_TRUE(child<QRadioButton>(dialog.get(), "rbInaktiv")->isChecked());
    EXPECT_EQ(k.getLoggingModus(), 0);
    EXPECT_EQ(child<QLabel>(dialog.get(), "lblSpeicherVoll")->text(), QStringLiteral("?"));
    // Ticking a box while logging is off switches it on again. The mode is then exactly the sum:
    // the mean removed before does not come back.
    child<QCheckBox>(dialog.get(), "cboxSum")->click();
    EXPECT_TRUE(child<QRadioButton>(dialog.get(), "rbAktiv")->isChecked());
    EXPECT_EQ(k.getSpeicherModus(), kStoreSum);
    EXPECT_TRUE(dialog->working().configChanged());

    // From the initial 1 min the next rung down is 30 s.
    child<QToolButton>(dialog.get(), "btnSpeicherDown")->click();
    EXPECT_EQ(k.getSpeicherRate(), 30000u);
    // Three more presses are enough to reach the bottom. The channel samples every 1 s, so the
    // storage rate stops at 1000 ms however often the button is pressed.
    child<QToolButton>(dialog.get(), "btnSpeicherDown")->click();
    child<QToolButton>(dialog.get(), "btnSpeicherDown")->click();
    child<QToolButton>(dialog.get(), "btnSpeicherDown")->click();
    EXPECT_EQ(k.getSpeicherRate(), 1000u) << "not below the sample rate";
    EXPECT_EQ(child<QLabel>(dialog.get(), "lblSpeicherWert")->text(), QStringLiteral(" 1 s"));

    // Up from 2 s, a rate between two rungs, the ladder goes on at the next rung: the field shows the
    // 10 s that are stored.
    k.setSpeicherRate(2000);
    dialog->channelPage()->DisplayChannel(true);
    child<QToolButton>(dialog.get(), "btnSpeicherUp")->click();
    EXPECT_EQ(k.getSpeicherRate(), 10000u);
    EXPECT_EQ(child<QLabel>(dialog.get(), "lblSpeicherWert")->text(), QStringLiteral(" 10 s"));
}

TEST_F(ConfigPages, StartStopWithoutStartTakesTheShownTime) {
    auto dialog = open(kTwoChannelNew);
    showChannelTab(*dialog, 1);
    tIxon200Kanal& k = *dialog->working().image().getKanal(1);
    // The channel has no start time yet. Choosing start/stop fills it from the time the field
    // shows, so the start year is no longer 0.
    child<QRadioButton>(dialog.get(), "rbStartStop")->click();
    EXPECT_EQ(k.getSpeicherart(), kStartStopMemory);
    EXPECT_NE(k.getStartJahr(), 0) << "the shown time is the start";
    EXPECT_TRUE(child<QWidget>(dialog.get(), "edStartSpeicherung")->isEnabled());
    // Ring memory needs no start time, so its field is locked again.
    child<QRadioButton>(dialog.get(), "rbRingspeicher")->click();
    EXPECT_FALSE(child<QWidget>(dialog.get(), "edStartSpeicherung")->isEnabled());
}

TEST_F(ConfigPages, ParticleButtonConfiguresTheEightChannelsAndSetsTheCaptions) {
    // The particle setup needs sensors 35, 36 and 37 in the sensor table. The dialog is therefore
    // built by hand on tables that hold them, instead of through open().
    fixture::ConfigTables particles({fixture::sensorRecord(QStringLiteral("Partikel 35"), 35, 35, "P/l"),
                                     fixture::sensorRecord(QStringLiteral("Partikel 36"), 36, 35, "P/l"),
                                     fixture::sensorRecord(QStringLiteral("Partikel 37"), 37, 35, "P/l")});
    auto dialog = std::make_unique<ui::TfrmIxonConfig>(
        ui::ConfigContext{net.tables, particles.sensors(), particles.units(), nullptr, openers, nullptr});
    dialog->setCanId(kEightChannelOld);
    dialog->setNetwork(net.network().get());
    dialog->show();
    showChannelTab(*dialog, 1);
    child<QPushButton>(dialog.get(), "btnPartikelConfig")->click();
    // This reference is read again after later clicks, so the test relies on the dialog changing
    // its working image in place.
    const TIxon200& image = dialog->working().image();
    EXPECT_TRUE(image.GetIsAsPartikelConfigured());
    EXPECT_EQ(image.getKanal(3)->getLoggingModus(), 0);
    EXPECT_EQ(image.getKanal(6)->getAbtastRate(), 60000);
    // With the particle setup on, the sampling rate caption becomes a measuring time and the
    // storage field shows only the flushing time.
    EXPECT_EQ(child<QLabel>(dialog.get(), "lblAbtastrate")->text(),
              foundation::text::GetText(1801, QStringLiteral("StResIxonCfgMesszeit")));
    EXPECT_EQ(child<QLabel>(dialog.get(), "lblSpeicherWert")->text(), QStringLiteral(" 10 sec"));
    saveScreenshot(dialog.get(), QStringLiteral("devconfig_particle_counter"));

    // The stored rate is the measuring time plus the flushing time: 60000 + 10000 = 70000 ms. Ten
    // seconds is the shortest flushing time, so this press changes nothing.
    child<QToolButton>(dialog.get(), "btnSpeicherDown")->click();
    EXPECT_EQ(image.getKanal(1)->getSpeicherRate(), 70000u) << "the flushing time stays at 10 s";
    // One step up makes the flushing time 20 s, giving 60000 + 20000 = 80000 ms. All eight
    // channels must get the new rate, not just the one on display.
    child<QToolButton>(dialog.get(), "btnSpeicherUp")->click();
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(image.getKanal(n)->getSpeicherRate(), 80000u) << n;

    // The button works as a toggle: a second press takes the particle setup back, along with the
    // caption of the rate field.
    child<QPushButton>(dialog.get(), "btnPartikelConfig")->click();
    EXPECT_FALSE(image.GetIsAsPartikelConfigured());
    EXPECT_EQ(image.getKanal(5)->getSensorart_Benutzer(), 17);
    EXPECT_EQ(child<QLabel>(dialog.get(), "lblAbtastrate")->text(),
              foundation::text::GetText(1803, QStringLiteral("StResIxonCfgAbtastrate")));
}

TEST_F(ConfigPages, ParticleButtonNamesAMissingSensor) {
    auto dialog = open(kEightChannelOld);
    showChannelTab(*dialog, 1);
    // The whole image is compared, since a setup that stops at the missing sensor must not leave
    // some channels already converted.
    const auto before = bytesOf(dialog->working().image());
    // The answerer has to exist before the click, because the message box opens while the click is
    // still being handled.
    BoxAnswerer boxes("OK");
    child<QPushButton>(dialog.get(), "btnPartikelConfig")->click();
    const QStringList texts = boxes.texts();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts.front().contains(QStringLiteral("35"))) << texts.front().toStdString();
    EXPECT_EQ(bytesOf(dialog->working().image()), before);
    // The button must spring back, or it would show a particle setup that the image does not have.
    EXPECT_FALSE(child<QPushButton>(dialog.get(), "btnPartikelConfig")->isChecked());
}

TEST_F(ConfigPages, SecondCentralActuatorIsRefusedAndTheOldModeComesBack) {
    // Channel 1 already holds relay mode 3, so the choice made below on channel 2 conflicts with
    // it. Channel 2 starts with mode 1, the value that has to come back.
    auto dialog = openChanged(70, 1, 60, [](TIxon200& i) {
        i.getKanal(1)->setRelModus(3);
        i.getKanal(2)->setRelModus(1);
    });
    showChannelTab(*dialog, 2);
    dialog->channelPage()->stepChannel(+1);
    auto* relay = child<QComboBox>(dialog.get(), "cbRelaisModus");
    BoxAnswerer boxes("OK");
    // In Qt a programmatic index change does not emit activated(), so the handler is called by
    // hand after the box has moved, in the order a user's choice would have.
    relay->setCurrentIndex(2);
    dialog->channelPage()->alarmTab()->relayModeChosen(2);
    EXPECT_EQ(boxes.count(), 0) << "the message comes after the validation";
    EXPECT_EQ(dialog->working().image().getKanal(2)->getRelModus(), 1);
    EXPECT_EQ(relay->currentIndex(), 1);
    // The message is queued and not shown inside the handler; it appears once the event loop runs.
    // By then image and box already hold the old mode again.
    QApplication::processEvents();
    const QStringList texts = boxes.texts();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts.front(), foundation::text::GetText(0, QStringLiteral("StResIxonCFGRelaisError")));
    dialog->channelPage()->alarmTab()->relayModeChosen(1);
    EXPECT_EQ(boxes.count(), 1);
}

TEST_F(ConfigPages, LimitsHysteresisAndDelayOnTheAlarmTab) {
    auto dialog = open(kTwoChannelNew);
    showChannelTab(*dialog, 2);
    ui::AlarmTab& tab = *dialog->channelPage()->alarmTab();
    tIxon200Kanal& k = *dialog->working().image().getKanal(1);
    // The limit is kept to two decimals: 20.004 is accepted and the field is rewritten as 20.00.
    EXPECT_EQ(tab.store("seAlarmMax", QStringLiteral("20.004")), ui::StoreResult::Written);
    EXPECT_EQ(child<QLineEdit>(dialog.get(), "seAlarmMax")->text(), QStringLiteral("20.00"));
    // An empty field is a valid entry meaning no limit. It is stored as the marker 65533, which
    // must be shown as empty again after a reload and not as a number.
    EXPECT_EQ(tab.store("seAlarmMax", QString()), ui::StoreResult::Written);
    EXPECT_EQ(k.getAlarmMax(), 65533);
    dialog->channelPage()->DisplayChannel(true);
    EXPECT_EQ(child<QLineEdit>(dialog.get(), "seAlarmMax")->text(), QString());
    // Hysteresis values just beyond both ends, 101 and -1, are refused, as is a minimum one
    // hundredth above 100.
    EXPECT_EQ(tab.store("seHysterese1", QStringLiteral("101")), ui::StoreResult::Refused);
    EXPECT_EQ(tab.store("seHysterese1", QStringLiteral("-1")), ui::StoreResult::Refused);
    EXPECT_EQ(tab.store("seAlarmMin", QStringLiteral("100.01")), ui::StoreResult::Refused);

    // The delay is the chosen number less one, times the storage rate: with 1 min stored, 5 gives
    // 4 x 1 min = 00:04:00 and 1 gives no delay.
    tab.alarmDelayChosen(5);
    EXPECT_EQ(child<QLabel>(dialog.get(), "lblAlarmDelay")->text(), QStringLiteral("00:04:00"));
    tab.alarmDelayChosen(1);
    EXPECT_EQ(child<QLabel>(dialog.get(), "lblAlarmDelay")->text(), QStringLiteral("00:00:00"));
    tab.alarmDelayChosen(5);
    // The storage rate goes from 1 min to 2 min on the other tab, so the same choice of 5 now
    // means 4 x 2 min = 00:08:00.
    dialog->channelPage()->loggingTab()->stepStorageRate(+1);
    EXPECT_EQ(child<QLabel>(dialog.get(), "lblAlarmDelay")->text(), QStringLiteral("00:08:00"))
        << "the delay text follows the storage rate";
    EXPECT_FALSE(child<QRadioButton>(dialog.get(), "rbAnalog020")->isEnabled()) << "device type 1";
}

TEST_F(ConfigPages, AnalogOutputOnlyForTypesTwoAndFour) {
    // Adding 1 and 3 to the id of the type 1 logger gives the loggers of types 2 and 4.
    for (std::int32_t canId : {kTwoChannelNew + 1, kTwoChannelNew + 3}) {
        auto dialog = open(canId);
        showChannelTab(*dialog, 2);
        EXPECT_TRUE(child<QRadioButton>(dialog.get(), "rbAnalog020")->isEnabled());
        EXPECT_FALSE(child<QLineEdit>(dialog.get(), "seAusgabeMin")->isEnabled()) << "output off";
        // Choosing a current range both stores it, here as 2, and unlocks the output limits, which
        // have no use while the output is off.
        child<QRadioButton>(dialog.get(), "rbAnalog420")->click();
        EXPECT_EQ(dialog->working().image().getKanal(1)->getBereichAusgang(), 2);
        EXPECT_TRUE(child<QLineEdit>(dialog.get(), "seAusgabeMin")->isEnabled());
    }
}

// Two loggers' data lines: channels 1 and 2 of the two-channel logger (channel 2 through its line
// 102), channel 1 of the eight-channel logger.
class CanDisplayPageTest : public ConfigDialogTest {
protected:
    // A data line with a fixed text and a fixed active flag; both answers ignore their argument,
    // so a test sees the same line whatever it is asked for.
    class NamedLine : public logger::testing::RecordingLine {
    public:
        NamedLine(QString text, bool active) : text_(std::move(text)), active_(active) {}
        bool IstKanalAktiviert(bool) const override { return active_; }
        QString getErstelletext(std::uint32_t) const override { return text_; }

    private:
        QString text_;
        bool active_;
    };
    CanDisplayPageTest() {
        // The list owns the lines, keyed by CAN id and channel number. Adding the same key twice
        // would replace the earlier line.
        const auto add = [this](std::int32_t canId, int channel, const char* text, bool active) {
            list.lines[{canId, channel}] = std::make_unique<NamedLine>(QString::fromLatin1(text), active);
        };
        add(kTwoChannelNew, 1, "Kessel Vorlauf", true);
        add(kTwoChannelNew, 2, "Kessel Ruecklauf", false);
        add(kTwoChannelNew, 102, "Kessel Ruecklauf Summe", true);
        add(kEightChannelNew, 1, "Halle Luft", true);
        add(kEightChannelNew, 3, "Halle Boden", false);
        // A logger whose channel 1 stores mean values and sums.
        auto summing = fixture::deviceImage(1, 61, kSumming, &t.sensors(), &t.units());
        // Bit 1 stores mean values and bit 8 sums, so the mode is 9. This is the one logger here
        // whose sums a display can show.
        summing->getKanal(1)->setSpeicherModus(1 | 8);
        net.addDevice(*summing, QStringLiteral("Zaehler"));
        add(kSumming, 1, "Zaehler Menge", true);
        lines = &list;
    }
    static constexpr std::int32_t kSumming = 80;
    logger::testing::RecordingLineList list;
};

TEST_F(CanDisplayPageTest, ActiveDisplaysEnableTheirTabs) {
    auto dialog = openChanged(71, 30, 13, [](TIxon200& i) { i.SetAktKanaele(2); });
    ui::CanDisplayPage& page = *dialog->canDisplayPage();
    // Tabs count from 0 and displays from 1: with two active displays, tab 1 is the last one
    // enabled.
    EXPECT_TRUE(page.displayTabs()->isTabEnabled(1));
    EXPECT_FALSE(page.displayTabs()->isTabEnabled(2));
    // Zero active displays is allowed and locks all four tabs, the first included.
    page.activeDisplays(0);
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(page.displayTabs()->isTabEnabled(i)) << i;
    EXPECT_EQ(dialog->working().image().GetAktKanaele(), 0);
}

TEST_F(CanDisplayPageTest, ChoosingAChannelTakesItsSettings) {
    auto dialog = openChanged(72, 30, 13, [](TIxon200& i) { i.SetAktKanaele(2); });
    ui::CanDisplayPage& page = *dialog->canDisplayPage();
    QComboBox* choice = page.channelChoice(1);
    // Two entries for the first logger and one each for the eight-channel and the summing logger
    // make four.
    ASSERT_EQ(choice->count(), 4) << "channels 1 and 2 of the first logger, channel 1 of the others";
    EXPECT_TRUE(choice->itemText(1).endsWith(QStringLiteral("2 (Kessel Ruecklauf)")));
    EXPECT_FALSE(dialog->working().configChanged());

    choice->setCurrentIndex(1);
    // The display is counted from 1 and the entry from 0, so this gives display 1 the second
    // entry, channel 2 of the first logger.
    page.chooseChannel(1, 1);
    const TIxon200& image = dialog->working().image();
    EXPECT_EQ(image.GetCDCanKennung(1), kTwoChannelNew);
    EXPECT_EQ(image.GetCDKanal(1), 2);
    EXPECT_EQ(image.GetCDAlarmauswertung(1), 17);
    EXPECT_EQ(child<QLineEdit>(dialog.get(), "desc1")->text(), QStringLiteral("Kessel Ruecklauf"));
    EXPECT_TRUE(dialog->working().configChanged());
    EXPECT_TRUE(page.memoText().startsWith(foundation::text::GetText(0, QStringLiteral("StResCDSensorart"))))
        << "the data line exists: the sensor type comes first";

    EXPECT_FALSE(child<QRadioButton>(dialog.get(), "cdk1b4")->isEnabled()) << "the channel stores no sums";

    // A label typed by the user must survive choosing the same channel again. It is stored padded
    // with blanks to 20 characters, so "Eigen" is followed by 15 of them.
    page.labelEdited(1, QStringLiteral("Eigen"));
    page.chooseChannel(1, 1);
    EXPECT_EQ(image.getCDBeschriftung(1), QByteArray("Eigen").leftJustified(20, ' '))
        << "the same channel again changes nothing";

    choice = page.channelChoice(2);
    // Entry 3 is the last one, the logger that stores sums, so the sum button of display 2 becomes
    // available.
    choice->setCurrentIndex(3);
    page.chooseChannel(2, 3);
    EXPECT_EQ(image.GetCDCanKennung(2), kSumming);
    auto* sum = child<QRadioButton>(dialog.get(), "cdk2b4");
    ASSERT_TRUE(sum->isEnabled());
    page.displayTabs()->setCurrentIndex(1);
    sum->click();
    EXPECT_EQ(image.getCDAnzeigeModus(2), 8) << "Summe";
    const auto summing = net.tables.getEEPromData(kSumming);
    // The expected pointer is worked out from the logger's own image for mode 8, so the test holds
    // no fixed address. The display has to point at the sum, not at the mean value.
    EXPECT_EQ(image.getCDMesswertPointer(2),
              logger::images::TCanDisplayMediator::ermittleMesswertPointer(8, *summing->getKanal(1), 1));
    dialog->mainPages()->setCurrentIndex(2);
    saveScreenshot(dialog.get(), QStringLiteral("devconfig_can_display"));
}

TEST_F(CanDisplayPageTest, ADisplayOutsideTheNetworkKeepsItsSettings) {
    auto dialog = openChanged(73, 30, 13, [](TIxon200& i) {
        i.SetAktKanaele(1);
        // No logger in the network has id 99, so the choice has no matching entry and stays at -1.
        // Opening the page must not fall back to the first entry, which would overwrite the stored
        // id and alarm limit.
        i.SetCDCanKennung(1, 99);
        i.SetCDKanal(1, 4);
        i.setCDAlarmMax(1, 1234);
    });
    ui::CanDisplayPage& page = *dialog->canDisplayPage();
    EXPECT_EQ(page.channelChoice(1)->currentIndex(), -1);
    EXPECT_EQ(dialog->working().image().getCDAlarmMax(1), 1234);
    EXPECT_EQ(dialog->working().image().GetCDCanKennung(1), 99);
}

TEST_F(CanDisplayPageTest, AlarmBoxesFollowTheSetting) {
    for (bool cd13 : {false, true}) {
        // Each pass gets a fresh folder, and the setting is written before the dialog opens. The
        // dialog is declared later and so is destroyed first, while the folder still exists.
        ProgramFolder folder;
        foundation::settings::WriteIniBoolean(QStringLiteral("SYSTEM"), QStringLiteral("CD13"), cd13);
        auto dialog = openChanged(cd13 ? 75 : 74, 30, 13, [](TIxon200& i) { i.SetAktKanaele(1); });
        // The CAN display page has to be in front, or the group would count as hidden with either
        // setting.
        dialog->mainPages()->setCurrentIndex(2);
        EXPECT_EQ(child<QWidget>(dialog.get(), "gbAktiveAlarme1")->isVisible(), cd13);
        saveScreenshot(dialog.get(), cd13 ? QStringLiteral("devconfig_can_display_cd13_on")
                                          : QStringLiteral("devconfig_can_display_cd13_off"));
    }
}

}  // namespace
}  // namespace devconfig::uitest
