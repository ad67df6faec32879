/*
 * Keeps masks in a sorted list and carries them to and from the INI file. add, remove and indexOf
 * search by bisection with the same case-blind comparison, so the list must stay in that order.
 * loadDateMasks passes stored entries through add, which sorts them and drops repeats whatever
 * order the file has.
 */
#include "diagrams/date_masks.h"

#include "diagrams/diagrams_settings.h"
#include "foundation/time/date_mask.h"

#include <algorithm>

namespace diagrams {

namespace {

bool maskBefore(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

}  // namespace

bool DateMaskList::add(const QString& mask) {
    const auto at = std::lower_bound(masks_.begin(), masks_.end(), mask, maskBefore);
    // lower_bound returns the first mask that is not before the new one, so an equal mask can only
    // stand there. If it differs in case, the stored spelling stays.
    if (at != masks_.end() && QString::compare(*at, mask, Qt::CaseInsensitive) == 0)
        return false;
    masks_.insert(at, mask);
    return true;
}

bool DateMaskList::remove(const QString& mask) {
    const int index = indexOf(mask);
    if (index < 0)
        return false;
    masks_.removeAt(index);
    return true;
}

int DateMaskList::indexOf(const QString& mask) const {
    const auto at = std::lower_bound(masks_.begin(), masks_.end(), mask, maskBefore);
    if (at == masks_.end() || QString::compare(*at, mask, Qt::CaseInsensitive) != 0)
        return -1;
    return static_cast<int>(at - masks_.begin());
}

DateMaskList loadDateMasks(const QString& iniFile) {
    DateMaskList list;
    for (const QString& mask : readDateMaskEntries(iniFile)) {
        if (!mask.isEmpty())
            list.add(mask);
    }
    return list;
}

void saveDateMasks(const QString& iniFile, const DateMaskList& list) {
    writeDateMaskEntries(iniFile, list.masks());
}

QString dateMaskPreview(const QString& mask, std::int32_t secs) {
    return foundation::time::formatDateMask(mask.isEmpty() ? QString::fromLatin1(kStandardPreviewMask) : mask,
                                            secs);
}

}  // namespace diagrams
