#pragma once
// Parts the diagram dialogs share: labels and buttons made with the object name the text catalogue
// knows them by, and the row of OK, Cancel and help buttons at a dialog's foot.

#include <functional>

class QDialog;
class QHBoxLayout;
class QLabel;
class QWidget;

namespace foundation::dialogs {
class TFlatBitBtn;
}

namespace diagrams::ui {

QLabel* namedLabel(const char* name, const char* text, QWidget* parent);
// A button of at least 90 x 28.
foundation::dialogs::TFlatBitBtn* namedButton(const char* name, const char* text, QWidget* parent);

struct ButtonNames {
    const char* ok;
    const char* okText;
    const char* cancel;
    const char* help;
};
// Right-aligned: the default OK button running onOk, Cancel rejecting the dialog, help.
QHBoxLayout* okCancelHelpRow(QDialog& dialog, const ButtonNames& names, const std::function<void()>& onOk);

}  // namespace diagrams::ui
