/*
 * Builds the dialog, fills its edits from the stored settings and writes them back on OK. The
 * constructor reads the settings once; from then on the edits alone hold the values, until
 * values() turns them into a settings record. OkClick() is the one place that writes, and it
 * closes the dialog only if writing succeeded.
 */
#include "foundation/dialogs/autoalarm_form.h"

#include "foundation/app/options_rules.h"
#include "foundation/controls/named_widget.h"
#include "foundation/dialogs/message_box.h"
#include "foundation/settings/ini_document.h"
#include "foundation/text/ui/form_registry.h"
#include "foundation/text/ui/language_wizard.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTime>
#include <QTimeEdit>
#include <QVBoxLayout>

VRG_REGISTER_FORM("mainwindow", foundation::dialogs::TfrmAutoalarmkonfig)

namespace foundation::dialogs {

namespace {

using foundation::controls::named;

// Shows a number of seconds as a time of day: 3725 becomes 01:02:05. addSecs wraps at midnight, so
// the longest duration that can be shown is 23:59:59, and 86400 would appear as 00:00:00.
QTimeEdit* timePicker(const char* name, std::int32_t seconds) {
    auto* t = named(new QTimeEdit, name);
    t->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    t->setTime(QTime(0, 0).addSecs(seconds));
    return t;
}

QDoubleSpinBox* number(const char* name, double value, const char* unit) {
    auto* n = named(new QDoubleSpinBox, name);
    // Range and decimals come before the value: the default range of 0 to 99.99 would turn -5 into
    // 0. The value is rounded to one decimal, 2.34 to 2.3.
    n->setRange(-1000.0, 1000.0);
    n->setDecimals(1);
    n->setSuffix(QString::fromUtf8(unit));
    n->setValue(value);
    return n;
}

}  // namespace

TfrmAutoalarmkonfig::TfrmAutoalarmkonfig(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAutoalarmkonfig"));
    setWindowTitle(QStringLiteral("Konfiguration der automatischen Ausdrucke"));
    const settings::AutoAlarmPrintSettings s = settings::readAutoAlarmPrintSettings();
    tpAlarmDauer = timePicker("tpAlarmDauer", s.deltaEventTime);
    tpVorskalierung = timePicker("tpVorskalierung", s.deltaTime);
    edDeltaT = number("edDeltaT", s.deltaT, " °C");
    edDeltaH = number("edDeltaH", s.deltaH, " %H");

    auto* group = named(new QGroupBox(QStringLiteral("Alarmeinstellungen")), "GroupBox1");
    auto* form = new QFormLayout(group);
    form->addRow(named(new QLabel(QStringLiteral("Alarmdauer:")), "Label1"), tpAlarmDauer);
    form->addRow(named(new QLabel(QStringLiteral("Vorskalierung:")), "Label2"), tpVorskalierung);
    form->addRow(named(new QLabel(QStringLiteral("Delta-T:")), "Label3"), edDeltaT);
    form->addRow(named(new QLabel(QStringLiteral("Delta-H:")), "Label4"), edDeltaH);

    OkBtn = named(new QPushButton(QStringLiteral("OK")), "OkBtn");
    auto* cancel = named(new QPushButton(QStringLiteral("Abbrechen")), "CancelBtn");
    OkBtn->setDefault(true);
    connect(OkBtn, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkBtn);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);

    // Comes last, so that the form is complete with its object names and German texts when
    // Loaded() runs.
    auto* wizard = new text::ui::TLanguageWizard(this, QStringLiteral("TfrmAutoalarmkonfig"));
    wizard->Loaded();
}

// Reverses the filling of the edits: 01:02:05 gives 3725 again, and the seconds lie between 0 and
// 86399. The deltas come back as the spin boxes hold them, so a stored 2.34 that nobody touched is
// returned as 2.3.
settings::AutoAlarmPrintSettings TfrmAutoalarmkonfig::values() const {
    settings::AutoAlarmPrintSettings s;
    s.deltaEventTime = QTime(0, 0).secsTo(tpAlarmDauer->time());
    s.deltaTime = QTime(0, 0).secsTo(tpVorskalierung->time());
    s.deltaT = edDeltaT->value();
    s.deltaH = edDeltaH->value();
    return s;
}

void TfrmAutoalarmkonfig::OkClick() {
    // The edits take their input when they lose the focus; the spin boxes always hold a valid value.
    OkBtn->setFocus();
    // If the settings file cannot be written, the dialog stays open with its entries, so the user
    // can try again or cancel. Other exceptions are not handled here.
    try {
        app::WriteAutoAlarmPrintSettings(values());
    } catch (const settings::IniWriteError& error) {
        ShowExceptionBox(error);
        return;
    }
    accept();
}

}  // namespace foundation::dialogs
