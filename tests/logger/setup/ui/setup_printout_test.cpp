// The measurement set-up's printout in a real print document: what the page model holds (texts,
// fonts, positions) and what a PDF of it reads.

#include "logger/setup/ui/setup_printout_drawing.h"

#include "../../connect/ui/modem_ui_support.h"
#include "foundation/time/markers.h"
#include "logger/images/sensor_list.h"
#include "logger/setup/setup_fixture.h"
#include "logger/support/locale_scope.h"
#include "reports/print/ui/my_vpe.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>

namespace logger::setup::testing {
namespace {

// A device channel as the image's channel object shows it.
class StubChannel : public images::ChannelObject {
public:
    // The unit needs at least its first two bytes for getEinheit; kind goes out as getMIxonTyp and
    // decides which form of unit the printout has to look up.
    StubChannel(int kind, std::uint8_t sensor, QByteArray unit) : kind_(kind), sensor_(sensor), unit_(unit) {}
    float getDarstellungsgroesse_min() const override { return 0; }
    float getDarstellungsgroesse_max() const override { return 100; }
    std::uint8_t getLoggingModus() const override { return 1; }
    std::uint8_t getSpeicherModus() const override { return 1; }
    std::uint8_t getSensorart_Benutzer() const override { return sensor_; }
    std::uint16_t GetVorAlarmMin() const override { return 0xFFFD; }
    std::uint16_t GetVorAlarmMax() const override { return 0xFFFD; }
    int getMIxonTyp() const override { return kind_; }
    std::uint16_t getEinheit() const override {
        // The first character goes into the low byte, so "PC" gives 0x4350, the same byte order in
        // which the unit table's word lookup reads a two-character code.
        return static_cast<std::uint16_t>(static_cast<std::uint8_t>(unit_[0]) |
                                          static_cast<std::uint8_t>(unit_[1]) << 8);
    }
    // Padding with blanks to six characters turns "%" into "%" and five blanks. A longer text
    // would stay uncut.
    QByteArray getEinheitLang() const override { return unit_.leftJustified(6, ' '); }

private:
    int kind_;
    std::uint8_t sensor_;
    QByteArray unit_;
};

// Answers the three questions the printout tests depend on: switched on, decimal places and
// designation. The remaining behaviour comes from RecordingLine.
class StubLine : public logger::testing::RecordingLine {
public:
    StubLine(bool active, std::uint8_t decimals, QString designation)
        : active_(active), decimals_(decimals), designation_(std::move(designation)) {}
    bool IstKanalAktiviert(bool) const override { return active_; }
    std::uint8_t getNkStellen() const override { return decimals_; }
    // The designation is given only for the value 3. A caller that asks for other parts gets an
    // empty text, and the tests then miss items such as "IX05 M01".
    QString getErstelletext(std::uint32_t parts) const override { return parts == 3 ? designation_ : QString(); }

private:
    bool active_;
    std::uint8_t decimals_;
    QString designation_;
};

// Owns the lines and finds them by the address of their record. A record that was never entered
// yields nullptr, which is how a test sets up a channel without a line.
class LinesOfRecords : public logger::testing::RecordingLineList {
public:
    DataLine* findeKanal(const TKanalRecord* record) override {
        const auto it = byRecord.find(record);
        return it == byRecord.end() ? nullptr : it->second.get();
    }
    std::map<const TKanalRecord*, std::unique_ptr<StubLine>> byRecord;
};

// Adds to the base set-up a second unit, a user sensor and a cycle time, then prints into a real
// document. The tests check the page model kept in dump for exact texts, fonts and positions, and
// the PDF for text that can be read back.
class SetupPrintout : public SetupTest {
protected:
    void SetUp() override {
        modemui::ensureApplication();
        // Has to come before the steps below, since it creates the unit table and the folder they
        // write to.
        SetupTest::SetUp();
        EinheitRecord percent;
        percent.setIndex(8);
        percent.setName(QStringLiteral("%"));
        percent.setCode(QStringLiteral("PC"));
        // The base set-up stored "°C" at position 1, so "%" becomes the second record. Its
        // position is 2 but its index is 8.
        units->SaveToFilePos(percent, 2);
        sensorList = std::make_unique<images::tIxonSensoren>(folder() + "sensors.dat");
        images::SensorRecord humidity;
        humidity.setName(QStringLiteral("Feuchte"));
        const int index = sensorList->addUserSensor(humidity);
        ASSERT_GE(index, 0);
        images::SensorRecord stored;
        // Read back to learn the number the list holds for the new sensor; the stub channels must
        // report this number for "Feuchte" to be printed.
        sensorList->GetSensor(index, stored);
        humiditySensor = stored.number();
        cycle.SetZyklusZeit(90);
    }

    // Adds a channel together with its line. A line that is passed in becomes the property of
    // lineList; nullptr leaves the record without one. A negative channel number marks a formula
    // channel, which gets no device in the network.
    TKanalRecord* addChannel(std::int16_t address, std::int16_t channel, double lower, double upper,
                             const QString& description, const QString& formula, StubLine* line) {
        TKanalRecord* record = nullptr;
        if (channel >= 0)
            setup->AddTonetzWerk(4, address);
        // The 7 is the unit index of "°C". It shows up in the limits of a formula channel, while a
        // device channel prints the unit of its channel object.
        setup->AddToKanalListe(address, channel, 3, 7, 0.0, 1.0, lower, upper, 1, "K", "", description, formula,
                               0, &record);
        EXPECT_NE(record, nullptr);
        record->setDescription(description);  // a device channel's comes from its image
        if (line)
            lineList.byRecord[record].reset(line);
        return record;
    }

    // Prints sections through the program's document and keeps its page model and a PDF.
    template <typename Print>
    int print(Print&& body) {
        reports::print::PrintJob job;
        EXPECT_TRUE(job);
        job->BeginDoc();
        const int y = body();
        // Dump and PDF are taken after body has drawn and before EndDoc, while the document is
        // still open. Both are kept in the fixture, so the checks can run after the job is gone.
        dump = job->VPEngine.Dump();
        pdf = folder() + "setup.pdf";
        EXPECT_TRUE(job->VPEngine.WritePdf(pdf));
        job->EndDoc();
        return y;
    }
    QString pdfText() const {
        QProcess p;
        // Needs the pdftotext program on the search path; without it the result is an empty text
        // and the checks for expected words fail. "-layout" keeps the arrangement of the page,
        // which the order checks rely on, and the last "-" sends the text to standard output.
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        p.waitForFinished(-1);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    // The page-model line of the text item that reads exactly text; empty when none does.
    QString item(const QString& text) const {
        // Both quotes belong to the comparison, so a search for "%" does not hit '12.35 %'. When a
        // text occurs several times, the first item wins.
        for (const QString& line : dump)
            if (line.contains(QStringLiteral(" TEXT ")) && line.endsWith("'" + text + "'"))
                return line;
        return {};
    }
    // The first number after TEXT is the left edge. An empty line, as item returns for a missing
    // text, gives 0.
    static int leftOf(const QString& line) {
        return QRegularExpression(QStringLiteral(" TEXT (-?\\d+),")).match(line).captured(1).toInt();
    }
    // Complements item, which cannot tell one occurrence from several.
    int count(const QString& text) const {
        int n = 0;
        for (const QString& line : dump)
            n += line.endsWith("'" + text + "'") ? 1 : 0;
        return n;
    }
    PrintoutSources sources() { return {*units, *sensors, *sensorList, &lineList, cycle.getZyklusZeit()}; }

    // Goes to the printout through sources(), in place of the base fixture's lines, which knows
    // nothing of the records entered here.
    LinesOfRecords lineList;
    // Fixes the decimal point: the expected texts are written as "12.35", whatever the locale of
    // the machine. As a member it is in force before SetUp runs.
    logger::testing::LocaleScope locale{QLocale::c()};
    std::unique_ptr<images::tIxonSensoren> sensorList;
    std::uint8_t humiditySensor = 0;
    QStringList dump;
    QString pdf;
};

TEST_F(SetupPrintout, FileInfoAndCycleWithHeadingsCommentsAndTheSmallItalicHint) {
    // The empty middle line is deliberate input: it must keep its row in the printout, checked
    // below as an item holding one blank.
    setup->setFileComment({QStringLiteral("Halle 3"), QString(), QStringLiteral("Ende")});
    setup->SetTitle(QStringLiteral("Klimamessung"));
    setup->setBearbeiter(QStringLiteral("Lange"));
    // The sections are chained: PrintFileInfo returns the height at which PrintZyklus goes on.
    const int y = print([&] {
        const int below = ui::PrintFileInfo(*setup, 300, 500);
        return ui::PrintZyklus(*setup, 300, below);
    });
    EXPECT_GT(y, 500);
    // The page model holds the engine's sizes: the document prints its 9 and 6 points at 85 %.
    const QString heading = item(QStringLiteral("Dateiinformation"));
    // 9 points at 85 % are 7.65, held as 8; the hint's 6 points are 5.1, held as 5.
    EXPECT_TRUE(heading.contains(QStringLiteral("Arial 8 bold underline"))) << heading.toStdString();
    // The heading stands 20 units left of the x of 300 passed in.
    EXPECT_EQ(leftOf(heading), 280);
    EXPECT_TRUE(item(QStringLiteral("Kommentar")).contains(QStringLiteral("Arial 8 left")));
    // Three comment lines share a single label.
    EXPECT_EQ(count(QStringLiteral("Kommentar")), 1);
    EXPECT_FALSE(item(QStringLiteral(" ")).isEmpty()) << "an empty comment line prints as a blank";
    // Columns at multiples of the average character width: the value column lies 12 of them right.
    const int valueX = leftOf(item(QStringLiteral("Klimamessung")));
    // This is the left edge of the editor's value. Title and editor must start their values in the
    // same column.
    const int colonX = leftOf(item(QStringLiteral("Lange")));
    EXPECT_EQ(valueX, colonX);
    EXPECT_GT(valueX, 300);
    const QString hint = item(QStringLiteral("(hh:mm:ss)"));
    EXPECT_TRUE(hint.contains(QStringLiteral("Arial 5 italic"))) << hint.toStdString();
    // The cycle of 90 seconds from SetUp is 1 minute 30.
    EXPECT_FALSE(item(QStringLiteral("00:01:30")).isEmpty());
    const QString text = pdfText();
    for (const char* expected : {"Titel", "Klimamessung", "Bearbeiter", "Lange", "Halle 3", "Ende", "Zykluszeit",
                                 "00:01:30", "(hh:mm:ss)"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("[N I S 6]")));
}

TEST_F(SetupPrintout, WithoutCommentLinesOnlyTitleAndEditorRows) {
    // A list without lines drops the "Kommentar" row altogether, unlike a list that contains an
    // empty line, which prints a blank.
    setup->setFileComment({});
    setup->SetTitle(QStringLiteral("Klimamessung"));
    print([&] { return ui::PrintFileInfo(*setup, 300, 500); });
    EXPECT_TRUE(item(QStringLiteral("Kommentar")).isEmpty());
    EXPECT_FALSE(item(QStringLiteral("Titel")).isEmpty());
    EXPECT_TRUE(item(QStringLiteral("Bearbeiter")).isEmpty()) << "an empty editor is no row";
}

// Five channels cover the cases: two device channels with different unit forms, one switched off,
// one without a line and one formula. Only the first two and the formula may appear.
TEST_F(SetupPrintout, ActiveChannelsWithSensorUnitLimitsDescriptionAndFormula) {
    const QString longDescription = QString(60, QLatin1Char('d'));
    // With two decimals the lower limit 12.3456 prints as "12.35 %", and the no-value marker as
    // upper limit prints as "-".
    TKanalRecord* device = addChannel(5, 1, 12.3456, foundation::time::kNoValue, longDescription, {},
                                      new StubLine(true, 2, QStringLiteral("IX05 M01")));
    // Kind 0 delivers the unit as a two-character code: "PC" leads to the unit named "%". The
    // record itself carries index 7, "°C", so a "%" in the output proves that the channel object
    // decides.
    device->setChannelObject(std::make_shared<StubChannel>(0, humiditySensor, QByteArray("PC")));
    TKanalRecord* eight = addChannel(6, 1, 1.0, 2.0, QStringLiteral("Acht"), {},
                                     new StubLine(true, 0, QStringLiteral("IX06 M01")));
    eight->setChannelObject(std::make_shared<StubChannel>(1, humiditySensor, QByteArray("%")));
    addChannel(5, 2, 1.0, 2.0, QStringLiteral("Aus"), {}, new StubLine(false, 2, QStringLiteral("IX05 M02")));
    addChannel(5, 3, 1.0, 2.0, QStringLiteral("Ohne Linie"), {}, nullptr);
    addChannel(-1, -1, -5.5, 55.0, QString(), QStringLiteral("K1*2"), new StubLine(true, 1, QStringLiteral("F01")));

    print([&] { return ui::printSection(channelSection(*setup, sources()), 300, 500); });

    EXPECT_TRUE(item(QStringLiteral("Kanäle")).contains(QStringLiteral("bold underline")));
    EXPECT_TRUE(item(QStringLiteral("Kanal")).contains(QStringLiteral("Arial 5 left")));
    EXPECT_FALSE(item(QStringLiteral("Grenzwert Min:")).isEmpty());
    EXPECT_FALSE(item(QStringLiteral("12.35 %")).isEmpty());
    EXPECT_FALSE(item(QStringLiteral("-")).isEmpty());
    EXPECT_TRUE(item(QStringLiteral("12.35 %")).contains(QStringLiteral("Arial 8 left")));
    // The match includes both quotes, so a text of 60 or 51 letters would not be found.
    EXPECT_FALSE(item(QString(50, QLatin1Char('d'))).isEmpty()) << "the description is cut to 50";
    // One for each printed device channel; the formula line has no sensor, and the two skipped
    // channels would raise the count.
    EXPECT_EQ(count(QStringLiteral("Feuchte")), 2);
    EXPECT_EQ(count(QStringLiteral("%")), 2) << "the unit column of both device channels";
    EXPECT_FALSE(item(QStringLiteral("1 %")).isEmpty()) << "eight-channel logger: six-character unit";
    EXPECT_TRUE(item(QStringLiteral("IX05 M02")).isEmpty()) << "a switched-off line is not printed";
    EXPECT_TRUE(item(QStringLiteral("Ohne Linie")).isEmpty()) << "a record without a line is not printed";
    EXPECT_FALSE(item(QStringLiteral("Formel")).isEmpty());
    EXPECT_FALSE(item(QStringLiteral("-5.5 °C")).isEmpty());
    EXPECT_FALSE(item(QStringLiteral("K1*2")).isEmpty()) << "the fourth row of a formula line";

    // Columns: designation at x, limits and description 6 characters right, sensor 16, unit 34.
    const int x = leftOf(item(QStringLiteral("IX05 M01")));
    const int lower = leftOf(item(QStringLiteral("12.35 %")));
    EXPECT_EQ(x, 300);
    // The average character width is derived from the six-character distance. The division drops a
    // remainder, so the next check confirms there was none: a distance of 100 would give 16, and 6
    // * 16 is only 96.
    const int step = (lower - x) / 6;
    EXPECT_EQ(lower - x, 6 * step);
    EXPECT_EQ(leftOf(item(QStringLiteral("Fühler"))) - x, 16 * step);
    EXPECT_EQ(leftOf(item(QStringLiteral("Einheit"))) - x, 34 * step);
    EXPECT_EQ(leftOf(item(QStringLiteral("K1*2"))), lower);
    // Rows go down in order: the formula's fourth row below its description blank.
    const QString text = pdfText();
    EXPECT_TRUE(text.contains(QStringLiteral("12.35 %")));
    EXPECT_LT(text.indexOf(QStringLiteral("IX05 M01")), text.indexOf(QStringLiteral("F01")));
    EXPECT_LT(text.indexOf(QStringLiteral("F01")), text.indexOf(QStringLiteral("K1*2")));
}

TEST_F(SetupPrintout, TheWholePrintoutRunsTheThreeSectionsDownThePage) {
    setup->setFileComment({QStringLiteral("Halle 3")});
    addChannel(5, 1, 1.0, 2.0, QStringLiteral("Eins"), {}, new StubLine(true, 2, QStringLiteral("IX05 M01")));
    const int y = print([&] { return ui::PrintMessAufbau(*setup, 300, 400); });
    // Reads the second number after TEXT, the height, which grows down the page. The sections are
    // compared by it.
    const auto top = [&](const QString& t) {
        return QRegularExpression(QStringLiteral(" TEXT -?\\d+,(-?\\d+)")).match(item(t)).captured(1).toInt();
    };
    EXPECT_LT(top(QStringLiteral("Dateiinformation")), top(QStringLiteral("Messzyklus")));
    EXPECT_LT(top(QStringLiteral("Messzyklus")), top(QStringLiteral("Kanäle")));
    EXPECT_LT(top(QStringLiteral("Kanäle")), top(QStringLiteral("IX05 M01")));
    // The returned height must lie below the last printed row, so that a caller can continue
    // there.
    EXPECT_GT(y, top(QStringLiteral("Eins")));
}

TEST(SetupLimitText, NoValueMarkerDecimalsAndUnit) {
    // This test has no fixture and therefore sets the locale itself.
    logger::testing::LocaleScope locale{QLocale::c()};
    EXPECT_EQ(limitText(12.3456, 2, QStringLiteral("%")), QStringLiteral("12.35 %"));
    EXPECT_EQ(limitText(-3.0, 0, QStringLiteral("°C")), QStringLiteral("-3 °C"));
    // The marker suppresses the unit as well as the number.
    EXPECT_EQ(limitText(foundation::time::kNoValue, 2, QStringLiteral("%")), QStringLiteral("-"));
}

}  // namespace
}  // namespace logger::setup::testing
