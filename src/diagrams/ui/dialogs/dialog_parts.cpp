/*
 * Builds named labels and buttons, and from them the closing button row, so that object name, text
 * and minimum size are set in one place. Texts are read as UTF-8, names as Latin-1.
 */
#include "diagrams/ui/dialogs/dialog_parts.h"

#include "foundation/dialogs/flat_bit_btn.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>

namespace diagrams::ui {

namespace fd = foundation::dialogs;

QLabel* namedLabel(const char* name, const char* text, QWidget* parent) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

fd::TFlatBitBtn* namedButton(const char* name, const char* text, QWidget* parent) {
    auto* button = new fd::TFlatBitBtn(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(QString::fromUtf8(text));
    button->setMinimumSize(90, 28);
    return button;
}

QHBoxLayout* okCancelHelpRow(QDialog& dialog, const ButtonNames& names, const std::function<void()>& onOk) {
    fd::TFlatBitBtn* ok = namedButton(names.ok, names.okText, &dialog);
    ok->SetDefault(true);
    // The function is copied into the button, as onOk may be gone long before the click. The
    // dialog is held by reference below, which works because it is the parent of the buttons.
    ok->OnClick = [onOk](fd::TFlatBitBtn&) { onOk(); };
    fd::TFlatBitBtn* cancel = namedButton(names.cancel, "&Abbrechen", &dialog);
    cancel->SetCancel(true);
    cancel->OnClick = [&dialog](fd::TFlatBitBtn&) { dialog.reject(); };
    fd::TFlatBitBtn* help = namedButton(names.help, "&Hilfe", &dialog);
    help->SetKind(fd::TBitBtnWithColorKind::bkHelp);
    // The row has no parent yet; the caller has to add it to a layout.
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (fd::TFlatBitBtn* b : {ok, cancel, help})
        row->addWidget(b);
    return row;
}

}  // namespace diagrams::ui
