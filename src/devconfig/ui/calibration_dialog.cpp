/*
 * Asks for two calibration words in a small modal dialog that is built in code.
 * askCalibrationWords presets both words, runs the dialog and hands back the stored words after
 * OK. Each edit's validate handler passes its text to the matching take method, which replaces the
 * word only when the text is acceptable. The result is read from those words and not from the
 * edits, so a refused text does not reach the caller.
 */
#include "devconfig/ui/calibration_dialog.h"

#include "devconfig/field_rules.h"
#include "foundation/controls/named_widget.h"
#include "foundation/dialogs/validate_edit.h"
#include "foundation/text/ui/language_wizard.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace devconfig::ui {

using foundation::controls::named;
using foundation::dialogs::TValidateEdit;

namespace {

// The return value becomes the edit's valid flag, so the parsed word is copied out only on
// success.
bool takeWord(const QString& text, std::uint16_t& word) {
    const std::optional<std::uint16_t> value = PruefeWord(text);
    if (!value)
        return false;
    word = *value;
    return true;
}

}  // namespace

Tfrmc12c76::Tfrmc12c76(QWidget* parent)
    : QDialog(parent), edC12_(new TValidateEdit(this)), edC76_(new TValidateEdit(this)) {
    setObjectName(QStringLiteral("frmc12c76"));
    setWindowTitle(QStringLiteral("C12/C76-Werte für TFF-Sensor:"));
    auto* top = new QVBoxLayout(this);
    auto* group = named(new QGroupBox(QStringLiteral("Eichwerte:"), this), "GroupBox1");
    auto* form = new QFormLayout(group);
    form->addRow(named(new QLabel(QStringLiteral("C12-Wert"), group), "Label1"), named(edC12_, "edC12"));
    form->addRow(named(new QLabel(QStringLiteral("C76-Wert"), group), "Label2"), named(edC76_, "edC76"));
    top->addWidget(group);
    auto* bar = new QHBoxLayout;
    bar->addStretch();
    auto* ok = named(new QPushButton(QStringLiteral("&Ok"), this), "BitBtn1");
    auto* cancel = named(new QPushButton(QStringLiteral("&Abbrechen"), this), "BitBtn2");
    bar->addWidget(ok);
    bar->addWidget(cancel);
    top->addLayout(bar);
    ok->setDefault(true);
    edC12_->setOnValidate([this](QObject*, bool& valid) { valid = takeC12Text(edC12_->text()); });
    edC76_->setOnValidate([this](QObject*, bool& valid) { valid = takeC76Text(edC76_->text()); });
    // A text still being typed is checked before the dialog closes with OK.
    connect(ok, &QPushButton::clicked, this, [this] {
        // The && stops at the first refusal: a bad C12 text keeps the dialog open, and C76 is not
        // asked until C12 passes.
        if (edC12_->leave() && edC76_->leave())
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* wizard = new foundation::text::ui::TLanguageWizard(this, QStringLiteral("Tfrmc12c76"));
    wizard->Loaded();
}

// Sets word and text together, so that OK without any typing returns the preset.
void Tfrmc12c76::setC12Value(std::uint16_t word) {
    c12_ = word;
    edC12_->setText(QString::number(word));
}

void Tfrmc12c76::setC76Value(std::uint16_t word) {
    c76_ = word;
    edC76_->setText(QString::number(word));
}

bool Tfrmc12c76::takeC12Text(const QString& text) {
    return takeWord(text, c12_);
}

bool Tfrmc12c76::takeC76Text(const QString& text) {
    return takeWord(text, c76_);
}

std::optional<std::pair<std::uint16_t, std::uint16_t>> askCalibrationWords(int /*channel*/, std::uint16_t c12,
                                                                           std::uint16_t c76) {
    Tfrmc12c76 dialog(QApplication::activeWindow());
    dialog.setC12Value(c12);
    dialog.setC76Value(c76);
    // Cancel and Escape give no words at all, which lets the caller tell them from OK with
    // unchanged values.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return std::pair{dialog.getC12Value(), dialog.getC76Value()};
}

}  // namespace devconfig::ui
