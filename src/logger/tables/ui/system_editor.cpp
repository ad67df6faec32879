/*
 * Lets the user name a system table, maintain its devices and set how its network is reached. The
 * table handle is the central state: network() turns it into the device array, and the handlers
 * work on that array or on the tables directly, then call UpdateListBox() to show the result.
 * Typing a name creates or renames the table and switches the device part on. Other dialogs and
 * the connection handling come in as hooks, which may be empty, so handlers test them and buttons
 * follow them. A scan finds devices first and reads their images afterwards.
 */
#include "logger/tables/ui/system_editor.h"

#include "foundation/controls/named_widget.h"
#include "foundation/dialogs/help_topic.h"
#include "foundation/dialogs/message_box.h"
#include "foundation/text/lang.h"
#include "foundation/text/ui/form_registry.h"
#include "foundation/text/ui/language_wizard.h"
#include "foundation/time/delay_ticks.h"
#include "foundation/util/ansi.h"
#include "logger/images/image_factory.h"
#include "logger/images/vocabulary.h"
#include "logger/protocol/image_blocks.h"
#include "logger/protocol/transfer.h"
#include "logger/tables/ixon_array.h"
#include "logger/tables/systemtabelle.h"
#include "logger/tables/ui/device_list_delegate.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// The program's own tables and engine, so that the text-collecting command can open the editor.
[[maybe_unused]] const bool kSystemEditorFormRegistered =
    (foundation::text::ui::registerForm(QStringLiteral("tables"),
                                        [] {
                                            // The empty hooks make this an editor whose plugged-in
                                            // dialogs are all absent, so construction must work
                                            // without them. The widget has no parent, so no other
                                            // widget deletes it.
                                            return static_cast<QWidget*>(new logger::tables::ui::TfrmSystem(
                                                logger::tables::SystemTables(), logger::protocol::Trans(),
                                                {}));
                                        }),
     true);
}  // namespace

namespace logger::tables::ui {

using foundation::controls::named;

namespace {
constexpr int kSystemEditorHelpContext = 15200;
// Each list item carries its CAN identifier under this role, so handlers need not parse the
// displayed text. It must stay different from kDeviceMarkerRole, which is set on the same items.
constexpr int kCanIdRole = Qt::UserRole + 2;
// One flag for the whole program, not one per dialog: a second editor cannot start a scan while
// the first is still scanning.
bool g_scanning = false;

QString text(int id, const char* name) {
    return foundation::text::GetText(id, QString::fromLatin1(name));
}

}  // namespace

bool scanRunning() {
    return g_scanning;
}

// Keeps references to the tables and the engine, so both must outlive the dialog. The widgets are
// built first, then connected, and only then is the initial state computed, because the state
// methods touch nearly all of them.
TfrmSystem::TfrmSystem(TSystemtabelle& tables, protocol::TTransfer& engine, SystemEditorHooks hooks,
                       QWidget* parent)
    : QDialog(parent), tables_(tables), engine_(engine), hooks_(std::move(hooks)) {
    setObjectName(QStringLiteral("frmSystem"));
    setWindowTitle(QStringLiteral("System-/Gerätetabelle"));
    auto* top = new QVBoxLayout(this);
    auto* nameRow = new QHBoxLayout;
    auto* nameLabel = named(new QLabel(QStringLiteral("Sys&temname:"), this), "Label1");
    edSysName_ = new QLineEdit(this);
    edSysName_->setObjectName(QStringLiteral("edSysName"));
    edSysName_->setToolTip(QStringLiteral("Geben Sie hier den Namen der Systemtabelle ein"));
    nameLabel->setBuddy(edSysName_);
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(edSysName_);
    top->addLayout(nameRow);

    devicePart_ = new QWidget(this);
    devicePart_->setObjectName(QStringLiteral("CanvasPanel2"));
    auto* grid = new QGridLayout(devicePart_);
    grid->setContentsMargins(0, 0, 0, 0);
    auto* listLabel = named(new QLabel(QStringLiteral("Verfügbare &Geräte:"), devicePart_), "Label2");
    list_ = new QListWidget(devicePart_);
    list_->setObjectName(QStringLiteral("lbIxonList"));
    list_->setToolTip(QStringLiteral("Liste aller Geräte in dieser Systemtabelle"));
    // Several devices can be selected for deletion, while editing works on the current item alone.
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setItemDelegate(new DeviceListDelegate(list_));
    listLabel->setBuddy(list_);
    grid->addWidget(listLabel, 0, 0);
    grid->addWidget(list_, 1, 0);
    auto* buttons = new QVBoxLayout;
    auto add = [&](const char* name, const char* caption, const char* hint) {
        auto* b = new QPushButton(QString::fromUtf8(caption), devicePart_);
        b->setObjectName(QString::fromLatin1(name));
        if (hint)
            b->setToolTip(QString::fromUtf8(hint));
        buttons->addWidget(b);
        return b;
    };
    btnEdit_ = add("btnEdit", "&Bearbeiten", "Ruft die Konfigurationsmaske für das markierte Gerät auf");
    btnDelete_ = add("btnDelete", "&Entfernen", "Entfernt das markierte Gerät aus dieser Systemtabelle");
    btnScan_ = add("btnScan", "S&cannen", "Scannt über die Schnittstelle alle vorhandenen Geräte ab");
    btnAdd_ = add("btnAdd", "H&inzufügen", "Fügt alle der Software bekannten Geräte dieser Systemtabelle zu");
    button1_ = add("Button1", "Ixon-Protokoll", nullptr);
    btnCom_ = add("btnCom", "Sch&nittstelle", nullptr);
    button2_ = add("Button2", "Speichern",
                   "Speichert die E²-Konfiguration aller Ixongeräte im Verzeichnis ..\\Ixon");
    buttons->addStretch();
    grid->addLayout(buttons, 1, 1);

    phonePanel_ = new QWidget(devicePart_);
    phonePanel_->setObjectName(QStringLiteral("CanvasPanel4"));
    auto* phone = new QHBoxLayout(phonePanel_);
    phone->setContentsMargins(0, 0, 0, 0);
    phone->addWidget(named(new QLabel(QStringLiteral("Telefonnummer:"), phonePanel_), "Label4"));
    edtPhoneEntry_ = new QLineEdit(phonePanel_);
    edtPhoneEntry_->setObjectName(QStringLiteral("edtPhoneEntry"));
    phoneButton_ = new QToolButton(phonePanel_);
    phoneButton_->setObjectName(QStringLiteral("MultiDiaSpeedButton1"));
    phoneButton_->setText(QStringLiteral("..."));
    phone->addWidget(edtPhoneEntry_);
    phone->addWidget(phoneButton_);
    grid->addWidget(phonePanel_, 2, 0, 1, 2);

    networkPanel_ = new QGroupBox(QStringLiteral("Netzwerkeinstellungen"), devicePart_);
    networkPanel_->setObjectName(QStringLiteral("CanvasPanel3"));
    auto* net = new QGridLayout(networkPanel_);
    net->addWidget(
        named(new QLabel(QStringLiteral("Host (IP-Adresse,Portnummer):"), networkPanel_), "Label5"), 0, 0, 1,
        2);
    edtIpEdit_ = new QLineEdit(networkPanel_);
    edtIpEdit_->setObjectName(QStringLiteral("edtIpEdit"));
    edtIpEdit_->setToolTip(
        QStringLiteral("Servername,Portnummer\nGeben Sie den Servernamen oder die "
                       "IP-Adresse und nach einem Komma die Portnummer ein.\n"
                       "Beispiel: 192.168.0.10,8000\nBeispiel: localhost,8000"));
    btnTest_ = new QToolButton(networkPanel_);
    btnTest_->setObjectName(QStringLiteral("btnTest"));
    btnTest_->setText(QStringLiteral("?"));
    btnTest_->setToolTip(QStringLiteral("Verbindung testen"));
    chkUseTCPIP_ = new QCheckBox(QStringLiteral("Verbinden über TCP/IP"), networkPanel_);
    chkUseTCPIP_->setObjectName(QStringLiteral("chkUseTCPIP"));
    net->addWidget(edtIpEdit_, 1, 0);
    net->addWidget(btnTest_, 1, 1);
    net->addWidget(chkUseTCPIP_, 2, 0, 1, 2);
    grid->addWidget(networkPanel_, 3, 0, 1, 2);
    top->addWidget(devicePart_);

    label3_ = new QLabel(this);
    label3_->setObjectName(QStringLiteral("Label3"));
    top->addWidget(label3_);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    btnHelp_ = new QPushButton(QStringLiteral("&Hilfe"), this);
    btnHelp_->setObjectName(QStringLiteral("btnHelp"));
    btnHelp_->setToolTip(QStringLiteral("Ruft die Hilfe zu diesem Dailog auf"));
    btnClose_ = new QPushButton(QStringLiteral("&Schliessen"), this);
    btnClose_->setObjectName(QStringLiteral("btnClose"));
    btnClose_->setToolTip(QStringLiteral("Schliesst diesen Dialog"));
    bottom->addWidget(btnHelp_);
    bottom->addWidget(btnClose_);
    top->addLayout(bottom);

    connect(edSysName_, &QLineEdit::textChanged, this, [this] { edSysNameChange(); });
    connect(list_, &QListWidget::itemSelectionChanged, this, [this] { lbIxonListClick(); });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { btnEditClick(); });
    connect(btnEdit_, &QPushButton::clicked, this, [this] { btnEditClick(); });
    connect(btnDelete_, &QPushButton::clicked, this, [this] { btnDeleteClick(); });
    connect(btnScan_, &QPushButton::clicked, this, [this] { btnScanClick(); });
    connect(btnAdd_, &QPushButton::clicked, this, [this] { btnAddClick(); });
    connect(btnClose_, &QPushButton::clicked, this, [this] { btnCloseClick(); });
    connect(btnTest_, &QToolButton::clicked, this, [this] { btnTestClick(); });
    connect(btnHelp_, &QPushButton::clicked, this,
            [] { foundation::dialogs::ShowHelpTopic(kSystemEditorHelpContext); });
    // The panels are evaluated again afterwards because the serial settings may change whether a
    // modem is in use, and the phone fields depend on that.
    connect(btnCom_, &QPushButton::clicked, this, [this] {
        if (hooks_.serialSettings)
            hooks_.serialSettings();
        enablePanels();
    });
    connect(button1_, &QPushButton::clicked, this, [this] {
        if (hooks_.deviceReport)
            hooks_.deviceReport(tableHandle_);
    });
    connect(button2_, &QPushButton::clicked, this, [this] {
        if (hooks_.saveConfigurations)
            hooks_.saveConfigurations();
    });
    connect(phoneButton_, &QToolButton::clicked, this, [this] {
        if (!hooks_.choosePhoneNumber)
            return;
        const QString number = hooks_.choosePhoneNumber();
        if (!number.isEmpty())
            edtPhoneEntry_->setText(number);
    });
    // Edits go straight into the network while the user types; there is no separate save step.
    // Without a table the text is dropped. Only the first 255 characters are passed on.
    connect(edtPhoneEntry_, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (auto n = network())
            n->SetPhoneEntry(t.left(255));
    });
    connect(edtIpEdit_, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (auto n = network())
            n->SetIpEntry(t);
    });
    // Uses clicked, which Qt emits for user action but not for setChecked(). UpdateListBox() can
    // therefore set the box without writing back, and needs no signal blocker for it.
    connect(chkUseTCPIP_, &QCheckBox::clicked, this, [this](bool on) {
        if (auto n = network())
            n->SetUseTCPIPEntry(on);
    });

    // Creating: a new table until the name makes one.
    edSysNameChange();
    lbIxonListClick();
    enablePanels();
    resize(520, 480);
    auto* wizard = new foundation::text::ui::TLanguageWizard(this, QStringLiteral("TfrmSystem"));
    wizard->Loaded();
}

QPushButton* TfrmSystem::button(const char* name) const {
    return findChild<QPushButton*>(QString::fromLatin1(name));
}

// Gives 1 for a device that is also in another table, 0 for one that is not, and -1 when the row
// does not exist.
int TfrmSystem::marker(int row) const {
    const QListWidgetItem* item = list_->item(row);
    return item ? item->data(kDeviceMarkerRole).toInt() : -1;
}

// Null while there is no table, and possibly for a handle the tables do not know, so callers test
// the result. The shared pointer keeps the array alive for as long as a handler works on it.
std::shared_ptr<tIxonArray> TfrmSystem::network() const {
    return tableHandle_ < 0 ? nullptr : tables_.getIxonArray(tableHandle_);
}

bool TfrmSystem::modemInUse() const {
    return hooks_.modemInUse && hooks_.modemInUse();
}

// Only the first show loads the name and the list from the tables. Later show events, such as
// after minimising, leave the fields as the user left them.
void TfrmSystem::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!firstShow_)
        return;
    {
        // Setting the name would otherwise run edSysNameChange() before the list is filled. It is
        // called explicitly below instead, which also covers a name equal to the text already
        // there, for which Qt sends no signal.
        const QSignalBlocker block(edSysName_);
        edSysName_->setText(tables_.getHandleName(tableHandle_));
    }
    UpdateListBox();
    edSysNameChange();
    firstShow_ = false;
}

// Runs on every change of the name field. An empty name switches the device part off but leaves
// the table and its last name alone, so clearing "Nord" in one go keeps the table as "Nord".
void TfrmSystem::edSysNameChange() {
    const QString name = edSysName_->text();
    if (!name.isEmpty()) {
        SystemnameUpdaten(name);
        CanvasPanelEnable(true);
        lbIxonListClick();
    } else {
        CanvasPanelEnable(false);
    }
    enablePanels();
}

void TfrmSystem::SystemnameUpdaten(const QString& name) {
    if (name.isEmpty())
        return;
    // Handle -1 stands for no table yet: the first character typed creates one and later ones
    // rename it. Typing "Nord" adds "N" and then renames to "No", "Nor" and "Nord". The handle is
    // kept rather than the index, which is looked up again for each rename.
    if (tableHandle_ == -1) {
        const int index = tables_.Add(name);
        tableHandle_ = tables_.GetHandle(index);
        UpdateListBox();
        return;
    }
    const int index = tables_.getIndexFromHandle(tableHandle_);
    if (index >= 0)
        tables_.rename(index, name);
}

// Rebuilds the list and the connection fields from the network. Clearing the list also loses the
// selection and the current row, so a caller that needs them must restore them.
void TfrmSystem::UpdateListBox() {
    list_->clear();
    const auto n = network();
    // Without these blockers, filling the fields would send textChanged and write the values back
    // into the network they were just read from.
    const QSignalBlocker phone(edtPhoneEntry_);
    const QSignalBlocker host(edtIpEdit_);
    if (!n) {
        edtPhoneEntry_->clear();
        edtIpEdit_->clear();
        return;
    }
    const QStringList names = n->FillStringList();
    const auto entries = n->entries();
    for (int i = 0; i < names.size(); ++i) {
        auto* item = new QListWidgetItem(names[i], list_);
        // Names and entries are matched by position. A name without an entry gets -1 as its
        // identifier, which btnEditClick() refuses to open.
        const std::int32_t canId = i < int(entries.size()) ? entries[std::size_t(i)]->canId() : -1;
        const int m = tables_.IsThisAlsoAssignedToOtherArrays(canId, tableHandle_) ? 1 : 0;
        item->setData(kCanIdRole, canId);
        item->setData(kDeviceMarkerRole, m);
    }
    edtPhoneEntry_->setText(n->phone());
    edtIpEdit_->setText(n->host());
    chkUseTCPIP_->setChecked(n->useTcp());
    if (devicePartEnabled_) {
        // The device report is offered only when at least one device has its image loaded. With
        // the device part off this is left to CanvasPanelEnable(), which makes the same test when
        // it switches on.
        const bool images =
            std::any_of(entries.begin(), entries.end(), [](const auto& e) { return e->image() != nullptr; });
        button1_->setEnabled(images && hooks_.deviceReport != nullptr);
    }
}

// Switches the whole device part. In Qt, enabling a parent does not revive children that were
// disabled themselves, so the report button and, through enablePanels(), the other controls are
// set one by one.
void TfrmSystem::CanvasPanelEnable(bool on) {
    devicePartEnabled_ = on;
    devicePart_->setEnabled(on);
    if (on) {
        const auto n = network();
        bool images = false;
        if (n) {
            for (const auto& e : n->entries())
                images = images || e->image() != nullptr;
        }
        button1_->setEnabled(images && hooks_.deviceReport != nullptr);
    }
    enablePanels();
}

// The phone fields need a modem in use as well as an enabled device part; the button for choosing
// a number also needs its hook.
void TfrmSystem::enablePanels() {
    networkPanel_->setEnabled(devicePartEnabled_);
    const bool phone = modemInUse() && devicePartEnabled_;
    phonePanel_->setEnabled(phone);
    // Buttons of dialogs that are not plugged in stay disabled.
    btnCom_->setEnabled(devicePartEnabled_ && hooks_.serialSettings != nullptr);
    button2_->setEnabled(devicePartEnabled_ && hooks_.saveConfigurations != nullptr);
    phoneButton_->setEnabled(phone && hooks_.choosePhoneNumber != nullptr);
}

// Editing needs a selection and a plugged-in dialog, deleting only a selection. While the device
// part is off, the buttons keep their state until edSysNameChange() calls this again.
void TfrmSystem::lbIxonListClick() {
    if (!devicePartEnabled_)
        return;
    const bool selected = !list_->selectedItems().isEmpty();
    btnEdit_->setEnabled(selected && hooks_.editDevice != nullptr);
    btnDelete_->setEnabled(selected);
}

// Calls must come in pairs, false and then true: Qt stacks override cursors, so a missing second
// call would leave the wait cursor on.
void TfrmSystem::EnDisAbleAll(bool on) {
    if (!on) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        devicePart_->setEnabled(false);
        edSysName_->setEnabled(false);
        btnClose_->setEnabled(false);
    } else {
        edSysName_->setEnabled(true);
        btnClose_->setEnabled(true);
        // Starts from everything off; edSysNameChange() below then switches the device part on
        // again only if the table has a name.
        CanvasPanelEnable(false);
        QApplication::restoreOverrideCursor();
    }
    edSysNameChange();
}

// --- scanning -------------------------------------------------------------------------------------

void TfrmSystem::NewCanBusAdressFound(std::int32_t canId, std::uint8_t typeCode) {
    // arg() fills the lowest-numbered marker first, so the translated text needs the device type
    // at the lower number and the CAN identifier at the higher one.
    label3_->setText(text(1386, "StResIxonFound").arg(images::getIxonKennung(typeCode)).arg(canId));
    label3_->repaint();
    tables_.addCanID(tableHandle_, canId, typeCode);
}

// Reads the image of one device after the scan. Devices that already have one are skipped, so a
// repeated scan reads only those still lacking it. A failed query only shows a status text, and
// the loop goes on with the next device.
void TfrmSystem::IterateNewEntrys(std::int32_t canId, const TIxonEntry& entry) {
    if (entry.image())
        return;
    QString status = text(1367, "StResCanSysGetCanID").arg(canId);
    label3_->setText(status);
    // hasImage() tells whether there is an image to read for this device, image() whether it is
    // loaded. Without one, only the status line is shown.
    if (entry.hasImage()) {
        if (engine_.IxonQueryE2(canId, entry.typeCode())) {
            label3_->setText(status + u' ' + text(1368, "StResCanSysGetCanIDOK"));
            // The query leaves its data in the engine's block buffer, and the type code decides
            // how it is unpacked. If unpacking gives nothing, neither image nor name is set.
            // Otherwise the description of channel 0, cut to 40 and trimmed, becomes the device
            // name.
            const auto image =
                protocol::unpackImage(images::kindForTypeCode(entry.typeCode()), engine_.blockBuffer());
            if (image) {
                tables_.SetEEPromData(canId, *image);
                tables_.SetIxonName(
                    canId, foundation::util::fromAnsi(image->getKanalBeschreibung(0).left(40)).trimmed());
            }
        } else {
            label3_->setText(status + u' ' + text(1369, "StResCanSysGetCanIDWrong"));
        }
    }
    label3_->repaint();
    // Every device that gets this far costs the pause, whether it was read or not: 20 devices add
    // 200 ticks.
    foundation::time::DelayTicks(10);
}

// Runs in two passes over one open connection: the bus scan enters the devices found into the
// table, then the loop reads their images. If the connection cannot be opened both are skipped,
// but the flag, the list and the controls are still reset at the end.
void TfrmSystem::btnScanClick() {
    if (g_scanning)
        return;
    g_scanning = true;
    EnDisAbleAll(false);
    const auto n = network();
    if (n && hooks_.openCom && hooks_.openCom(*n)) {
        engine_.setScanEvent([this](protocol::TTransfer&, std::uint16_t canId, std::uint8_t type) {
            NewCanBusAdressFound(canId, type);
        });
        engine_.ScanCanBus();
        // The handler captures this dialog and the engine is not owned by it, so the handler is
        // removed as soon as the scan returns.
        engine_.setScanEvent({});
        for (const auto& e : n->entries())
            IterateNewEntrys(e->canId(), *e);
        // Has to follow the loop, because newly found devices receive their image only there.
        tables_.DeleteAllIxonWithoutEEprom();
        if (hooks_.closeCom)
            hooks_.closeCom(*n);
        label3_->clear();
    }
    g_scanning = false;
    UpdateListBox();
    EnDisAbleAll(true);
}

// --- devices -----------------------------------------------------------------------------------------

void TfrmSystem::btnEditClick() {
    const auto n = network();
    QListWidgetItem* item = list_->currentItem();
    if (!n || !item || !hooks_.editDevice)
        return;
    // Remembered because UpdateListBox() empties the list; the row is made current again at the
    // end.
    const int row = list_->currentRow();
    const std::int32_t canId = item->data(kCanIdRole).toInt();
    const auto entry = tables_.getIxonEntry(canId);
    // A central actuator has nothing to configure.
    if (canId >= 0 && entry && entry->hasImage()) {
        // A running measurement holds the network's connection: the dialog works on it and leaves
        // it to the measurement. Otherwise the dialog gets a connection of its own, released again
        // however the dialog ends.
        std::int32_t handle = n->connectionHandle();
        const bool own = handle == -1;
        if (own) {
            if (!PrepareConnection(*n)) {
                foundation::dialogs::ShowMessageBox(text(2003, "StResCouldNotConnect"),
                                                    foundation::dialogs::mt::Error,
                                                    foundation::dialogs::mb::OK, true, 0);
                return;
            }
            handle = n->connectionHandle();
        }
        // The destructor runs when the block is left, also by an exception from the dialog, and so
        // before the list is rebuilt. It releases only a connection opened here; one that already
        // existed stays open.
        struct Release {
            const SystemEditorHooks& hooks;
            tIxonArray& network;
            bool own;
            ~Release() {
                if (own && hooks.releaseConnection)
                    hooks.releaseConnection(network);
            }
        } release{hooks_, *n, own};
        if (entry->image() && entry->image()->kind() == images::ImageKind::CanDisplay) {
            // A display's slots may show any logger channel: every channel is bound and has its
            // data line before the dialog offers them.
            tables_.ReconnectChannels();
            if (ChannelRegistrar* registrar = tables_.channelRegistrar())
                registrar->createLines();
        }
        hooks_.editDevice(canId, *n, tableHandle_, handle);
    }
    UpdateListBox();
    list_->setCurrentRow(row);
}

// Returns true once the hook has delivered a connection handle, with -1 meaning failure. A failed
// attempt is released here, because btnEditClick() sets up its own release only after success.
bool TfrmSystem::PrepareConnection(tIxonArray& network) {
    if (!hooks_.prepareConnection)
        return false;
    // A number is needed only for a modem connection without TCP/IP. Setting the field fires
    // textChanged, whose handler stores the number in the network at once, so the test below sees
    // it. A cancelled choice leaves it empty and ends the attempt.
    if (!network.useTcp() && modemInUse() && network.phone().isEmpty()) {
        // As the phone button: the chosen number becomes the network's.
        if (hooks_.choosePhoneNumber)
            edtPhoneEntry_->setText(hooks_.choosePhoneNumber());
        if (network.phone().isEmpty())
            return false;
    }
    if (hooks_.prepareConnection(network) != -1)
        return true;
    if (hooks_.releaseConnection)
        hooks_.releaseConnection(network);
    return false;
}

void TfrmSystem::btnAddClick() {
    if (auto n = network())
        tables_.AssignAll(*n);
    UpdateListBox();
}

// Opens no connection for a network without CAN displays, so deleting devices there causes no bus
// traffic from here.
void TfrmSystem::ProgrammiereNeueCandisplays(tIxonArray& network) {
    if (!network.GetHasCanDisplays() || !hooks_.openCom)
        return;
    if (hooks_.openCom(network))
        network.LowProgrammiereNeueCandisplays();
    if (hooks_.closeCom)
        hooks_.closeCom(network);
}

// The first answer sets the scope: Yes deletes the devices by CAN identifier through the tables,
// together with their data lines, No takes them out of this network, and Cancel or closing the box
// changes nothing.
void TfrmSystem::btnDeleteClick() {
    using namespace foundation::dialogs;
    const auto n = network();
    if (!n)
        return;
    const std::int16_t answer = ShowMessageBox(text(1413, "StResIxonDelete"), mt::Information,
                                               mb::Yes | mb::No | mb::Cancel, false, 0);
    if (answer != mr::Yes && answer != mr::No)
        return;
    std::vector<int> rows;
    for (const QListWidgetItem* item : list_->selectedItems())
        rows.push_back(list_->row(item));
    // Highest row first, because each removal moves the later rows up. With rows 1, 3 and 4 the
    // order is 4, 3, 1; starting at 1 would turn row 3 into row 2. The list widget is not rebuilt
    // until the end, so its rows still give the right identifiers.
    std::sort(rows.rbegin(), rows.rend());
    for (int row : rows) {
        // Asked at most once, at the first selected device that affects a display. It runs as a
        // loop of its own before anything is deleted, so declining leaves every device in place.
        if (n->AreThereAffectedDisplays(list_->item(row)->data(kCanIdRole).toInt())) {
            const QString question = text(2006, "StResCDIxonDelete1") + text(2007, "StResCDIxonDelete2") +
                                     text(2008, "StResCDIxonDelete3");
            if (ShowMessageBox(question, mt::Information, mb::Yes | mb::No, true, 0) != mr::Yes)
                return;
            break;
        }
    }
    for (int row : rows) {
        const std::int32_t canId = list_->item(row)->data(kCanIdRole).toInt();
        if (answer == mr::Yes) {
            if (hooks_.deleteDataLines)
                hooks_.deleteDataLines(canId);
            tables_.deleteWithCanID(canId);
        } else {
            n->Delete(row);
        }
    }
    ProgrammiereNeueCandisplays(*n);
    // With nothing selected there is no change to show, so diagrams and list are left alone.
    if (!rows.empty()) {
        if (hooks_.invalidateDiagrams)
            hooks_.invalidateDiagrams();
        UpdateListBox();
    }
}

// Checks the devices again on closing and stops at the first one that is also in another table.
// This is a warning, not a ban: OK closes the dialog anyway, and any other answer keeps it open.
void TfrmSystem::btnCloseClick() {
    using namespace foundation::dialogs;
    bool doubled = false;
    for (int i = 0; i < list_->count() && !doubled; ++i)
        doubled =
            tables_.IsThisAlsoAssignedToOtherArrays(list_->item(i)->data(kCanIdRole).toInt(), tableHandle_);
    if (doubled &&
        ShowMessageBox(text(2001, "StResDoubleEntries"), mt::Error, mb::OK | mb::Cancel, true, 0) != mr::OK)
        return;
    accept();
}

// Tests the text in the field without changing the network. An empty host or a missing hook ends
// it without a message.
void TfrmSystem::btnTestClick() {
    using namespace foundation::dialogs;
    const QString host = edtIpEdit_->text();
    if (host.isEmpty() || !hooks_.testHost)
        return;
    // The outcome the user reads: a success text when it connected, the could-not-connect text when
    // it did not.
    if (hooks_.testHost(host))
        ShowMessageBox(text(0, "StResConnectionMade"), mt::Information, mb::OK, false, 0);
    else
        ShowMessageBox(text(2003, "StResCouldNotConnect"), mt::Information, mb::OK, true, 0);
}

}  // namespace logger::tables::ui
