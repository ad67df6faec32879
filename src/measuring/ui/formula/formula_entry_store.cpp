// TfrmFormulaEntry: the formula store, the variables editor and the humidity formula lines.

#include "foundation/dialogs/message_box.h"
#include "foundation/text/lang.h"
#include "foundation/time/markers.h"
#include "logger/setup/darudezo.h"
#include "logger/setup/unit_table.h"
#include "measuring/formula/entry_rules.h"
#include "measuring/ui/formula/formel_load.h"
#include "measuring/ui/formula/formula_entry.h"
#include "measuring/ui/formula/sonder_formeln.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

namespace measuring::formula::ui {

namespace {

namespace fd = foundation::dialogs;
using foundation::time::kNoValue;

// Longest description and formula text handed to the store. Both entry fields have the same limit,
// so the cut only takes effect if a field is ever made longer.
constexpr int kStoredText = 50;

}  // namespace

// Loads into the number currently chosen and changes only the fields. Neither the set-up nor the
// line is touched until Validate accepts the formula.
void TfrmFormulaEntry::LoadClick() {
    const logger::setup::TEinheitDat* units = parts_.units;
    TFrmFormelLoad window(*parts_.store, [units](std::int32_t unit) { return units->RTEinheitDat(unit); }, this);
    if (window.exec() != QDialog::Accepted) {
        return;
    }
    const TFormelRecord record = window.getAktFormel();
    // Tested before any field is filled, so a refused formula leaves the window as it was.
    if (!storedFormula(record.formula())) {
        refuseLongFormula();
        return;
    }
    // Without this flag, setting the suppression below would write it into the live line of the
    // current number at once.
    showing_ = true;
    formula_->setText(record.formula());
    description_->setText(record.description());
    name_->setText(record.name());
    showUnit(record.unit());
    lower_ = record.lowerLimit();
    upper_ = record.upperLimit();
    // Brings a stored value into the spin box's range: 0 becomes 1 and 250 becomes 100.
    suppression_->setValue(std::clamp<int>(record.suppression(), 1, 100));
    showing_ = false;
    showLimits();
    // The loaded formula counts as changed: it turns red and cannot be saved until the window has
    // taken it.
    markFormulaChanged(true);
}

// The limits come from lower_ and upper_, the last accepted values, so a refused text still
// standing in a limit field is not saved.
void TfrmFormulaEntry::SaveClick() {
    TFormelRecord fields;
    fields.setName(name_->text());
    fields.setDescription(description_->text().left(kStoredText));
    fields.setFormula(formula_->text().left(kStoredText));
    fields.setUnit(chosenUnit());
    fields.setUpperLimit(upper_);
    fields.setLowerLimit(lower_);
    fields.setSuppression(suppression_->value());
    // Handed to SaveFormula for the question about an existing name; any answer other than Yes
    // counts as no.
    const auto ask = [](const QString& name) {
        const QString text = foundation::text::GetText(1225, QStringLiteral("StResFormulaNameExists"));
        return fd::ShowMessageBox(text.arg(name), fd::mt::Warning, fd::mb::Yes | fd::mb::No, true, 0) ==
               fd::mr::Yes;
    };
    if (parts_.store->SaveFormula(fields, ask) == TFormelDat::SaveResult::Failed) {
        fd::ShowMessageBox(parts_.store->lastError(), fd::mt::Error, fd::mb::OK, true, 0);
    }
}

void TfrmFormulaEntry::VariablesClick() {
    // The button is disabled without the hook, but the method is public and calling an empty
    // std::function would throw.
    if (!parts_.editVariables) {
        return;
    }
    // The table goes in by reference, so the editor can change or replace it. It is built again
    // afterwards in any case, once the lines have been made.
    parts_.editVariables(this, set_.table);
    parts_.setup->createLines();
    buildTable();
    restartMeasuring();
    fillVariables();
}

void TfrmFormulaEntry::HumidityClick() {
    TfrmSonderFormeln dialog(*parts_.lines, this);
    lineselect::LineList checked;
    dialog.SetLineList(&checked);
    // The callback can run while the dialog is still open. Capturing this is sound because the
    // dialog lives only inside this method.
    dialog.SetCreateFormulas([this](const QString& humidity, const QString& temperature,
                                    const QString& description, const QString& name, int kind) {
        CreateHumFormulars(humidity, temperature, description, name, kind);
    });
    dialog.exec();
}

// Text, length and compilation are checked before a number is taken, so a refusal at any of these
// points leaves the set-up unchanged. A passing formula gets a record of its own instead of
// replacing the one shown.
void TfrmFormulaEntry::CreateHumFormulars(const QString& humidity, const QString& temperature,
                                          const QString& description, const QString& name, int kind) {
    const QString text = humidityFormula(humidity, temperature, kind);
    if (text.isEmpty()) {
        return;
    }
    const std::optional<QString> stored = storedFormula(text);
    if (!stored) {
        refuseLongFormula();
        return;
    }
    if (!compiles(*stored)) {
        return;
    }
    const std::int16_t channel = parts_.setup->FindeErsteFormelNummer();
    parts_.setup->AddToKanalListe(kFormulaDevice, channel, kFormulaSensor,
                                  parts_.units->RtWelches(humidityUnit(kind)), 0.0, 1.0, kNoValue, kNoValue, 0,
                                  name, QString(), description, *stored, 0);
    // The old table goes before the lines are made again; buildTable below creates its successor.
    KillVarTab(set_.table);
    parts_.setup->createLines();
    if (const auto& calculate = services().formulas.calcAllNewFormulas) {
        calculate();
    }
    buildTable();
    restartMeasuring();
    fillVariables();
    // The new formula may have landed on the number already shown. With unused number 3 on display
    // and channel -3 assigned, ChooseNumber(3) would otherwise return early and leave the fields
    // blank.
    shownNumber_ = 0;
    ChooseNumber(-channel);
}

}  // namespace measuring::formula::ui
