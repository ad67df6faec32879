#include "diagrams/date_masks.h"

#include "foundation/settings/ini_file.h"
#include "foundation/time/date_mask.h"

#include <algorithm>

namespace diagrams {

namespace {

const QString kMaskSection = QStringLiteral("DATETIMEFORMAT");

bool maskBefore(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

}  // namespace

bool DateMaskList::add(const QString& mask) {
    const auto at = std::lower_bound(masks_.begin(), masks_.end(), mask, maskBefore);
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
    const foundation::settings::IniDocument doc = foundation::settings::IniFile(iniFile).load();
    const int count = doc.value(kMaskSection, QStringLiteral("COUNT")).value_or(QString()).toInt();
    DateMaskList list;
    for (int i = 1; i <= count; ++i) {
        const QString mask = doc.value(kMaskSection, QStringLiteral("H%1").arg(i)).value_or(QString());
        if (!mask.isEmpty())
            list.add(mask);
    }
    return list;
}

void saveDateMasks(const QString& iniFile, const DateMaskList& list) {
    foundation::settings::IniFile(iniFile).update([&](foundation::settings::IniDocument& doc) {
        doc.eraseSection(kMaskSection);
        doc.setValue(kMaskSection, QStringLiteral("COUNT"), QString::number(list.masks().size()));
        for (qsizetype i = 0; i < list.masks().size(); ++i)
            doc.setValue(kMaskSection, QStringLiteral("H%1").arg(i + 1), list.masks().at(i));
    });
}

QString dateMaskPreview(const QString& mask, std::int32_t secs) {
    return foundation::time::formatDateMask(mask.isEmpty() ? QString::fromLatin1(kStandardPreviewMask) : mask,
                                            secs);
}

}  // namespace diagrams
