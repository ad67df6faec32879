/*
 * Builds the two flow report forms in code and gives them their head picture. Both builders lay
 * out a page header, a row band bound to the flow data set, a footer below the rows and a page
 * footer, and they share helpers for the parts that look alike. Cells hold bracketed names that
 * are resolved when the report is prepared, so building a layout needs no data. One name counter
 * per layout runs through its bands. The picture starts without a file and gets one through a
 * separate call before preparation.
 */
#include "reports/flow/flow_layouts.h"

#include <QFileInfo>

namespace reports::flow {
namespace {

using print::form::BandKind;
using print::form::FormAlign;
using print::form::FormBand;
using print::form::FormObject;
using print::form::FormReport;

// The right edge both tables are laid out against: the sum report's last column ends at 1500 + 400
// = 1900, the standard report's at 1896.
constexpr int kWidth = 1900;  // between the margins, 0.1 mm
constexpr int kRow = 50;

// Numbers the memos of one layout in the order they are made ("Memo1", "Memo2", ...).
class MemoNames {
public:
    // Counts up before use, so the first name is "Memo1". Pictures and lines bring their own names
    // and take no number; inserting a cell renumbers the ones made after it.
    QString next() { return QStringLiteral("Memo%1").arg(++n_); }

private:
    int n_ = 0;
};

// Hands back the new object so that callers can chain bold, font size or alignment; they finish
// with it before adding the next one.
FormObject& text(FormBand& band, MemoNames& names, int x, int y, int w, int h, const QString& content) {
    return band.memo(names.next(), x, y, w, h, content);
}

// The right alignment is a default: a caller can still override it on the returned object, as the
// centred unit cell of the sum report does.
FormObject& number(FormBand& band, MemoNames& names, int x, int y, int w, int h, const QString& content) {
    return text(band, names, x, y, w, h, content).alignment(FormAlign::Right);
}

// The page header's common head: the picture at the top right, the address and today's date.
void head(FormBand& band, MemoNames& names) {
    // Spans x from 1450 to 1900, flush with the right margin. The file stays empty here;
    // setHeadPicture finds the object again by this name.
    band.picture(QString::fromLatin1(kHeadPictureName), kWidth - 450, 0, 450, 250, QString());
    text(band, names, 0, 0, 1000, 250, QStringLiteral("[ADRESSE]"));
    text(band, names, 0, 270, 200, kRow, QStringLiteral("Datum:"));
    text(band, names, 200, 270, 400, kRow, QStringLiteral("[AKTDATUM]"));
}

// y is the top of the row. The four cells join without gaps (0, 400, 850, 950) and end at 1400.
void period(FormBand& band, MemoNames& names, int y) {
    text(band, names, 0, y, 400, kRow, QStringLiteral("für den Zeitraum von:"));
    text(band, names, 400, y, 450, kRow, QStringLiteral("[DATUMSTART]"));
    text(band, names, 850, y, 100, kRow, QStringLiteral("bis:"));
    text(band, names, 950, y, 450, kRow, QStringLiteral("[DATUMENDE]"));
}

// Called last by both builders, so the footer's memos get the highest numbers of the layout.
void pageFooter(FormReport& report, MemoNames& names) {
    FormBand& foot = report.addBand(BandKind::PageFooter, QStringLiteral("PageFooter1"), 60);
    text(foot, names, 0, 10, 1400, kRow, QStringLiteral("Report: [Reportname]"));
    number(foot, names, kWidth - 400, 10, 400, kRow, QStringLiteral("[PAGE#]/[TOTALPAGES]"));
}

}  // namespace

// Six fixed columns, used by the heading cells and the data cells alike, so that both stay
// aligned; the totals below have their own three-column grid of label, value and unit.
std::unique_ptr<FormReport> makeSumReportLayout() {
    auto report = std::make_unique<FormReport>(QStringLiteral("frReport1"));
    MemoNames names;
    // Columns: date, availability, minimum, maximum, mean, sum.
    const int x[] = {0, 350, 600, 900, 1200, 1500};
    // Widths matching x: each column starts where the one before it ends, e.g. 350 + 250 = 600,
    // and the last ends at kWidth. Changing a width means moving the starts to its right as well.
    const int w[] = {350, 250, 300, 300, 300, 400};

    FormBand& header = report->addBand(BandKind::PageHeader, QStringLiteral("PageHeader1"), 680);
    head(header, names);
    text(header, names, 0, 340, kWidth - 450, 60,
         QStringLiteral("[Messpunkttext] für den Messpunkt: [MESSPUNKT]"))
        .bold()
        .fontSize(12);
    text(header, names, 0, 420, 300, kRow, QStringLiteral("Messstelle:"));
    text(header, names, 300, 420, 1100, kRow, QStringLiteral("[MESSSTELLE]"));
    period(header, names, 480);
    // Fixed texts except the first, whose variable gives "Zeit" for a day report and "Datum"
    // otherwise. The order must match x, w and the cells of the data row.
    const char* heads[] = {"[DATEHEAD]:", "Beleg. (%)", "Minimum", "Maximum", "Durchschnitt", "Summe"};
    for (int i = 0; i < 6; ++i) {
        FormObject& m = text(header, names, x[i], 560, w[i], kRow, QString::fromUtf8(heads[i])).bold();
        if (i > 0) {
            m.alignment(FormAlign::Right);
        }
    }
    // One unit cell centred over minimum, maximum and mean, which share a unit: from x 600, 300 +
    // 300 + 300 = 900 wide. The sum has a unit of its own.
    number(header, names, x[2], 610, w[2] + w[3] + w[4], kRow, QStringLiteral("[COLDIM]"))
        .alignment(FormAlign::Center);
    number(header, names, x[5], 610, w[5], kRow, QStringLiteral("[SUMDIM]"));
    header.line(QStringLiteral("Line1"), 0, 670, kWidth, 670, 3);

    FormBand& rows = report->addBand(BandKind::MasterData, QStringLiteral("MasterData1"), kRow);
    // Must be the key under which prepare() registers the data set, since the band is tied to its
    // records by this name.
    rows.dataSet = QString::fromLatin1(kFlowDataSet);
    const char* cells[] = {"[DATUM]", "[BELEG]", "[MINIMUM]", "[MAXIMUM]", "[DURCHSCHNITT]", "[SUMME]"};
    for (int i = 0; i < 6; ++i) {
        FormObject& m = text(rows, names, x[i], 0, w[i], kRow, QString::fromLatin1(cells[i]));
        if (i > 0) {
            m.alignment(FormAlign::Right);
        }
    }

    FormBand& totals = report->addBand(BandKind::MasterFooter, QStringLiteral("MasterFooter1"), 340);
    totals.line(QStringLiteral("Line2"), 0, 10, kWidth, 10, 3);
    const char* labels[] = {"Gesamtsumme:", "Minimaler Wert:", "Maximaler Wert:", "Mittlerer Wert:"};
    const char* values[] = {"[Gesamtsumme]", "[Gesamtmin]", "[Gesamtmax]", "[Gesamtmittel]"};
    // Parallel to labels and values: the total sum takes the sum's unit, the other three the
    // column unit.
    const char* units[] = {"[SUMDIM]", "[COLDIM]", "[COLDIM]", "[COLDIM]"};
    text(totals, names, 0, 30, 500, kRow, QStringLiteral("[SlotsText]"));
    number(totals, names, 500, 30, 400, kRow, QStringLiteral("[Slots]"));
    for (int i = 0; i < 4; ++i) {
        // Rows at 100, 160, 220 and 280; the last ends at 330, inside the band's 340. A fifth row
        // would need a taller band.
        const int y = 100 + i * 60;
        text(totals, names, 0, y, 500, kRow, QString::fromLatin1(labels[i]));
        number(totals, names, 500, y, 400, kRow, QString::fromLatin1(values[i]));
        text(totals, names, 950, y, 300, kRow, QString::fromLatin1(units[i]));
    }
    pageFooter(*report, names);
    return report;
}

// One date column and eight line columns, whatever the definition holds; columns beyond its line
// count are blanked when their variables are read, not left out here.
std::unique_ptr<FormReport> makeStandardReportLayout() {
    auto report = std::make_unique<FormReport>(QStringLiteral("frReport2"));
    MemoNames names;
    constexpr int kDateWidth = 280;
    constexpr int kColumn = 202;
    constexpr int kTableFont = 7;
    // n counts from 1, like the variable names: column 1 starts at 280, column 8 at 280 + 7 * 202
    // = 1694 and ends at 1896.
    const auto columnX = [](int n) { return kDateWidth + (n - 1) * kColumn; };

    FormBand& header = report->addBand(BandKind::PageHeader, QStringLiteral("PageHeader1"), 760);
    head(header, names);
    text(header, names, 0, 340, kWidth - 450, 70, QStringLiteral("[MESSSTELLE]")).bold().fontSize(14);
    text(header, names, 0, 420, 1400, kRow, QStringLiteral("[Messpunkttext] "));
    period(header, names, 480);
    text(header, names, 0, 570, kDateWidth, 90, QStringLiteral("[DATEHEAD]:")).bold().fontSize(kTableFont);
    // The number goes into the variable name, e.g. "[Kanal3Desc]" and "[DIM3]". The name pattern
    // in flow_variables.cpp accepts 1 to 8, so more columns need a change there too.
    for (int n = 1; n <= 8; ++n) {
        number(header, names, columnX(n), 570, kColumn, 90, QStringLiteral("[Kanal%1Desc]").arg(n))
            .bold()
            .fontSize(kTableFont);
        number(header, names, columnX(n), 665, kColumn, 40, QStringLiteral("[DIM%1]").arg(n))
            .fontSize(kTableFont);
    }
    header.line(QStringLiteral("Line1"), 0, 750, kWidth, 750, 3);

    FormBand& rows = report->addBand(BandKind::MasterData, QStringLiteral("MasterData1"), 40);
    rows.dataSet = QString::fromLatin1(kFlowDataSet);
    text(rows, names, 0, 0, kDateWidth, 40, QStringLiteral("[DATUM]")).fontSize(kTableFont);
    for (int n = 1; n <= 8; ++n) {
        number(rows, names, columnX(n), 0, kColumn, 40, QStringLiteral("[Kanal%1]").arg(n))
            .fontSize(kTableFont);
    }

    // The statistics, one row each; the times of the extremes take two text lines.
    struct Row {
        const char* label;
        // "%1" stands for the line number, filled in per column.
        const char* variable;
        int height;
    };
    const Row stats[] = {{"Minimum", "[MinKanal%1]", 40},
                         {"um", "[MinAtK%1]", 70},
                         {"Maximum", "[MaxKanal%1]", 40},
                         {"um", "[MaxAtK%1]", 70},
                         {"Mittelwert", "[MeanKanal%1]", 40},
                         {"Summe (diskret)", "[dsumme%1]", 40},
                         {"Summe Mittelwerte", "[Mittelsumme%1]", 40}};
    FormBand& totals = report->addBand(BandKind::MasterFooter, QStringLiteral("MasterFooter1"), 400);
    totals.line(QStringLiteral("Line2"), 0, 10, kWidth, 10, 3);
    int y = 30;
    // Rows stack by their own heights plus a gap of 10: "Minimum" at 30, its time at 80, "Maximum"
    // at 160.
    for (const Row& r : stats) {
        text(totals, names, 0, y, kDateWidth, r.height, QString::fromLatin1(r.label))
            .bold()
            .fontSize(kTableFont);
        for (int n = 1; n <= 8; ++n) {
            number(totals, names, columnX(n), y, kColumn, r.height, QString::fromLatin1(r.variable).arg(n))
                .fontSize(kTableFont);
        }
        y += r.height + 10;
    }
    pageFooter(*report, names);
    return report;
}

// Has to run before the report is prepared. Bands without the picture are passed over, so it works
// on both layouts.
void setHeadPicture(FormReport& report, const QString& file) {
    // isFile() also turns down a path that names a folder.
    const bool exists = !file.isEmpty() && QFileInfo(file).isFile();
    for (FormBand& band : report.bands()) {
        for (FormObject& o : band.objects) {
            if (o.kind == FormObject::Kind::Picture && o.name == QLatin1String(kHeadPictureName)) {
                // Written in both cases, so a file set earlier does not survive when the new one
                // is missing.
                o.pictureFile = exists ? file : QString();
            }
        }
    }
}

}  // namespace reports::flow
