#pragma once
// What the flow reports work on: the measurement set-up, the line list, the user variables, the
// unit table, the formula error sink, the system tables (device descriptions) and the report list.
// The program's objects by default (programFlowReportParts fills every empty one); tests give their
// own.

#include <functional>

namespace logger::setup {
class DArudezo;
class TEinheitDat;
}  // namespace logger::setup
namespace logger::tables {
class TSystemtabelle;
}
namespace measuring::list {
class tMultiLine;
}
namespace measuring::formula {
class tVarsObject;
class FormulaErrorSink;
}  // namespace measuring::formula

namespace reports::tables {
class TAlleReports;
}

namespace reports::flow {

struct FlowReportParts {
    logger::setup::DArudezo* setup = nullptr;
    measuring::list::tMultiLine* lines = nullptr;
    measuring::formula::tVarsObject* vars = nullptr;
    const logger::setup::TEinheitDat* units = nullptr;
    measuring::formula::FormulaErrorSink* sink = nullptr;
    const logger::tables::TSystemtabelle* systemTables = nullptr;
    tables::TAlleReports* reports = nullptr;
    // Called inside the evaluation, after the engine ran (tests make it fail there).
    std::function<void()> duringEvaluation;
};

// The parts with every empty one set to the program's object.
FlowReportParts programFlowReportParts(FlowReportParts parts = {});

}  // namespace reports::flow
