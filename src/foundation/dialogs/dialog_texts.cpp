/*
 * Hangs a translator on a form: creates the wizard for it and calls Loaded at once.
 */
#include "foundation/dialogs/dialog_texts.h"

#include "foundation/text/ui/language_wizard.h"

#include <QWidget>

namespace foundation::dialogs {

void attachFormTranslator(QWidget* form, const QString& formClass) {
    auto* wizard = new text::ui::TLanguageWizard(form, formClass);
    wizard->Loaded();
}

}  // namespace foundation::dialogs
