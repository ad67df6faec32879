/*
 * Builds a dialog that edits the radio-modem settings in place: dectSettings() fills the controls
 * once, then each toggle or value change calls the matching setter directly, so neither button has
 * anything left to save or undo. The signals are connected after the controls hold their first
 * values, so filling them in calls no setter. updateEnabled() derives from the two check boxes
 * which controls are usable, at the end of construction and after each toggle.
 */
#include "logger/protocol/ui/dect_settings_form.h"

#include "foundation/text/ui/form_registry.h"
#include "foundation/text/ui/language_wizard.h"
#include "logger/protocol/dect_settings.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

VRG_REGISTER_FORM("protocol", logger::protocol::TSiemensModemSettingsForm)

namespace logger::protocol {

namespace {
QSpinBox* spin(int min, int max, int value) {
    auto* s = new QSpinBox;
    // The range must come first: a new QSpinBox allows 0 to 99, so setting 500 before widening it
    // would leave 99. A value outside min to max ends at the nearer limit.
    s->setRange(min, max);
    s->setValue(value);
    return s;
}
}  // namespace

TSiemensModemSettingsForm::TSiemensModemSettingsForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Funkmodem (Dect) Einstellungen"));
    const DectSettings s = dectSettings();

    useDectLine_ = new QCheckBox(QStringLiteral("Verbindung erfolgt über Funkmodem"));
    useDectLine_->setChecked(s.useDectLine);
    panel_ = new QWidget;
    factor_ = spin(kMinTimeOutFactor, kMaxTimeOutFactor, s.timeOutFactor);
    pauseAfterQuery_ = spin(0, 32767, s.pauseNachAbfrage);
    pauseAfterAddress_ = spin(0, 32767, s.adressWechselDelay);
    useCharDelay_ = new QCheckBox(QStringLiteral("Zeichendelay verwenden"));
    useCharDelay_->setChecked(s.useCharDelay);
    charDelay_ = spin(0, 32767, s.charDelayTicks);

    // The form layout belongs to panel_, so its rows become children of the panel and are enabled
    // or disabled with it.
    auto* form = new QFormLayout(panel_);
    auto label = [](const char* name, const QString& text) {
        auto* l = new QLabel(text);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    form->addRow(label("lblFactor", QStringLiteral("Timeout - Faktor:")), factor_);
    form->addRow(label("lblPauseQuery", QStringLiteral("Pause nach einer Abfrage:")), pauseAfterQuery_);
    form->addRow(label("lblPauseAddress", QStringLiteral("Pause nach Adresswechsel:")), pauseAfterAddress_);
    form->addRow(useCharDelay_, charDelay_);

    auto* ok = new QPushButton(QStringLiteral("Ok"));
    auto* cancel = new QPushButton(QStringLiteral("Abbrechen"));
    // Names of the controls: the keys under which the form translation finds their texts.
    setObjectName(QStringLiteral("SiemensModemSettingsForm"));
    useDectLine_->setObjectName(QStringLiteral("cbUseDect"));
    useCharDelay_->setObjectName(QStringLiteral("cbCharDelay"));
    ok->setObjectName(QStringLiteral("btnOk"));
    cancel->setObjectName(QStringLiteral("btnCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(useDectLine_);
    layout->addWidget(panel_);
    layout->addLayout(buttons);

    // Every change takes effect and is stored at once, whichever button closes the dialog.
    connect(useDectLine_, &QCheckBox::toggled, this, [this](bool on) {
        setUseDectLine(on);
        updateEnabled();
    });
    connect(useCharDelay_, &QCheckBox::toggled, this, [this](bool on) {
        setUseCharDelay(on);
        updateEnabled();
    });
    connect(factor_, &QSpinBox::valueChanged, this, [](int v) { setTimeOutFactor(v); });
    // With Qt's default keyboard tracking the signal comes while typing, so entering 250 in an
    // emptied field calls the setter with 2, 25 and 250.
    connect(pauseAfterQuery_, &QSpinBox::valueChanged, this, [](int v) { setPauseNachAbfrage(v); });
    connect(pauseAfterAddress_, &QSpinBox::valueChanged, this, [](int v) { setAdressWechselDelay(v); });
    connect(charDelay_, &QSpinBox::valueChanged, this, [](int v) { setCharDelayTicks(v); });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The check boxes got their state before toggled was connected, so the first enabling has to
    // be done by hand.
    updateEnabled();
    auto* wizard =
        new foundation::text::ui::TLanguageWizard(this, QStringLiteral("TSiemensModemSettingsForm"));
    wizard->Loaded();
}

void TSiemensModemSettingsForm::updateEnabled() {
    // Qt keeps a child's own disabled state when its parent is enabled, so charDelay_ can be
    // edited only with both boxes ticked.
    panel_->setEnabled(useDectLine_->isChecked());
    charDelay_->setEnabled(useCharDelay_->isChecked());
}

}  // namespace logger::protocol
