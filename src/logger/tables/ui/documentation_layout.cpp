/*
 * Builds the fixed layout of the device documentation: page header and footer, title page, device
 * section, channel section and closing page. Texts in square brackets are placeholders filled
 * while the report is prepared, the others are captions. One name generator runs through all
 * sections, so the order of the calls decides the name of a memo, and an added memo shifts the
 * names after it. Most rows come from pairs(), whose row count has to agree with the band heights
 * written here by hand.
 */
#include "logger/tables/ui/documentation_layout.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace logger::tables::ui {

namespace {

using reports::print::form::BandKind;
using reports::print::form::FormAlign;
using reports::print::form::FormBand;
using reports::print::form::FormObject;
using reports::print::form::FormReport;

// Lengths are tenths of a millimetre, as the page limit below shows: 800 / 96 * 254 is about 2117.
// A label and its value take 520 + 430 = 950, which leaves a gap of 10 before the right column.
constexpr int kWidth = 1900;
constexpr int kRow = 50;
constexpr int kLabelWidth = 520;
constexpr int kValueWidth = 430;
constexpr int kRightColumn = 960;
// The channel band starts a new page below this line: 800 units of the form's 96-dpi design.
constexpr int kChannelNewPageBelow = 2117;

using Pair = std::pair<const char*, const char*>;  // label, value

// Memos are numbered through the whole layout. The catalogue keeps the channel label under the
// name "Memo17" of a layout of its own, so that name is never given to another memo. The catalogue's
// key of a name does not tell apart numbers made of the same digits ("Memo18", "Memo81"), so no two
// memos get such numbers.
class MemoNames {
public:
    // Reserving 17 also rules out 71, which has the same digits.
    MemoNames() { used_.insert(digits(17)); }
    // Counts upwards and skips a number whose digits were used before: after 16 comes 18, and
    // after 20 comes 22, because 21 matches 12. A zero counts as a digit, so 10 does not collide
    // with 1.
    QString next() {
        do
            ++n_;
        while (used_.count(digits(n_)) != 0);
        used_.insert(digits(n_));
        return QStringLiteral("Memo%1").arg(n_);
    }

private:
    // The digits in ascending order serve as the key: 81 and 18 both give "18".
    static std::string digits(int n) {
        std::string d = std::to_string(n);
        std::sort(d.begin(), d.end());
        return d;
    }
    int n_ = 0;
    std::set<std::string> used_;
};

// Adds a memo one row high and returns it, so that callers can chain font and alignment. The
// captions contain umlauts, hence the conversion from UTF-8.
FormObject& text(FormBand& band, MemoNames& names, int x, int y, int w, const char* content) {
    return band.memo(names.next(), x, y, w, kRow, QString::fromUtf8(content));
}

// Label and value pairs, two pairs to a row; the y below them.
int pairs(FormBand& band, MemoNames& names, int y, const std::vector<Pair>& items) {
    // Even indexes go left, odd ones right, and y moves on after a right-hand pair or the last
    // item. Seven items from y = 80 fill rows at 80, 130, 180 and 230, the last with a left pair
    // only, and 280 is returned. An empty pair still creates two memos: it uses up two names and
    // keeps its place, so the next pair starts on the left.
    for (std::size_t i = 0; i < items.size(); ++i) {
        const int x = i % 2 == 0 ? 0 : kRightColumn;
        // The label must be added directly before its value: the report finds the operating-mode
        // label as the object in front of the value.
        text(band, names, x, y, kLabelWidth, items[i].first);
        text(band, names, x + kLabelWidth, y, kValueWidth, items[i].second);
        if (i % 2 == 1 || i + 1 == items.size())
            y += kRow;
    }
    return y;
}

// Only adds the band. It joins the printed chain through the child link of another band, which the
// report sets anew for each device and channel.
FormBand& child(FormReport& report, const QString& name, int height) {
    return report.addBand(BandKind::Child, name, height);
}

void titlePage(FormReport& report, MemoNames& names) {
    FormBand& title = report.addBand(BandKind::MasterData, QStringLiteral("MasterData2"), 600);
    title.dataSet = QStringLiteral("frdsTitlePage");
    text(title, names, 0, 0, 1300, "Formblatt zur Inbetriebnahme Corvada").fontSize(16).bold();
    text(title, names, 1400, 0, 500, "[Anlage]").alignment(FormAlign::Right);
    text(title, names, 1400, kRow, 500, "[DATE]").alignment(FormAlign::Right);
    text(title, names, 0, 200, 300, "System:").bold();
    text(title, names, 300, 200, 1600, "[System]");
    text(title, names, 0, 280, 300, "Standort:").bold();
    // Added directly instead of through text() because it is 300 high, room for a location of
    // several lines. It ends at 580, inside the band's 600.
    title.memo(names.next(), 300, 280, 1600, 300, QStringLiteral("[Standort]"));
}

void deviceSection(FormReport& report, MemoNames& names) {
    FormBand& device = report.addBand(BandKind::MasterData, QStringLiteral("MasterData1"), 330);
    device.dataSet = QStringLiteral("frdsIxonAllg");
    // A starting link only; the report replaces it when the device band begins, according to the
    // device shown.
    device.child = kDeviceChildren.first();
    text(device, names, 0, 0, kWidth, "Konfiguration").fontSize(12).bold();
    // The empty pair fills the place beside the description, so that communication and baud rate
    // share the next row. The rows end at 280 of the band's 330.
    pairs(device, names, 80,
          {{"Ixon:", "[Ixontyp]"},
           {"CanID:", "[CanID]"},
           {"Beschreibung:", "[Beschreibung]"},
           {"", ""},
           {"Kommunikation:", "[Kommunikation]"},
           {"Baudrate:", "[Baudrate]"},
           {"Betriebsmodus:", "[Betriebsmodus]"}});

    // Eight pairs make four rows, so an output and its group stand side by side; the extra 20 is
    // space below.
    FormBand& outputs = child(report, QStringLiteral("Child7"), 4 * kRow + 20);
    pairs(outputs, names, 0,
          {{"Ausgang 1:", "[Ausgang1]"},
           {"Gruppe:", "[Ausgruppe1]"},
           {"Ausgang 2:", "[Ausgang2]"},
           {"Gruppe:", "[Ausgruppe2]"},
           {"Ausgang 3:", "[Ausgang3]"},
           {"Gruppe:", "[Ausgruppe3]"},
           {"Ausgang 4:", "[Ausgang4]"},
           {"Gruppe:", "[Ausgruppe4]"}});
    FormBand& group = child(report, QStringLiteral("Child3"), kRow + 20);
    pairs(group, names, 0, {{"Alarmgruppe:", "[GAAlarmgruppe]"}});
    FormBand& display = child(report, QStringLiteral("Child4"), 3 * kRow + 20);
    pairs(display, names, 0,
          {{"Anzeigekanäle:", "[CDAKTKANAELE]"},
           {"Displayhelligkeit:", "[CDHELLIGKEIT]"},
           {"Alarmton:", "[CDALARMTON]"},
           {"Alarmfrequenz:", "[CDALARMFREQUENZ]"},
           {"Messwertlücken bis Strichanzeige:", "[CDMESSWERTLUECKEN]"}});
}

// The bracketed texts are keys passed to the value lookup, not captions, so they cannot be
// reworded here alone. Ten pairs make five rows, and the empty one keeps the alarm group on the
// left.
const std::vector<Pair> kAlarmRows{{"Alarmzeitpunkt:", "[Alarmzeitpunkt]"},
                                   {"Alarmunterdrückung:", "[Alarmunterdückung]"},
                                   {"Alarmhysterese:", "[Alarmhysterese]"},
                                   {"", ""},
                                   {"Alarmgruppe:", "[Alarmgruppe]"},
                                   {"Voralarmgruppe:", "[Voralarmgruppe]"},
                                   {"Untere Alarmgrenze:", "[UntereAlarmgrenze]"},
                                   {"Untere Voralarmgrenze:", "[PreGWMin]"},
                                   {"Obere Alarmgrenze:", "[ObereAlarmgrenze]"},
                                   {"Obere Voralarmgrenze:", "[PreGWMax]"}};

// The head needs an even number of pairs. With an odd one the alarm rows would start in the right
// column, and the alarm limits would no longer stand left of their pre-alarm limits.
std::vector<Pair> withAlarmRows(std::vector<Pair> head) {
    head.insert(head.end(), kAlarmRows.begin(), kAlarmRows.end());
    return head;
}

void channelSection(FormReport& report, MemoNames& names) {
    FormBand& channel = report.addBand(BandKind::DetailData, QStringLiteral("DetailData1"), kRow + 30);
    channel.dataSet = QStringLiteral("frdsIxonKanal");
    channel.newPageBelow = kChannelNewPageBelow;
    channel.child = kChannelChildren.first();
    // Two placeholders in one memo: the label and the number of the channel are filled in
    // separately.
    text(channel, names, 0, 20, kWidth, "[KanalLabel] [Nummer]").fontSize(11).bold();

    // Twelve pairs end at 300, the heading stands at 320 and its pairs end at 420, the next
    // heading stands there, and the last six pairs run from 470 to 620. The height of 13 * 50 + 40
    // = 690 covers this; more rows need a larger factor.
    FormBand& sensor = child(report, QStringLiteral("Child6"), 13 * kRow + 40);
    int y = pairs(sensor, names, 0,
                  {{"Sensorart:", "[Sensorart]"},
                   {"Anschlußart:", "[Anschlußart]"},
                   {"Polarität:", "[Polaritaet]"},
                   {"Einheit:", "[Einheit]"},
                   {"Messgröße Min.:", "[PhysikalischeMessgroesseMin]"},
                   {"Messgröße Max.:", "[PhysikalischeMessgroesseMax]"},
                   {"Offset:", "[Offset]"},
                   {"Ansprechzeit:", "[Ansprechzeit] ms"},
                   {"C12:", "[C12]"},
                   {"C76:", "[C76]"},
                   {"Nk.:", "[Nachkommastellen]"},
                   {"Beschreibung:", "[Kanalbeschreibung]"}});
    y += 20;
    // Written without pairs() because heading and number are bold; the two memos still line up
    // with the label and value columns.
    text(sensor, names, 0, y, kLabelWidth, "Loggingparameter Messkanal:").bold();
    text(sensor, names, kLabelWidth, y, kValueWidth, "[Nummer]").bold();
    y = pairs(sensor, names, y + kRow,
              {{"Betriebsmodus:", "[Kanalbetriebsmodus]"}, {"Speicherorganisation:", "[Speicher]"}});
    text(sensor, names, 0, y, kLabelWidth, "Speichern von:");
    // In the last two pairs the label is a placeholder too, so its wording can change with the
    // channel.
    y = pairs(sensor, names, y + kRow,
              {{"Mittel:", "[Speicherung von Mittel]"},
               {"Min:", "[Speicherung von Min]"},
               {"Max:", "[Speicherung von Max]"},
               {"Summe:", "[Speicherung von Summe]"},
               {"[Abtastrate_Messzeit_Label]", "[Abtastrate]"},
               {"[Speicherrate_Spuelzeit_Label]", "[Speicherrate]"}});

    // The 4 head pairs and 10 alarm pairs fill 7 rows, which is why the analog output pairs start
    // at 7 * kRow. They add 2 rows, so the band counts 9. A change to the shared alarm rows has to
    // be carried into both numbers and into the height of Child2.
    FormBand& relay200 = child(report, QStringLiteral("Child1"), 9 * kRow + 40);
    pairs(relay200, names, 0,
          withAlarmRows({{"Relaisausgang:", "[Nummer]"},
                         {"", ""},
                         {"Relaismodus:", "[Relaismodus]"},
                         {"Voralarm:", "[Voralarm200]"}}));
    pairs(relay200, names, 7 * kRow,
          {{"Analogausgang:", "[Analogausgang]"},
           {"Fühlerbruchstrom:", "[Fuehlerbruchstrom]"},
           {"Minimalwert:", "[Minimalwert]"},
           {"Maximalwert:", "[Maximalwert]"}});

    // Six head pairs plus the ten alarm pairs give 16, hence 8 rows. The empty pair at the end of
    // the head keeps the count even.
    FormBand& relay208 = child(report, QStringLiteral("Child2"), 8 * kRow + 40);
    pairs(relay208, names, 0,
          withAlarmRows({{"Relaisausgang:", "[Nummer]"},
                         {"", ""},
                         {"Alarmausgang:", "[Alarmausgang]"},
                         {"Voralarm:", "[Voralarm208]"},
                         {"Ausgangskanal:", "[Ausgangskanal]"},
                         {"", ""}}));

    // Fifteen pairs need 8 rows, the last of them with a left pair only.
    FormBand& slot = child(report, QStringLiteral("Child5"), 8 * kRow + 40);
    pairs(slot, names, 0,
          {{"Ixon-ID:", "[CDCANKENNUNG]"},
           {"Ixontyp:", "[CDIXONTYP]"},
           {"Kanal:", "[CDKANAL]"},
           {"Sensorart:", "[CDSENSORTYP]"},
           {"Einheit:", "[CDEINHEIT]"},
           {"Nk.:", "[CDKOMMASTELLE]"},
           {"Beschriftung:", "[CDBESCHRIFTUNG]"},
           {"Alarmmodus:", "[CDALARMMODUS]"},
           {"Alarmhysterese:", "[CDALARMHYSTERES]"},
           {"Speicherrate:", "[CDSPEICHERRATE]"},
           {"Untere Alarmgrenze:", "[CDALARMMIN]"},
           {"Obere Alarmgrenze:", "[CDALARMMAX]"},
           {"Alarmunterdrückung:", "[CDALARM_SPEICHERINTERVALLE]"},
           {"Speichermodus:", "[CDSPEICHERMODUS]"},
           {"Anzeigemodus:", "[CDANZEIGEMODUS]"}});
}

void closingPage(FormReport& report, MemoNames& names) {
    FormBand& closing = report.addBand(BandKind::Summary, QStringLiteral("ReportSummary1"), 1500);
    text(closing, names, 0, 0, kWidth, "Bemerkungen:").bold();
    // Shared by the writing lines and the signature lines, so that line names stay unique: the
    // loop uses Line1 to Line8, the signatures Line9 to Line13.
    int n = 0;
    for (int y = 150; y <= 850; y += 100)
        closing.line(QStringLiteral("Line%1").arg(++n), 0, y, kWidth, y);
    const auto signature = [&](int x, int y, const char* caption) {
        closing.line(QStringLiteral("Line%1").arg(++n), x, y, x + 850, y);
        text(closing, names, x, y + 10, 850, caption).fontSize(8);
    };
    signature(0, 1050, "(Ort/Datum)");
    signature(0, 1250, "(Unterschrift Kunde)");
    signature(1050, 1250, "(Unterschrift Varnel)");
    signature(0, 1420, "(Name/Funktion)");
    signature(1050, 1420, "(Name/Funktion)");
}

}  // namespace

// The sections share one MemoNames object and must stay in this order, since swapping two of them
// would rename their memos. The caller owns the returned report.
std::unique_ptr<FormReport> makeDocumentationLayout(const QString& headerPicture) {
    auto report = std::make_unique<FormReport>(QStringLiteral("frReport1"));
    MemoNames names;
    FormBand& header = report->addBand(BandKind::PageHeader, QStringLiteral("PageHeader1"), 250);
    // Without a picture the header band keeps its height of 250, so the content starts at the same
    // place on the page.
    if (!headerPicture.isEmpty())
        header.picture(QStringLiteral("Picture1"), 0, 0, kWidth, 200, headerPicture);
    titlePage(*report, names);
    deviceSection(*report, names);
    channelSection(*report, names);
    closingPage(*report, names);
    FormBand& footer = report->addBand(BandKind::PageFooter, QStringLiteral("PageFooter1"), 60);
    footer.memo(names.next(), 0, 0, kWidth, kRow, QStringLiteral("[PAGE#]/[TOTALPAGES]")).alignment(FormAlign::Center);
    return report;
}

}  // namespace logger::tables::ui
