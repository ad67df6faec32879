// TfrmFormulaEntry: choosing a number, validating the formula and storing it in the set-up.

#include "foundation/dialogs/message_box.h"
#include "foundation/text/lang.h"
#include "foundation/time/markers.h"
#include "logger/setup/darudezo.h"
#include "logger/setup/unit_table.h"
#include "measuring/formula/compiler.h"
#include "measuring/formula/entry_rules.h"
#include "measuring/line/dline.h"
#include "measuring/list/multi_line.h"
#include "measuring/ui/formula/formula_entry.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>

namespace measuring::formula::ui {

namespace {

using foundation::time::kNoValue;
namespace cf = logger::setup::channel_field;

// Scaling written with each compiled formula, also over an existing record. rewriteRecord keeps
// the record's own scaling instead.
constexpr double kScaleLow = 0.0;
constexpr double kScaleHigh = 1.0;

}  // namespace

// Fills the fields from the record of number n, or empties them when there is none. It does not
// validate what was in the fields before. Code that changes the shown record from elsewhere must
// set shownNumber_ to 0 first, otherwise the early return keeps the old contents.
void TfrmFormulaEntry::ChooseNumber(int n) {
    if (n == shownNumber_) {
        return;
    }
    shownNumber_ = n;
    showing_ = true;
    {
        // When called by code rather than by the spin box, setValue would otherwise come back here
        // through valueChanged.
        const QSignalBlocker quiet(number_);
        number_->setValue(n);
    }
    const logger::setup::TKanalRecord* record = currentRecord();
    if (record != nullptr) {
        formula_->setText(record->formula());
        description_->setText(record->description());
        name_->setText(record->shortName());
        lower_ = record->lowerLimit();
        upper_ = record->upperLimit();
        showUnit(record->unitIndex());
        const line::TDLine* line = currentLine();
        // The suppression is read from the line, as it is not taken from the record. A 0 there, or
        // a missing line, shows as 1, the spin box's lowest value.
        suppression_->setValue(line != nullptr ? std::max<int>(line->composition().FormelVerzoegerung, 1) : 1);
    } else {
        formula_->clear();
        description_->clear();
        name_->clear();
        lower_ = kNoValue;
        upper_ = kNoValue;
        showUnit(-1);
        suppression_->setValue(1);
    }
    showLimits();
    showing_ = false;
    markFormulaChanged(false);
    // Must follow markFormulaChanged, which leaves the button alone when it clears the mark.
    enableSave(record != nullptr && !name_->text().isEmpty());
}

// Sorts into three cases: a record whose formula is unchanged is rewritten without compiling, a
// new or different formula goes through compileAndStore, and an unused number with an empty field
// is accepted as it is. On refusal the fields, the red text and the disabled save button stay.
bool TfrmFormulaEntry::Validate() {
    accepted_ = false;
    shownNumber_ = number();
    logger::setup::TKanalRecord* record = currentRecord();
    if (record != nullptr) {
        // Emptying the formula field does not delete a formula. The record's values come back into
        // the fields, and the comparison below then finds the formula unchanged.
        if (formula_->text().isEmpty()) {
            showing_ = true;
            formula_->setText(record->formula());
            description_->setText(record->description());
            name_->setText(record->shortName());
            showUnit(record->unitIndex());
            lower_ = record->lowerLimit();
            upper_ = record->upperLimit();
            showing_ = false;
        }
        // Both sides pass through comparableFormula, so the comparison is between normalised texts
        // and not between the raw ones.
        if (comparableFormula(record->formula()) == comparableFormula(formula_->text())) {
            // Only name, description, unit or limits may have changed: nothing to compile.
            const std::optional<QString> stored = storedFormula(formula_->text());
            if (!stored) {
                refuseLongFormula();
                return false;
            }
            formula_->setText(*stored);
            rewriteRecord(*record, *stored);
            refreshAfterChange();
            accepted_ = true;
        } else {
            accepted_ = compileAndStore(record);
        }
    } else if (!formula_->text().isEmpty()) {
        accepted_ = compileAndStore(nullptr);
    } else {
        accepted_ = true;  // an unused number without a formula: nothing is made
    }
    if (accepted_) {
        showLimits();
        markFormulaChanged(false);
        // The record is looked up again because the pointer from the start is null when the
        // formula has just been created.
        enableSave(currentRecord() != nullptr && !name_->text().isEmpty());
    }
    return accepted_;
}

// The record again with its own device, channel, unit text, scaling and sensor, and the window's
// formula, description, name, limits and unit.
void TfrmFormulaEntry::rewriteRecord(logger::setup::TKanalRecord& record, const QString& formula) {
    parts_.setup->AddToKanalListe(record.device(), record.channel(), record.sensorIndex(), chosenUnit(),
                                  record.get<double>(cf::kScale1), record.get<double>(cf::kScale2), lower_,
                                  upper_, record.u8(cf::kFlag50), name_->text(), record.text(cf::kUnitText, 5),
                                  description_->text(), formula, record.channelMode());
}

// A trial run only: the compiled expression is released at once, since the set-up stores the text.
// It needs a current set_.table, so buildTable must have run after the last change to lines or
// variables. Errors reach the user through the context's sink.
bool TfrmFormulaEntry::compiles(const QString& formula) {
    CompiledPtr compiled;
    CompileExpression(set_.context, formula, set_.table, compiled);
    const bool ok = compiled != nullptr;
    KillExpression(compiled);
    return ok;
}

// Takes null for a number without a record. Compiling comes before AddToKanalListe, so a faulty
// formula never reaches the set-up.
bool TfrmFormulaEntry::compileAndStore(logger::setup::TKanalRecord* record) {
    const std::optional<QString> stored = storedFormula(formula_->text());
    if (!stored) {
        refuseLongFormula();
        return false;
    }
    // The field shows exactly the text that is compiled and stored, so a reported position refers
    // to what the user sees.
    formula_->setText(*stored);
    if (!compiles(*stored)) {
        return false;  // the error window shows where; the record stays as it was
    }
    const auto channel = static_cast<std::int16_t>(-number());
    parts_.setup->AddToKanalListe(kFormulaDevice, channel, kFormulaSensor, chosenUnit(), kScaleLow, kScaleHigh,
                                  lower_, upper_, 0, name_->text(), QString(), description_->text(), *stored, 0);
    if (record != nullptr) {
        // Its stored values were computed with the old formula.
        if (line::TDLine* line = currentLine()) {
            // Set before refreshAfterChange, whose calcAllNewFormulas call comes later. A new
            // formula skips this, having no earlier values.
            line->formula().FormulaToCompile = 1;
        }
    }
    refreshAfterChange();
    return true;
}

// Only informs the user; callers return without storing, so the typed text can be shortened. The
// number in the message is kFormulaBodyLength.
void TfrmFormulaEntry::refuseLongFormula() {
    namespace fd = foundation::dialogs;
    const QString text = foundation::text::GetText(0, QStringLiteral("StResFormulaTooLong"));
    fd::ShowMessageBox(text.arg(kFormulaBodyLength), fd::mt::Warning, fd::mb::OK, true, 0);
}

}  // namespace measuring::formula::ui
