/*
 * Shows the stored connection settings in a modal dialog and writes them back at OK. The
 * constructor reads the settings once and fills the widgets; OKBtnClick() gathers the widgets into
 * a ConnectionChoice, writes it and commits the draft. reject() takes the other way out: it
 * discards the draft and reloads the values the protocol engine holds in memory, because the
 * dialogs opened from here may have changed them. The time-out dialog is separate and stores its
 * single value at its own OK.
 */
#include "devconfig/ui/serial_settings_dialog.h"

#include "foundation/controls/named_widget.h"
#include "foundation/dialogs/help_topic.h"
#include "foundation/dialogs/message_box.h"
#include "foundation/settings/ini_document.h"
#include "foundation/text/ui/language_wizard.h"
#include "foundation/text/ui/widget_texts.h"
#include "logger/connect/ui/modem_wiring.h"
#include "logger/logger_settings.h"
#include "logger/protocol/dect_settings.h"
#include "logger/protocol/readout_stream.h"
#include "logger/protocol/ui/dect_settings_form.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace devconfig::ui {

using foundation::controls::named;

namespace {

constexpr std::int32_t kSerialHelpContext = 2105;
// Longest text accepted in the port, host and TCP port fields.
constexpr int kMaxFieldLength = 255;
// The time-out is kept as a 16-bit setting.
constexpr int kMaxTimeoutSeconds = 32767;

// The match is exact, so a stored "com3" does not select "Com3". findText() then gives -1, which
// clears the selection instead of leaving an unrelated entry chosen.
void selectText(QComboBox* list, const QString& text) {
    list->setCurrentIndex(list->findText(text, Qt::MatchExactly));
}

// No selection is reported as nothing, not as an empty text, so that the writer can tell a list
// without a choice from a chosen value.
std::optional<QString> selectedText(const QComboBox* list) {
    if (list->currentIndex() < 0)
        return std::nullopt;
    return list->currentText();
}

// The port chosen or typed; nothing when the field is empty.
std::optional<QString> enteredPort(const QComboBox* list) {
    // The text is read, not the index, because a typed path has no entry in the list. Blanks
    // around it are dropped: " /dev/ttyUSB0 " gives "/dev/ttyUSB0".
    const QString port = list->currentText().trimmed();
    if (port.isEmpty())
        return std::nullopt;
    return port;
}

// Returns the caption with its ampersand, for example "&8 Bits", which is the same form
// radioGroup() compares with the stored value. When the stored value matched no caption, no button
// is checked and the result is nothing.
std::optional<QString> checkedCaption(const QButtonGroup* group) {
    if (const QAbstractButton* b = group->checkedButton())
        return b->text();
    return std::nullopt;
}

// The buttons appear from left to right in the order of the calls. The owner is passed as parent
// because the bar is not yet part of the dialog's layout when it is filled.
QPushButton* barButton(QWidget* owner, QHBoxLayout* bar, const char* name, const char* caption) {
    auto* b = named(new QPushButton(QString::fromUtf8(caption), owner), name);
    bar->addWidget(b);
    return b;
}

}  // namespace

TfrmSeriell::TfrmSeriell(QWidget* parent, std::function<bool(int)> portExists)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmSeriell"));
    setWindowTitle(QStringLiteral("Einstellungen der seriellen Schnittstelle"));
    const ConnectionSettings stored = readConnectionSettings();
    auto* top = new QVBoxLayout(this);

    tcp_ = named(new QCheckBox(QStringLiteral("TCP/IP-Verbindung nutzen"), this), "CheckBox1");
    top->addWidget(tcp_);
    pages_ = named(new QTabWidget(this), "PageControl1");
    top->addWidget(pages_, 1);

    auto* standard = named(new QWidget(pages_), "tsStandard");
    auto* standardLayout = new QVBoxLayout(standard);
    auto* lists = new QFormLayout;
    ports_ = named(new QComboBox(standard), "cbPort");
    ports_->addItems(existingComPorts(portExists));
    // A port may be stored as its device (a USB adapter, a pseudo-terminal's link): the connection
    // opens it as it is, so the list shows it as the port in use, and OK writes it back unchanged.
    // A device the list does not offer (a stable /dev/serial/by-id/ link) is typed in as its path.
    ports_->setEditable(true);
    // Enter in the field does not add the typed text to the list; enteredPort() picks it up from
    // the field at OK.
    ports_->setInsertPolicy(QComboBox::NoInsert);
    // The line edit exists only once the list is editable, so this has to follow setEditable().
    ports_->lineEdit()->setMaxLength(kMaxFieldLength);
    // The ports used before (a demo's pseudo-terminal, another adapter) are offered again.
    QStringList devices{stored.com};
    devices << logger::readUsedPorts();
    // Only device paths are added, and each only once: with "/dev/ttyUSB0" both stored and used
    // before, the second one is skipped. A stored "Com7" that does not exist here is not added
    // either, so the list offers no such port.
    for (const QString& device : devices)
        if (device.startsWith(u'/') && ports_->findText(device, Qt::MatchExactly) < 0)
            ports_->addItem(device);
    bauds_ = named(new QComboBox(standard), "cbBaud");
    bauds_->addItems(serialBaudRates());
    lists->addRow(named(new QLabel(QStringLiteral("Schnittstelle:"), standard), "lblPort"), ports_);
    lists->addRow(named(new QLabel(QStringLiteral("Baudrate:"), standard), "lblBaud"), bauds_);
    standardLayout->addLayout(lists);
    auto* radios = new QHBoxLayout;
    dataBits_ = radioGroup("rgDatabits", "Datenbits:", {QStringLiteral("&8 Bits"), QStringLiteral("&7 Bits")},
                           stored.dataBits, standard);
    stopBits_ = radioGroup("rgStopbits", "Stopbits:", {QStringLiteral("&1 Bit"), QStringLiteral("&2 Bits")},
                           stored.stopBits, standard);
    parity_ = radioGroup(
        "rgParity", "Parität:", {QStringLiteral("&None"), QStringLiteral("&Even"), QStringLiteral("&Odd")},
        stored.parity, standard);
    // radioGroup() returns the button group, which is no widget; the box to lay out is the parent
    // of its buttons. front() relies on every group having at least one button.
    for (QButtonGroup* group : {dataBits_, stopBits_, parity_})
        radios->addWidget(group->buttons().front()->parentWidget());
    standardLayout->addLayout(radios);
    auto* modemRow = new QHBoxLayout;
    modem_ = named(new QCheckBox(QStringLiteral("Modem benutzen"), standard), "ModemCheck");
    auto* modemChoice = named(new QPushButton(QStringLiteral("Modem?"), standard), "ModemSet");
    auto* dect = named(new QPushButton(QStringLiteral("Dectmodem"), standard), "btnDectmodem");
    modemRow->addWidget(modem_);
    modemRow->addWidget(modemChoice);
    modemRow->addWidget(dect);
    modemRow->addStretch();
    standardLayout->addLayout(modemRow);
    standardLayout->addStretch();
    // This page must stay the first tab and the network page the second: DisEnabledComPage()
    // addresses them as 0 and 1.
    pages_->addTab(standard, QStringLiteral("Standard"));

    auto* network = named(new QWidget(pages_), "tsNetzwerk");
    auto* networkLayout = new QFormLayout(network);
    host_ = named(new QLineEdit(network), "edHost");
    tcpPort_ = named(new QLineEdit(network), "edPort");
    host_->setMaxLength(kMaxFieldLength);
    tcpPort_->setMaxLength(kMaxFieldLength);
    networkLayout->addRow(named(new QLabel(QStringLiteral("Host:"), network), "lblHost"), host_);
    networkLayout->addRow(named(new QLabel(QStringLiteral("Port:"), network), "lblTcpPort"), tcpPort_);
    pages_->addTab(network, QStringLiteral("Netzwerk"));

    auto* bar = new QHBoxLayout;
    auto* timeout = barButton(this, bar, "BitBtn4", "Timeout");
    bar->addStretch();
    auto* ok = barButton(this, bar, "OKBtn", "&OK");
    auto* cancel = barButton(this, bar, "CancelBtn", "&Abbrechen");
    auto* help = barButton(this, bar, "HelpBtn", "&Hilfe");
    top->addLayout(bar);
    ok->setDefault(true);

    // Filling: a stored value that is not listed leaves its list without a selection.
    selectText(ports_, stored.com);
    selectText(bauds_, stored.baudrate);
    modem_->setChecked(stored.modem);
    host_->setText(stored.host);
    tcpPort_->setText(stored.port);
    tcp_->setChecked(stored.tcpip);
    // setChecked() does not emit clicked(), so the pages are brought in line by hand here, after
    // the box has its stored state.
    DisEnabledComPage();
    timeout->setVisible(true);

    connect(tcp_, &QCheckBox::clicked, this, [this] { DisEnabledComPage(); });
    connect(modemChoice, &QPushButton::clicked, this, [this] { logger::connect::SetModem(this); });
    connect(dect, &QPushButton::clicked, this, [this] {
        logger::protocol::TSiemensModemSettingsForm form(this);
        form.exec();
    });
    connect(timeout, &QPushButton::clicked, this, [this] {
        TfrmTimeout form(this);
        form.exec();
    });
    connect(ok, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this,
            [] { foundation::dialogs::ShowHelpTopic(kSerialHelpContext); });
    // Comes last, when all widgets have their object names and the radio buttons carry the mark
    // that keeps their captions.
    auto* wizard = new foundation::text::ui::TLanguageWizard(this, QStringLiteral("TfrmSeriell"));
    wizard->Loaded();
}

// Builds a group box with one radio button per item and checks the one whose caption equals the
// stored value; if none does, all stay unchecked. The button group is a child of the box and is
// deleted with it.
QButtonGroup* TfrmSeriell::radioGroup(const char* name, const char* caption, const QStringList& items,
                                      const QString& stored, QWidget* page) {
    auto* box = named(new QGroupBox(QString::fromUtf8(caption), page), name);
    auto* layout = new QVBoxLayout(box);
    auto* group = new QButtonGroup(box);
    for (const QString& item : items) {
        // The captions are the stored values: they are never translated.
        auto* radio = new QRadioButton(item, box);
        radio->setProperty(foundation::text::ui::kTagProperty, foundation::text::ui::kKeepDesignedTexts);
        radio->setChecked(item == stored);
        group->addButton(radio);
        layout->addWidget(radio);
    }
    // Shown for information: the line is written back as it was read.
    box->setEnabled(false);
    return group;
}

// With TCP/IP ticked, the serial page is greyed out and the network page comes to the front.
// Unticking only enables the serial page again and leaves the current tab as it is. The network
// page is never disabled, so its fields can be filled in beforehand.
void TfrmSeriell::DisEnabledComPage() {
    QWidget* standard = pages_->widget(0);
    if (tcp_->isChecked()) {
        standard->setEnabled(false);
        pages_->setCurrentIndex(1);
    } else {
        standard->setEnabled(true);
    }
}

void TfrmSeriell::reject() {
    // The draft has to go first: the two loads below should read the values of the file, not those
    // the time-out or radio modem dialog put into the draft.
    draft_.discard();
    // The protocol engine works with the values it holds: they follow the file again.
    logger::protocol::LoadDectSettings();
    logger::protocol::setSpLeseDelay(logger::readReadoutDelaySeconds());
    QDialog::reject();
}

void TfrmSeriell::OKBtnClick() {
    // Every control is read whether its page is enabled or not, so choosing TCP/IP does not lose
    // the serial port and baud rate. Lists and radio groups may deliver nothing; check boxes and
    // text fields always deliver a value, even an empty text.
    ConnectionChoice choice;
    choice.com = enteredPort(ports_);
    choice.baudrate = selectedText(bauds_);
    choice.dataBits = checkedCaption(dataBits_);
    choice.stopBits = checkedCaption(stopBits_);
    choice.parity = checkedCaption(parity_);
    choice.modem = modem_->isChecked();
    choice.tcpip = tcp_->isChecked();
    choice.host = host_->text();
    choice.port = tcpPort_->text();
    writeConnectionSettings(choice);
    try {
        // Commits after the write above, so that the connection settings and those stored by the
        // opened dialogs reach the file together. Only IniWriteError is handled here; it is shown
        // to the user, and the dialog then closes.
        draft_.commit();
    } catch (const foundation::settings::IniWriteError& error) {
        foundation::dialogs::ShowExceptionBox(error);
    }
    accept();
}

TfrmTimeout::TfrmTimeout(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmTimeout"));
    setWindowTitle(QStringLiteral("Timeout-Settings"));
    auto* top = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    seconds_ = named(new QSpinBox(this), "SpinEdit1");
    // The range must be set before the value: a spin box starts with a maximum of 99 and would cut
    // a time-out of 120 down to that.
    seconds_->setRange(0, kMaxTimeoutSeconds);
    // The start value is the one the protocol engine works with at this moment, not a fresh read
    // of the settings.
    seconds_->setValue(logger::protocol::SpLeseDelay());
    row->addWidget(named(new QLabel(QStringLiteral("Read Memory Timeout:"), this), "Label1"));
    row->addWidget(seconds_);
    row->addWidget(named(new QLabel(QStringLiteral("s"), this), "Label2"));
    top->addLayout(row);
    auto* bar = new QHBoxLayout;
    bar->addStretch();
    auto* ok = barButton(this, bar, "Button1", "&Ok");
    top->addLayout(bar);
    connect(ok, &QPushButton::clicked, this, [this] { Button1Click(); });
    auto* wizard = new foundation::text::ui::TLanguageWizard(this, QStringLiteral("TfrmTimeout"));
    wizard->Loaded();
}

// This is the only place where the time-out is stored; closing the window with Esc leaves it
// unchanged. When the window was opened from TfrmSeriell, cancelling that dialog afterwards takes
// the new value back.
void TfrmTimeout::Button1Click() {
    storeReadoutTimeout(seconds_->value());
    accept();
}

void showSerialSettings() {
    // Without an active window the parent is null and the dialog stands on its own. The result of
    // exec() is not needed, since the dialog has written or discarded everything itself.
    TfrmSeriell dialog(QApplication::activeWindow());
    dialog.exec();
}

}  // namespace devconfig::ui
