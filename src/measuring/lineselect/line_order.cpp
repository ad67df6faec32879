/*
 * Sorts position numbers instead of the rows themselves, so the caller gets a permutation that it
 * can apply to its own rows and to the indices pointing at them.
 */
#include "measuring/lineselect/line_order.h"

#include "foundation/util/ansi.h"
#include "measuring/lineselect/line_columns.h"

#include <algorithm>
#include <numeric>

namespace measuring::lineselect {

namespace {

QString sortKey(int column, const QString& text) {
    return column == 0 ? foundation::util::upperAnsi(text) : text;
}

int sign(int value) {
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

}  // namespace

int compareColumnTexts(int column, const QString& a, const QString& b) {
    return sign(QString::compare(sortKey(column, a), sortKey(column, b), Qt::CaseSensitive));
}

std::vector<int> sortedPositions(const std::vector<const line::TDLine*>& lines, int column, Qt::SortOrder order) {
    std::vector<QString> keys;
    keys.reserve(lines.size());
    // A null line sorts as an empty text but keeps its place, because positions must match the
    // indices of the input.
    for (const line::TDLine* line : lines)
        keys.push_back(line ? sortKey(column, columnText(*line, column)) : QString());
    std::vector<int> positions(lines.size());
    std::iota(positions.begin(), positions.end(), 0);
    const bool descending = order == Qt::DescendingOrder;
    // Descending swaps the comparison instead of reversing the result, which keeps equal texts in
    // input order both ways: "b", "A", "B" in column 0 give 1, 0, 2 ascending and 0, 2, 1
    // descending.
    std::stable_sort(positions.begin(), positions.end(), [&](int a, int b) {
        const int c = QString::compare(keys[static_cast<std::size_t>(a)], keys[static_cast<std::size_t>(b)],
                                       Qt::CaseSensitive);
        return descending ? c > 0 : c < 0;
    });
    return positions;
}

}  // namespace measuring::lineselect
