/*
 * Runs one flow report from its definition to a prepared form. The line to be summed is chosen
 * first, then the engine evaluates the definition, and the layout is prepared with callbacks that
 * read the engine slot by slot. The engine therefore has to outlive the preparation, and the
 * temporary formula line has to outlive the engine. Exceptions from these steps end up in the
 * result instead of reaching the caller.
 */
#include "reports/flow/flow_report_run.h"

#include "reports/flow/flow_layouts.h"
#include "reports/flow/flow_variables.h"
#include "reports/flow/temporary_formula_line.h"
#include "reports/print/form/form_translation.h"
#include "reports/tables/map_line.h"
#include "reports/tables/report_lines.h"

#include <exception>
#include <memory>
#include <optional>

namespace reports::flow {
namespace {

using tables::TSelbrookReportClass;

// The engine's results through the report: variables and the data set over the slots.
print::form::PreparedReport prepare(std::unique_ptr<print::form::FormReport> layout, tables::tMapLine& engine,
                                    const TSelbrookReportClass& definition, QDate today, bool sumReport) {
    setHeadPicture(*layout, definition.Picturefile());
    // The fixed texts in the current language.
    print::form::TFReportIterator texts(QStringLiteral("TfrmReportForm"));
    texts.SetReport(layout.get());
    texts.Loaded();
    print::form::FormDataSet data;
    // The callbacks hold the engine by reference. That holds because the layout owning them is
    // destroyed when this function returns, while the engine still lives in runEvaluator.
    data.First = [&engine] { engine.First(); };
    data.Next = [&engine] { engine.Next(); };
    data.Prior = [&engine] { engine.Prior(); };
    data.Eof = [&engine] { return engine.Eof(); };
    layout->dataSets[QString::fromLatin1(kFlowDataSet)] = data;
    const FlowReportData values{engine, definition, today};
    // The copied values still contain references to the engine and the definition, so a cell shows
    // the slot the data set has just moved to.
    layout->OnGetValue = [values, sumReport](const QString& name) {
        return sumReport ? frReport1GetValue(name, values) : frReport2GetValue(name, values);
    };
    return print::form::PrepareReport(*layout);
}

}  // namespace

FlowReportResult runEvaluator(TSelbrookReportClass& definition, const FlowReportParts& parts, QDate today) {
    FlowReportResult result;
    const std::unique_ptr<tables::ReportLineSource> lines = tables::reportLinesOf(*parts.lines);
    const bool sumReport = definition.getIsSummenReport();
    // -1 stands in for a definition without lines, as front() on an empty list is undefined.
    const std::int32_t firstLine = definition.getKanalCount() > 0 ? definition.Kanaele().front() : -1;
    // Declared before the engine and the report, so that the channel goes last, whatever happens.
    TemporaryFormulaLine formulaLine(parts);
    try {
        // Stays empty for a standard report, and also when the lookup finds no line.
        std::optional<measuring::line::TDLineView> sumLine;
        if (definition.Summenreport() == tables::kPrecipitationReport) {
            sumLine = lines->FindALineByHandle(firstLine);
        } else if (definition.Summenreport() == tables::kVolumeFlowReport) {
            // A refused formula leaves before the engine exists; the destructor of formulaLine
            // still runs.
            if (!formulaLine.create(definition.Formel(), firstLine)) {
                result.outcome = FlowReportResult::Outcome::FormulaRefused;
                return result;
            }
            if (const std::optional<std::int32_t> handle = formulaLine.lineHandle()) {
                sumLine = lines->FindALineByHandle(*handle);
            }
        }
        tables::tMapLine engine(*lines);
        engine.SetDLine(sumLine);
        engine.SetMrc(&definition);
        engine.Run();
        if (parts.duringEvaluation) {
            parts.duringEvaluation();
        }
        result.layout = sumReport ? QStringLiteral("frReport1") : QStringLiteral("frReport2");
        result.report = prepare(sumReport ? makeSumReportLayout() : makeStandardReportLayout(), engine,
                                definition, today, sumReport);
        // Set last: a throw in any step above leaves the outcome to the handlers.
        result.outcome = FlowReportResult::Outcome::Prepared;
    } catch (const std::exception& e) {
        result.outcome = FlowReportResult::Outcome::Failed;
        result.error = QString::fromLocal8Bit(e.what());
    } catch (...) {
        // Catches what is not derived from std::exception, which carries no message to pass on.
        result.outcome = FlowReportResult::Outcome::Failed;
        result.error = QStringLiteral("unknown error");
    }
    return result;
}

}  // namespace reports::flow
