#pragma once
// Running a flow report (`runEvaluator`): the definition is evaluated by the report engine and laid
// out as its form report, ready to be previewed, printed or exported.
// - Precipitation sum reports sum the definition's first line.
// - Volume-flow sum reports sum the temporary formula line of the definition's formula
//   (temporary_formula_line.h); a formula that does not compile stops the run before anything else.
// - Standard reports evaluate the definition's lines.
// Whatever happens, the temporary formula channel is gone when the run returns; a failure of the
// evaluation or the layout is answered with its message.
//
// Main thread.

#include "reports/flow/flow_parts.h"
#include "reports/print/form/form_prepare.h"
#include "reports/tables/report_definition.h"

#include <QDate>
#include <QString>

namespace reports::flow {

struct FlowReportResult {
    enum class Outcome { Prepared, FormulaRefused, Failed };
    Outcome outcome = Outcome::Failed;
    print::form::PreparedReport report;
    // The layout's component name ("frReport1", "frReport2").
    QString layout;
    // Failed: what went wrong.
    QString error;
};

FlowReportResult runEvaluator(tables::TSelbrookReportClass& definition, const FlowReportParts& parts,
                              QDate today);

}  // namespace reports::flow
