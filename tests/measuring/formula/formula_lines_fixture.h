#pragma once
// A line list with device and formula lines, the formula-line machinery over it with a recording
// error sink, and helpers to fill a line with samples.

#include "formula_fixture.h"
#include "measuring/formula/formula_lines.h"
#include "measuring/formula/line_source.h"
#include "measuring/list/list_fixture.h"

#include "logger/tables/ixon_array.h"

#include <memory>

namespace measuring::formula::testing {

using measuring::testing::ListRig;
using measuring::testing::TestChannel;

class FormulaLinesRig {
public:
    FormulaLinesRig() : source(rig.lines), engine(rig.lines, vars, &sink, &source) {
        engine.installHooks(services().formulas);
    }

    TDLine& device(std::int16_t device, std::int16_t channel) {
        return rig.add(device, channel, rig.channel());
    }
    TDLine& formulaLine(std::int16_t number, const char* text) {
        TKanalRecord& r = rig.record(-1, static_cast<std::int16_t>(-number));
        r.setFormula(text);
        rig.lines.Add(&r);
        return *rig.lines.FindALineByDeviceAndChannel(-1, static_cast<std::int16_t>(-number));
    }
    // count samples at first, first + step, ...; value i % 50 + 0.5.
    static void fill(TDLine& line, int count, std::int32_t first, std::int32_t step) {
        for (int i = 1; i <= count; ++i) {
            line::TWertRecord r;
            line::BelegeWertRecord(r, first + (i - 1) * step, 0, i % 50 + 0.5);
            line.AddDaten(i, r);
        }
    }
    void addVariable(const char* name, const char* text) {
        auto r = tVarsObject::returnVarRecord();
        r->name = name;
        r->formula = text;
        vars.AddVar(std::move(r));
    }

    ListRig rig;
    tVarsObject vars;
    RecordingSink sink;
    ListLineSource source;
    FormulaLines engine;
};

}  // namespace measuring::formula::testing
