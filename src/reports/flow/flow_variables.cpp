/*
 * Answers the variable names in the report cells with texts. Names for the current slot read the
 * engine at its present position, so their answer changes as the data set advances; names for the
 * period and its totals read results over the whole run, and the rest come from the definition.
 * The standard report asks the sum report's function first and then splits the name into a pattern
 * and a line number. No value means an unknown name or a period without slots, while an empty text
 * is a valid answer.
 */
#include "reports/flow/flow_variables.h"

#include "foundation/time/markers.h"
#include "foundation/time/rlm.h"
#include "foundation/util/number_texts.h"

#include <QRegularExpression>

#include <algorithm>

namespace reports::flow {
namespace {

namespace ft = foundation::time;
using tables::TSelbrookReportClass;

// A number of the report; empty for the no-value marker.
QString numberText(double v, int decimals) {
    return ft::compWrongData(v) ? QString() : foundation::util::fixedText(v, decimals);
}

// The grid of the slots: hours, days or months.
int gridOf(const TSelbrookReportClass& d) {
    // Day, month and year reports fix their grid one step finer than their period; other types use
    // the column type stored in the definition.
    switch (d.ReportTyp()) {
        case tables::kDayReport:
            return tables::kHourGrid;
        case tables::kMonthReport:
            return tables::kDayGrid;
        case tables::kYearReport:
            return tables::kMonthGrid;
        default:
            return d.ColumnType();
    }
}

QString slotsText(const TSelbrookReportClass& d) {
    switch (gridOf(d)) {
        case tables::kHourGrid:
            return QStringLiteral("Anzahl der Stunden");
        case tables::kDayGrid:
            return QStringLiteral("Anzahl der Tage");
        // Takes months and any column type outside the known grids.
        default:
            return QStringLiteral("Anzahl der Monate");
    }
}

QString measuringPointText(const TSelbrookReportClass& d) {
    static const char* const kWerte[] = {"Stundenwerten", "Tageswerten", "Monatswerten"};
    // The column type of a free report comes from the definition, so it is held to 0..2, the
    // indexes of kWerte.
    const int grid = std::clamp(gridOf(d), 0, 2);
    const QString kind = QString::fromLatin1(kWerte[grid]);
    return d.ReportTyp() == tables::kFreeReport ? QStringLiteral("Freie Auswertung von ") + kind
                                                : QStringLiteral("Auswertung von ") + kind;
}

QString slotTime(std::int32_t secs) {
    return ft::rlm().ReturnDateTimeString(secs);
}

// "KANAL3DESC" -> ("KANAL", 3, "DESC"); a name without a line number 1-8 gives none.
struct LineName {
    QString prefix;
    // "KANAL1" gives 0, the index the engine's list getters are called with.
    int index = 0;  // 0-based
    QString suffix;
};
// The prefix cannot contain digits and one digit is taken, so "KANAL9" and "KANAL12" do not match:
// 9 is out of range, and the 2 fits no suffix. Lower-case names do not match either.
std::optional<LineName> splitLineName(const QString& name) {
    static const QRegularExpression kPattern(QStringLiteral("^([A-Z#]+?)([1-8])([A-Z]*)$"));
    const QRegularExpressionMatch m = kPattern.match(name);
    if (!m.hasMatch()) {
        return std::nullopt;
    }
    return LineName{m.captured(1), m.captured(2).toInt() - 1, m.captured(3)};
}

}  // namespace

// Names are compared exactly, in upper case. Slot values such as "MINIMUM" depend on where the
// engine stands; totals such as "GESAMTMIN" do not.
std::optional<QString> frReport1GetValue(const QString& name, const FlowReportData& data) {
    const tables::tMapLine& e = data.engine;
    const TSelbrookReportClass& d = data.definition;
    const std::vector<tables::tResultRec>& periodSlots = e.Slots();
    if (name == QLatin1String("ADRESSE")) {
        return d.Adresse().join(QStringLiteral("\r\n"));
    }
    if (name == QLatin1String("AKTDATUM")) {
        return data.today.toString(QStringLiteral("dd.MM.yyyy"));
    }
    if (name == QLatin1String("MESSPUNKT")) {
        return d.Kopf1();
    }
    if (name == QLatin1String("MESSSTELLE")) {
        return d.Kopf2();
    }
    if (name == QLatin1String("DATUMSTART")) {
        // front() needs at least one slot; without any, the period has no start to show.
        return periodSlots.empty() ? std::nullopt
                                   : std::optional<QString>(slotTime(periodSlots.front().Start));
    }
    if (name == QLatin1String("DATUMENDE")) {
        // The end of the last slot, not its start: the period shown runs from the first Start to
        // the last Ende.
        return periodSlots.empty() ? std::nullopt : std::optional<QString>(slotTime(periodSlots.back().Ende));
    }
    if (name == QLatin1String("DATEHEAD")) {
        return d.ReportTyp() == tables::kDayReport ? QStringLiteral("Zeit") : QStringLiteral("Datum");
    }
    if (name == QLatin1String("DATUM")) {
        return e.GetFormAusgabe();
    }
    if (name == QLatin1String("BELEG")) {
        // One decimal for the availability, four for the totals below; a no-value marker prints as
        // an empty cell instead of a number.
        return numberText(e.getProzent(), 1);
    }
    if (name == QLatin1String("MINIMUM")) {
        return e.getMinima();
    }
    if (name == QLatin1String("MAXIMUM")) {
        return e.getMaxima();
    }
    if (name == QLatin1String("DURCHSCHNITT")) {
        return e.getMittel();
    }
    if (name == QLatin1String("SUMME")) {
        return e.GetSumme();
    }
    if (name == QLatin1String("SLOTS")) {
        return QString::number(e.GetCount());
    }
    if (name == QLatin1String("SLOTSTEXT")) {
        return slotsText(d);
    }
    if (name == QLatin1String("GESAMTSUMME")) {
        return numberText(e.GetSummeAlles(), 4);
    }
    if (name == QLatin1String("GESAMTMIN")) {
        return numberText(e.getMinAll(), 4);
    }
    if (name == QLatin1String("GESAMTMAX")) {
        return numberText(e.GetMaxAll(), 4);
    }
    if (name == QLatin1String("GESAMTMITTEL")) {
        return numberText(e.getMeanAlles(), 4);
    }
    if (name == QLatin1String("MESSPUNKTTEXT")) {
        return measuringPointText(d);
    }
    if (name == QLatin1String("COLDIM")) {
        return d.getColDimString();
    }
    if (name == QLatin1String("SUMDIM")) {
        return d.getSumDimString();
    }
    if (name == QLatin1String("REPORTNAME")) {
        return d.ReportName();
    }
    return std::nullopt;
}

std::optional<QString> frReport2GetValue(const QString& name, const FlowReportData& data) {
    // Tests for an answer, not for text: a shared variable that is empty ends the search here, and
    // just names without a value go on. "DATUMSTART" without slots goes on too, but has no line
    // number and ends with no value.
    if (std::optional<QString> shared = frReport1GetValue(name, data)) {
        return shared;
    }
    const std::optional<LineName> n = splitLineName(name);
    if (!n) {
        return std::nullopt;
    }
    // The index is 0-based and the count is not: with 3 lines, "KANAL3" has index 2 and is listed,
    // "KANAL4" has index 3 and is not.
    const tables::tMapLine& e = data.engine;
    // Lines beyond the report's count print empty.
    const bool listed = n->index < data.definition.getKanalCount();
    // Takes the getter as a member pointer, so the check against the line count stands in one
    // place and the getter is not called for an unlisted line.
    const auto text = [&](QString (tables::tMapLine::*getter)(int) const) -> std::optional<QString> {
        return listed ? (e.*getter)(n->index) : QString();
    };
    // Puts "#" in place of the number, so one comparison serves all eight lines: "MINATK3" becomes
    // "MINATK#", "KANAL3DESC" becomes "KANAL#DESC".
    const QString key = n->prefix + QLatin1Char('#') + n->suffix;
    if (key == QLatin1String("KANAL#DESC")) {
        return text(&tables::tMapLine::GetDesc_Liste);
    }
    if (key == QLatin1String("KANAL#")) {
        return text(&tables::tMapLine::getMittel_Liste);
    }
    if (key == QLatin1String("MINKANAL#")) {
        return text(&tables::tMapLine::getMin_ListeAlles);
    }
    if (key == QLatin1String("MAXKANAL#")) {
        return text(&tables::tMapLine::getMax_ListeAlles);
    }
    if (key == QLatin1String("MINATK#")) {
        return text(&tables::tMapLine::getMin_ListeAllesAt);
    }
    if (key == QLatin1String("MAXATK#")) {
        return text(&tables::tMapLine::getMax_ListeAllesAt);
    }
    if (key == QLatin1String("MEANKANAL#")) {
        return text(&tables::tMapLine::getMean_ListeAlles);
    }
    if (key == QLatin1String("DIM#")) {
        return text(&tables::tMapLine::getDIM);
    }
    if (key == QLatin1String("DSUMME#")) {
        return text(&tables::tMapLine::getDSumme);
    }
    if (key == QLatin1String("MITTELSUMME#")) {
        return text(&tables::tMapLine::getMeanSumme);
    }
    return std::nullopt;
}

}  // namespace reports::flow
