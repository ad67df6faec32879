#pragma once
// The user's list of date/time masks for the time axis labels, kept in the settings section
// [DATETIMEFORMAT] as COUNT and H1..H<COUNT>. The list is sorted without regard to case and holds
// each mask once (a mask that differs only in case counts as the same). No window here.

#include <QString>
#include <QStringList>

#include <cstdint>

namespace diagrams {

class DateMaskList {
public:
    // False when the mask (or one differing only in case) is there already; the order stays.
    bool add(const QString& mask);
    // False when the mask is not in the list.
    bool remove(const QString& mask);
    // The position of the mask, or -1.
    int indexOf(const QString& mask) const;
    const QStringList& masks() const { return masks_; }

private:
    QStringList masks_;
};

// Reads H1..H<COUNT> of [DATETIMEFORMAT] in the INI file; empty values are skipped.
DateMaskList loadDateMasks(const QString& iniFile);
// Replaces the section in one write: COUNT and H1 upwards in the list's order.
void saveDateMasks(const QString& iniFile, const DateMaskList& list);

// The preview of a mask at a second of the system time scale; an empty mask shows the standard one.
QString dateMaskPreview(const QString& mask, std::int32_t secs);
inline constexpr auto kStandardPreviewMask = "dd.mm.yyy hh:nn:ss";

}  // namespace diagrams
