/*
 * Shows the CAN display settings of the working image and writes each user change straight back
 * into it. A fill first loads the general settings, then makes sure the data lines exist, builds
 * the channel choices from them and last selects the stored channel of each of the four displays.
 * That order matters, because the selection is found by searching the choices. While widgets are
 * being filled, filling_ keeps their change signals from being taken for user input. Handlers
 * write to the image first and then mark the configuration as changed through touched().
 */
#include "devconfig/ui/can_display_page.h"

#include "devconfig/can_display_rules.h"
#include "devconfig/field_rules.h"
#include "devconfig/working_image.h"
#include "foundation/controls/named_widget.h"
#include "foundation/settings/accessors.h"
#include "foundation/text/lang.h"
#include "logger/images/can_display_mediator.h"
#include "logger/images/ixon200.h"
#include "logger/images/vocabulary.h"
#include "logger/services.h"
#include "logger/setup/darudezo.h"
#include "logger/setup/unit_table.h"
#include "logger/tables/ixon_array.h"
#include "logger/tables/systemtabelle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace devconfig::ui {

using foundation::controls::named;
using logger::images::tIxon200Kanal;

namespace {

// Each entry of a channel choice carries its CAN id and channel number under these roles, so code
// never has to parse the visible text.
constexpr int kCanIdRole = Qt::UserRole;
constexpr int kChannelRole = Qt::UserRole + 1;
// The description text of a line: device and channel.
constexpr std::uint32_t kLineTextParts = 3;
// Display-mode buttons in their order with the mode each stands for.
constexpr std::uint8_t kButtonModes[4] = {1, 4, 2, 8};
// Shares its index with kButtonModes, so both must be reordered together: button 1 is "Minwert"
// with mode 4, button 2 is "Maxwert" with mode 2.
constexpr const char* kButtonTexts[4] = {"Mittelwert", "Minwert", "Maxwert", "Summe"};
// The alarm boxes in order with their evaluation bits.
constexpr std::uint8_t kAlarmBits[4] = {kEvalAlarmActive, kEvalPreAlarmActive, kEvalAlarmShown,
                                        kEvalPreAlarmShown};

// Builds object names such as "cdk2b3" from "cdk", 2 and "b3". Callers pass on constData() of the
// temporary, which lives only to the end of the calling expression.
QByteArray numberedName(const char* stem, int n, const char* tail = "") {
    return QByteArray(stem) + QByteArray::number(n) + tail;
}

// Keeps the configuration-changed flag and the filling guard as they were, also when an error passes.
class FillScope {
public:
    // Both old values are captured in the initializer list, before the body raises the guard;
    // reading the guard later would save true and leave the page deaf to input.
    FillScope(WorkingImage& working, bool& filling)
        : working_(working), filling_(filling), changed_(working.configChanged()), fillingBefore_(filling) {
        filling_ = true;
    }
    // Puts back the saved guard instead of false, so a fill nested in another one does not end the
    // outer guard early.
    ~FillScope() {
        filling_ = fillingBefore_;
        working_.setConfigChanged(changed_);
    }
    // A copy would restore the flags a second time, at a moment when they may have moved on.
    FillScope(const FillScope&) = delete;
    FillScope& operator=(const FillScope&) = delete;

private:
    WorkingImage& working_;
    bool& filling_;
    bool changed_;
    bool fillingBefore_;
};

}  // namespace

CanDisplayPage::CanDisplayPage(WorkingImage& working, Sources sources, QWidget* parent)
    : QWidget(parent), working_(working), sources_(sources) {
    setObjectName(QStringLiteral("tsCanDisplay"));
    auto* top = new QVBoxLayout(this);
    auto* settings = named(new QGroupBox(QStringLiteral("Candisplay Konfiguration"), this), "gbCanDisplay");
    auto* form = new QGridLayout(settings);
    // The range makes the spin box itself hold typed and set values within the limits of the
    // setting.
    const auto spin = [settings](const char* name, SettingRange range) {
        auto* s = named(new QSpinBox(settings), name);
        s->setRange(range.least, range.most);
        return s;
    };
    aktKanaele_ = spin("aktKanaele", kActiveDisplays);
    displayHell_ = named(new QComboBox(settings), "DisplayHell");
    displayHell_->addItems(
        {QStringLiteral("25%"), QStringLiteral("50%"), QStringLiteral("75%"), QStringLiteral("100%")});
    auto* hellUp = named(new QToolButton(settings), "btnHellUp");
    hellUp->setArrowType(Qt::UpArrow);
    auto* hellDown = named(new QToolButton(settings), "btnHellDown");
    hellDown->setArrowType(Qt::DownArrow);
    alarmton_ = spin("Alarmton", kAlarmTone);
    alarmfrequenz_ = spin("alarmfrequenz", kAlarmFrequency);
    alarmpause_ = spin("Alarmpause", kAlarmPause);
    messwertluecken_ = spin("messwertluecken", kGapsUntilDashes);
    checkBox1_ = named(new QCheckBox(QStringLiteral("Akustischer Alarm"), settings), "CheckBox1");
    const auto label = [settings](const char* name, const char* text) {
        return named(new QLabel(QString::fromUtf8(text), settings), name);
    };
    form->addWidget(label("lblAktKanaele", "Aktive Anzeigekanäle:"), 0, 0);
    form->addWidget(aktKanaele_, 0, 1);
    form->addWidget(label("lblDisplayHell", "Displayhelligkeit:"), 1, 0);
    auto* hell = new QHBoxLayout;
    hell->addWidget(displayHell_, 1);
    hell->addWidget(hellUp);
    hell->addWidget(hellDown);
    form->addLayout(hell, 1, 1);
    form->addWidget(label("lblAlarmton", "Alarmton:"), 0, 2);
    form->addWidget(alarmton_, 0, 3);
    form->addWidget(label("lblAlarmfrequenz", "Frequenz (Hz):"), 1, 2);
    form->addWidget(alarmfrequenz_, 1, 3);
    form->addWidget(label("lblAlarmpause", "Alarmpause (min):"), 2, 0);
    form->addWidget(alarmpause_, 2, 1);
    form->addWidget(label("lblMesswertluecken", "Messwertlücken bis Strichanzeige:"), 2, 2);
    form->addWidget(messwertluecken_, 2, 3);
    form->addWidget(checkBox1_, 3, 0, 1, 2);
    top->addWidget(settings);

    tabs_ = named(new QTabWidget(this), "pcAnzeigen");
    for (int n = 1; n <= 4; ++n)
        buildDisplay(n);
    top->addWidget(tabs_, 1);
    memo1_ = named(new QPlainTextEdit(this), "Memo1");
    memo1_->setReadOnly(true);
    memo1_->setMaximumHeight(130);
    top->addWidget(memo1_);

    // valueChanged also fires when code sets the value, hence the filling_ test here and in the
    // other spin box handlers.
    connect(aktKanaele_, &QSpinBox::valueChanged, this, [this](int v) {
        if (!filling_)
            activeDisplays(v);
    });
    // activated comes only from the user, not from setCurrentIndex, so no guard is needed.
    connect(displayHell_, &QComboBox::activated, this, [this](int index) { brightness(index); });
    connect(hellUp, &QToolButton::clicked, this, [this] { stepBrightness(-1); });
    connect(hellDown, &QToolButton::clicked, this, [this] { stepBrightness(+1); });
    connect(alarmton_, &QSpinBox::valueChanged, this, [this](int v) {
        if (!filling_)
            tone(v);
    });
    connect(alarmfrequenz_, &QSpinBox::valueChanged, this, [this](int v) {
        if (filling_)
            return;
        // The frequency is stored together with the tone it belongs to, so it is written for the
        // tone now held in the image.
        working_.image().SetAlarmfrequenz(working_.image().GetAlarmton(), static_cast<std::uint16_t>(v));
        touched();
    });
    // Connects a spin box to a one-byte setter of the image. The cast keeps only the low 8 bits,
    // so the range of such a spin box has to stay within 0 to 255.
    const auto byteSetting = [this](QSpinBox* spinner, void (TIxon200::*set)(std::uint8_t)) {
        connect(spinner, &QSpinBox::valueChanged, this, [this, set](int v) {
            if (filling_)
                return;
            (working_.image().*set)(static_cast<std::uint8_t>(v));
            touched();
        });
    };
    byteSetting(alarmpause_, &TIxon200::SetAlarmpause);
    byteSetting(messwertluecken_, &TIxon200::SetMesswertLuecken);
    // clicked is not emitted by setChecked, so filling the box does not come back here.
    connect(checkBox1_, &QCheckBox::clicked, this, [this](bool checked) {
        working_.image().SetAkustikAlarm(checked ? 1 : 0);
        touched();
    });
    // Connected after the tabs and the memo are built: adding the first tab already changes the
    // current index, at a time when memo1_ has not been created. The index is -1 when no tab is
    // current.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        if (index >= 0)
            FillMemo1(index + 1);
    });
}

// Builds one display tab. Displays are numbered from 1 to 4 here and in the image, while displays_
// and the tab index start at 0.
void CanDisplayPage::buildDisplay(int n) {
    Display& d = displays_[n - 1];
    auto* page = named(new QWidget(tabs_), numberedName("tsAnzeige", n).constData());
    auto* grid = new QGridLayout(page);
    // The name for display 2 is spelled differently from the other three. Object names are
    // case-sensitive, so a lookup by name needs exactly this spelling.
    d.channel = named(new QComboBox(page), n == 2 ? "cdKanal2" : numberedName("CDKanal", n).constData());
    d.label = named(new QLineEdit(page), numberedName("desc", n).constData());
    grid->addWidget(named(new QLabel(QStringLiteral("Kanal:"), page), numberedName("lblKanal", n).constData()), 0, 0);
    grid->addWidget(d.channel, 0, 1, 1, 3);
    grid->addWidget(named(new QLabel(QStringLiteral("Beschriftung:"), page), numberedName("lblBeschriftung", n).constData()),
                    1, 0);
    grid->addWidget(d.label, 1, 1, 1, 3);
    auto* modes = new QHBoxLayout;
    for (int b = 0; b < 4; ++b) {
        d.modes[b] = named(new QRadioButton(QString::fromLatin1(kButtonTexts[b]), page),
                           numberedName("cdk", n, ("b" + QByteArray::number(b + 1)).constData()).constData());
        modes->addWidget(d.modes[b]);
        // The tag packs display number and mode into one int; chooseMode takes them apart again
        // with displayOfTag and modeOfTag.
        const int tag = displayModeTag(n, kButtonModes[b]);
        connect(d.modes[b], &QRadioButton::clicked, this, [this, tag] { chooseMode(tag); });
    }
    grid->addLayout(modes, 2, 0, 1, 4);
    d.activeAlarms = named(new QGroupBox(QStringLiteral("Aktive Alarme"), page),
                           numberedName("gbAktiveAlarme", n).constData());
    d.alarmDisplay = named(new QGroupBox(QStringLiteral("Alarmanzeige"), page),
                           numberedName("gbAlarmanzeige", n).constData());
    auto* active = new QHBoxLayout(d.activeAlarms);
    auto* shown = new QHBoxLayout(d.alarmDisplay);
    const char* boxNames[4] = {"cbAktivAlarm", "cbAktivVoralarm", "cbAnzeigeAlarm", "cbAnzeigeVoralarm"};
    // Boxes 0 and 1 go into the active group, 2 and 3 into the display group; even ones are
    // "Alarm", odd ones "Voralarm". Box 3 is thus the pre-alarm box of the display group, matching
    // kAlarmBits[3].
    for (int b = 0; b < 4; ++b) {
        QGroupBox* owner = b < 2 ? d.activeAlarms : d.alarmDisplay;
        d.alarmBoxes[b] =
            named(new QCheckBox(b % 2 == 0 ? QStringLiteral("Alarm") : QStringLiteral("Voralarm"), owner),
                  numberedName(boxNames[b], n).constData());
        (b < 2 ? active : shown)->addWidget(d.alarmBoxes[b]);
        const std::uint8_t bit = kAlarmBits[b];
        connect(d.alarmBoxes[b], &QCheckBox::clicked, this,
                [this, n, bit](bool checked) { alarmBox(n, bit, checked); });
    }
    grid->addWidget(d.activeAlarms, 3, 0, 1, 2);
    grid->addWidget(d.alarmDisplay, 3, 2, 1, 2);
    grid->setRowStretch(4, 1);
    tabs_->addTab(page, QStringLiteral("Anzeige %1").arg(n));
    connect(d.channel, &QComboBox::activated, this, [this, n](int index) { chooseChannel(n, index); });
    connect(d.label, &QLineEdit::editingFinished, this,
            [this, n] { labelEdited(n, displays_[n - 1].label->text()); });
}

void CanDisplayPage::touched() {
    working_.setKonfigChanged();
}

// Without a network no device counts as present, so callers need no null test of their own.
bool CanDisplayPage::inNetwork(std::int32_t canId) const {
    return network_ && network_->FindCanID(canId) >= 0;
}

// Opens as many tabs as the image has active displays: a count of 2 enables tabs 0 and 1 and
// disables 2 and 3. The limit of 4 covers a larger stored count.
void CanDisplayPage::enableTabs() {
    const int active = std::min<int>(working_.image().GetAktKanaele(), 4);
    for (int i = 0; i < 4; ++i)
        tabs_->setTabEnabled(i, i < active);
}

// Loads the whole page from the image. The scope object spans the full method, so neither the
// widget signals nor the steps that create data lines leave the configuration marked as changed.
void CanDisplayPage::fillCanDisplaySettings() {
    FillScope scope(working_, filling_);
    const TIxon200& image = working_.image();
    aktKanaele_->setValue(std::min<int>(image.GetAktKanaele(), 4));
    enableTabs();
    // The list index is the stored brightness less the smallest allowed one. A value outside the
    // range selects nothing instead of a wrong percentage.
    displayHell_->setCurrentIndex(
        kBrightness.holds(image.GetHelligkeit()) ? image.GetHelligkeit() - kBrightness.least : -1);
    alarmton_->setValue(image.GetAlarmton());
    // Must be read with the stored tone, as the image returns the frequency for a given tone.
    alarmfrequenz_->setValue(image.GetAlarmfrequenz(image.GetAlarmton()));
    alarmpause_->setValue(image.GetAlarmpause());
    messwertluecken_->setValue(image.GetMesswertLuecken());
    checkBox1_->setChecked(image.GetAkustikAlarm() != 0);
    // Every logger channel gets its data line before the choices are filled.
    sources_.tables.ReconnectChannels();
    if (sources_.setup)
        sources_.setup->createLines();
    // Has to run before ZeigeAktuelleKanaele, which looks for the stored channels among these
    // entries.
    fillKanalAuswahl();
    ZeigeAktuelleKanaele();
    if (image.GetAktKanaele() >= 1)
        tabs_->setCurrentIndex(0);
    // Called directly because setCurrentIndex emits nothing when the first tab was already
    // current, and the memo would then keep its old text.
    FillMemo1(1);
}

// Offers channels 1 to 8 of each device in the network, provided the data line exists and the
// channel is in use. All four displays get the same entries in the same order.
void CanDisplayPage::fillKanalAuswahl() {
    // Cleared before the test for missing sources, so no entries of an earlier network remain when
    // there is nothing to list.
    for (Display& d : displays_)
        d.channel->clear();
    if (!network_ || !sources_.lines)
        return;
    const QString canWord = foundation::text::GetText(0, QStringLiteral("StResMoreInfoCanID"));
    const QString channelWord = foundation::text::GetText(1420, QStringLiteral("EvntListChannel"));
    for (int i = 0; i < network_->GetCount(); ++i) {
        const std::int32_t canId = network_->GetCanID(i);
        for (int ch = 1; ch <= 8; ++ch) {
            const logger::DataLine* line = sources_.lines->FindALineByDeviceAndChannel(canId, ch);
            if (!line)
                continue;
            const auto active = [&](int number) {
                const logger::DataLine* l = sources_.lines->FindALineByDeviceAndChannel(canId, number);
                return l && l->IstKanalAktiviert(true);
            };
            if (!active(ch) && !active(ch + 100) && !active(ch + 200))
                continue;
            const QString text = QStringLiteral("%1 %2 / %3 %4 (%5)")
                                     .arg(canWord)
                                     .arg(canId)
                                     .arg(channelWord)
                                     .arg(ch)
                                     .arg(line->getErstelletext(kLineTextParts));
            for (Display& d : displays_) {
                d.channel->addItem(text);
                // The new entry is the last one, so count() - 1 is its index.
                d.channel->setItemData(d.channel->count() - 1, canId, kCanIdRole);
                d.channel->setItemData(d.channel->count() - 1, ch, kChannelRole);
            }
        }
    }
}

// Checks the button whose mode equals the given value exactly. A value that is no single listed
// mode, such as 5, matches none and leaves the buttons as they are.
void CanDisplayPage::checkMode(int n, std::uint8_t mode) {
    for (int b = 0; b < 4; ++b)
        if (kButtonModes[b] == mode)
            displays_[n - 1].modes[b]->setChecked(true);
}

// Here the value is a bit mask: 5 is 1 + 4 and enables "Mittelwert" and "Minwert" only. Enabling
// does not change which button is checked.
void CanDisplayPage::enableModes(int n, std::uint8_t storageMode) {
    for (int b = 0; b < 4; ++b)
        displays_[n - 1].modes[b]->setEnabled((storageMode & kButtonModes[b]) != 0);
}

// Shows the stored assignment of all four displays. The old guard is saved and restored, so the
// method works both inside a running fill and when called alone.
void CanDisplayPage::ZeigeAktuelleKanaele() {
    const bool fillingBefore = filling_;
    filling_ = true;
    const TIxon200& image = working_.image();
    const bool fresh = image.NewEEProm();
    // The alarm boxes need the setting and the new EEPROM layout together; with either missing,
    // both groups are hidden and disabled.
    const bool alarmBoxes = foundation::settings::ShowCanDisplayAlarmBoxes() && fresh;
    for (int n = 1; n <= 4; ++n) {
        Display& d = displays_[n - 1];
        // The label holds 20 characters in the new EEPROM layout and 16 in the other.
        d.label->setMaxLength(fresh ? 20 : 16);
        for (QGroupBox* g : {d.activeAlarms, d.alarmDisplay}) {
            g->setVisible(alarmBoxes);
            g->setEnabled(alarmBoxes);
        }
        const std::int32_t canId = image.GetCDCanKennung(n);
        if (!inNetwork(canId)) {
            d.channel->setCurrentIndex(-1);
            continue;
        }
        const int channel = image.GetCDKanal(n);
        // Stays -1 when no entry has both the same CAN id and the same channel, which clears the
        // selection.
        int found = -1;
        for (int i = 0; i < d.channel->count(); ++i)
            if (d.channel->itemData(i, kCanIdRole).toInt() == canId &&
                d.channel->itemData(i, kChannelRole).toInt() == channel)
                found = i;
        d.channel->setCurrentIndex(found);
        d.label->setText(withoutTrailingBlanks(QString::fromLatin1(image.getCDBeschriftung(n))));
        checkMode(n, image.getCDAnzeigeModus(n));
        const auto logger = sources_.tables.getEEPromData(canId);
        const tIxon200Kanal* k = logger ? logger->getKanal(channel) : nullptr;
        // The allowed modes come from the storage mode of the logger's own channel; they are
        // updated only when its data and its data line are both found.
        if (k && sources_.lines && sources_.lines->FindALineByDeviceAndChannel(canId, channel))
            enableModes(n, k->getSpeicherModus());
        const std::uint8_t evaluation = image.GetCDAlarmauswertung(n);
        for (int b = 0; b < 4; ++b)
            d.alarmBoxes[b]->setChecked((evaluation & kAlarmBits[b]) != 0);
    }
    filling_ = fillingBefore;
}

// Assigns the chosen channel to display n. Logger data and data line are looked up before the
// image is touched, so a failed lookup changes nothing.
void CanDisplayPage::chooseChannel(int n, int index) {
    Display& d = displays_[n - 1];
    if (filling_ || index < 0 || index >= d.channel->count() || !sources_.lines)
        return;
    const std::int32_t canId = d.channel->itemData(index, kCanIdRole).toInt();
    const int channel = d.channel->itemData(index, kChannelRole).toInt();
    const auto logger = sources_.tables.getEEPromData(canId);
    const logger::DataLine* line = sources_.lines->FindALineByDeviceAndChannel(canId, channel);
    if (!logger || !line)
        return;
    const logger::images::TCanDisplayMediator mediator(sources_.units);
    TIxon200& image = working_.image();
    // When the assignment is refused, the widgets are not reloaded and the configuration is not
    // marked as changed.
    if (!BelegeMitKanalInfo(image, n, {canId, *logger, channel, line->getErstelletext(kLineTextParts)},
                            mediator))
        return;
    // The widgets are read back from the image, so they show what the assignment really stored,
    // including label, mode and alarm bits.
    filling_ = true;
    d.label->setText(withoutTrailingBlanks(QString::fromLatin1(image.getCDBeschriftung(n))));
    for (int b = 0; b < 4; ++b)
        d.alarmBoxes[b]->setChecked((image.GetCDAlarmauswertung(n) & kAlarmBits[b]) != 0);
    checkMode(n, image.getCDAnzeigeModus(n));
    enableModes(n, image.getCDSpeichermodus(n));
    filling_ = false;
    FillMemo1(n);
    touched();
}

// Stores the new mode and then the measured-value pointer that goes with it. The pointer depends
// on mode and channel, so it is worked out again; if the logger channel can't be found, the stored
// pointer stays.
void CanDisplayPage::chooseMode(int tag) {
    const int n = displayOfTag(tag);
    if (n < 1)
        return;
    const std::uint8_t mode = modeOfTag(tag);
    TIxon200& image = working_.image();
    image.setCDAnzeigeModus(n, mode);
    const std::int32_t canId = image.GetCDCanKennung(n);
    const int channel = image.GetCDKanal(n);
    if (inNetwork(canId) && sources_.lines && sources_.lines->FindALineByDeviceAndChannel(canId, channel))
        if (const auto logger = sources_.tables.getEEPromData(canId))
            if (const tIxon200Kanal* k = logger->getKanal(channel))
                image.setCDMesswertPointer(
                    n, logger::images::TCanDisplayMediator::ermittleMesswertPointer(mode, *k, channel));
    FillMemo1(n);
    touched();
}

void CanDisplayPage::labelEdited(int n, const QString& text) {
    TIxon200& image = working_.image();
    const QByteArray label = displayLabel(text, image.NewEEProm());
    // editingFinished also fires when the focus leaves an untouched field. Comparing the converted
    // label avoids marking the configuration as changed for that.
    if (label == image.getCDBeschriftung(n))
        return;
    image.setCDBeschriftung(n, label);
    touched();
}

void CanDisplayPage::alarmBox(int n, std::uint8_t bit, bool checked) {
    if (filling_)
        return;
    TIxon200& image = working_.image();
    const std::uint8_t evaluation = image.GetCDAlarmauswertung(n);
    // Changes one bit and keeps the others: with an evaluation of 3, clearing bit value 2 gives 1,
    // and setting it again gives 3.
    image.SetCDAlarmauswertung(n, static_cast<std::uint8_t>(checked ? evaluation | bit : evaluation & ~bit));
    touched();
}

void CanDisplayPage::activeDisplays(int count) {
    working_.image().SetAktKanaele(static_cast<std::uint8_t>(count));
    // Follows the write, because enableTabs reads the count from the image.
    enableTabs();
    touched();
}

// Reverses the index calculation of the fill by adding the smallest brightness. An index of -1
// means no selection and is not stored.
void CanDisplayPage::brightness(int index) {
    if (index < 0)
        return;
    working_.image().SetHelligkeit(static_cast<std::uint8_t>(index + kBrightness.least));
    touched();
}

// Moves the selection by one entry and stops at both ends of the list. With nothing selected,
// current is -1, and a step in either direction ends at index 0.
void CanDisplayPage::stepBrightness(int sign) {
    const int current = displayHell_->currentIndex();
    const int next = std::clamp(current + sign, 0, displayHell_->count() - 1);
    if (next == current)
        return;
    displayHell_->setCurrentIndex(next);
    // Setting the index from code does not emit activated, so the value has to be stored by this
    // call.
    brightness(next);
}

void CanDisplayPage::tone(int value) {
    TIxon200& image = working_.image();
    image.SetAlarmton(static_cast<std::uint8_t>(value));
    // The frequency shown now is the stored one of the new tone. Without the blocker, setValue
    // would run the frequency handler and write the shown value back.
    const QSignalBlocker block(alarmfrequenz_);
    alarmfrequenz_->setValue(image.GetAlarmfrequenz(value));
    touched();
}

// Refreshes the text for display n. The sensor name stays empty unless the device is in the
// network and its data line, logger data and channel are all found.
void CanDisplayPage::FillMemo1(int n) {
    const TIxon200& image = working_.image();
    const std::int32_t canId = image.GetCDCanKennung(n);
    const int channel = image.GetCDKanal(n);
    QString sensorName;
    if (inNetwork(canId) && sources_.lines && sources_.lines->FindALineByDeviceAndChannel(canId, channel))
        if (const auto logger = sources_.tables.getEEPromData(canId))
            if (const tIxon200Kanal* k = logger->getKanal(channel))
                sensorName = logger::images::getSensorTyp(k->getSensorArt());
    // The namespace is needed: a plain FillMemo1 would find this method and not the free function
    // that builds the lines.
    memo1_->setPlainText(devconfig::FillMemo1(image, n, sensorName).join(QLatin1Char('\n')));
}

QString CanDisplayPage::memoText() const {
    return memo1_->toPlainText();
}

}  // namespace devconfig::ui
