/*
 * Builds the page layout of the report and feeds it with results. The layout names data sets and
 * bracketed variables; the binding supplies both under the same names. While the report walks its
 * bands, the data set callbacks move two shared cursors, line_ and period_, and each variable is
 * answered for the position they hold at that moment. The executor must have prepared and run its
 * calculators before the report is printed.
 */
#include "reports/mkt/mkt_report.h"

#include "foundation/text/lang.h"
#include "reports/print/path_shortening.h"

namespace reports::mkt {

namespace {

using print::form::BandKind;
using print::form::FormAlign;
using print::form::FormBand;

constexpr int kWidth = 1900;  // A4 portrait between the margins, 0.1 mm

// A label and its variable beside it, one row of the head or of a band.
void labelled(FormBand& band, int index, int x, int y, int labelWidth, const QString& label, const QString& value,
              int valueWidth = 1000) {
    // Takes two memo numbers, index and index + 1, so a caller must leave the second one free:
    // index 3 makes Memo3 and Memo4, and the next memo is Memo5.
    band.memo(QStringLiteral("Memo%1").arg(index), x, y, labelWidth, 50, label).bold();
    band.memo(QStringLiteral("Memo%1").arg(index + 1), x + labelWidth, y, valueWidth, 50, value);
}

}  // namespace

QString meanTypeText(std::uint8_t meanType) {
    using foundation::text::GetText;
    switch (meanType) {
        case kDayMinMax:
            return GetText(1930, QStringLiteral("StResMKTDayMinMax"));
        case kWeekMean:
            return GetText(2141, QStringLiteral("StResMKTWeekMean"));
        case kWeekMinMax:
            return GetText(2142, QStringLiteral("StResMKTWeekMinMax"));
        // Takes kDayMean and any unknown value, in line with the executor, which cuts day
        // intervals for everything but the two week types.
        default:
            return GetText(1929, QStringLiteral("StResMKTDayMean"));
    }
}

std::unique_ptr<print::form::FormReport> makeMktReportLayout() {
    auto report = std::make_unique<print::form::FormReport>(kMktReportName);
    FormBand& header = report->addBand(BandKind::PageHeader, QStringLiteral("Band1"), 10);
    // The link is by name: it must equal the name of the child band added next, which holds the
    // visible head.
    header.child = QStringLiteral("Child1");

    FormBand& head = report->addBand(BandKind::Child, QStringLiteral("Child1"), 480);
    head.memo(QStringLiteral("Memo1"), 0, 0, 1300, 90, QStringLiteral("MKT Stabilitätsreport")).fontSize(18).bold();
    // DATE, like PAGE# and TOTALPAGES below, is not known to MKTReportGetValue, which returns none
    // for it and so leaves it to the report.
    head.memo(QStringLiteral("Memo2"), 1300, 0, 600, 50, QStringLiteral("[DATE]")).alignment(FormAlign::Right);
    labelled(head, 3, 0, 110, 350, QStringLiteral("Ausgedruckt von:"), QStringLiteral("[PRINTED]"));
    head.memo(QStringLiteral("Memo5"), 1300, 110, 600, 50, QStringLiteral("[PAGE#]/[TOTALPAGES]"))
        .alignment(FormAlign::Right);
    // The value is 1550 wide instead of the default 1000, so that label and value fill the page:
    // 350 + 1550 = 1900.
    labelled(head, 6, 0, 170, 350, QStringLiteral("Auswertetyp:"), QStringLiteral("[AUSWERTETYP]"), 1550);
    labelled(head, 8, 0, 230, 350, QStringLiteral("Delta-H:"), QStringLiteral("[ConstDeltaH]"));
    labelled(head, 10, 0, 290, 350, QStringLiteral("R:"), QStringLiteral("[ConstR]"));
    labelled(head, 12, 0, 350, 350, QStringLiteral("Datenpfad:"), QStringLiteral("[DATENPFAD]"), 1550);
    head.line(QStringLiteral("Line1"), 0, 440, kWidth, 440, 5);

    FormBand& lines = report->addBand(BandKind::MasterData, QStringLiteral("MasterData1"), 140);
    // Must match the key under which MktReportBinding registers the data set; the same holds for
    // "frDSMKT" in the detail band.
    lines.dataSet = QStringLiteral("frDSLines");
    lines.memo(QStringLiteral("Memo14"), 0, 20, 50, 50, QStringLiteral("■")).bold();
    labelled(lines, 15, 50, 20, 300, QStringLiteral("Kanal:"), QStringLiteral("[KANAL]"), 1550);
    lines.memo(QStringLiteral("Memo17"), 50, 80, 300, 50, QStringLiteral("Grenzwerte:")).bold();
    lines.memo(QStringLiteral("Memo18"), 350, 80, 400, 50, QStringLiteral("[GRENZWERTMIN]"));
    lines.memo(QStringLiteral("Memo19"), 750, 80, 400, 50, QStringLiteral("[GRENZWERTMAX]"));

    FormBand& periods = report->addBand(BandKind::DetailData, QStringLiteral("DetailData1"), 200);
    periods.dataSet = QStringLiteral("frDSMKT");
    labelled(periods, 20, 100, 10, 500, QStringLiteral("Auswertezeitraum:"), QStringLiteral("[AUSWERTEZEITRAUM]"));
    labelled(periods, 22, 100, 70, 500, QStringLiteral("Tatsächlicher Zeitraum:"), QStringLiteral("[TATZEITRAUM]"));
    labelled(periods, 24, 100, 130, 500, QStringLiteral("MKT-Wert:"), QStringLiteral("[MKT]"));

    FormBand& summary = report->addBand(BandKind::Summary, QStringLiteral("ReportSummary1"), 400);
    const QString roles[3] = {QStringLiteral("Herstellungsleiter"), QStringLiteral("Kontrollleiter"),
                              QStringLiteral("Qualitätssicherung")};
    for (int i = 0; i < 3; ++i) {
        // Three columns of 600 with gaps of 50 start at 0, 650 and 1300, and the last ends at
        // 1900, the full width.
        const int x = i * 650;
        // Numbers go on from the bands above: roles get Memo26, 28 and 30, the captions Memo27, 29
        // and 31, and the lines start at Line2 because the head has Line1.
        summary.memo(QStringLiteral("Memo%1").arg(26 + 2 * i), x, 100, 600, 50, roles[i]).bold();
        summary.line(QStringLiteral("Line%1").arg(2 + i), x, 300, x + 600, 300, 3);
        summary.memo(QStringLiteral("Memo%1").arg(27 + 2 * i), x, 310, 600, 50, QStringLiteral("(Datum/Unterschrift)"))
            .fontSize(8);
    }
    return report;
}

// The callbacks stored in the report capture `this`, so the binding must stay at its address and
// live, with the executor, for as long as the report uses them.
MktReportBinding::MktReportBinding(print::form::FormReport& report, const TMKTExecutor& executor, QString dataFolder)
    : executor_(executor), dataFolder_(std::move(dataFolder)) {
    print::form::FormDataSet lines;
    lines.First = [this] {
        line_ = 0;
        period_ = 0;
    };
    lines.Next = [this] {
        ++line_;
        // Each line starts again at its first period; otherwise the detail band would go on from
        // where the previous line ended.
        period_ = 0;
    };
    lines.Prior = [this] {
        line_ = std::max(0, line_ - 1);
        period_ = 0;
    };
    // getMKTResultCount is the last index: with two lines it is 1 and the end comes at line_ 2;
    // without lines it is -1 and the end is reached at once.
    lines.Eof = [this] { return line_ > executor_.getMKTResultCount(); };
    report.dataSets[QStringLiteral("frDSLines")] = lines;

    print::form::FormDataSet periods;
    periods.First = [this] { period_ = 0; };
    periods.Next = [this] { ++period_; };
    periods.Prior = [this] { period_ = std::max(0, period_ - 1); };
    periods.Eof = [this] {
        const TMKTCalc* calc = executor_.GetMKTResult(line_);
        // Here too the count is the last index: a GetCount of 2 lets periods 0, 1 and 2 through. A
        // line without a calculator has no detail rows.
        return calc == nullptr || period_ > calc->GetCount();
    };
    report.dataSets[QStringLiteral("frDSMKT")] = periods;
    report.OnGetValue = [this](const QString& name) { return MKTReportGetValue(name); };
}

std::optional<QString> MktReportBinding::MKTReportGetValue(const QString& name) const {
    // The names below are in capitals, so the layout's "[ConstDeltaH]" is found as "CONSTDELTAH".
    const QString key = name.toUpper();
    const std::optional<measuring::line::TDLineView> line = executor_.GetALine(line_);
    const auto limit = [&line](std::uint8_t kind) {
        // Trimming the number leaves exactly the one space added here before the text that follows
        // it. Without a current line the limit is empty.
        return line ? line->MyFormat(line->GetValue(kind)).trimmed() + QLatin1Char(' ') + line->getErstelletext(8)
                    : QString();
    };
    if (key == QLatin1String("DATENPFAD")) {
        return print::MinimizeName(dataFolder_, kMktReportPathLength);
    }
    if (key == QLatin1String("AUSWERTETYP")) {
        return meanTypeText(executor_.GetMeanType());
    }
    if (key == QLatin1String("CONSTDELTAH")) {
        return executor_.GetDeltaH();
    }
    if (key == QLatin1String("CONSTR")) {
        return executor_.GetR();
    }
    if (key == QLatin1String("KANAL")) {
        return line ? line->getErstelletext(3087) : QString();
    }
    if (key == QLatin1String("GRENZWERTMIN")) {
        return limit(1);
    }
    if (key == QLatin1String("GRENZWERTMAX")) {
        return limit(2);
    }
    if (key == QLatin1String("MKT")) {
        const TMKTCalc* calc = executor_.GetMKTResult(line_);
        // period_ is passed on unchecked; the end test of "frDSMKT" keeps it in range while the
        // detail band runs.
        return calc != nullptr ? calc->GetMKTAsString(period_) : QStringLiteral("- - -");
    }
    if (key == QLatin1String("PRINTED")) {
        return executor_.GetUser();
    }
    if (key == QLatin1String("AUSWERTEZEITRAUM")) {
        return executor_.GetAuswertezeitraum(period_);
    }
    if (key == QLatin1String("TATZEITRAUM")) {
        return executor_.GetTatsaechlicherZeitraum(line_, period_);
    }
    // None differs from an empty text: an empty text is printed as the value, none says the name
    // is not one of ours.
    return std::nullopt;
}

}  // namespace reports::mkt
