/*
 * Keeps one process-wide list of form factories, created on first use, so registrations made
 * during static initialisation find it whatever their order.
 */
#include "foundation/text/ui/form_registry.h"

namespace foundation::text::ui {
namespace {
std::vector<RegisteredForm>& forms() {
    static std::vector<RegisteredForm> list;
    return list;
}
}  // namespace

void registerForm(const QString& area, std::function<QWidget*()> create) {
    forms().push_back({area, std::move(create)});
}

const std::vector<RegisteredForm>& registeredForms() {
    return forms();
}

}  // namespace foundation::text::ui
