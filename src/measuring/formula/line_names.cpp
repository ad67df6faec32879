/*
 * Translates between a line's formula name and its view text by searching a snapshot of the line
 * list from the front, so every call costs a pass over the lines.
 */
#include "measuring/formula/line_names.h"

#include "measuring/list/multi_line.h"

namespace measuring::formula {

namespace {
// Both directions must pass the same value, because ShortName finds a line only by exact equality
// of the text.
constexpr std::int32_t kViewFormulaName = 0x2000;
}  // namespace

QString LongName(const list::tMultiLine& lines, const QString& name) {
    for (const list::LinePtr& line : lines.snapshot()) {
        if (line->getFormelNameForVarTab() == name) {
            return line->getErstelletext(kViewFormulaName);
        }
    }
    return name;
}

QString ShortName(const list::tMultiLine& lines, const QString& text) {
    for (const list::LinePtr& line : lines.snapshot()) {
        if (line->getErstelletext(kViewFormulaName) == text) {
            return line->getFormelNameForVarTab();
        }
    }
    return text;
}

}  // namespace measuring::formula
