// The fields of the general and channel pages bound to the working image: each valid edit changes
// exactly its accessor's bytes and marks the configuration changed, refusals leave the image as it
// was; the outputs' central actuator, the display duration and the channel page's sensor rules.

#include "config_dialog_support.h"
#include "devconfig/ui/channel_page.h"
#include "devconfig/ui/general_page.h"
#include "logger/images/image_factory.h"
#include "logger/images/vocabulary.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

#include <functional>

namespace devconfig::uitest {
namespace {

using logger::images::TIxon200;

// A device whose channels carry an editable sensor, so that every range field takes input.
constexpr std::int32_t kEditable = 80;

// Adds one more logger to the network of the base class, whose constructor has already run and
// filled the sensor and unit tables used here.
class ConfigFields : public ConfigDialogTest {
protected:
    ConfigFields() {
        auto image = fixture::deviceImage(1, 61, kEditable, &t.sensors(), &t.units());
        logger::images::SensorRecord r;
        t.sensors().GetSensor(22, r);
        // Sensor record 22 goes onto channel 1, the channel a new dialog shows first, and the
        // image is complete before the network receives it.
        BelegeStandardSensor(*image, 1, r, t.sensors(), t.units());
        image->SetGeraetebeschreibung(QByteArray("Ofen"));
        net.addDevice(*image, QStringLiteral("Ofen"));
    }
};

// Each row names a field, the text typed, the text shown afterwards and the one accessor call that
// should have the same effect on an image. Comparing the whole image byte by byte means that a
// stray write to any other setting fails the row too.
TEST_F(ConfigFields, AValidEditChangesExactlyItsAccessorAndSetsTheFlag) {
    struct Row {
        std::int32_t canId;
        const char* field;
        const char* text;
        const char* shown;  // the field afterwards
        std::function<void(TIxon200&)> expected;
    };
    // Gives the channel inside whichever image is passed in, so the rows can apply their change to
    // the expected copy.
    const auto ch1 = [](TIxon200& i) { return i.getKanal(1); };
    // The shown text differs from the typed one where the field normalises it: trailing blanks go,
    // "-5" becomes "-5.00" and the decimal comma in "1,5" becomes a point. The name is typed as
    // UTF-8 but expected in the image as one byte for each character, with ü as 0xFC.
    const Row rows[] = {
        {kEditable, "edIxonName", "Kühlhaus", "Kühlhaus",
         [](TIxon200& i) { i.SetGeraetebeschreibung("K\xFChlhaus"); }},
        {kEditable, "edModemInit", "AT&F", "AT&F", [](TIxon200& i) { i.SetInitString("AT&F"); }},
        {kEditable, "edModemEnde", "ATH0", "ATH0", [](TIxon200& i) { i.Setendstring("ATH0"); }},
        {kEditable, "edPinCode", "9999", "9999", [](TIxon200& i) { i.SetPin(9999); }},
        {kEditable, "edAbfrageInt", "10", "10", [](TIxon200& i) { i.Setintervalltime(10); }},
        {kEditable, "edTel1", "0123  ", "0123", [](TIxon200& i) { i.SetTelefon_1("0123"); }},
        {kEditable, "edTel2", "456", "456", [](TIxon200& i) { i.SetTelefon_2("456"); }},
        {kGroupActuator, "edAlarmgruppe", "250", "250", [](TIxon200& i) { i.SetucAlarmgruppe(250); }},
        {kEditable, "edWerteMin", "-5", "-5.00", [ch1](TIxon200& i) { ch1(i)->setBereichMin(-5); }},
        {kEditable, "edWerteMax", "30", "30.00", [ch1](TIxon200& i) { ch1(i)->setBereichMax(30); }},
        {kEditable, "edMessMin", "150", "150.00",
         [ch1](TIxon200& i) { ch1(i)->setDarstellungsgroesse_min(150); }},
        {kEditable, "edMessMax", "-10", "-10.00",
         [ch1](TIxon200& i) { ch1(i)->setDarstellungsgroesse_max(-10); }},
        {kEditable, "edOffset", "1,5", "1.50", [ch1](TIxon200& i) { ch1(i)->setOffset(1.5f); }},
        {kEditable, "edAnsprech", "65535", "65535", [ch1](TIxon200& i) { ch1(i)->setAnsprechzeit(65535); }},
        {kEditable, "edBeschreibung", "Halle Nord  ", "Halle Nord",
         [](TIxon200& i) { i.SetKanalBeschreibung(1, "Halle Nord"); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.field);
        // A fresh dialog for each row starts again from the stored image, so no edit carries over
        // into the next row.
        auto dialog = open(row.canId);
        // The expectation is made from a copy; applying the accessor to the stored image itself
        // would spoil the comparison with the stored bytes below.
        auto expected = logger::images::copyImage(*net.tables.getEEPromData(row.canId));
        row.expected(*expected);
        auto* edit = child<QLineEdit>(dialog.get(), row.field);
        typeInto(edit, QString::fromUtf8(row.text));
        EXPECT_EQ(edit->text(), QString::fromUtf8(row.shown));
        EXPECT_EQ(bytesOf(dialog->working().image()), bytesOf(*expected));
        EXPECT_TRUE(dialog->working().configChanged());
        // Only the device name sets the separate name flag; the other fields set just the general
        // one.
        EXPECT_EQ(dialog->working().nameChanged(), std::string(row.field) == "edIxonName");
        // The edit lives in the working image alone, so the stored image must still differ from
        // it.
        EXPECT_NE(storedBytes(row.canId), bytesOf(dialog->working().image()));
    }
}

TEST_F(ConfigFields, RefusedInputLeavesTheImageUnchanged) {
    // Several pairs sit just outside a limit: 61 for the interval, and 70000 or -1 for a response
    // time that accepts 65535. Ω has no Latin-1 byte, unlike the ü accepted above. A range refusal
    // is not a plain upper limit, since edMessMin refuses 100 here but takes 150 in the test
    // above.
    const std::pair<const char*, const char*> refusals[] = {
        {"edPinCode", "12a"},
        {"edAbfrageInt", "5"},
        {"edAbfrageInt", "61"},
        {"edTel1", "01 23"},
        {"edBeschreibung", "Widerstand Ω"},
        {"edIxonName", "Ω-Messung"},
        {"edAnsprech", "70000"},
        {"edAnsprech", "-1"},
        {"edOffset", "1e3"},
        {"edWerteMin", "20"},
        {"edMessMin", "100"},
    };
    for (const auto& [field, text] : refusals) {
        SCOPED_TRACE(std::string(field) + " " + text);
        auto dialog = open(kEditable);
        // Looked up as TValidateEdit and not as QLineEdit because showsFailure belongs to the
        // validating field.
        auto* edit = child<foundation::dialogs::TValidateEdit>(dialog.get(), field);
        typeInto(edit, QString::fromUtf8(text));
        EXPECT_TRUE(edit->showsFailure());
        EXPECT_EQ(bytesOf(dialog->working().image()), storedBytes(kEditable));
        EXPECT_FALSE(dialog->working().configChanged());
    }
    // The field takes four characters; a longer PIN is refused by its check too.
    auto dialog = open(kEditable);
    EXPECT_EQ(dialog->generalPage()->store("edPinCode", QStringLiteral("10000")), ui::StoreResult::Refused);
    EXPECT_FALSE(dialog->working().configChanged());
    // The same name again changes nothing.
    typeInto(child<QLineEdit>(dialog.get(), "edIxonName"), QStringLiteral("Ofen   "));
    // The stored name is "Ofen", so the trailing blanks have to be dropped before the two names
    // are compared.
    EXPECT_FALSE(dialog->working().configChanged());
    EXPECT_FALSE(dialog->working().nameChanged());
}

// An output counts as driving the central actuator when it is active and its alarm group is 0.
// Output 1 starts that way, while output 3 is active with group 5.
TEST_F(ConfigFields, OnlyOneOutputDrivesTheCentralActuator) {
    auto dialog = openChanged(90, 10, 31, [](TIxon200& i) {
        // Bit n - 1 stands for output n, so 0b0101 leaves outputs 2 and 4 off.
        i.SetZentralAktor(0b0101);  // outputs 1 and 3 active
        i.SetAlarmGruppenAusgang(1, 0);
        i.SetAlarmGruppenAusgang(3, 5);
    });
    EXPECT_TRUE(child<QCheckBox>(dialog.get(), "cbOut1")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(dialog.get(), "cbOut2")->isChecked());
    EXPECT_FALSE(child<QWidget>(dialog.get(), "pnlOut2")->isEnabled());
    EXPECT_TRUE(child<QCheckBox>(dialog.get(), "cbZent1")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(dialog.get(), "cbZent3")->isChecked());
    EXPECT_FALSE(dialog->working().configChanged());

    auto* zent3 = child<QCheckBox>(dialog.get(), "cbZent3");
    // Output 1 already holds the role, so the click is taken back: the box ends unchecked and
    // group 5 stays.
    zent3->click();
    EXPECT_FALSE(zent3->isChecked());
    EXPECT_EQ(dialog->working().image().GetAlarmGruppenAusgang(3), 5);
    EXPECT_FALSE(dialog->working().configChanged());

    // Without another central actuator the output's group becomes 0.
    child<QCheckBox>(dialog.get(), "cbZent1")->click();  // unchecking writes nothing
    // Output 1 still has group 0 in the image, since unchecking wrote nothing. That this click now
    // succeeds shows that the rule goes by the check boxes and not by the stored groups.
    zent3->click();
    EXPECT_TRUE(zent3->isChecked());
    EXPECT_EQ(dialog->working().image().GetAlarmGruppenAusgang(3), 0);
    EXPECT_EQ(child<QSpinBox>(dialog.get(), "AusgangGruppe3")->value(), 0);
    EXPECT_TRUE(dialog->working().configChanged());
    // An output switched on sets its bit.
    child<QCheckBox>(dialog.get(), "cbOut2")->click();
    // Output 2 is bit 1, so 0b0101 becomes 0b0111 and the bits of outputs 1 and 3 are kept.
    EXPECT_EQ(dialog->working().image().getZentralAktor(), 0b0111);
    EXPECT_TRUE(child<QWidget>(dialog.get(), "pnlOut2")->isEnabled());
}

TEST_F(ConfigFields, DisplayDurationStaysWithinOneAndSixtySeconds) {
    // The image holds milliseconds and the label shows seconds; starting at 1000 puts the value on
    // its lower limit.
    auto dialog = openChanged(91, 10, 31, [](TIxon200& i) { i.SetAnzeigeDauerMS(1000); });
    auto* label = child<QLabel>(dialog.get(), "lblAnzeigeDauerWert");
    EXPECT_EQ(label->text(), QStringLiteral("1 s"));
    child<QToolButton>(dialog.get(), "btnAnzeigeDauerDown")->click();
    // A step that would leave the range writes nothing, so the change flag stays clear as well.
    EXPECT_EQ(dialog->working().image().GetAnzeigeDauerMS(), 1000);
    EXPECT_FALSE(dialog->working().configChanged());
    child<QToolButton>(dialog.get(), "btnAnzeigeDauerUp")->click();
    EXPECT_EQ(dialog->working().image().GetAnzeigeDauerMS(), 2000);
    EXPECT_EQ(label->text(), QStringLiteral("2 s"));
    EXPECT_TRUE(dialog->working().configChanged());
    // From 2000 it takes 58 steps to reach 60000; the other 12 have to leave the value there.
    for (int i = 0; i < 70; ++i)
        dialog->generalPage()->stepDisplayDuration(+1);
    EXPECT_EQ(dialog->working().image().GetAnzeigeDauerMS(), 60000);
    EXPECT_EQ(label->text(), QStringLiteral("60 s"));
}

// The user sensor number 200 has no record in the sensor table, so the combo box has nothing to
// select and shows the name of the plain sensor type 5 as its placeholder. With no record to fix
// the ranges, the connection, range and unit fields are open for input.
TEST_F(ConfigFields, ChannelWithoutSensorRecordShowsItsTypeNameAndFreeRanges) {
    auto dialog = openChanged(92, 1, 61, [](TIxon200& i) {
        i.getKanal(1)->setSensorart_Benutzer(200);
        i.getKanal(1)->setSensorArt(5);
    });
    auto* sensor = child<QComboBox>(dialog.get(), "cbSens");
    EXPECT_EQ(sensor->currentIndex(), -1);
    EXPECT_EQ(sensor->placeholderText(), logger::images::getSensorTyp(5));
    for (const char* name :
         {"cbAnschluss", "cbPolar", "edWerteMin", "edWerteMax", "edMessMin", "edMessMax", "vcEinheit"})
        EXPECT_TRUE(child<QWidget>(dialog.get(), name)->isEnabled()) << name;
    // Channel 2 holds the Pt 100, which is not editable.
    dialog->channelPage()->cbChannelChange(1);
    EXPECT_EQ(sensor->currentText(), QStringLiteral("Pt 100"));
    EXPECT_FALSE(child<QWidget>(dialog.get(), "edWerteMin")->isEnabled());
    // Showing a channel and switching to another only fills the fields; neither may count as an
    // edit.
    EXPECT_FALSE(dialog->working().configChanged());
}

TEST_F(ConfigFields, ACalibrationSensorAsksForTheWordsOfTheEvenChannel) {
    std::vector<int> asked;
    // Set before the dialog opens, because open passes the openers on. It records the channel it
    // is asked about and answers with the fixed pair 11 and 22 without looking at the words it is
    // given.
    openers.calibrationWords = [&asked](int channel, std::uint16_t, std::uint16_t) {
        asked.push_back(channel);
        return std::optional<std::pair<std::uint16_t, std::uint16_t>>({11, 22});
    };
    auto dialog = open(kEightChannelNew);
    dialog->channelPage()->cbChannelChange(2);  // channel 3
    EXPECT_TRUE(asked.empty());                 // filling asks nothing
    dialog->channelPage()->cbSensChange(QStringLiteral("Feuchte"));
    // The sensor was chosen on channel 3, yet the question is about channel 4, the even one of the
    // pair, and the answer is stored there: the first word as C12, the second as C76.
    EXPECT_EQ(asked, std::vector<int>{4});
    EXPECT_EQ(dialog->working().image().getKanal(4)->getC12(), 11);
    EXPECT_EQ(dialog->working().image().getKanal(4)->getC76(), 22);
    EXPECT_EQ(dialog->working().image().getKanal(3)->getSensorart_Benutzer(), 7);
    // isHidden asks about the box's own state; isVisible would also be false whenever the page
    // around it is not showing.
    EXPECT_TRUE(child<QGroupBox>(dialog.get(), "gbEichwerte")->isHidden());  // odd channel
    dialog->channelPage()->cbChannelChange(3);
    // Moving to channel 4 fills its fields without asking again.
    EXPECT_EQ(asked.size(), 1u);
    dialog->channelPage()->cbSensChange(QStringLiteral("Feuchte"));
    // Chosen on the even channel itself, the sensor asks once more, again for channel 4 and not
    // for a channel after it.
    EXPECT_EQ(asked, (std::vector<int>{4, 4}));
    EXPECT_FALSE(child<QGroupBox>(dialog.get(), "gbEichwerte")->isHidden());
    EXPECT_EQ(child<QLineEdit>(dialog.get(), "edC12")->text(), QStringLiteral("11"));
}

// Choosing one half of a sensor pair writes both channels: 9 on channel 4, where it was chosen,
// and its partner 8 on channel 3, which is not on display. The page stays on channel 4, so the
// combo box still shows "Paar B".
TEST_F(ConfigFields, APairOnChannelFourSetsChannelThreeToo) {
    auto dialog = open(kEightChannelNew);
    dialog->channelPage()->cbChannelChange(3);  // channel 4
    dialog->channelPage()->cbSensChange(QStringLiteral("Paar B"));
    EXPECT_EQ(dialog->working().image().getKanal(3)->getSensorart_Benutzer(), 8);
    EXPECT_EQ(dialog->working().image().getKanal(4)->getSensorart_Benutzer(), 9);
    EXPECT_EQ(child<QComboBox>(dialog.get(), "cbSens")->currentText(), QStringLiteral("Paar B"));
    EXPECT_TRUE(dialog->working().configChanged());
}

// Choosing a road sensor also writes settings outside the sensor itself, the operating mode and
// the storage rate, and then locks the controls that could contradict them. The lock must not
// outlast the sensor, so the test ends by choosing an ordinary one.
TEST_F(ConfigFields, ARoadSensorFixesTheChannelChoiceAndTheOperatingMode) {
    auto dialog = open(kTwoChannelNew);
    dialog->mainPages()->setCurrentIndex(1);
    dialog->channelPage()->cbSensChange(QStringLiteral("Fahrbahn 98"));
    const TIxon200& image = dialog->working().image();
    EXPECT_EQ(image.getmodus(), 1);
    EXPECT_EQ(image.getKanal(1)->getSpeicherRate(), 60000u);
    EXPECT_FALSE(child<QComboBox>(dialog.get(), "cbChannel")->isEnabled());
    EXPECT_FALSE(child<QComboBox>(dialog.get(), "cbModus")->isEnabled());
    EXPECT_EQ(child<QComboBox>(dialog.get(), "cbModus")->currentText(), logger::images::getIxonModus(1));
    EXPECT_FALSE(child<QGroupBox>(dialog.get(), "gbFahrbahnsensor")->isHidden());
    // One tab inside the channel page is disabled, while both main pages stay visible.
    EXPECT_FALSE(dialog->channelPage()->notebook()->isTabEnabled(2));
    EXPECT_EQ(std::vector<bool>({dialog->mainPages()->isTabVisible(0), dialog->mainPages()->isTabVisible(1)}),
              std::vector<bool>({true, true}));
    saveScreenshot(dialog.get(), QStringLiteral("devconfig_road_sensor"));
    // Another sensor frees them again.
    dialog->channelPage()->cbSensChange(QStringLiteral("Pt 100"));
    // The controls come back because of the new sensor alone; the dialog is neither reopened nor
    // refilled by the test.
    EXPECT_TRUE(child<QComboBox>(dialog.get(), "cbChannel")->isEnabled());
    EXPECT_TRUE(child<QComboBox>(dialog.get(), "cbModus")->isEnabled());
    EXPECT_TRUE(child<QGroupBox>(dialog.get(), "gbFahrbahnsensor")->isHidden());
}

// The Pt 100's display range of 0 to 100 °C is converted with F = C x 1.8 + 32: 0 gives 32 and 100
// gives 180 + 32 = 212. The unit changes along with the numbers, and the conversion counts as an
// edit.
TEST_F(ConfigFields, TheTemperatureSwitchConvertsTheDisplayRange) {
    auto dialog = open(kTwoChannelNew);
    dialog->mainPages()->setCurrentIndex(1);
    auto* button = child<QToolButton>(dialog.get(), "spbtnFahrenheit");
    ASSERT_TRUE(button->isEnabled());
    button->click();
    EXPECT_EQ(child<QLineEdit>(dialog.get(), "edMessMin")->text(), QStringLiteral("32.00"));
    EXPECT_EQ(child<QLineEdit>(dialog.get(), "edMessMax")->text(), QStringLiteral("212.00"));
    EXPECT_EQ(child<QComboBox>(dialog.get(), "vcEinheit")->currentText(), QStringLiteral("°F"));
    EXPECT_TRUE(dialog->working().configChanged());
    // The switch is tied to the notebook's first tab; moving to the second one disables it.
    dialog->channelPage()->notebook()->setCurrentIndex(1);
    EXPECT_FALSE(button->isEnabled());
}

}  // namespace
}  // namespace devconfig::uitest
