/*
 * Runs the modal dialog in which one device's configuration is edited in a private working image.
 * Showing a device takes two steps: `getEEPromData` loads the stored image and fits the pages to
 * it, then `FillWithEEpromdata` puts its values into the fields and resets the change marks. A
 * device without a stored image gets a dimmed picture instead, and `loaded_` records which of the
 * two is on screen. `CheckKonfiguration` stands before device changes, closing, saving and the
 * service menu, and offers to program pending edits. The work outside the dialog goes through the
 * openers in `context_`, and a missing opener disables its button.
 */
#include "devconfig/ui/ixon_config.h"

#include "devconfig/field_rules.h"
#include "devconfig/ui/can_display_page.h"
#include "devconfig/ui/change_light.h"
#include "devconfig/ui/channel_page.h"
#include "devconfig/ui/general_page.h"
#include "devconfig/ui/name_lists.h"
#include "foundation/controls/named_widget.h"
#include "foundation/dialogs/flat_bit_btn.h"
#include "foundation/dialogs/help_topic.h"
#include "foundation/dialogs/message_box.h"
#include "foundation/text/lang.h"
#include "foundation/text/ui/form_registry.h"
#include "foundation/text/ui/language_wizard.h"
#include "logger/images/ixon200.h"
#include "logger/images/sensor_list.h"
#include "logger/services.h"
#include "logger/setup/darudezo.h"
#include "logger/setup/unit_table.h"
#include "logger/tables/ixon_array.h"
#include "logger/tables/systemtabelle.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// The program's tables and openers, so that the text-collecting command can open the dialog.
[[maybe_unused]] const bool kIxonConfigFormRegistered =
    (foundation::text::ui::registerForm(QStringLiteral("devconfig"),
                                        [] {
                                            // The registered form gets neither a device number nor
                                            // a network. Its widgets are complete after the
                                            // constructor, but if it were shown, `FormShow` would
                                            // find nothing to configure and close it.
                                            return static_cast<QWidget*>(new devconfig::ui::TfrmIxonConfig(
                                                devconfig::ui::programConfigContext()));
                                        }),
     true);
}  // namespace

namespace devconfig::ui {

using foundation::controls::named;
using foundation::dialogs::TFlatBitBtn;

namespace {

// The help button opens the first topic; the second goes with the message boxes this dialog shows.
constexpr std::int32_t kConfigHelpContext = 15300;
constexpr std::int32_t kQuestionHelpContext = 1000;
// The brightness of the locked view's picture.
constexpr double kLockedBrightness = 0.88;

// The values are tab indices, so they must follow the order of the `addTab` calls in the
// constructor.
enum MainPage { kGeneralPage = 0, kChannelPage = 1, kCanDisplayPage = 2 };

// The dialog takes no input while a device is programmed, and again afterwards however that ends.
class DisabledWhile {
public:
    explicit DisabledWhile(QWidget& widget) : widget_(widget) { widget_.setEnabled(false); }
    // Enables the widget unconditionally instead of restoring an earlier state. As a destructor it
    // also runs when the guarded call throws.
    ~DisabledWhile() { widget_.setEnabled(true); }
    // A copy would enable the widget as soon as the first of the two guards ended.
    DisabledWhile(const DisabledWhile&) = delete;
    DisabledWhile& operator=(const DisabledWhile&) = delete;

private:
    QWidget& widget_;
};

}  // namespace

ConfigContext programConfigContext() {
    return ConfigContext{logger::tables::SystemTables(), logger::images::IxonSensoren(),
                         logger::setup::Einheit(),       &logger::setup::MeasurementSetup(),
                         deviceConfigOpeners(),          logger::loggerServices().lineList};
}

// `context_` is declared before `working_` in the class and is therefore initialised first.
// `working_` must take the tables from the member, because the parameter has already been moved
// from.
TfrmIxonConfig::TfrmIxonConfig(ConfigContext context, QWidget* parent)
    : QDialog(parent), context_(std::move(context)), working_(context_.tables) {
    setObjectName(QStringLiteral("frmIxonConfig"));
    setWindowTitle(QStringLiteral("Gerätekonfiguration"));
    auto* top = new QVBoxLayout(this);

    devicePanel_ = named(new QWidget(this), "pnlIxonList");
    auto* device = new QHBoxLayout(devicePanel_);
    device->setContentsMargins(0, 0, 0, 0);
    cbIxonList_ = namesList(named(new QComboBox(devicePanel_), "cbIxonList"));
    auto* up = named(new QToolButton(devicePanel_), "btnIxonUp");
    up->setArrowType(Qt::UpArrow);
    auto* down = named(new QToolButton(devicePanel_), "btnIxonDown");
    down->setArrowType(Qt::DownArrow);
    device->addWidget(named(new QLabel(QStringLiteral("Gerät:"), devicePanel_), "lblIxonList"));
    device->addWidget(cbIxonList_, 1);
    device->addWidget(up);
    device->addWidget(down);
    top->addWidget(devicePanel_);

    // The stack holds the editable pages and the locked picture. Which of them is current is the
    // whole locked state, there is no separate flag.
    pageArea_ = named(new QStackedWidget(this), "pnlPages");
    pages_ = named(new QTabWidget(pageArea_), "pcMain");
    general_ = new GeneralPage(working_, pages_);
    // The channel page reports a road sensor through this callback, which works on `general_`; the
    // general page is therefore made first.
    channel_ = new ChannelPage(
        working_, ChannelPage::Tables{context_.sensors, context_.units}, context_.openers,
        [this](bool road) { roadSensorChanged(road); }, pages_);
    canDisplayPage_ = new CanDisplayPage(
        working_, {context_.tables, context_.sensors, context_.units, context_.setup, context_.lines},
        pages_);
    pages_->addTab(general_, QStringLiteral("&Allgemein"));
    pages_->addTab(channel_, QStringLiteral("&Kanalkonfiguration"));
    pages_->addTab(canDisplayPage_, QStringLiteral("&CAN-Display"));
    lockedView_ = named(new QLabel(pageArea_), "imgLocked");
    lockedView_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Without the ignored size policy the picture's own size would become the label's minimum and
    // keep the dialog from being made smaller.
    lockedView_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    pageArea_->addWidget(pages_);
    pageArea_->addWidget(lockedView_);
    top->addWidget(pageArea_, 1);
    // Connected after the tabs are added, because adding the first tab already emits
    // `currentChanged`.
    connect(pages_, &QTabWidget::currentChanged, this, [this] { channel_->updateTemperatureSwitch(); });

    auto* bar = new QHBoxLayout;
    // Puts the buttons into the bar in the order of the calls. The captions and hints contain
    // umlauts and are therefore read as UTF-8.
    const auto button = [this, bar](const char* name, const char* caption, const char* hint) {
        auto* b = named(new TFlatBitBtn(this), name);
        b->setText(QString::fromUtf8(caption));
        b->setToolTip(QString::fromUtf8(hint));
        b->SetFlat(true);
        bar->addWidget(b);
        return b;
    };
    copyButton_ = button("BitBtn4", "Kopieren", "Übernimmt die Konfiguration eines anderen Geräts");
    programButton_ = button("BitBtn3", "Programmieren", "Programmiert die Konfiguration in das Gerät");
    userSensorsButton_ = button("BitBtn5", "Sensoren", "Benutzerdefinierte Sensoren");
    saveButton_ = button("btnSaveIxon", "Speichern", "Speichert die Konfiguration in eine Datei");
    loadButton_ = button("btnLoadIxon", "Laden", "Lädt eine Konfiguration aus einer Datei");
    serviceButton_ = button("BitBtn7", "Service", "Servicemenü");
    moreButton_ = button("Button1", "Mehr...", "Zusätzliche Informationen zum Gerät");
    bar->addStretch();
    auto* help = button("BitBtn2", "&Hilfe", "Ruft die Hilfe zu diesem Dialog auf");
    auto* close = button("BitBtn1", "&Schliessen", "Schliesst diesen Dialog");
    top->addLayout(bar);

    // `activated` comes only from a choice by the user, not from `setCurrentIndex`. Code can thus
    // move the selection without starting a device change, and `stepDevice` has to call the
    // handler itself.
    connect(cbIxonList_, &QComboBox::activated, this, [this](int index) { cbIxonListChange(index); });
    connect(up, &QToolButton::clicked, this, [this] { stepDevice(-1); });
    connect(down, &QToolButton::clicked, this, [this] { stepDevice(+1); });
    close->OnClick = [this](TFlatBitBtn&) { closeClick(); };
    help->OnClick = [](TFlatBitBtn&) { foundation::dialogs::ShowHelpTopic(kConfigHelpContext); };
    programButton_->OnClick = [this](TFlatBitBtn&) { programClick(); };
    copyButton_->OnClick = [this](TFlatBitBtn&) { copyClick(); };
    userSensorsButton_->OnClick = [this](TFlatBitBtn&) { userSensorsClick(); };
    serviceButton_->OnClick = [this](TFlatBitBtn&) { serviceMenuClick(); };
    moreButton_->OnClick = [this](TFlatBitBtn&) {
        if (context_.openers.moreInfo)
            context_.openers.moreInfo(working_.image());
    };
    saveButton_->OnClick = [this](TFlatBitBtn&) { saveClick(); };
    loadButton_->OnClick = [this](TFlatBitBtn&) { loadClick(); };
    // These two buttons depend on their opener alone. `Panel1ButtonsEnablen` leaves them out, so
    // switching to the locked view does not grey them.
    serviceButton_->setEnabled(static_cast<bool>(context_.openers.serviceMenu));
    moreButton_->setEnabled(static_cast<bool>(context_.openers.moreInfo));
    // The device buttons stay off until `showDevice` has an image to show.
    Panel1ButtonsEnablen(false);
    resize(680, 560);
    auto* wizard = new foundation::text::ui::TLanguageWizard(this, QStringLiteral("TfrmIxonConfig"));
    wizard->Loaded();
}

TfrmIxonConfig::~TfrmIxonConfig() = default;

bool TfrmIxonConfig::locked() const {
    return pageArea_->currentWidget() == lockedView_;
}

// A window also gets show events when it is restored after being minimised. Only the first one may
// fill the dialog, since a later fill would load the stored image over the user's edits.
void TfrmIxonConfig::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    FormShow();
}

// Needs the device number and the network from the setters; they start as -1 and null, which
// counts as nothing to configure.
void TfrmIxonConfig::FormShow() {
    if (canId_ < 0 || !network_) {
        // Nothing to configure: the dialog closes itself once it runs.
        QMetaObject::invokeMethod(
            this, [this] { QDialog::reject(); }, Qt::QueuedConnection);
        return;
    }
    fillDeviceList();
    // `deviceIndex_` remembers the row of the device on screen, so that `cbIxonListChange` can
    // tell a real change from choosing the same row again.
    deviceIndex_ = network_->FindCanID(canId_);
    cbIxonList_->setCurrentIndex(deviceIndex_);
    showDevice(hasStoredImage(canId_));
}

// Keeps the selection by row, not by text, because a refill often follows a changed name. The row
// is read first, as `clear` loses it.
void TfrmIxonConfig::fillDeviceList() {
    const int index = cbIxonList_->currentIndex();
    cbIxonList_->clear();
    cbIxonList_->addItems(network_->FillStringList());
    cbIxonList_->setCurrentIndex(index);
}

// False as well when there is no network or the network has no entry for the number.
bool TfrmIxonConfig::hasStoredImage(std::int32_t canId) const {
    const auto entry = network_ ? network_->ReturnIxonEntry(canId) : nullptr;
    return entry && entry->image();
}

void TfrmIxonConfig::showDevice(bool hasImage) {
    if (!hasImage) {
        // The picture is taken before the pages are disabled, so it shows them dimmed but not
        // greyed out.
        SperreAnsicht();
        Panel1ButtonsEnablen(false);
        pages_->setEnabled(false);
        // The working image still holds the device loaded before; with the flag off, `reject` and
        // `cbIxonListChange` ask no question about it.
        loaded_ = false;
        return;
    }
    Panel1ButtonsEnablen(true);
    pages_->setEnabled(true);
    pageArea_->setCurrentWidget(pages_);
    getEEPromData();
    FillWithEEpromdata();
    loaded_ = true;
}

// Loads the stored image over the working one, so unprogrammed edits are gone afterwards. It fits
// the pages only; the values follow in `FillWithEEpromdata`, which callers run next.
void TfrmIxonConfig::getEEPromData() {
    working_.load(canId_);
    channel_->resetChannels();
    general_->setOperatingModeEnabled(working_.operatingModeEditable());
    const TIxon200& image = working_.image();
    layout_ = SwitchForIxonTyp(image.getMIxonTyp(), image.GetIxonTyp(), image.NewEEProm());
    const auto showPage = [this](int page, bool shown) {
        // Moves to the general page before the current tab is hidden, so the choice of the next
        // tab is not left to the tab widget.
        if (!shown && pages_->currentIndex() == page)
            pages_->setCurrentIndex(kGeneralPage);
        pages_->setTabVisible(page, shown);
    };
    showPage(kChannelPage, layout_.channelPage);
    showPage(kCanDisplayPage, layout_.canDisplayPage);
    general_->adapt(layout_);
    channel_->adapt(layout_);
}

// Works on whatever the working image holds, loaded or copied, and ends with clean change marks
// except for a corrected device type.
void TfrmIxonConfig::FillWithEEpromdata() {
    const bool typeFixed = general_->fill();
    channel_->DisplayChannel(true);
    // Drops the marks set while the fields were being filled. The corrected type byte is a real
    // difference from the stored image, so its mark is set again after the clearing.
    working_.clearChanges();
    if (typeFixed)
        working_.setKonfigChanged();
    channel_->fillRoadSensorCode();
    // The remaining fields depend on the device kind: 3 has the group actuator's settings, 1 the
    // inner alarm page and 2 the CAN display, which is given the network before it is filled.
    if (working_.image().getMIxonTyp() == 3)
        general_->FillGruppenAktor();
    if (working_.image().getMIxonTyp() == 1)
        general_->FillForNewIxonDevice();
    if (working_.image().getMIxonTyp() == 2) {
        canDisplayPage_->setNetwork(network_);
        canDisplayPage_->fillCanDisplaySettings();
    }
}

void TfrmIxonConfig::roadSensorChanged(bool road) {
    general_->showOperatingMode();
    // A road sensor closes the mode choice whatever the image says. Once it is gone, the choice
    // again follows `operatingModeEditable`, as after loading.
    general_->setOperatingModeEnabled(!road && working_.operatingModeEditable());
    general_->setRoadSensor(road);
}

// Each of these buttons needs both a shown image and its opener; with `on` true but no `saveFile`,
// for example, the save button stays grey.
void TfrmIxonConfig::Panel1ButtonsEnablen(bool on) {
    const DeviceConfigOpeners& o = context_.openers;
    copyButton_->setEnabled(on && o.chooseDevice);
    programButton_->setEnabled(on && o.program);
    userSensorsButton_->setEnabled(on && o.userSensors);
    saveButton_->setEnabled(on && o.saveFile);
    loadButton_->setEnabled(on && o.loadFile);
}

void TfrmIxonConfig::SperreAnsicht() {
    // From below the device choice down to the end of the page area, over the dialog's width.
    const int top = devicePanel_->geometry().bottom() + 1;
    // `QRect::bottom` is the last row inside the rectangle, hence the +1 in both places. With the
    // device panel ending at row 40 and the page area at row 500, the picture starts at 41 and is
    // 460 rows high.
    const int bottom = pageArea_->geometry().bottom();
    QImage picture = grab(QRect(0, top, width(), std::max(1, bottom - top + 1)))
                         .toImage()
                         .convertToFormat(QImage::Format_RGB888);
    ChangeLight(picture, kLockedBrightness);
    lockedPicture_ = picture;
    lockedView_->setPixmap(QPixmap::fromImage(picture));
    // Switching comes last, because the grab above must still find the old content on screen.
    pageArea_->setCurrentWidget(lockedView_);
}

void TfrmIxonConfig::cbIxonListChange(int index) {
    if (!network_)
        return;
    // Runs while `canId_` and the working image still belong to the old device, so that a
    // programming step goes to that one. It stands before the comparison of rows, so choosing the
    // same device again asks as well.
    if (loaded_ && hasStoredImage(canId_))
        CheckKonfiguration();
    if (index == deviceIndex_)
        return;
    deviceIndex_ = index;
    canId_ = network_->GetCanID(index);
    const bool hasImage = hasStoredImage(canId_);
    if (!hasImage) {
        showDevice(false);
        return;
    }
    // Holds back repainting, so the half-filled pages are not seen while the new image is loaded.
    setUpdatesEnabled(false);
    showDevice(true);
    setUpdatesEnabled(true);
}

void TfrmIxonConfig::stepDevice(int sign) {
    const int current = cbIxonList_->currentIndex();
    // At the ends the step has no effect: with five devices and row 4 selected, +1 gives 5, is cut
    // to 4 and the method returns. The inner `max` keeps the upper bound from falling to -1 for an
    // empty list, since `std::clamp` needs ordered bounds.
    const int next = std::clamp(current + sign, 0, std::max(0, cbIxonList_->count() - 1));
    if (next == current)
        return;
    cbIxonList_->setCurrentIndex(next);
    cbIxonListChange(next);
}

// The result tells the caller whether it may go on. Answering No gives true and leaves the edits
// in the working image; answering Yes gives the outcome of programming. A change of the name alone
// is stored without a question.
bool TfrmIxonConfig::CheckKonfiguration() {
    working_.CheckIfChanged();
    if (working_.configChanged()) {
        const QString question = foundation::text::GetText(0, QStringLiteral("StResIxonCFGConfigChanged"));
        const auto answer = foundation::dialogs::ShowMessageBox(
            question, foundation::dialogs::mt::Information,
            foundation::dialogs::mb::Yes | foundation::dialogs::mb::No, true, kQuestionHelpContext);
        if (answer != foundation::dialogs::mr::Yes)
            return true;
        // Without the programming step nothing is sent, and the caller may not go on.
        return programWorkingImage();
    }
    if (working_.nameChanged())
        storeName();
    return true;
}

void TfrmIxonConfig::storeName() {
    // The list shows the names, so it is refilled when the name was in fact stored.
    if (working_.storeName(general_->deviceName()))
        fillDeviceList();
}

void TfrmIxonConfig::closeClick() {
    CheckKonfiguration();
    loaded_ = false;
    accept();
}

void TfrmIxonConfig::reject() {
    // Escape and the window's close box leave like the close button, with the same question.
    if (loaded_)
        CheckKonfiguration();
    loaded_ = false;
    QDialog::reject();
}

// Gives false without an opener or a network and when programming fails. The change marks then
// stay set, so the next check asks again.
bool TfrmIxonConfig::programWorkingImage() {
    if (!context_.openers.program || !network_)
        return false;
    bool programmed = false;
    {
        // The inner block ends the guard right after the call, so the dialog takes input again
        // before the result is handled.
        const DisabledWhile disabled(*this);
        programmed = context_.openers.program(working_.image(), canId_, connectionHandle_, *network_);
    }
    if (!programmed)
        return false;
    working_.setConfigChanged(false);
    if (working_.nameChanged()) {
        storeName();
        working_.clearNameChanged();
    }
    fillDeviceList();
    return true;
}

void TfrmIxonConfig::saveClick() {
    // With pending edits, Yes followed by a failed programming step stops the saving. After No the
    // file gets the working image with its unprogrammed edits.
    if (!context_.openers.saveFile || !CheckKonfiguration())
        return;
    context_.openers.saveFile(working_.image());
}

void TfrmIxonConfig::loadClick() {
    if (!context_.openers.loadFile || !network_)
        return;
    std::optional<std::int32_t> newId;
    {
        const DisabledWhile disabled(*this);
        newId = context_.openers.loadFile(
            LoadRequest{working_.image(), canId_, connectionHandle_, tableHandle_, *network_});
    }
    // An empty result leaves the dialog as it was.
    if (!newId)
        return;
    // The loaded configuration may belong to another device number, so the list, its row and the
    // working image are all set up again from the new number. The pages need no unlocking, as the
    // load button is enabled only while an image is shown.
    canId_ = *newId;
    fillDeviceList();
    deviceIndex_ = network_->FindCanID(canId_);
    cbIxonList_->setCurrentIndex(deviceIndex_);
    getEEPromData();
    FillWithEEpromdata();
}

// Programs without the question, since the button is already the answer. If only the name differs,
// it is stored and nothing is sent to the device.
void TfrmIxonConfig::programClick() {
    working_.CheckIfChanged();
    if (working_.configChanged()) {
        programWorkingImage();
    } else if (working_.nameChanged()) {
        storeName();
        working_.clearNameChanged();
    }
}

void TfrmIxonConfig::copyClick() {
    if (!context_.openers.chooseDevice || !network_)
        return;
    const auto chosen = context_.openers.chooseDevice(*network_);
    if (!chosen)
        return;
    // The source is the other device's stored image from the tables; nothing is read from the
    // device itself.
    const auto stored = context_.tables.getEEPromData(*chosen);
    if (!stored)
        return;
    if (!working_.copyConfiguration(*stored)) {
        foundation::dialogs::ShowMessageBox(
            foundation::text::GetText(0, QStringLiteral("StResIxonCouldntCopy")),
            foundation::dialogs::mt::Warning, foundation::dialogs::mb::OK, true, kQuestionHelpContext);
        return;
    }
    // Only the fields are filled again. `getEEPromData` would load the stored image and overwrite
    // the configuration just copied.
    FillWithEEpromdata();
    context_.tables.ReconnectChannels();
    if (context_.setup)
        context_.setup->createLines();
    // Must come after the fill, which clears the change marks; otherwise the copy would not count
    // as a change to program.
    working_.setKonfigChanged();
}

void TfrmIxonConfig::userSensorsClick() {
    if (!working_.isNormalIxon() || !context_.openers.userSensors)
        return;
    context_.openers.userSensors();
    // The user's sensors may have changed in the editor, so the channel page renews its choice.
    channel_->refreshSensors();
}

void TfrmIxonConfig::serviceMenuClick() {
    // Pending edits are settled before the menu opens, because the reload afterwards replaces the
    // working image. Edits answered with No are lost there.
    if (!context_.openers.serviceMenu || !network_ || !CheckKonfiguration())
        return;
    const auto reload = [this] {
        getEEPromData();
        FillWithEEpromdata();
    };
    try {
        context_.openers.serviceMenu(connectionHandle_, *network_);
    } catch (...) {
        // An error in the menu may come after part of its work, so the pages are reloaded on this
        // path too before the error goes on to the caller.
        reload();
        throw;
    }
    reload();
}

void editDevice(std::int32_t canId, logger::tables::tIxonArray& network, std::int32_t tableHandle,
                std::int32_t connectionHandle) {
    TfrmIxonConfig dialog(programConfigContext(), QApplication::activeWindow());
    // All four values must be set before `exec`, because the first show event already uses them.
    // The network is kept as a plain pointer and must outlive the dialog, which ends with this
    // call.
    dialog.setCanId(canId);
    dialog.setNetwork(&network);
    dialog.setTableHandle(tableHandle);
    dialog.SetConnectionHandle(connectionHandle);
    dialog.exec();
}

}  // namespace devconfig::ui
