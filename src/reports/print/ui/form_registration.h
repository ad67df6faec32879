#pragma once
// Form reports register their layouts for the developer command "mklswitch-collect", which adds the
// memo texts (under the keys the report iterator reads) to the catalogue source:
//
//     // beside the form that shows the report:
//     VRG_REGISTER_FORM_REPORT("reports", "TfrmMKTReport", makeMktReportLayout)
//
// area names the catalogue source (data/catalogue/<area>.tsv); the factory returns the layout as a
// std::unique_ptr<form::FormReport>.

#include "foundation/text/ui/form_collector.h"
#include "reports/print/form/form_translation.h"

#include <memory>

namespace reports::print {

// The collected texts of one report layout (German, line breaks as "\n").
std::vector<foundation::text::ui::CollectedText> reportCatalogueTexts(const QString& area,
                                                                      const QString& ownerClass,
                                                                      form::FormReport& report);

}  // namespace reports::print

#define VRG_REGISTER_FORM_REPORT_NAME2(n) vrgRegisteredFormReport_##n
#define VRG_REGISTER_FORM_REPORT_NAME(n) VRG_REGISTER_FORM_REPORT_NAME2(n)
#define VRG_REGISTER_FORM_REPORT(area, ownerClass, factory)                                                  \
    namespace {                                                                                              \
    [[maybe_unused]] const bool VRG_REGISTER_FORM_REPORT_NAME(__COUNTER__) =                                 \
        (::foundation::text::ui::registerTextSource([] {                                                     \
             const std::unique_ptr<::reports::print::form::FormReport> report = factory();                   \
             return ::reports::print::reportCatalogueTexts(QStringLiteral(area), QStringLiteral(ownerClass), \
                                                           *report);                                         \
         }),                                                                                                 \
         true);                                                                                              \
    }
