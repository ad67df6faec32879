/*
 * Puts a device list, two rates and a sensor choice in front of a ServiceMenu, which does the
 * programming. The rates live in the menu's choice and are only displayed here, while takeChoice()
 * copies the check boxes and the sensor into it before the menu is asked or started. Changes to
 * the selection, the boxes, the sensor or a rate lead to DoEnableProgBtn(); changes to the restore
 * list arrive through a callback in RestChanged(). Before the form is shown it needs
 * SetIxonArray() for its devices and SetService(true) for the restore button.
 */
#include "devconfig/ui/service_menu_form.h"

#include "devconfig/rate_rules.h"
#include "devconfig/ui/programming_openers.h"
#include "foundation/controls/named_widget.h"
#include "foundation/text/ui/language_wizard.h"
#include "foundation/text/ui/widget_texts.h"
#include "logger/setup/darudezo.h"
#include "logger/setup/unit_table.h"
#include "logger/tables/systemtabelle.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>

namespace devconfig::ui {

namespace {

using foundation::controls::named;

// A rate shown as text with its up and down buttons.
QWidget* rateRow(QWidget* parent, QLabel* text, const char* name, std::function<void(int)> step) {
    // The row takes over the label: adding it to the layout makes the row its parent. The two
    // buttons get the given name with a suffix, so "udAbtastRate" becomes "udAbtastRateUp" and
    // "udAbtastRateDown", and they call step with 1 and -1.
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    text->setMinimumWidth(110);
    text->setFrameShape(QFrame::Panel);
    text->setFrameShadow(QFrame::Sunken);
    layout->addWidget(text);
    for (const int sign : {1, -1}) {
        auto* button = new QToolButton(row);
        button->setObjectName(QString::fromLatin1(name) +
                              (sign > 0 ? QStringLiteral("Up") : QStringLiteral("Down")));
        button->setArrowType(sign > 0 ? Qt::UpArrow : Qt::DownArrow);
        QObject::connect(button, &QToolButton::clicked, row, [step, sign] { step(sign); });
        layout->addWidget(button);
    }
    layout->addStretch();
    return row;
}

}  // namespace

// The initializers depend on the order of the members in the class: env_ comes before menu_, which
// is built from it, and each panel comes before the labels or the list that have it as parent.
// Moving a member in the header can break this.
TServiceMenuForm::TServiceMenuForm(ServiceMenuEnvironment environment, QWidget* parent)
    : QDialog(parent),
      env_(std::move(environment)),
      menu_(env_.tables, env_.sensors, env_.units, env_.restoreList),
      lbIxonList_(named(new QListWidget(this), "lbIxonList")),
      cbRates_(named(new QCheckBox(QStringLiteral("Messraten programmieren:"), this), "cbMessraten")),
      ratePanel_(named(new QWidget(this), "pnlRates")),
      seAbtastRate_(named(new QLabel(ratePanel_), "seAbtastRate")),
      seSpeicherRate_(named(new QLabel(ratePanel_), "seSpeicherRate")),
      cbSensor_(named(new QCheckBox(QStringLiteral("Sensorart programmieren:"), this), "cbSensorart")),
      sensorPanel_(named(new QWidget(this), "pnlSensor")),
      cbSens_(named(new QComboBox(sensorPanel_), "cbSens")),
      btnProgram_(named(new QPushButton(QStringLiteral("Programmieren"), this), "BitBtn1")),
      btnRestore_(named(new QPushButton(QStringLiteral("Wiederherstellen"), this), "BitBtn2")) {
    setObjectName(QStringLiteral("ServiceMenuForm"));
    setWindowTitle(QStringLiteral("Servicemenü"));
    menu_.setSetup(env_.setup);
    // Several devices can be selected with Ctrl and Shift, as one run may program many of them.
    lbIxonList_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lbIxonList_->setToolTip(QStringLiteral("Liste aller Geräte in dieser Systemtabelle"));

    auto* rates = new QGridLayout(ratePanel_);
    rates->addWidget(named(new QLabel(QStringLiteral("Abtastrate:"), ratePanel_), "lblAbtastRate"), 0, 0);
    rates->addWidget(rateRow(ratePanel_, seAbtastRate_, "udAbtastRate", [this](int s) { stepSampleRate(s); }),
                     0, 1);
    rates->addWidget(named(new QLabel(QStringLiteral("Speicherrate:"), ratePanel_), "lblSpeicherRate"), 1, 0);
    rates->addWidget(
        rateRow(ratePanel_, seSpeicherRate_, "udSpeicherRate", [this](int s) { stepStorageRate(s); }), 1, 1);
    auto* sensor = new QVBoxLayout(sensorPanel_);
    sensor->addWidget(cbSens_);
    auto* note =
        named(new QLabel(QStringLiteral("Bitte beachten Sie, das nicht alle Sensoren an allen Kanälen "
                                        "programmiert werden können. Dies wird von der Software ohne "
                                        "weitere Meldungen vermieden."),
                         sensorPanel_),
              "lblSensorHinweis");
    note->setWordWrap(true);
    sensor->addWidget(note);

    auto* close = named(new QPushButton(QStringLiteral("Schliessen"), this), "BitBtn3");
    auto* choices = new QVBoxLayout;
    choices->addWidget(cbRates_);
    choices->addWidget(ratePanel_);
    choices->addWidget(cbSensor_);
    choices->addWidget(sensorPanel_);
    choices->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnProgram_);
    buttons->addWidget(btnRestore_);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* top = new QGridLayout(this);
    top->addWidget(lbIxonList_, 0, 0);
    top->addLayout(choices, 0, 1);
    top->addLayout(buttons, 1, 0, 1, 2);
    top->setColumnStretch(1, 1);

    // The restore button stays out of sight until SetService(true); the program button stays off
    // until DoEnableProgBtn() finds something to do.
    btnRestore_->hide();
    btnRestore_->setEnabled(false);
    btnProgram_->setEnabled(false);
    enablePanels();
    showRates();
    cbSens_->setInsertPolicy(QComboBox::NoInsert);
    // The rates are shown as numbers: they keep their texts.
    for (QLabel* l : {seAbtastRate_, seSpeicherRate_})
        l->setProperty(foundation::text::ui::kTagProperty, foundation::text::ui::kKeepDesignedTexts);
    // The sensor number travels as item data, because the row in the list need not equal it;
    // takeChoice() reads it back from there.
    for (const service::SensorEntry& entry : service::FillCbSens(env_.sensors))
        cbSens_->addItem(entry.text, int(entry.number));
    // Adding the first entry to an empty list selects it. The selection is cleared so that no
    // sensor is chosen unless the user picks one, and this happens before the signal is connected.
    cbSens_->setCurrentIndex(-1);

    // The restore list is only referenced and can outlive the form, so the destructor has to take
    // this callback out again.
    env_.restoreList.Setchanged([this] { RestChanged(); });
    connect(lbIxonList_, &QListWidget::itemSelectionChanged, this, [this] { DoEnableProgBtn(); });
    connect(cbSens_, &QComboBox::currentIndexChanged, this, [this] { DoEnableProgBtn(); });
    // clicked() reports the user's clicks only; code that calls setChecked() has to refresh the
    // panels and the button itself.
    for (QCheckBox* box : {cbRates_, cbSensor_})
        connect(box, &QCheckBox::clicked, this, [this] {
            enablePanels();
            DoEnableProgBtn();
        });
    connect(btnProgram_, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(btnRestore_, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* wizard = new foundation::text::ui::TLanguageWizard(this, QStringLiteral("TServiceMenuForm"));
    wizard->Loaded();
}

TServiceMenuForm::~TServiceMenuForm() {
    // Without this, the next change of the restore list would call into a form that no longer
    // exists.
    env_.restoreList.Setchanged({});
}

// The rows are filled in the order of the menu's devices, so a row number is also the position of
// its device. selectedPositions() and the menu rely on this; sorting the list would program the
// wrong devices.
void TServiceMenuForm::SetIxonArray(logger::tables::tIxonArray& network) {
    menu_.SetIxonArray(network);
    lbIxonList_->clear();
    for (const ServiceDevice& device : menu_.devices())
        lbIxonList_->addItem(device.name);
}

void TServiceMenuForm::SetService(bool on) {
    // The menu must know the mode first, because RestChanged() below asks it and does nothing
    // outside service mode.
    menu_.SetService(on);
    if (!on)
        return;
    btnRestore_->show();
    btnRestore_->setEnabled(true);
    // Settles the final state: the button stays enabled only if there are recorded values to
    // restore.
    RestChanged();
}

void TServiceMenuForm::RestChanged() {
    if (menu_.service())
        btnRestore_->setEnabled(menu_.hasRestoreRecords());
}

// Each panel can be used only while its box is ticked. Greying out does not clear anything, so a
// rate or sensor set earlier is there again when the box is ticked once more.
void TServiceMenuForm::enablePanels() {
    ratePanel_->setEnabled(cbRates_->isChecked());
    sensorPanel_->setEnabled(cbSensor_->isChecked());
}

void TServiceMenuForm::showRates() {
    seAbtastRate_->setText(ShowPanelValue(std::uint32_t(menu_.choice().sampleRate)));
    seSpeicherRate_->setText(ShowPanelValue(std::uint32_t(menu_.choice().storageRate)));
}

void TServiceMenuForm::stepSampleRate(int sign) {
    // The namespace has to be written out, since the member of the same name hides the function.
    // It receives the whole choice and the direction and returns the rate to keep; the label is
    // then redrawn from the stored value.
    menu_.choice().sampleRate = service::stepSampleRate(menu_.choice(), sign);
    showRates();
    DoEnableProgBtn();
}

void TServiceMenuForm::stepStorageRate(int sign) {
    menu_.choice().storageRate = service::stepStorageRate(menu_.choice(), sign);
    showRates();
    // Another rate can change whether the selected devices have anything to program, so the button
    // is checked after each step.
    DoEnableProgBtn();
}

void TServiceMenuForm::takeChoice() {
    service::ServiceChoice& choice = menu_.choice();
    choice.rates = cbRates_->isChecked();
    // Cleared first, so that a sensor from an earlier call does not stay in the choice when the
    // box is unticked or no entry is selected. The rate values need no copying: the step methods
    // write them directly.
    choice.sensor.reset();
    if (cbSensor_->isChecked() && cbSens_->currentIndex() >= 0)
        choice.sensor = service::chooseSensor(env_.sensors, std::uint8_t(cbSens_->currentData().toInt()));
}

// Goes through the rows from the top, so the positions come out in ascending order whatever the
// order of the clicks: with the first and third of three rows selected the result is 0, 2.
std::vector<int> TServiceMenuForm::selectedPositions() const {
    std::vector<int> positions;
    for (int row = 0; row < lbIxonList_->count(); ++row)
        if (lbIxonList_->item(row)->isSelected())
            positions.push_back(row);
    return positions;
}

void TServiceMenuForm::DoEnableProgBtn() {
    const std::vector<int> selected = selectedPositions();
    if (selected.empty()) {
        btnProgram_->setEnabled(false);
        return;
    }
    if (!cbRates_->isChecked() && !cbSensor_->isChecked())
        return;
    // The menu judges by its own choice, so the controls have to be copied into it before the
    // question.
    takeChoice();
    btnProgram_->setEnabled(menu_.IsSomeThingToProgram(selected));
}

// Both buttons leave "Programmieren" in the state the devices now call for, however the run ends.
void TServiceMenuForm::BitBtn1Click() {
    const auto refresh = qScopeGuard([this] { DoEnableProgBtn(); });
    // The choice is taken afresh at the click, so the run uses what the controls show now.
    takeChoice();
    menu_.programSelected(selectedPositions(), env_.tools());
}

// Uses neither the selection in the list nor the chosen rates and sensor; the menu restores from
// its records.
void TServiceMenuForm::BitBtn2Click() {
    const auto refresh = qScopeGuard([this] { DoEnableProgBtn(); });
    menu_.restoreAll(env_.tools());
}

// The environment refers to the program-wide tables, sensors, units and restore list, and the
// tools are fetched by a call for each run. Handle, devices and service mode are set before
// exec(), which blocks until the window is closed. The network must stay alive for that time.
void showServiceMenu(std::int32_t connectionHandle, logger::tables::tIxonArray& network) {
    TServiceMenuForm form(
        ServiceMenuEnvironment{logger::tables::SystemTables(), &logger::setup::MeasurementSetup(),
                               logger::images::IxonSensoren(), logger::setup::Einheit(), RestoreList(),
                               [] { return programmingTools(); }},
        QApplication::activeWindow());
    form.SetConnectionHandle(connectionHandle);
    form.SetIxonArray(network);
    form.SetService(true);
    form.exec();
}

}  // namespace devconfig::ui
