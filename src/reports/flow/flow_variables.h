#pragma once
// The variables of the two flow reports (`frReport1GetValue`, `frReport2GetValue`): texts from the
// evaluation engine over its current slot and over the whole period, and from the definition. Names
// come upper-cased; any other name has no value (the report prints it empty). Lines beyond the
// report's count give empty texts.

#include "reports/tables/map_line.h"
#include "reports/tables/report_definition.h"

#include <QDate>
#include <QString>

#include <optional>

namespace reports::flow {

struct FlowReportData {
    const tables::tMapLine& engine;
    const tables::TSelbrookReportClass& definition;
    QDate today;
};

// The sum report's variables (also the ones both reports share).
std::optional<QString> frReport1GetValue(const QString& name, const FlowReportData& data);
// The standard report's: first as the sum report answers, then its per-line names.
std::optional<QString> frReport2GetValue(const QString& name, const FlowReportData& data);

}  // namespace reports::flow
