/*
 * Turns the texts of a report layout into catalogue entries, each with its area and owner class.
 */
#include "reports/print/ui/form_registration.h"

namespace reports::print {

std::vector<foundation::text::ui::CollectedText> reportCatalogueTexts(const QString& area,
                                                                      const QString& ownerClass,
                                                                      form::FormReport& report) {
    std::vector<foundation::text::ui::CollectedText> out;
    // Bound by value, so changing the line breaks works on a copy of the pair.
    for (auto [key, text] : form::reportTexts(ownerClass, report)) {
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        out.push_back({area, ownerClass, key, text});
    }
    return out;
}

}  // namespace reports::print
