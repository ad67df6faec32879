/*
 * Runs the rows against whatever image the image function returns at that moment, so leaving a
 * field and calling store directly take the same path and a replaced image needs no new binding.
 */
#include "devconfig/ui/field_binding.h"

namespace devconfig::ui {

FieldRows::FieldRows(std::function<TIxon200*()> image, std::function<void(FlagRule)> changed)
    : image_(std::move(image)), changed_(std::move(changed)) {}

void FieldRows::hook(const Row& row) {
    // The handler captures the edit, not the row, because add moves the row into rows_ afterwards.
    // It also holds this, so the FieldRows object must stay where it is.
    auto* edit = row.edit;
    edit->setOnValidate(
        [this, edit](QObject*, bool& valid) { valid = store(edit, edit->text()) != StoreResult::Refused; });
}

void FieldRows::fill() const {
    const TIxon200* image = image_();
    if (!image)
        return;
    for (const Row& row : rows_)
        row.edit->setText(row.read(*image));
}

StoreResult FieldRows::store(foundation::dialogs::TValidateEdit* edit, const QString& text) {
    TIxon200* image = image_();
    if (!image)
        return StoreResult::Unchanged;
    for (const Row& row : rows_) {
        if (row.edit != edit)
            continue;
        const StoreResult result = row.store(*image, text);
        if (result == StoreResult::Written)
            changed_(row.rule);
        // An accepted text is shown again in the row's own form (numbers with two decimals).
        if (result != StoreResult::Refused)
            row.edit->setText(row.read(*image));
        return result;
    }
    return StoreResult::Unchanged;
}

}  // namespace devconfig::ui
