#pragma once
// The measuring library's keys in the program INI file, one typed reader (and writer) each: the
// sums ([SUMMEN]) and means ([HALVOR]) of data lines, which the line's calculation reads at every
// run and the editors of the sum and mean lines read when they open and write when they close.
// Writers throw IniWriteError when the file cannot be written.

#include <cstdint>

namespace measuring {

// [SUMMEN] INNER and [HALVOR] SQUEEZE (default on): an interval takes only the samples inside it;
// off: also the sample at or before its start and the one at or after its end.
bool SumsTakeInnerSamples();
bool MeansTakeInnerSamples();

// The interval an editor offers first: its kind (IType, 0) and the individual length in seconds.
struct IntervalChoiceSetting {
    std::int16_t type = 0;
    std::int32_t individualSeconds = 3600;
};

// [SUMMEN] Interval (3600) and IType.
IntervalChoiceSetting readSumInterval();
void writeSumInterval(const IntervalChoiceSetting& interval);

// [HALVOR] IInt (3600) and IType, and the sliding window GInt in seconds (3600).
struct MeanEditorSetting {
    IntervalChoiceSetting interval;
    std::int32_t windowSeconds = 3600;
};
MeanEditorSetting readMeanEditorSetting();
// IInt, GInt, IType, then STABW and TURBU, which the editor always stores off.
void writeMeanEditorSetting(const MeanEditorSetting& setting);

}  // namespace measuring
