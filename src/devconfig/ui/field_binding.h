#pragma once
// Fields bound to the working image: one row per text field with its accessor pair, its text form,
// its check and its flag rule. Filling walks the rows and writes the texts; leaving a field runs its
// row: a refused text stays refused in the field, an accepted one is written only when it differs
// from the image, and then the rule's flags are set; the field then shows the value in its text form.

#include "foundation/dialogs/validate_edit.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace logger::images {
class TIxon200;
}

namespace devconfig::ui {

using logger::images::TIxon200;

enum class FlagRule { Config, ConfigAndName };

// The result of storing one field's text.
enum class StoreResult { Refused, Unchanged, Written };

class FieldRows {
public:
    // image: the working image, or none while no device is loaded (every input is then accepted).
    // changed: the flags to set for a written field.
    FieldRows(std::function<TIxon200*()> image, std::function<void(FlagRule)> changed);

    // A row over a value of type T: get and set are the accessor pair, show its text form, check the
    // validator (nothing: refused).
    template <typename T>
    void add(foundation::dialogs::TValidateEdit* edit, std::function<T(const TIxon200&)> get,
             std::function<void(TIxon200&, T)> set, std::function<QString(T)> show,
             std::function<std::optional<T>(const QString&)> check, FlagRule rule = FlagRule::Config) {
        Row row;
        row.edit = edit;
        row.rule = rule;
        row.read = [get, show](const TIxon200& image) { return show(get(image)); };
        row.store = [get, set, check](TIxon200& image, const QString& text) {
            const std::optional<T> value = check(text);
            if (!value)
                return StoreResult::Refused;
            if (*value == get(image))
                return StoreResult::Unchanged;
            set(image, *value);
            return StoreResult::Written;
        };
        hook(row);
        rows_.push_back(std::move(row));
    }

    // Writes every row's text from the image.
    void fill() const;
    // Runs the row of edit on text as leaving the field does.
    StoreResult store(foundation::dialogs::TValidateEdit* edit, const QString& text);

private:
    struct Row {
        foundation::dialogs::TValidateEdit* edit = nullptr;
        FlagRule rule = FlagRule::Config;
        std::function<QString(const TIxon200&)> read;
        std::function<StoreResult(TIxon200&, const QString&)> store;
    };
    void hook(const Row& row);

    std::function<TIxon200*()> image_;
    std::function<void(FlagRule)> changed_;
    std::vector<Row> rows_;
};

}  // namespace devconfig::ui
