/*
 * Lets the user choose how measured data is saved: never, after a number of cycles, or in
 * time-related files. The dialog works on settings_, a copy of the saved values, and each accepted
 * choice is written at once by writeSettings, not first on OK. OK then commits the draft, while
 * cancelling discards it and reads the program's values again. SetSave is the one place that
 * brings the buttons, the cycle field and the mode into step. The time-related choice takes a
 * detour through a queued call, because another dialog has to answer first.
 */
#include "devconfig/ui/cycle_dialog.h"

#include "foundation/controls/named_widget.h"
#include "foundation/dialogs/help_topic.h"
#include "foundation/dialogs/message_box.h"
#include "foundation/settings/accessors.h"
#include "foundation/settings/ini_document.h"
#include "foundation/text/ui/language_wizard.h"
#include "logger/setup/cycle_settings.h"
#include "logger/tables/systemtabelle.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace devconfig::ui {

using foundation::controls::named;

namespace {

constexpr std::int32_t kCycleHelpContext = 16000;
// 24 * 60 * 60 seconds, one day.
constexpr int kLongestCycleSeconds = 86400;

// The field's look for "enabled and white" or "disabled and grey", in or out of the tab order.
void setFieldActive(QLineEdit* field, bool active) {
    field->setEnabled(active);
    field->setFocusPolicy(active ? Qt::StrongFocus : Qt::NoFocus);
    // palette() gives the current palette for reading; the change is made on a copy and takes
    // effect only with setPalette.
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, active ? QColor(Qt::white) : QColor(Qt::lightGray));
    field->setPalette(palette);
}

}  // namespace

TfrmIxonZyklus::TfrmIxonZyklus(const logger::tables::TSystemtabelle& tables,
                               PeriodicFilesDialog periodicFiles, QWidget* parent)
    : QDialog(parent),
      periodicFiles_(std::move(periodicFiles)) {
    setObjectName(QStringLiteral("frmIxonZyklus"));
    setWindowTitle(QStringLiteral("Zyklus-Einstellungen"));
    auto* top = new QVBoxLayout(this);
    auto* cycleRow = new QHBoxLayout;
    cycle_ = named(new QSpinBox(this), "edZyklus");
    // The spin box clamps what it is given: a network cycle of 0 would show as 1, and BitBtn4Click
    // would pass on that 1.
    cycle_->setRange(1, kLongestCycleSeconds);
    cycle_->setSuffix(QStringLiteral(" s"));
    cycle_->setEnabled(false);
    cycleRow->addWidget(named(new QLabel(QStringLiteral("Meßzyklus:"), this), "lblZyklus"));
    cycleRow->addWidget(cycle_);
    cycleRow->addStretch();
    top->addLayout(cycleRow);

    auto* saving = new QGridLayout;
    never_ = named(new QRadioButton(QStringLiteral("Niemals"), this), "SaveNever");
    after_ = named(new QRadioButton(QStringLiteral("Daten nach"), this), "SaveAfter");
    part_ = named(new QRadioButton(QStringLiteral("Dateien zeitbezogen speichern...."), this), "SavePart");
    cycles_ = named(new QLineEdit(this), "SaveCycle");
    // Five characters are enough for 32767, the largest value of the 16-bit result, but also admit
    // 99999, so the range is a matter for parseSaveAfter and not for this limit.
    cycles_->setMaxLength(5);
    // The buttons are set together by SetSave, which may leave all of them unchecked.
    for (QRadioButton* b : {never_, after_, part_})
        b->setAutoExclusive(false);
    saving->addWidget(never_, 0, 0);
    saving->addWidget(after_, 1, 0);
    saving->addWidget(cycles_, 1, 1);
    saving->addWidget(named(new QLabel(QStringLiteral("Zyklen auf Platte speichern."), this), "lblSaveCycle"),
                      1, 2);
    saving->addWidget(part_, 2, 0, 1, 3);
    top->addLayout(saving);

    auto* bar = new QHBoxLayout;
    bar->addStretch();
    auto* ok = named(new QPushButton(QStringLiteral("&OK"), this), "BitBtn4");
    auto* cancel = named(new QPushButton(QStringLiteral("&Abbrechen"), this), "BitBtn5");
    auto* help = named(new QPushButton(QStringLiteral("&Hilfe"), this), "BitBtn6");
    bar->addWidget(ok);
    bar->addWidget(cancel);
    bar->addWidget(help);
    top->addLayout(bar);
    ok->setDefault(true);

    cycle_->setValue(networkCycleSeconds(tables));
    // Without a periodic files dialog this choice could not be completed, so it is not offered.
    part_->setEnabled(static_cast<bool>(periodicFiles_));
    SetSaveAfterFields();

    // setChecked and setText emit neither clicked nor editingFinished, so SetSave and
    // SetSaveAfterFields can change the widgets without starting these handlers again.
    connect(never_, &QRadioButton::clicked, this, [this] { SaveNeverClick(); });
    connect(after_, &QRadioButton::clicked, this, [this] { SaveAfterClick(); });
    connect(part_, &QRadioButton::clicked, this, [this] { SavePartMouseDown(); });
    connect(cycles_, &QLineEdit::editingFinished, this, [this] { SaveCycleValidate(); });
    connect(ok, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { foundation::dialogs::ShowHelpTopic(kCycleHelpContext); });
    auto* wizard = new foundation::text::ui::TLanguageWizard(this, QStringLiteral("TfrmIxonZyklus"));
    wizard->Loaded();
}

// Drops the held copy and shows the saved values again; a change in settings_ that was not written
// is lost here.
void TfrmIxonZyklus::SetSaveAfterFields() {
    settings_ = foundation::settings::INIgetSave();
    cycles_->setText(QString::number(settings_.saveAfter));
    SetSave(saveModeOf(settings_));
}

void TfrmIxonZyklus::SetSave(SaveMode mode) {
    // An unexpected mode counts as Never, so exactly one of the three buttons is checked
    // afterwards.
    if (mode != SaveMode::AfterCycles && mode != SaveMode::PeriodicFiles)
        mode = SaveMode::Never;
    mode_ = mode;
    never_->setChecked(mode == SaveMode::Never);
    after_->setChecked(mode == SaveMode::AfterCycles);
    part_->setChecked(mode == SaveMode::PeriodicFiles);
    setFieldActive(cycles_, mode == SaveMode::AfterCycles);
    // Changes only the held copy: saveAfterInit is left to the click handlers, and storing needs
    // writeSettings.
    settings_.saveAsPart = mode == SaveMode::PeriodicFiles;
}

// Takes over the typed number when it parses. A refused text leaves settings_ untouched and writes
// nothing.
bool TfrmIxonZyklus::SaveCycleValidate() {
    const std::optional<std::int16_t> cycles = parseSaveAfter(cycles_->text());
    if (!cycles) {
        // Refused: the field shows the kept number again.
        cycles_->setText(QString::number(settings_.saveAfter));
        return false;
    }
    settings_.saveAfter = *cycles;
    cycles_->setText(QString::number(*cycles));
    writeSettings();
    return true;
}

void TfrmIxonZyklus::SaveNeverClick() {
    SetSave(SaveMode::Never);
    // Read after SetSave on purpose of order: the buttons do not exclude each other, so after a
    // click on never_ the old check of after_ would still be there. Here the value is false.
    settings_.saveAfterInit = after_->isChecked();
    writeSettings();
}

void TfrmIxonZyklus::SaveAfterClick() {
    SetSave(SaveMode::AfterCycles);
    // A click on the already checked button unchecks it, as it is not exclusive; SetSave has
    // checked it again, so the value is true.
    settings_.saveAfterInit = after_->isChecked();
    writeSettings();
}

void TfrmIxonZyklus::SavePartMouseDown() {
    const SaveMode remembered = mode_;
    // Shown as it was until the time-related files dialog has answered.
    SetSave(remembered);
    // Queued, so the click handler finishes before the modal dialog opens. The mode is captured by
    // value and survives later changes of mode_.
    QMetaObject::invokeMethod(
        this, [this, remembered] { WMPARTSAVEENTER(remembered); }, Qt::QueuedConnection);
}

void TfrmIxonZyklus::WMPARTSAVEENTER(SaveMode remembered) {
    // A missing dialog is treated like a cancelled one.
    if (periodicFiles_ && periodicFiles_(this)) {
        // The dialog set the save values that go with periodic files.
        settings_ = foundation::settings::INIgetSave();
        // The values are read again before this, since writing the older copy below would
        // overwrite what the dialog has just stored.
        SetSave(SaveMode::PeriodicFiles);
    } else {
        SetSave(remembered);
        // Also holds when the remembered mode is PeriodicFiles, for which SetSave has just set the
        // flag to true: false is what gets written.
        settings_.saveAsPart = false;
    }
    writeSettings();
    // The buttons finally follow the stored values, not the mode assumed above.
    SetSaveAfterFields();
}

void TfrmIxonZyklus::writeSettings() {
    foundation::settings::INIsetSave(settings_);
    // The program-wide values follow the file at once (the main window saves by them while measuring).
    foundation::settings::INIgetSave();
}

void TfrmIxonZyklus::BitBtn4Click() {
    // The field cannot be edited: it shows what the network gives, which changes nothing the user made.
    logger::setup::Zyklus().takeNetworkCycle(cycle_->value());
    // A failed write is reported and the dialog still closes as accepted; other exceptions pass
    // through.
    try {
        draft_.commit();
    } catch (const foundation::settings::IniWriteError& error) {
        foundation::dialogs::ShowExceptionBox(error);
    }
    accept();
}

// Overrides the virtual slot of QDialog, so the cancel button, Escape and closing the window all
// come through here. The draft has to be discarded before the values are read again, or the
// reading could bring back the dropped changes.
void TfrmIxonZyklus::reject() {
    draft_.discard();
    // The program saves by the values it holds: they follow the file again.
    foundation::settings::INIgetSave();
    foundation::settings::DaylyGetSave();
    backupFolder_.restore();
    QDialog::reject();
}

void showCycleSettings(const TfrmIxonZyklus::PeriodicFilesDialog& periodicFiles) {
    // The dialog lives on the stack and exec returns only when it is closed, so nothing has to be
    // freed.
    TfrmIxonZyklus dialog(logger::tables::SystemTables(), periodicFiles, QApplication::activeWindow());
    dialog.exec();
}

}  // namespace devconfig::ui
