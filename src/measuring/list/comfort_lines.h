#pragma once
// The comfort-value (PPD) lines: a turbulence line and a PD-value line computed from four measured
// lines and three parameters, each a new channel record of the measurement set-up with its data line.
// Main thread, while no measurement runs.

#include "measuring/line/dline_parts.h"
#include "measuring/list/derived_lines.h"

namespace measuring::list {

// The network addresses of the two computed channels.
inline constexpr std::uint16_t kTurbulenceAddress = 65530;
inline constexpr std::uint16_t kPdValueAddress = 65532;

// Adds both channels for the parameters; nothing when a parameter is the no-value marker or a line
// is not chosen (-1). Answers how many lines were made.
int addComfortLines(const DerivedLineTarget& target, const line::TPdParams& params);
// The same in the program's set-up and line list.
int addComfortLinesToProgram(const line::TPdParams& params);

}  // namespace measuring::list
