// The device documentation's variables over one table of cases: a two-channel logger with a
// calibration sensor, an eight-channel logger of the old and of the new layout, a particle counter, a
// CAN display with three slots and a group actuator.

#include "logger/tables/documentation_values.h"

#include "foundation/settings/program_dir_fixture.h"
#include "logger/images/image_factory.h"
#include "logger/images/sensor_list.h"
#include "logger/images/vocabulary.h"
#include "logger/setup/channel_record.h"
#include "logger/setup/unit_table.h"
#include "logger/support/locale_scope.h"
#include "logger/support/recording_line_list.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace logger::tables {
namespace {

using images::ImageKind;

// A data line whose channel record carries a channel of the given sensor kind.
class LineWithRecord : public logger::testing::RecordingLine {
public:
    explicit LineWithRecord(std::uint8_t sensorKind) {
        image_ = images::createImage(ImageKind::Ixon200);
        image_->getKanal(1)->setSensorArt(sensorKind);
        auto owner = std::shared_ptr<images::TIxon200>(std::move(image_));
        // The aliasing constructor points at channel 1 but shares ownership of the whole image, so
        // the channel cannot outlive the image it belongs to. The move above leaves image_ empty.
        record_.setChannelObject(std::shared_ptr<const images::tIxon200Kanal>(owner, owner->getKanal(1)));
    }
    // RecordingLine does not override this; the CDSENSORTYP rows need a line that can hand out a
    // record.
    const setup::TKanalRecord* channelRecord() const override { return &record_; }

private:
    std::unique_ptr<images::TIxon200> image_;
    setup::TKanalRecord record_;
};

// One row: the key into the image map, the channel or display slot, the variable's name and the
// expected text.
struct Case {
    const char* image;
    int channel;
    const char* name;
    // nullopt means that the name has no value for this device, which differs from a printed
    // placeholder such as "_" or "- - -".
    std::optional<QString> expected;
};

class DocumentationValues : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        units = std::make_unique<setup::TEinheitDat>(folder() + "units.dat");
        setup::EinheitRecord percent;
        // Index, name and code tie together three spellings of one unit: the two-channel logger
        // stores the code "PC", and the documentation must print the name "%".
        percent.setIndex(8);
        percent.setName(QStringLiteral("%"));
        percent.setCode(QStringLiteral("PC"));
        // A fatal failure here ends SetUp and keeps the test body from running without its unit.
        ASSERT_TRUE(units->SaveToFilePos(percent, 1));
        sensors = std::make_unique<images::tIxonSensoren>(folder() + "sensors.dat");
        images::SensorRecord calibrated;
        calibrated.setName(QStringLiteral("Feuchte"));
        // This flag makes the C12 and C76 rows meaningful; without a sensor that needs them,
        // channel 2 would have no reason to print 111 and 222.
        calibrated.setNeedsC12C76(true);
        images::SensorRecord stored;
        // The number is taken from the stored record, not chosen here. It must be known before
        // twoChannelLogger() runs, because that function writes it into both channels.
        sensors->GetSensor(sensors->addUserSensor(calibrated), stored);
        humidity = stored.number();

        images["two"] = twoChannelLogger();
        images["eight-old"] = eightChannelLogger(30);
        images["eight-new"] = eightChannelLogger(31);
        images["particles"] = particleCounter();
        images["display"] = canDisplay();
        auto group = images::createImage(ImageKind::GroupActuator);
        group->SetucAlarmgruppe(3);
        images["group"] = std::move(group);
        // Only channel 2 of device 12 gets a line. Display slot 1 shows exactly this pair and
        // finds a sensor kind; slot 2 asks for channel 3, finds no line and prints "- - -".
        lines.lines[{12, 2}] = std::make_unique<LineWithRecord>(kHumidityKind);
    }

    std::unique_ptr<images::TIxon200> twoChannelLogger() {
        auto image = images::createImage(ImageKind::Ixon200);
        image->Setkennung(12);
        image->Setsw_version(61);
        image->SetGeraetebeschreibung("Halle 3");
        // Both channels get the same values except for the alarm suppression, so the different C12
        // and C76 results come from the channel number alone.
        for (int n = 1; n <= 2; ++n) {
            images::tIxon200Kanal& c = *image->getKanal(n);
            c.setSensorart_Benutzer(humidity);
            c.setC12(111);
            c.setC76(222);
            // The first letter goes into the low byte and the second into the high byte: 'P' is
            // 0x50 and 'C' is 0x43, which gives 0x4350.
            c.setEinheit(static_cast<std::uint16_t>('P' | 'C' << 8));
            c.setAnschluss(1);
            // One value feeds two variables: the 16 gives the "x" of VORALARM200 and the remaining
            // 2 selects the name for RELAISMODUS.
            c.setRelModus(16 | 2);
            c.setSpeicherRate(60000);
            // With a storage rate of 60000 ms, 5 intervals are expected as 00:04:00, that is (5 -
            // 1) times one minute; 0 intervals stay at 00:00:00 and do not go negative.
            c.setAlarm_SpeicherIntervalle(n == 1 ? 0 : 5);
            // Bits 0 and 2 are set: the rows expect "Ja" for mean and minimum and "Nein" for the
            // maximum.
            c.setSpeicherModus(0b0101);
            c.setDarstellungsgroesse_max(100.0f);
            // Scaled by the display maximum of 100, this raw limit prints as "100.00", while the
            // raw lower limit below prints "-" instead of a number.
            c.setAlarmMax(65520);
            c.setAlarmMin(0xFFFD);
        }
        return image;
    }
    // The firmware number is the only difference between the two eight-channel images: 30 selects
    // the old layout and 31 the new one, so the same settings must print differently.
    static std::unique_ptr<images::TIxon200> eightChannelLogger(std::uint8_t firmware) {
        auto image = images::createImage(ImageKind::Ixon208);
        image->Setsw_version(firmware);
        // Bits 0 and 2 become the "x" of AUSGANG1 and AUSGANG3; the clear bit 1 leaves AUSGANG2
        // blank.
        image->SetZentralAktor(0b0101);
        image->SetAlarmGruppenAusgang(1, 4);
        images::tIxon200Kanal& c = *image->getKanal(1);
        c.setEinheitLang("%");
        // The old layout prints the number 17. The new one reads it as 16 + 1 and marks both
        // ALARMAUSGANG and VORALARM208 with "x".
        c.setAlarmAusgang(17);
        c.setAlarmkanal(3);
        c.SetAlarmGroup(2);
        c.setAbtastRate(10000);
        c.setSpeicherRate(75000);
        return image;
    }
    static std::unique_ptr<images::TIxon200> particleCounter() {
        auto image = eightChannelLogger(31);
        // The sensor kind of channel 1 alone turns the new-layout logger into a particle counter,
        // which changes the labels and the time format.
        image->getKanal(1)->setSensorArt(35);
        return image;
    }
    static std::unique_ptr<images::TIxon200> canDisplay() {
        auto image = images::createImage(ImageKind::CanDisplay);
        image->SetAktKanaele(3);
        image->SetAlarmpause(5);
        for (int n = 1; n <= 3; ++n) {
            image->SetCDCanKennung(n, 12);
            // Slot n shows channel n + 1 of device 12, so a mix-up of slot and channel shows: slot
            // 3 must print channel 4.
            image->SetCDKanal(n, static_cast<std::uint8_t>(n + 1));
            // The blank at the end must not reach the documentation; CDEINHEIT expects a bare "%".
            image->setCDEinheit(n, "% ");
        }
        image->setCDSpeichermodus(1, 0b0101);
        image->setCDAnzeigeModus(1, 6);
        image->setCDAnzeigeModus(2, 0);
        return image;
    }

    static constexpr std::uint8_t kHumidityKind = 3;
    std::unique_ptr<setup::TEinheitDat> units;
    std::unique_ptr<images::tIxonSensoren> sensors;
    std::uint8_t humidity = 0;
    std::map<std::string, std::unique_ptr<images::TIxon200>> images;
    // Plugs itself into the logger services when the fixture is constructed, before SetUp adds the
    // line.
    logger::testing::RecordingLineList lines;
    // Pins the decimal point, so that "100.00" does not depend on the locale of the machine.
    logger::testing::LocaleScope locale{QLocale::c()};
};

TEST_F(DocumentationValues, OneTableOverEveryKind) {
    const QString none = QStringLiteral("- - -");
    // Mixed spellings such as "c76" and "Einheit" show that case does not matter for these names,
    // umlauts included. "CdSensorTyp" is the counterexample: on the display only the upper-case
    // form has a value.
    const std::vector<Case> cases = {
        // two-channel logger: C12/C76 only on the even channel of a calibrated sensor
        {"two", 1, "C12", QStringLiteral("_")},
        {"two", 1, "C76", QStringLiteral("_")},
        {"two", 2, "C12", QStringLiteral("111")},
        {"two", 2, "c76", QStringLiteral("222")},
        {"two", 1, "SENSORART", QStringLiteral("Feuchte")},
        {"two", 1, "Einheit", QStringLiteral("%")},
        {"two", 1, "Anschlußart", images::getAnschlussart(1)},
        {"two", 1, "VORALARM200", QStringLiteral("x")},
        {"two", 1, "RELAISMODUS", images::GetRelaisModusNamen(2)},
        {"two", 1, "Alarmunterdückung", QStringLiteral("00:00:00")},
        {"two", 2, "ALARMUNTERDÜCKUNG", QStringLiteral("00:04:00")},
        {"two", 1, "OBEREALARMGRENZE", QStringLiteral("100.00")},
        {"two", 1, "UNTEREALARMGRENZE", QStringLiteral("-")},
        {"two", 1, "SPEICHERUNG VON MITTEL", QStringLiteral("Ja")},
        {"two", 1, "SPEICHERUNG VON MAX", QStringLiteral("Nein")},
        {"two", 1, "SPEICHERUNG VON MIN", QStringLiteral("Ja")},
        {"two", 1, "BESCHREIBUNG", QStringLiteral("Halle 3")},
        {"two", 2, "NUMMER", QStringLiteral("2")},
        {"two", 1, "KANALLABEL", QStringLiteral("Kanal")},
        {"two", 1, "CANID", QStringLiteral("12")},
        {"two", 1, "PAGE#", std::nullopt},
        {"two", 1, "CDSENSORTYP", std::nullopt},
        // eight-channel logger, old layout: outputs by number, "_" for the groups
        {"eight-old", 1, "ALARMGRUPPE", QStringLiteral("_")},
        {"eight-old", 1, "VORALARMGRUPPE", QStringLiteral("_")},
        {"eight-old", 1, "AUSGANGSKANAL", QStringLiteral("3")},
        {"eight-old", 1, "ALARMAUSGANG", QStringLiteral("17")},
        {"eight-old", 1, "VORALARM208", QStringLiteral("_")},
        {"eight-old", 1, "VORALARM200", QStringLiteral(" ")},
        {"eight-old", 1, "EINHEIT", QStringLiteral("%")},
        {"eight-old", 1, "ABTASTRATE_MESSZEIT_LABEL", QStringLiteral("Abtastrate:")},
        {"eight-old", 1, "ABTASTRATE", QStringLiteral("10 s")},
        {"eight-old", 1, "SPEICHERRATE", QStringLiteral(" 1 min")},
        // eight-channel logger, new layout: "x" and " " marks
        {"eight-new", 1, "ALARMAUSGANG", QStringLiteral("x")},
        {"eight-new", 1, "VORALARM208", QStringLiteral("x")},
        {"eight-new", 1, "AUSGANGSKANAL", QStringLiteral(" ")},
        {"eight-new", 1, "ALARMGRUPPE", QStringLiteral("2")},
        {"eight-new", 1, "AUSGANG1", QStringLiteral("x")},
        {"eight-new", 1, "AUSGANG2", QStringLiteral(" ")},
        {"eight-new", 1, "AUSGANG3", QStringLiteral("x")},
        {"eight-new", 1, "AUSGRUPPE1", QStringLiteral("4")},
        // particle counter: measuring and flushing time, the latter in the long form
        {"particles", 1, "ABTASTRATE_MESSZEIT_LABEL", QStringLiteral("Meßzeit:")},
        {"particles", 1, "SPEICHERRATE_SPUELZEIT_LABEL", QStringLiteral("Spülzeit:")},
        {"particles", 1, "SPEICHERRATE", QStringLiteral("1 min 5 sec")},
        // CAN display: slot variables; the sensor kind of the line the slot shows
        {"display", 1, "CDSENSORTYP", images::getSensorTyp(kHumidityKind)},
        {"display", 2, "CDSENSORTYP", none},
        {"display", 1, "CdSensorTyp", std::nullopt},
        {"display", 1, "CDSPEICHERMODUS", QStringLiteral("m _ A _ ")},
        {"display", 1, "CDANZEIGEMODUS", QStringLiteral("M")},
        {"display", 2, "CDANZEIGEMODUS", QStringLiteral("S")},
        {"display", 1, "CDALARMPAUSE", QStringLiteral("5 min")},
        {"display", 3, "CDKANAL", QStringLiteral("4")},
        {"display", 1, "CDEINHEIT", QStringLiteral("%")},
        {"display", 1, "CDAKTKANAELE", QStringLiteral("3")},
        {"display", 1, "KANALLABEL", QStringLiteral("Anzeigekanal")},
        {"display", 1, "SENSORART", std::nullopt},
        // group actuator: its alarm group, no channel
        {"group", 1, "GAALARMGRUPPE", QStringLiteral("3")},
        {"group", 1, "SENSORART", std::nullopt},
    };
    DocumentationSources sources{{QStringLiteral("Werk"), QStringLiteral("Klima"), {"Halle 3", "Raum 2"}},
                                 *sensors, *units, &lines};
    for (const Case& c : cases) {
        // at() throws on a misspelt key, where [] would insert a null image, which is itself a
        // valid input with a different result. The names are UTF-8 because some contain ß or Ü.
        EXPECT_EQ(documentationValue(QString::fromUtf8(c.name), images.at(c.image).get(), c.channel, sources),
                  c.expected)
            << c.image << " channel " << c.channel << " " << c.name;
    }
    // Several locations print as one text, joined by a carriage return and line feed.
    EXPECT_EQ(documentationValue(QStringLiteral("STANDORT"), images.at("two").get(), 1, sources),
              QStringLiteral("Halle 3\r\nRaum 2"));
    EXPECT_EQ(documentationValue(QStringLiteral("CANID"), nullptr, 1, sources), std::nullopt)
        << "nothing of a device without a current image";
    // Plant data comes from the sources and not from an image, so a null image must not suppress
    // it.
    EXPECT_EQ(documentationValue(QStringLiteral("ANLAGE"), nullptr, 1, sources), QStringLiteral("Werk"))
        << "the title page prints before the first device";
}

}  // namespace
}  // namespace logger::tables
