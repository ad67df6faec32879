/*
 * Holds the units as separate entries and compares them whole: with "V;mA" the unit "MA" passes,
 * "A" does not.
 */
#include "measuring/lineselect/unit_filter.h"

namespace measuring::lineselect {

void UnitFilter::setText(const QString& text) {
    // A text of separators alone leaves no entries and so accepts every unit.
    entries_ = text.split(delimiter_, Qt::SkipEmptyParts);
}

QString UnitFilter::text() const {
    return entries_.join(delimiter_);
}

bool UnitFilter::accepts(const QString& unit) const {
    if (entries_.isEmpty())
        return true;
    for (const QString& entry : entries_) {
        if (entry.compare(unit, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

}  // namespace measuring::lineselect
