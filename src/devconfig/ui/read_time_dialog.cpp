/*
 * A modal dialog that asks for the start time of a read-out and whether to determine events. It
 * opens with the stored settings, and only its Weiter button writes them back. The check box for
 * the start time decides both whether the picker can be used and whether its time is returned.
 * askReadOutStartTime runs the whole exchange and can put a newer time into the picker first.
 */
#include "devconfig/ui/read_time_dialog.h"

#include "devconfig/connection_settings.h"
#include "foundation/controls/named_widget.h"
#include "foundation/dialogs/null_picker.h"
#include "foundation/text/ui/language_wizard.h"
#include "foundation/time/rlm.h"
#include "foundation/time/time_scale.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

namespace devconfig::ui {

using foundation::controls::named;

TfrmZeiteingabe::TfrmZeiteingabe(std::int32_t now, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmZeiteingabe"));
    setWindowTitle(QStringLiteral("Zeiteingabe"));
    const ReadTimeSettings stored = readReadTimeSettings(now);
    auto* top = new QVBoxLayout(this);
    events_ = named(new QCheckBox(QStringLiteral("Ereignisse beim Auslesen ermitteln"), this), "cbEvents");
    useTime_ =
        named(new QCheckBox(QStringLiteral("Zeit für die Speicherbfrage benutzen"), this), "cbUseTime");
    picker_ = named(new foundation::dialogs::TVNRLMDateTimePicker(this), "dtpStart");
    top->addWidget(events_);
    top->addWidget(useTime_);
    auto* row = new QHBoxLayout;
    row->addWidget(named(new QLabel(QStringLiteral("Start der Speicherung:"), this), "lblStart"));
    row->addWidget(picker_, 1);
    top->addLayout(row);
    auto* bar = new QHBoxLayout;
    bar->addStretch();
    auto* next = named(new QPushButton(QStringLiteral("Weiter"), this), "Button1");
    auto* cancel = named(new QPushButton(QStringLiteral("Abbruch"), this), "Button2");
    bar->addWidget(next);
    bar->addWidget(cancel);
    top->addLayout(bar);
    next->setDefault(true);

    events_->setChecked(stored.events);
    useTime_->setChecked(stored.useStartTime);
    picker_->SetRLMTime(stored.readTime);
    // Needed here because setChecked does not emit clicked, the signal connected below; without
    // this call the picker would not match the restored check box.
    SwitchCheckbox();

    connect(useTime_, &QCheckBox::clicked, this, [this] { SwitchCheckbox(); });
    connect(next, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* wizard = new foundation::text::ui::TLanguageWizard(this, QStringLiteral("TfrmZeiteingabe"));
    wizard->Loaded();
}

void TfrmZeiteingabe::SwitchCheckbox() {
    const bool on = useTime_->isChecked();
    picker_->setEnabled(on);
    QPalette palette = picker_->palette();
    // The unused picker takes the window's background colour, so it looks inactive as well as
    // being disabled.
    palette.setColor(QPalette::Base, on ? QColor(Qt::white) : palette.color(QPalette::Window));
    picker_->setPalette(palette);
}

void TfrmZeiteingabe::Button1Click() {
    // The picker's time is stored even with the check box off, so it is there again when the user
    // turns the start time on later.
    writeReadTimeSettings({useTime_->isChecked(), events_->isChecked(), picker_->RLMTime()});
    accept();
}

std::int32_t TfrmZeiteingabe::GetReadTime() const {
    return useTime_->isChecked() ? picker_->RLMTime() : foundation::time::kInvalidTime;
}

void TfrmZeiteingabe::SetReadTime(std::int32_t seconds) {
    picker_->SetRLMTime(seconds);
}

std::optional<std::int32_t> askReadOutStartTime(std::int32_t latestRead) {
    TfrmZeiteingabe dialog(foundation::time::rlm().GetMomentanesDatum(), QApplication::activeWindow());
    // Replaces only the stored time, not the check boxes. With the start time switched off, the
    // dialog therefore still returns the marker, whatever latestRead was.
    if (latestRead != foundation::time::kInvalidTime)
        dialog.SetReadTime(latestRead);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.GetReadTime();
}

}  // namespace devconfig::ui
