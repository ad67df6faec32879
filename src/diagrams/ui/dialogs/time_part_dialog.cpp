/*
 * Asks for a start and an end time with two linked date-time edits. The dialog keeps no times of
 * its own: setters, getters and bounds go straight to the edits, so the getters must be called
 * while the dialog object still exists.
 */
#include "diagrams/ui/dialogs/time_part_dialog.h"

#include "diagrams/ui/dialogs/dialog_parts.h"
#include "foundation/dialogs/dialog_texts.h"
#include "foundation/dialogs/time_spin_edits.h"
#include "foundation/text/ui/form_registry.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

VRG_REGISTER_FORM("diagrams", diagrams::ui::TfrmGetTimePart)

namespace diagrams::ui {

namespace {

namespace fd = foundation::dialogs;

constexpr int kTimeTextLength = 19;

// Gives both edits the same full range, which BoundTimeLow and BoundTimeHigh can later change on
// one side each. Loaded is called last, after range, text length and start value are set.
fd::TDateTimeSpinEdit* timeEdit(const char* name, QWidget* parent) {
    auto* edit = new fd::TDateTimeSpinEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMinValue(TfrmGetTimePart::kLowestTime);
    edit->setMaxValue(TfrmGetTimePart::kHighestTime);
    edit->setMaxLength(kTimeTextLength);
    edit->setStartvalue(0);
    edit->Loaded();
    return edit;
}

}  // namespace

TfrmGetTimePart::TfrmGetTimePart(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmGetTimePart"));
    setWindowTitle(QStringLiteral("Zeitauswahl für Teilmessung speichern..."));
    setProperty("HelpContext", kHelpContext);
    setModal(true);
    TimeLow = timeEdit("TimeLow", this);
    TimeHigh = timeEdit("TimeHigh", this);
    // The link needs both directions and both edits, so it follows their creation: the start knows
    // its upper partner and the end its lower one.
    TimeLow->setUpperEdit(TimeHigh);
    TimeHigh->setLowerEdit(TimeLow);
    // Nothing reads it: the part always holds every line.
    ActuelDia = new QCheckBox(QStringLiteral("Nur Kanäle des gewählten Diagramms"), this);
    ActuelDia->setObjectName(QStringLiteral("ActuelDia"));
    ActuelDia->setChecked(true);
    ActuelDia->setVisible(false);

    auto* fields = new QFormLayout;
    fields->addRow(namedLabel("Label3", "Speichern von:", this));
    fields->addRow(namedLabel("Label1", "Von:", this), TimeLow);
    fields->addRow(namedLabel("Label2", "Bis:", this), TimeHigh);
    // OK accepts without a check of its own; the order of the two times rests on the linked edits.
    QHBoxLayout* buttons =
        okCancelHelpRow(*this, {"OkBtn", "&Ok", "CancelBtn", "HelpBtn"}, [this] { accept(); });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    fd::attachFormTranslator(this, QStringLiteral("TfrmGetTimePart"));
}

std::int32_t TfrmGetTimePart::getTimeLow() const {
    return TimeLow->GetValue();
}

std::int32_t TfrmGetTimePart::getTimeHigh() const {
    return TimeHigh->GetValue();
}

void TfrmGetTimePart::setTimeLow(std::int32_t time) {
    TimeLow->setValue(time);
}

void TfrmGetTimePart::setTimeHigh(std::int32_t time) {
    TimeHigh->setValue(time);
}

// Changes the start's minimum alone. After BoundTimeLow(1000) the end's own minimum is still
// kLowestTime, and only the partner rule ties it to the start.
void TfrmGetTimePart::BoundTimeLow(std::int32_t time) {
    TimeLow->setMinValue(time);
}

// The counterpart for the end: the start's own maximum stays at kHighestTime.
void TfrmGetTimePart::BoundTimeHigh(std::int32_t time) {
    TimeHigh->setMaxValue(time);
}

}  // namespace diagrams::ui
