#pragma once
// The own output cycle and data file of each Y/t diagram (`MorvenauAdaptation`), as the cycle dialog
// edits them: one record per diagram, and the rules the dialog applies before a record is kept.

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace diagrams {

inline constexpr int kMorvenauPathLength = 90;

// `getMorvenAuParam` of a diagram; `setMorvenauParam` takes path, cycle factor and the two flags.
struct MorvenauParam {
    std::int32_t Diahandle = 0;
    QString standardHeader;
    QString header;
    QString path;           // at most 90 characters, empty: none
    std::uint8_t flag = 0;  // 1: the diagram starts stopped at a measurement start
    std::int32_t cycleFactor = 1;
    std::uint8_t cycleSet = 0;
    bool calcMean = false;
};

// The cycle factor of a text: a whole number of at least 1 (a line with factor -1 would record
// nothing), or none.
std::optional<std::int32_t> cycleFactorOf(const QString& text);

// `PruefeObDoppelt`: the record (other than the shown one, by handle) that already uses the path,
// compared without regard to case, looking from the last to the first; -1 when none (an empty path
// is never used twice).
int recordUsingPath(const std::vector<MorvenauParam>& records, std::int32_t shownHandle, const QString& path);

// Puts every set path into the folder, keeping its file name. All or nothing: when a path would get
// longer than 90 characters or two paths would become equal, nothing moves and the answer names the
// path that stopped it.
struct MoveRefusal {
    enum Reason { TooLong, SamePath } reason;
    QString path;
};
std::optional<MoveRefusal> movePathsInto(std::vector<MorvenauParam>& records, const QString& folder);

}  // namespace diagrams
