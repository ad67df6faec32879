/*
 * Shows and edits the general settings in the working image, from name and operating mode to
 * modem, GSM and alarm outputs. Text fields go through the rows made by buildRows, which check a
 * text and write it when the field is left. Combos, checkboxes and spin boxes write from their
 * signal handlers and then set the configuration flag. The fill methods go the other way, and
 * filling_ keeps values set in code from counting as edits. Old and new EEPROM devices use the
 * same central actuator byte differently, so the alarm code has one page for each.
 */
#include "devconfig/ui/general_page.h"

#include "devconfig/field_rules.h"
#include "devconfig/ui/name_lists.h"
#include "devconfig/working_image.h"
#include "foundation/controls/named_widget.h"
#include "foundation/util/ansi.h"
#include "logger/images/ixon200.h"
#include "logger/images/vocabulary.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace devconfig::ui {

using foundation::controls::named;
using foundation::dialogs::TValidateEdit;
using logger::images::TIxon200;

namespace {

// Limits in milliseconds, 1 s to 60 s, applied when the user steps the duration; a value read from
// the image is shown as it is.
constexpr std::uint16_t kShortestDisplay = 1000;
constexpr std::uint16_t kLongestDisplay = 60000;

TValidateEdit* textEdit(QWidget* parent, const char* name, int maxLength) {
    auto* e = named(new TValidateEdit(parent), name);
    e->setMaxLength(maxLength);
    return e;
}

// Trailing blanks are dropped so that a blank-filled text in the image does not put them into the
// field, where they would use up its length limit.
QString imageTextShown(const QByteArray& bytes) {
    return withoutTrailingBlanks(foundation::util::fromAnsi(bytes));
}

// A name missing from the list gives -1, which empties the selection instead of showing a wrong
// entry. Setting the index in code does not emit activated, so the handlers that write to the
// image stay quiet.
void selectByName(QComboBox* box, const QString& name) {
    box->setCurrentIndex(box->findText(name));
}

}  // namespace

// The rows get the address of the working image anew at each use. Handlers hang on clicked and
// activated where possible, as these fire for user actions alone; the spin boxes have just
// valueChanged, which setValue also triggers, and therefore test filling_. The rows are built last
// because they need the finished edits.
GeneralPage::GeneralPage(WorkingImage& working, QWidget* parent)
    : QWidget(parent),
      working_(working),
      rows_([this] { return &working_.image(); },
            [this](FlagRule rule) {
                // Each written row marks the configuration as changed; the device name row
                // additionally marks the name.
                working_.setKonfigChanged();
                if (rule == FlagRule::ConfigAndName)
                    working_.setNameKonfigchanged();
            }) {
    setObjectName(QStringLiteral("tsAllgemein"));
    auto* top = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    edCanID_ = named(new QLineEdit(this), "edCanID");
    edCanID_->setReadOnly(true);
    form->addRow(named(new QLabel(QStringLiteral("CAN-ID:"), this), "lblCanID"), edCanID_);
    edIxonName_ = textEdit(this, "edIxonName", 40);
    form->addRow(named(new QLabel(QStringLiteral("Name:"), this), "lblIxonName"), edIxonName_);

    modusPanel_ = named(new QWidget(this), "pnlModus");
    auto* modus = new QHBoxLayout(modusPanel_);
    modus->setContentsMargins(0, 0, 0, 0);
    cbModus_ = namesList(named(new QComboBox(modusPanel_), "cbModus"), [] {
        QStringList names;
        // Entries stand in code order 0 to 2, because the activated handler stores the entry's
        // index as the mode code.
        for (std::uint8_t code = 0; code <= 2; ++code)
            names << logger::images::getIxonModus(code);
        return names;
    });
    modus->addWidget(named(new QLabel(QStringLiteral("Betriebsart:"), modusPanel_), "lblModus"));
    modus->addWidget(cbModus_, 1);
    form->addRow(modusPanel_);

    komPanel_ = named(new QWidget(this), "pnlKom");
    auto* kom = new QHBoxLayout(komPanel_);
    kom->setContentsMargins(0, 0, 0, 0);
    cbKom_ = namesList(named(new QComboBox(komPanel_), "cbKom"), [] {
        QStringList names;
        // Same rule as for the mode: the index of an entry is the code that is written.
        for (std::uint8_t code = 0; code <= 2; ++code)
            names << logger::images::getIxonKomkennung(code);
        return names;
    });
    kom->addWidget(named(new QLabel(QStringLiteral("Kommunikation:"), komPanel_), "lblKom"));
    kom->addWidget(cbKom_, 1);
    form->addRow(komPanel_);

    durationPanel_ = named(new QWidget(this), "pnlAnzeigeDauer");
    auto* duration = new QHBoxLayout(durationPanel_);
    duration->setContentsMargins(0, 0, 0, 0);
    durationLabel_ = named(new QLabel(durationPanel_), "lblAnzeigeDauerWert");
    durationLabel_->setProperty(foundation::text::ui::kTagProperty,
                                foundation::text::ui::kKeepDesignedTexts);  // a value, not a caption
    auto* up = named(new QToolButton(durationPanel_), "btnAnzeigeDauerUp");
    up->setArrowType(Qt::UpArrow);
    auto* down = named(new QToolButton(durationPanel_), "btnAnzeigeDauerDown");
    down->setArrowType(Qt::DownArrow);
    duration->addWidget(
        named(new QLabel(QStringLiteral("Anzeigedauer:"), durationPanel_), "lblAnzeigeDauer"));
    duration->addWidget(durationLabel_, 1);
    duration->addWidget(up);
    duration->addWidget(down);
    form->addRow(durationPanel_);
    top->addLayout(form);
    connect(up, &QToolButton::clicked, this, [this] { stepDisplayDuration(+1); });
    connect(down, &QToolButton::clicked, this, [this] { stepDisplayDuration(-1); });

    tabs_ = named(new QTabWidget(this), "pcAllgemein");
    // Baud rates.
    auto* baud = new QWidget(tabs_);
    auto* baudForm = new QFormLayout(baud);
    cbBaud_ = namesList(named(new QComboBox(baud), "cbBaud"));
    cbCanBaud_ = namesList(named(new QComboBox(baud), "cbCanBaud"));
    // Positions count from 1 but combo entries from 0, so the handler of cbBaud_ adds one: the
    // fourth entry has index 3 and stands for position 4.
    for (std::uint8_t position = 1; position <= 7; ++position) {
        cbBaud_->addItem(logger::images::EnumIxonRSBaud(position));
        cbCanBaud_->addItem(logger::images::EnumIxonRSBaud(position));
    }
    cbCanBaud_->setVisible(false);
    cbCanBaud_->setEnabled(false);
    baudForm->addRow(named(new QLabel(QStringLiteral("RS232:"), baud), "lblBaud"), cbBaud_);
    baudForm->addRow(cbCanBaud_);
    // The order of the addTab calls matters: adapt takes the tab index as a GeneralTab value, so a
    // tab inserted here must get its place in that enum too.
    tabs_->addTab(baud, QStringLiteral("Baudraten"));
    // Modem strings.
    auto* modem = new QWidget(tabs_);
    auto* modemForm = new QFormLayout(modem);
    edModemInit_ = textEdit(modem, "edModemInit", 32);
    edModemEnde_ = textEdit(modem, "edModemEnde", 32);
    modemForm->addRow(named(new QLabel(QStringLiteral("Initialisierung:"), modem), "lblModemInit"),
                      edModemInit_);
    modemForm->addRow(named(new QLabel(QStringLiteral("Ende:"), modem), "lblModemEnde"), edModemEnde_);
    tabs_->addTab(modem, QStringLiteral("Modem"));
    // GSM.
    auto* gsm = new QWidget(tabs_);
    auto* gsmForm = new QFormLayout(gsm);
    edPinCode_ = textEdit(gsm, "edPinCode", 4);
    edAbfrageInt_ = textEdit(gsm, "edAbfrageInt", 3);
    edTel1_ = textEdit(gsm, "edTel1", 16);
    edTel2_ = textEdit(gsm, "edTel2", 16);
    // Hidden, yet still bound to rows: fill writes their texts, and store reaches them by object
    // name.
    edTel1_->setVisible(false);
    edTel2_->setVisible(false);
    gsmForm->addRow(named(new QLabel(QStringLiteral("PIN:"), gsm), "lblPinCode"), edPinCode_);
    gsmForm->addRow(named(new QLabel(QStringLiteral("Abfrageintervall:"), gsm), "lblAbfrageInt"),
                    edAbfrageInt_);
    gsmForm->addRow(edTel1_);
    gsmForm->addRow(edTel2_);
    tabs_->addTab(gsm, QStringLiteral("GSM"));
    // Alarm outputs of the eight-channel logger: one inner page per generation.
    alarmPages_ = named(new QStackedWidget(tabs_), "pcAlarm");
    auto* oldPage = named(new QWidget(alarmPages_), "OldEeprom");
    auto* oldForm = new QFormLayout(oldPage);
    zentralaktor_ = named(new QCheckBox(QStringLiteral("Zentralaktor"), oldPage), "Zentralaktor");
    seAktorKanal_ = named(new QSpinBox(oldPage), "seAktorKanal");
    seAktorKanal_->setRange(1, 4);
    oldForm->addRow(zentralaktor_);
    oldForm->addRow(named(new QLabel(QStringLiteral("Aktorkanal:"), oldPage), "lblAktorKanal"),
                    seAktorKanal_);
    // The old page must come first: FillForNewIxonDevice and adapt switch by number, 0 for this
    // page and 1 for the new one.
    alarmPages_->addWidget(oldPage);
    auto* newPage = named(new QWidget(alarmPages_), "NewEEprom");
    auto* outputs = new QVBoxLayout(newPage);
    for (int i = 0; i < 4; ++i) {
        // Arrays count from 0, while widget names and the image's outputs count from 1. The
        // handlers capture n by value, so each keeps its own output number.
        const int n = i + 1;
        auto* row = new QHBoxLayout;
        cbOut_[i] = new QCheckBox(QStringLiteral("Aktiv"), newPage);
        cbOut_[i]->setObjectName(QStringLiteral("cbOut%1").arg(n));
        outPanel_[i] = new QWidget(newPage);
        outPanel_[i]->setObjectName(QStringLiteral("pnlOut%1").arg(n));
        auto* panel = new QHBoxLayout(outPanel_[i]);
        panel->setContentsMargins(0, 0, 0, 0);
        ausgangGruppe_[i] = new QSpinBox(outPanel_[i]);
        ausgangGruppe_[i]->setObjectName(QStringLiteral("AusgangGruppe%1").arg(n));
        // The upper limit keeps the value within the one byte it is cast to. Group 0 has a meaning
        // of its own: on an active output it is shown as the central actuator.
        ausgangGruppe_[i]->setRange(0, 250);
        cbZent_[i] = new QCheckBox(QStringLiteral("Zentralaktor"), outPanel_[i]);
        cbZent_[i]->setObjectName(QStringLiteral("cbZent%1").arg(n));
        panel->addWidget(ausgangGruppe_[i]);
        panel->addWidget(cbZent_[i]);
        auto* label = new QLabel(QStringLiteral("Ausgang %1").arg(n), newPage);
        label->setObjectName(QStringLiteral("lblOut%1").arg(n));
        row->addWidget(label);
        row->addWidget(cbOut_[i]);
        row->addWidget(outPanel_[i], 1);
        outputs->addLayout(row);
        connect(cbOut_[i], &QCheckBox::clicked, this, [this, n](bool on) { outputActiveClicked(n, on); });
        connect(cbZent_[i], &QCheckBox::clicked, this, [this, n](bool on) { centralActuatorClicked(n, on); });
        connect(ausgangGruppe_[i], &QSpinBox::valueChanged, this, [this, n](int v) {
            // This signal also fires when the value is set in code, so without the filling_ test
            // loading a device would mark it as changed.
            if (filling_ || !working_.isNormalIxon())
                return;
            working_.image().SetAlarmGruppenAusgang(n, static_cast<std::uint8_t>(v));
            changed();
        });
    }
    outputs->addStretch();
    alarmPages_->addWidget(newPage);
    tabs_->addTab(alarmPages_, QStringLiteral("Alarm"));
    // Group actuator.
    auto* group = new QWidget(tabs_);
    auto* groupForm = new QFormLayout(group);
    edAlarmgruppe_ = textEdit(group, "edAlarmgruppe", 3);
    cbAlarmverhalten_ = named(
        new QCheckBox(QStringLiteral("Auf Alarmtelegramme der Logger nach Ende der Online-Messung reagieren"),
                      group),
        "cbAlarmverhalten");
    cbTestHeartBeat_ =
        named(new QCheckBox(QStringLiteral("Heartbeat der Software überwachen"), group), "cbTestHeartBeat");
    groupForm->addRow(named(new QLabel(QStringLiteral("Alarmgruppe:"), group), "lblAlarmgruppe"),
                      edAlarmgruppe_);
    groupForm->addRow(cbAlarmverhalten_);
    groupForm->addRow(cbTestHeartBeat_);
    tabs_->addTab(group, QStringLiteral("Alarmeinstellungen"));
    top->addWidget(tabs_, 1);

    connect(cbModus_, &QComboBox::activated, this, [this](int index) {
        working_.image().Setmodus(static_cast<std::uint8_t>(index));
        changed();
    });
    connect(cbKom_, &QComboBox::activated, this, [this](int index) {
        working_.image().SetKommunikation(static_cast<std::uint8_t>(index));
        changed();
    });
    connect(cbBaud_, &QComboBox::activated, this, [this](int index) {
        working_.image().SetBaudRS(logger::images::getIxonRSBaudTeiler(index + 1));
        changed();
    });
    connect(zentralaktor_, &QCheckBox::clicked, this, [this](bool on) {
        // On a new EEPROM the same byte holds one bit per output; writing a plain 0 or 1 here
        // would wipe the bits of outputs 2 to 4.
        if (working_.NewEEProm())
            return;
        working_.image().SetZentralAktor(on ? 1 : 0);
        // The channel can be edited just while the actuator is on; fill applies the same rule when
        // loading.
        seAktorKanal_->setEnabled(on);
        changed();
    });
    connect(seAktorKanal_, &QSpinBox::valueChanged, this, [this](int v) {
        if (filling_)
            return;
        working_.image().SetAktorKanal(static_cast<std::uint8_t>(v));
        changed();
    });
    connect(cbAlarmverhalten_, &QCheckBox::clicked, this, [this](bool on) {
        working_.image().SetucAlarmVerhalten(on ? 1 : 0);
        changed();
    });
    connect(cbTestHeartBeat_, &QCheckBox::clicked, this, [this](bool on) {
        working_.image().SetucHeartBeatMon(on ? 1 : 0);
        changed();
    });
    buildRows();
}

GeneralPage::~GeneralPage() = default;

// Ties each text field to its getter and setter through member pointers, so one helper serves all
// fields of a kind. The row compares the checked value with the getter's result and writes when
// they differ; for texts this is a comparison of bytes.
void GeneralPage::buildRows() {
    using Bytes = QByteArray;
    // The width goes to the text check and has to agree with the maximum length given to the edit
    // in the constructor: 40 for the name, 32 for the modem strings.
    const auto textRow = [this](TValidateEdit* edit, int width, Bytes (TIxon200::*get)() const,
                                void (TIxon200::*set)(QByteArrayView), FlagRule rule) {
        rows_.add<Bytes>(
            edit, [get](const TIxon200& i) { return (i.*get)(); },
            [set](TIxon200& i, Bytes v) { (i.*set)(v); }, imageTextShown,
            [width](const QString& t) { return imageText(t, width); }, rule);
    };
    // The name is the one row that also sets the name flag; the others use the plain configuration
    // rule.
    textRow(edIxonName_, 40, &TIxon200::getGeraetebeschreibung, &TIxon200::SetGeraetebeschreibung,
            FlagRule::ConfigAndName);
    textRow(edModemInit_, 32, &TIxon200::getInitString, &TIxon200::SetInitString, FlagRule::Config);
    textRow(edModemEnde_, 32, &TIxon200::getendstring, &TIxon200::Setendstring, FlagRule::Config);
    const auto phoneRow = [this](TValidateEdit* edit, Bytes (TIxon200::*get)() const,
                                 void (TIxon200::*set)(QByteArrayView)) {
        rows_.add<Bytes>(
            edit, [get](const TIxon200& i) { return (i.*get)(); },
            [set](TIxon200& i, Bytes v) { (i.*set)(v); }, imageTextShown, checkPhoneNumber);
    };
    phoneRow(edTel1_, &TIxon200::getTelefon_1, &TIxon200::SetTelefon_1);
    phoneRow(edTel2_, &TIxon200::getTelefon_2, &TIxon200::SetTelefon_2);
    rows_.add<std::uint16_t>(
        edPinCode_, [](const TIxon200& i) { return i.getPin(); },
        [](TIxon200& i, std::uint16_t v) { i.SetPin(v); }, [](std::uint16_t v) { return QString::number(v); },
        checkPin);
    const auto byteRow = [this](TValidateEdit* edit, std::uint8_t (TIxon200::*get)() const,
                                void (TIxon200::*set)(std::uint8_t),
                                std::optional<std::uint8_t> (*check)(const QString&)) {
        rows_.add<std::uint8_t>(
            edit, [get](const TIxon200& i) { return (i.*get)(); },
            [set](TIxon200& i, std::uint8_t v) { (i.*set)(v); },
            [](std::uint8_t v) { return QString::number(v); }, check);
    };
    byteRow(edAbfrageInt_, &TIxon200::getintervalltime, &TIxon200::Setintervalltime, checkQueryInterval);
    byteRow(edAlarmgruppe_, &TIxon200::GetucAlarmgruppe, &TIxon200::SetucAlarmgruppe, checkAlarmGroup);
}

// Finds the field by object name, also inside the tabs, and runs its row as leaving the field
// would. An unknown name yields Unchanged, which a caller cannot tell from a text equal to the
// stored one.
StoreResult GeneralPage::store(const char* fieldName, const QString& text) {
    auto* edit = findChild<TValidateEdit*>(QString::fromLatin1(fieldName));
    return edit ? rows_.store(edit, text) : StoreResult::Unchanged;
}

QString GeneralPage::deviceName() const {
    // Taken from the field and not from the image, so it includes text typed but not yet accepted.
    return withoutTrailingBlanks(edIxonName_->text());
}

void GeneralPage::changed() {
    working_.setKonfigChanged();
}

// Loads the widgets from the image. A device type of 0 is first replaced by 1 in the image itself;
// the return value reports this, since no changed flag is set for it here.
bool GeneralPage::fill() {
    filling_ = true;
    TIxon200& image = working_.image();
    const bool typeFixed = image.GetIxonTyp() == 0;
    if (typeFixed)
        image.SetIxonTyp(1);
    edCanID_->setText(QString::number(image.getkennung()));
    rows_.fill();
    selectByName(cbModus_, logger::images::getIxonModus(image.getmodus()));
    selectByName(cbKom_, logger::images::getIxonKomkennung(image.getKommunikation()));
    // The lookup goes by text, so a baud rate whose name is not among the seven entries leaves the
    // box empty.
    selectByName(cbBaud_, logger::images::getIxonRSBaudStr(image.getBaudRS()));
    selectByName(cbCanBaud_, logger::images::getIxonRSBaudStr(image.getBaudCan()));
    {
        const QSignalBlocker block(seAktorKanal_);
        // Just the value 1 counts as on here. A new EEPROM's bit pattern such as 5 leaves this box
        // unchecked; FillForNewIxonDevice reads those bits.
        zentralaktor_->setChecked(image.getZentralAktor() == 1);
        seAktorKanal_->setValue(image.getAktorKanal());
        seAktorKanal_->setEnabled(zentralaktor_->isChecked());
    }
    displayDuration_ = image.GetAnzeigeDauerMS();
    showDisplayDuration();
    filling_ = false;
    return typeFixed;
}

// Reads the mode from the image again without reloading the other fields, so texts being edited
// are kept.
void GeneralPage::showOperatingMode() {
    selectByName(cbModus_, logger::images::getIxonModus(working_.image().getmodus()));
}

void GeneralPage::setOperatingModeEnabled(bool on) {
    cbModus_->setEnabled(on);
}

// With a road sensor the communication choice is moved to RS232 and locked; turning it off unlocks
// the box but leaves the selection. The prefix match accepts an entry whose text goes on after
// RS232. Setting the index emits no activated, so the image's communication code is not written
// here.
void GeneralPage::setRoadSensor(bool on) {
    if (on) {
        const int rs232 = cbKom_->findText(QStringLiteral("RS232"), Qt::MatchStartsWith);
        if (rs232 >= 0)
            cbKom_->setCurrentIndex(rs232);
    }
    cbKom_->setEnabled(!on);
}

// Loads the group actuator tab and puts the configuration flag back to its value on entry: an edit
// still to be saved stays marked, and an unchanged configuration stays unmarked. The restoring
// object must be created before the first widget is set.
void GeneralPage::FillGruppenAktor() {
    // The flag comes back whatever happens while filling.
    struct RestoreFlag {
        WorkingImage& w;
        bool before;
        ~RestoreFlag() { w.setConfigChanged(before); }
    } restore{working_, working_.configChanged()};
    const TIxon200& image = working_.image();
    edAlarmgruppe_->setText(QString::number(image.GetucAlarmgruppe()));
    cbAlarmverhalten_->setChecked(image.GetucAlarmVerhalten() == 1);
    cbTestHeartBeat_->setChecked(image.GetucHeartBeatMon() == 1);
}

// An old EEPROM gets page 0 and nothing more. A new one gets page 1 and its outputs filled if the
// type is 10; for other types the page stays as it was.
void GeneralPage::FillForNewIxonDevice() {
    const TIxon200& image = working_.image();
    if (!image.NewEEProm()) {
        alarmPages_->setCurrentIndex(0);
        return;
    }
    if (image.GetIxonTyp() != 10)
        return;
    alarmPages_->setCurrentIndex(1);
    filling_ = true;
    const std::uint8_t bits = image.getZentralAktor();
    for (int i = 0; i < 4; ++i) {
        // Bit 0 belongs to output 1. With bits 5 (binary 0101) outputs 1 and 3 are active, while 2
        // and 4 are unchecked and their panels disabled.
        const bool active = (bits >> i) & 1;
        cbOut_[i]->setChecked(active);
        outPanel_[i]->setEnabled(active);
        const QSignalBlocker block(ausgangGruppe_[i]);
        ausgangGruppe_[i]->setValue(image.GetAlarmGruppenAusgang(i + 1));
    }
    for (int i = 0; i < 4; ++i)
        cbZent_[i]->setChecked(cbOut_[i]->isChecked() && ausgangGruppe_[i]->value() == 0);
    filling_ = false;
}

// Changes the one bit of output n and keeps the others. From bits 5, switching output 2 on gives 5
// | 2 = 7, and switching output 1 off gives 5 & ~1 = 4. The output's group number in the image is
// left alone.
void GeneralPage::outputActiveClicked(int n, bool on) {
    if (filling_)
        return;
    TIxon200& image = working_.image();
    const std::uint8_t bit = static_cast<std::uint8_t>(1u << (n - 1));
    const std::uint8_t bits = image.getZentralAktor();
    image.SetZentralAktor(on ? (bits | bit) : (bits & ~bit));
    outPanel_[n - 1]->setEnabled(on);
    changed();
}

// Makes output n the central actuator by giving it group 0, provided no other output is marked so.
// Unchecking returns at once and writes nothing.
void GeneralPage::centralActuatorClicked(int n, bool on) {
    if (filling_ || !on)
        return;
    for (int i = 0; i < 4; ++i) {
        if (i != n - 1 && cbZent_[i]->isChecked()) {
            // One output drives the central actuator; a second one unchecks itself.
            cbZent_[n - 1]->setChecked(false);
            return;
        }
    }
    {
        // Blocked so that the spin box's own handler does not write as well; the group is stored
        // once, directly below.
        const QSignalBlocker block(ausgangGruppe_[n - 1]);
        ausgangGruppe_[n - 1]->setValue(0);
    }
    working_.image().SetAlarmGruppenAusgang(n, 0);
    changed();
}

// Steps by one second and clamps as int before narrowing to 16 bits: 60000 + 1000 gives 61000 and
// is held at 60000, while 500 - 1000 gives -500 and becomes 1000 instead of wrapping to a large
// value.
void GeneralPage::stepDisplayDuration(int sign) {
    const int next = displayDuration_ + sign * 1000;
    displayDuration_ = static_cast<std::uint16_t>(std::clamp<int>(next, kShortestDisplay, kLongestDisplay));
    showDisplayDuration();
    // Pressing on at a limit leaves the value equal to the image's, so the configuration is not
    // marked as changed.
    if (displayDuration_ != working_.image().GetAnzeigeDauerMS()) {
        working_.image().SetAnzeigeDauerMS(displayDuration_);
        changed();
    }
}

void GeneralPage::showDisplayDuration() {
    // Integer division drops the part below a second: 1500 ms reads "1 s".
    durationLabel_->setText(QString::number(displayDuration_ / 1000) + QStringLiteral(" s"));
}

// Shows the parts the layout allows for the device. Hidden tabs keep their index, so the numbers
// stay valid however often the layout changes.
void GeneralPage::adapt(const DialogLayout& layout) {
    modusPanel_->setVisible(layout.operatingMode);
    komPanel_->setVisible(layout.communication);
    durationPanel_->setVisible(layout.displayDuration);
    for (int i = 0; i < kGeneralTabCount; ++i) {
        const bool shown = layout.showsTab(static_cast<GeneralTab>(i));
        // Hiding the tab on show first brings the first tab to the front.
        if (!shown && tabs_->currentIndex() == i)
            tabs_->setCurrentIndex(0);
        tabs_->setTabVisible(i, shown);
    }
    zentralaktor_->setVisible(layout.centralActuatorControls);
    seAktorKanal_->setVisible(layout.centralActuatorControls);
    // FillForNewIxonDevice sets this page too, so of the two the later call decides which one is
    // seen.
    alarmPages_->setCurrentIndex(layout.alarmTabPage == AlarmTabPage::NewEEprom ? 1 : 0);
}

}  // namespace devconfig::ui
