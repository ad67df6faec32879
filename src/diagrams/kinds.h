#pragma once
// Diagram kinds: the creation index of the manager's AddDia, the kind code stored in files, and the
// catalogue text that is a new diagram's first header.

#include <QString>

#include <cstdint>

namespace diagrams {

namespace kind {
inline constexpr std::int32_t kBase = 0;
inline constexpr std::int32_t kYt = 1;
inline constexpr std::int32_t kXy = 2;
inline constexpr std::int32_t kBar = 3;
inline constexpr std::int32_t kDigital = 4;
inline constexpr std::int32_t kMeridianBar = 5;
inline constexpr std::int32_t kFunctionPanel = 6;
inline constexpr std::int32_t kRegression = 7;
inline constexpr std::int32_t kText = 8;
inline constexpr std::int32_t kWindRose = 9;
inline constexpr std::int32_t kSingleChannel = 16;
// Counts every kind (GetCount).
inline constexpr std::int32_t kAll = 256;
}  // namespace kind

// The kind code of a creation index 0..9; -1 for any other index.
std::int32_t kindOfCreationIndex(int index);

// `StandardHeaderText`: the catalogue text of a kind; empty for kinds without one (5 included).
QString StandardHeaderText(std::int32_t kindCode);

// A line diagram: kinds 1, 2, 7 and 16.
bool isLineDiaKind(std::int32_t kindCode);

}  // namespace diagrams
