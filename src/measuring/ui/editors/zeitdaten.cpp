/*
 * Lets the user enter a start and an end time in two fields that the caller sets before showing
 * the dialog and reads after it closes.
 */
#include "measuring/ui/editors/zeitdaten.h"

#include "foundation/dialogs/time_spin_edits.h"
#include "foundation/text/ui/form_registry.h"
#include "foundation/text/ui/language_wizard.h"
#include "measuring/ui/editors/editor_widgets.h"

#include <QFormLayout>
#include <QLabel>

VRG_REGISTER_FORM("measuring", measuring::editors::TfrmZeitdaten)

namespace measuring::editors {

namespace {}  // namespace

TfrmZeitdaten::TfrmZeitdaten(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmZeitdaten"));
    setWindowTitle(QStringLiteral("Zeitdaten eingeben"));
    setModal(true);
    start_ = namedTimeEdit("StartZeit");
    end_ = namedTimeEdit("EndeZeit");

    auto* form = new QFormLayout;
    form->addRow(namedLabel("Label1", QStringLiteral("Startzeit:")), start_);
    form->addRow(namedLabel("Label2", QStringLiteral("Endezeit:")), end_);
    layOutWithOkCancel(this, form);

    // Comes after the layout, so every labelled widget is already a child of the dialog when the
    // wizard runs.
    auto* wizard = new foundation::text::ui::TLanguageWizard(this, QStringLiteral("TfrmZeitdaten"));
    wizard->Loaded();
}

void TfrmZeitdaten::setStart(std::int32_t time) {
    start_->setValue(time);
}

// Reads the field as it stands, however the dialog was closed; a caller that honours Cancel must
// look at the dialog's result first.
std::int32_t TfrmZeitdaten::getStart() const {
    return start_->Value();
}

void TfrmZeitdaten::SetEnde(std::int32_t time) {
    end_->setValue(time);
}

std::int32_t TfrmZeitdaten::getEnde() const {
    return end_->Value();
}

}  // namespace measuring::editors
