#pragma once
// The sum over all samples of a line, or for a flow line the volume it stands for.

namespace measuring::line {

class TDLine;

// `getSummeUeberAlles`: the sum of the valid samples (markers and gaps left out) and of a pending
// sample newer than the last stored one. For a line in "L/MIN", "M/MIN" or "M³/H" the volume:
// |sum| / n * (last time - first time) / (3600 for "M³/H", else 60), 0 when no value was valid. A line
// without samples gives its pending value; the no-value marker when there is nothing to sum.
double getSummeUeberAlles(const TDLine& line);

}  // namespace measuring::line
