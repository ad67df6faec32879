/*
 * Translates between the ways a diagram kind is named: creation index to stored code, and code to
 * header text. The codes are not contiguous, so each mapping is spelled out, and a new kind has to
 * be entered in every function it concerns.
 */
#include "diagrams/kinds.h"

#include "foundation/text/lang.h"

#include <array>

namespace diagrams {

std::int32_t kindOfCreationIndex(int index) {
    // The position is the creation index. Indexes 0 to 8 give the index plus 1, but index 9 gives
    // 16, so the code cannot be computed by adding 1.
    static constexpr std::array<std::int32_t, 10> kinds{1, 2, 3, 4, 5, 6, 7, 8, 9, 16};
    if (index < 0 || index >= static_cast<int>(kinds.size()))
        return -1;
    return kinds[static_cast<std::size_t>(index)];
}

QString StandardHeaderText(std::int32_t kindCode) {
    using foundation::text::GetText;
    switch (kindCode) {
        case kind::kSingleChannel:
            return GetText(1840, QStringLiteral("StResSingleYTDiagramm"));
        case kind::kWindRose:
            return GetText(1806, QStringLiteral("StResWindrose"));
        case kind::kText:
            return GetText(1807, QStringLiteral("StResTextAnzeige"));
        case kind::kYt:
            return GetText(1019, QStringLiteral("StResYTDiagramm"));
        case kind::kXy:
            return GetText(1021, QStringLiteral("StResXYDiagramm"));
        case kind::kBar:
            return GetText(1038, QStringLiteral("StResBarViewGraph"));
        case kind::kDigital:
            return GetText(1022, QStringLiteral("StResDigiViewGraph"));
        case kind::kFunctionPanel:
            return GetText(1245, QStringLiteral("StResFunctionPanel"));
        case kind::kRegression:
            return GetText(1327, QStringLiteral("StResRegDia"));
        // kMeridianBar ends here too, although creation index 4 yields it, so callers must cope
        // with an empty header.
        default:
            return {};
    }
}

bool isLineDiaKind(std::int32_t k) {
    return k == kind::kYt || k == kind::kXy || k == kind::kRegression || k == kind::kSingleChannel;
}

}  // namespace diagrams
