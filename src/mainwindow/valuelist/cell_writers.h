#pragma once
// The value list's exports write through the print layer's cell writers (reports/print/cell_writers.h),
// which the report tables share; their names are the value list's own here.

#include "reports/print/cell_writers.h"

namespace mainwindow::valuelist {

namespace cell_kind = reports::print::cell_kind;
using reports::print::kMaxCellRecordIndex;
using reports::print::kMaxLabelBytes;
using reports::print::TASCII;
using reports::print::TBaseSave;
using reports::print::TBIFF2;
using reports::print::TBIFF3;
using reports::print::TBIFF4;
using reports::print::TBIFF5;

}  // namespace mainwindow::valuelist
