#pragma once
// The entry layout of sample blocks read from documents: a block whose entries hold values the layout
// does not allow is brought within it field by field before the store takes it, so that what a
// damaged document loads is what the program itself would write, and saving it again never writes
// the damage back. What was changed is reported, one line per block and field.
//
// Checked, for the entries the block holds (slots below its highest index):
//   ZeitTag  0 (nothing), 0xCDF0 (milliseconds) or 0xCDEF (interval end); any other reads as 0
//   Zeit2    with ZeitTag 0xCDF0 the milliseconds 0 to 999 or the no-time value; any other reads as the
//            no-time value
//   word     on a line that keeps floats always 0xFFF3; any other reads as 0xFFF3
//   word, MinWord, MaxWord  on a line that keeps words a measurement (0 to 65520), a marker's word
//            (0xFFF3 to 0xFFF8) or the "no value" word 0xFFFD, each kept as it is; any other word
//            (0xFFF1, 0xFFF2, 0xFFF9 to 0xFFFC, 0xFFFE, 0xFFFF) stands for no measured value and
//            reads as 0xFFF3
// Everything else an entry holds is allowed as it is (flags, kinds).

#include <cstdint>
#include <span>
#include <vector>

namespace measuring::line {

// One field that was damaged in one or more entries of a block.
struct SampleRepair {
    int block = 0;       // 0-based number of the block in the line
    int firstSlot = 0;   // 0-based slot of the first entry with the damage
    int entries = 0;     // how many entries of the block had it
    const char* field = "";
    std::int64_t found = 0;   // what the first such entry held
    std::int64_t readAs = 0;  // what it reads as now
};

// Repairs the first `used` entries of block (20020 bytes); floats: the line keeps floats. Appends one
// repair per damaged field to repairs.
void repairSampleBlock(std::span<std::uint8_t> block, int blockNumber, int used, bool floats,
                       std::vector<SampleRepair>& repairs);

}  // namespace measuring::line
