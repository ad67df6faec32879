/*
 * Settles which objects a flow report works on: pointers the caller has set are kept, null ones
 * are replaced by the program-wide object.
 */
#include "reports/flow/flow_parts.h"

#include "logger/setup/darudezo.h"
#include "logger/setup/unit_table.h"
#include "logger/tables/systemtabelle.h"
#include "measuring/formula/error_sink.h"
#include "measuring/formula/vars_object.h"
#include "measuring/list/multi_line.h"
#include "reports/tables/alle_reports.h"

namespace reports::flow {

// Works on its own copy, so the caller's struct stays as it was. duringEvaluation is passed
// through and may stay empty.
FlowReportParts programFlowReportParts(FlowReportParts parts) {
    // The program's object is asked for just when the pointer is null.
    if (parts.setup == nullptr) {
        parts.setup = &logger::setup::MeasurementSetup();
    }
    if (parts.lines == nullptr) {
        parts.lines = &measuring::list::MultiLine();
    }
    if (parts.vars == nullptr) {
        parts.vars = &measuring::formula::VarsObject();
    }
    if (parts.units == nullptr) {
        parts.units = &logger::setup::Einheit();
    }
    if (parts.sink == nullptr) {
        parts.sink = &measuring::formula::formulaErrorSink();
    }
    if (parts.systemTables == nullptr) {
        parts.systemTables = &logger::tables::SystemTables();
    }
    if (parts.reports == nullptr) {
        parts.reports = &tables::AlleReports();
    }
    return parts;
}

}  // namespace reports::flow
