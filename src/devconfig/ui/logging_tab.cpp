/*
 * Shows and edits the logging settings of one channel of the working image: mode, memory kind,
 * stored values, rates, start time and display, and the switch to a particle counter for the whole
 * device. `fill` selects the channel and shows it. The handlers look the channel up again by
 * `channel_`, write straight into it, refresh the fields that depend on the change and report
 * through the optional hooks. The rules themselves lie in the functions of `devconfig`.
 * `settingBoxes_` and `startGuard_` keep changes made by code from counting as user input.
 */
#include "devconfig/ui/logging_tab.h"

#include "devconfig/logging_rules.h"
#include "devconfig/particle_config.h"
#include "devconfig/rate_rules.h"
#include "devconfig/sensor_rules.h"
#include "devconfig/working_image.h"
#include "foundation/controls/named_widget.h"
#include "foundation/dialogs/message_box.h"
#include "foundation/dialogs/time_spin_edits.h"
#include "foundation/text/lang.h"
#include "foundation/time/rlm.h"
#include "logger/images/ixon200.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace devconfig::ui {

using foundation::controls::named;
using logger::images::tIxon200Kanal;

namespace {

// In the order of `storageBoxes_` and of the box names in the constructor: mean, maximum, minimum,
// sum. All three must be changed together.
constexpr std::uint8_t kBoxBits[4] = {kStoreMean, kStoreMax, kStoreMin, kStoreSum};
constexpr int kParticleMessageHelp = 1000;

QString catalogueText(int id, const char* name) {
    return foundation::text::GetText(id, QString::fromLatin1(name));
}

QToolButton* arrow(QWidget* parent, const char* name, Qt::ArrowType type) {
    auto* b = named(new QToolButton(parent), name);
    b->setArrowType(type);
    return b;
}

}  // namespace

// The radio buttons and boxes are connected through `clicked`, which `setChecked` does not emit.
// `fill` can therefore set them without running the handlers that write to the channel.
LoggingTab::LoggingTab(WorkingImage& working, const logger::images::tIxonSensoren& sensors,
                       const logger::setup::TEinheitDat& units, Hooks hooks, QWidget* parent)
    : QWidget(parent), working_(working), sensors_(sensors), units_(units), hooks_(std::move(hooks)) {
    setObjectName(QStringLiteral("tsLogging"));
    auto* grid = new QGridLayout(this);

    auto* gbMode = named(new QGroupBox(QStringLiteral("Loggingmodus"), this), "gbLoggingmodus");
    auto* modeBox = new QVBoxLayout(gbMode);
    const char* modeNames[3][2] = {{"rbInaktiv", "Inaktiv"}, {"rbAktiv", "Aktiv"}, {"rbOffline", "Offline"}};
    // The index is also the mode number handed to `loggingModeChosen`, so the order of the names
    // matters.
    for (int i = 0; i < 3; ++i) {
        loggingMode_[i] =
            named(new QRadioButton(QString::fromLatin1(modeNames[i][1]), gbMode), modeNames[i][0]);
        modeBox->addWidget(loggingMode_[i]);
        connect(loggingMode_[i], &QRadioButton::clicked, this,
                [this, i] { loggingModeChosen(static_cast<std::uint8_t>(i)); });
    }
    // The third mode is not offered, but its button keeps its place so that the index still
    // matches the mode. `fill` turns an offline channel into an active one.
    loggingMode_[2]->setVisible(false);
    grid->addWidget(gbMode, 0, 0);

    auto* gbMemory = named(new QGroupBox(QStringLiteral("Speicherart"), this), "gbSpeicherart");
    auto* memoryBox = new QVBoxLayout(gbMemory);
    memory_[0] = named(new QRadioButton(QStringLiteral("Ringspeicher"), gbMemory), "rbRingspeicher");
    memory_[1] = named(new QRadioButton(QStringLiteral("Start/Stop"), gbMemory), "rbStartStop");
    for (int i = 0; i < 2; ++i) {
        memoryBox->addWidget(memory_[i]);
        connect(memory_[i], &QRadioButton::clicked, this,
                [this, i] { memoryChosen(static_cast<std::uint8_t>(i)); });
    }
    grid->addWidget(gbMemory, 0, 1);

    auto* gbStore = named(new QGroupBox(QStringLiteral("Speicherung"), this), "gbSpeicherung");
    auto* storeBox = new QHBoxLayout(gbStore);
    const char* boxNames[4][2] = {
        {"cboxMean", "Mittel"}, {"cboxMax", "Max"}, {"cboxMin", "Min"}, {"cboxSum", "Summe"}};
    for (int i = 0; i < 4; ++i) {
        storageBoxes_[i] = named(new QCheckBox(QString::fromLatin1(boxNames[i][1]), gbStore), boxNames[i][0]);
        storeBox->addWidget(storageBoxes_[i]);
        connect(storageBoxes_[i], &QCheckBox::clicked, this,
                [this, i](bool checked) { storageBoxClicked(kBoxBits[i], checked); });
    }
    grid->addWidget(gbStore, 1, 0, 1, 2);

    auto* gbRates = named(new QGroupBox(QStringLiteral("Raten"), this), "gbRaten");
    auto* rates = new QGridLayout(gbRates);
    sampleCaption_ = named(new QLabel(gbRates), "lblAbtastrate");
    sampleValue_ = named(new QLabel(gbRates), "lblAbtastWert");
    storageCaption_ = named(new QLabel(gbRates), "lblSpeicherrate");
    storageValue_ = named(new QLabel(gbRates), "lblSpeicherWert");
    // The order is sample up, sample down, storage up, storage down; the layout and the
    // connections below rely on it.
    spinners_ = {arrow(gbRates, "btnAbtastUp", Qt::UpArrow), arrow(gbRates, "btnAbtastDown", Qt::DownArrow),
                 arrow(gbRates, "btnSpeicherUp", Qt::UpArrow),
                 arrow(gbRates, "btnSpeicherDown", Qt::DownArrow)};
    rates->addWidget(sampleCaption_, 0, 0);
    rates->addWidget(sampleValue_, 0, 1);
    rates->addWidget(spinners_[0], 0, 2);
    rates->addWidget(spinners_[1], 0, 3);
    rates->addWidget(storageCaption_, 1, 0);
    rates->addWidget(storageValue_, 1, 1);
    rates->addWidget(spinners_[2], 1, 2);
    rates->addWidget(spinners_[3], 1, 3);
    rates->addWidget(named(new QLabel(QStringLiteral("Speicher voll nach:"), gbRates), "lblSpeicherVollText"),
                     2, 0);
    memoryFull_ = named(new QLabel(gbRates), "lblSpeicherVoll");
    rates->addWidget(memoryFull_, 2, 1, 1, 3);
    connect(spinners_[0], &QToolButton::clicked, this, [this] { stepSampleRate(+1); });
    connect(spinners_[1], &QToolButton::clicked, this, [this] { stepSampleRate(-1); });
    connect(spinners_[2], &QToolButton::clicked, this, [this] { stepStorageRate(+1); });
    connect(spinners_[3], &QToolButton::clicked, this, [this] { stepStorageRate(-1); });
    grid->addWidget(gbRates, 2, 0, 1, 2);

    auto* startRow = new QHBoxLayout;
    startRow->addWidget(
        named(new QLabel(QStringLiteral("Start der Speicherung:"), this), "lblStartSpeicherung"));
    edStartSpeicherung_ = named(new foundation::dialogs::TDateTimeSpinEdit(this), "edStartSpeicherung");
    startRow->addWidget(edStartSpeicherung_, 1);
    grid->addLayout(startRow, 3, 0, 1, 2);
    connect(edStartSpeicherung_, &foundation::dialogs::TMySpinEdit::OnChange, this, [this] {
        tIxon200Kanal* k = working_.image().getKanal(channel_);
        // While `fill` sets the field, the guard is on and nothing is written back to the channel.
        if (startGuard_ || !k)
            return;
        setStartOfStorage(*k, edStartSpeicherung_->GetValue());
        touched();
    });

    gbDisplay_ = named(new QGroupBox(QStringLiteral("Anzeige"), this), "gbAnzeige");
    auto* displayBox = new QHBoxLayout(gbDisplay_);
    display_[0] = named(new QRadioButton(QStringLiteral("Inaktiv"), gbDisplay_), "rbAnzeigeInaktiv");
    display_[1] = named(new QRadioButton(QStringLiteral("Aktiv"), gbDisplay_), "rbAnzeigeAktiv");
    for (int i = 0; i < 2; ++i) {
        displayBox->addWidget(display_[i]);
        connect(display_[i], &QRadioButton::clicked, this,
                [this, i] { displayChosen(static_cast<std::uint8_t>(i)); });
    }
    grid->addWidget(gbDisplay_, 4, 0);

    btnPartikel_ = named(new QPushButton(QStringLiteral("Als Partikelmeßgerät konfigurieren"), this),
                         "btnPartikelConfig");
    // As the button is checkable, `clicked` carries the state after the press: true to make the
    // device a particle counter, false to undo it.
    btnPartikel_->setCheckable(true);
    connect(btnPartikel_, &QPushButton::clicked, this, [this](bool pressed) { particleButton(pressed); });
    grid->addWidget(btnPartikel_, 4, 1);
    grid->setRowStretch(5, 1);
    // Comes last because it writes to the two caption labels made above.
    setCaptions();
}

// A property of the whole image, not of the shown channel, so it changes the captions and the rate
// fields on each channel.
bool LoggingTab::particle() const {
    return working_.isAsPartikelConfigured();
}

// Depends on the channel number as well as on the sensor; a channel that does not exist gives
// false.
bool LoggingTab::roadSensor() const {
    const tIxon200Kanal* k = working_.image().getKanal(channel_);
    return k && isRoadSensor(k->getSensorArt(), channel_);
}

// Tells the owner about a change by the user. `fill` marks the image directly instead, so showing
// a channel does not run this hook for its own corrections.
void LoggingTab::touched() {
    if (hooks_.changed)
        hooks_.changed();
}

// A particle counter uses the same two rows under other captions, so this must run again whenever
// that setting changes.
void LoggingTab::setCaptions() {
    const RateCaptions captions = rateCaptions(particle());
    sampleCaption_->setText(catalogueText(captions.sampleRate.id, captions.sampleRate.name));
    storageCaption_->setText(catalogueText(captions.storageRate.id, captions.storageRate.name));
}

QString LoggingTab::sampleText() const {
    return sampleValue_->text();
}
QString LoggingTab::storageText() const {
    return storageValue_->text();
}
QString LoggingTab::memoryFullText() const {
    return memoryFull_->text();
}

void LoggingTab::showRates() {
    const tIxon200Kanal* k = working_.image().getKanal(channel_);
    if (!k)
        return;
    // The ladder steps by whole minutes from wherever the rate stood, so a rate need not be a whole
    // unit: the field shows it as stored.
    sampleValue_->setText(storedRateText(k->getAbtastRate()));
    // For a particle counter the storage row shows the flushing time, which is also what its
    // arrows then step.
    storageValue_->setText(particle() ? flushingTimeText(flushingTime(*k))
                                      : storedRateText(k->getSpeicherRate()));
}

void LoggingTab::showStorageBoxes(std::uint8_t bits) {
    // `storageBoxClicked` returns at once while this is set, so changing the boxes here does not
    // store anything.
    settingBoxes_ = true;
    for (int i = 0; i < 4; ++i)
        storageBoxes_[i]->setChecked((bits & kBoxBits[i]) != 0);
    // Sum and mean are not shown together. If both bits are set, the loop checks both boxes and
    // this line clears the mean again, leaving the sum.
    if (bits & kStoreSum)
        storageBoxes_[0]->setChecked(false);
    settingBoxes_ = false;
}

void LoggingTab::showLoggingMode(std::uint8_t mode) {
    // A mode beyond the three buttons leaves the selection as it is instead of reaching past the
    // array.
    if (mode < loggingMode_.size())
        loggingMode_[mode]->setChecked(true);
}

void LoggingTab::showMemoryFull() {
    const tIxon200Kanal* k = working_.image().getKanal(channel_);
    if (k)
        memoryFull_->setText(devconfig::memoryFullText(k->getSpeicherModus(), k->getSpeicherRate()));
}

// Brings the start field into line with the channel's memory kind: it is enabled for start/stop
// memory only. `fill` calls it with the guard set, `memoryChosen` with the guard clear, so only
// the user's choice may write a start.
void LoggingTab::switchStartField() {
    tIxon200Kanal* k = working_.image().getKanal(channel_);
    if (!k)
        return;
    bool written = false;
    const bool startStop =
        SchalteEdStartSpeicherung(*k, edStartSpeicherung_->GetValue(), startGuard_, particle(), written);
    edStartSpeicherung_->setEnabled(startStop);
    if (startStop)
        memory_[1]->setChecked(true);
    // `written` reports whether the call changed the channel. Only then is the owner told, and the
    // rates are read again from the channel.
    if (written) {
        touched();
        showRates();
    }
}

void LoggingTab::fill(int channel) {
    // Set before the check, so for a missing channel the handlers find none either and do nothing.
    channel_ = channel;
    tIxon200Kanal* k = working_.image().getKanal(channel_);
    if (!k)
        return;
    const bool particleCounter = particle();
    // The lowest permitted rate depends on memory kind and measuring range, so a stored rate may
    // lie below it. It is raised before `showRates`, so that the field shows the value now in the
    // image.
    const std::uint32_t minimum = minimumRate(k->getSpeicherart(), k->getWertebereich());
    memory_[k->getSpeicherart() == kStartStopMemory ? 1 : 0]->setChecked(true);
    if (raiseToMinimum(*k, minimum, particleCounter))
        working_.setKonfigChanged();
    showRates();
    // Offline cannot be chosen in this tab, so such a channel becomes active. This is done before
    // the mode is shown, since otherwise the hidden button would be selected and the user would
    // see no choice at all.
    if (k->getLoggingModus() == kLoggingOffline) {
        k->setLoggingModus(kLoggingActive);
        working_.setKonfigChanged();
    }
    showLoggingMode(k->getLoggingModus());
    showStorageBoxes(k->getSpeicherModus());
    // Every value other than 0 counts as an active display.
    display_[k->getAnzeigeModus() != 0 ? 1 : 0]->setChecked(true);
    showMemoryFull();
    // Showing a channel writes no start: the guard stays set while the field is switched too.
    startGuard_ = true;
    // Without a stored start the field gets a substitute value, which stays in the field and is
    // not written to the channel.
    edStartSpeicherung_->SetValue(hasStartOfStorage(*k) ? startOfStorage(*k) : foundation::time::rlm().GMD());
    switchStartField();
    // Cleared only after `switchStartField`, which passes the guard on and could otherwise store
    // the value just shown.
    startGuard_ = false;
    setCaptions();
    btnPartikel_->setChecked(particleCounter);
}

// Only devices of kind 1 can be made particle counters; for the others the button is both hidden
// and disabled.
void LoggingTab::adapt(const DialogLayout& layout, int kind) {
    gbDisplay_->setVisible(layout.displaySwitch);
    btnPartikel_->setVisible(kind == 1);
    btnPartikel_->setEnabled(kind == 1);
}

// Leaves out the hidden offline button, the rate arrows, the start field and the particle button.
// The last two get their state from `switchStartField` and `adapt`. Disabling the display group
// also covers the two buttons inside it.
void LoggingTab::setAllEnabled(bool on) {
    for (QWidget* w : std::initializer_list<QWidget*>{loggingMode_[0], loggingMode_[1], memory_[0],
                                                      memory_[1], storageBoxes_[0], storageBoxes_[1],
                                                      storageBoxes_[2], storageBoxes_[3], gbDisplay_})
        w->setEnabled(on);
}

void LoggingTab::stepSampleRate(int sign) {
    // A particle counter's sample rate cannot be stepped here. The test comes first, so in that
    // case the image is not touched; otherwise false means that the step wrote nothing and no
    // change is reported.
    if (particle() || !devconfig::stepSampleRate(working_.image(), channel_, sign, roadSensor()))
        return;
    showRates();
    touched();
}

void LoggingTab::stepStorageRate(int sign) {
    // The flushing time belongs to the whole device and needs no channel, while the storage rate
    // is stepped for the shown channel.
    const bool written = particle()
                             ? stepFlushingTime(working_.image(), sign)
                             : devconfig::stepStorageRate(working_.image(), channel_, sign, roadSensor());
    if (!written)
        return;
    showRates();
    // The time until the memory is full is worked out from the storage rate, so it has to follow
    // each step.
    showMemoryFull();
    touched();
    // Runs after the fields are up to date, and only for a step that was really written.
    if (hooks_.storageStepped)
        hooks_.storageStepped();
}

void LoggingTab::storageBoxClicked(std::uint8_t bit, bool checked) {
    tIxon200Kanal* k = working_.image().getKanal(channel_);
    if (settingBoxes_ || !k || !working_.isNormalIxon())
        return;
    std::uint8_t bits = 0;
    // The clicked box has already changed when this runs, so the collected bits include the click.
    // Clicking the minimum with mean and maximum checked gives all three bits. `clickStorageBox`
    // then settles which may stand together, and the boxes are set to its result.
    for (int i = 0; i < 4; ++i)
        if (storageBoxes_[i]->isChecked())
            bits |= kBoxBits[i];
    bits = clickStorageBox(bits, bit, checked);
    showStorageBoxes(bits);
    // True means that the logging mode has to be shown again, and with it the enabling of the
    // alarm settings, which the owner renews through the hook.
    if (storeStorageBoxes(*k, bits)) {
        showLoggingMode(k->getLoggingModus());
        if (hooks_.alarmEnabling)
            hooks_.alarmEnabling();
    }
    showMemoryFull();
    touched();
}

void LoggingTab::loggingModeChosen(std::uint8_t mode) {
    tIxon200Kanal* k = working_.image().getKanal(channel_);
    if (!k)
        return;
    setLoggingMode(*k, mode, true);
    // The boxes are read back from the channel, so whatever the new mode did to the stored values
    // becomes visible, and the time until full is worked out from them.
    showStorageBoxes(k->getSpeicherModus());
    showMemoryFull();
    touched();
    if (hooks_.alarmEnabling)
        hooks_.alarmEnabling();
}

void LoggingTab::memoryChosen(std::uint8_t memory) {
    tIxon200Kanal* k = working_.image().getKanal(channel_);
    if (!k)
        return;
    k->setSpeicherart(memory);
    // A road sensor also uses channel 2, which must have the same kind of memory. If that channel
    // does not exist, only the shown one is set.
    if (roadSensor())
        if (tIxon200Kanal* second = working_.image().getKanal(2))
            second->setSpeicherart(memory);
    touched();
    // Needs the new memory kind already in the channel. Choosing start/stop enables the field
    // here, and as the guard is clear its time may be stored as the start.
    switchStartField();
    showRates();
}

// The button index is the stored value: 0 for inactive, 1 for active.
void LoggingTab::displayChosen(std::uint8_t display) {
    if (tIxon200Kanal* k = working_.image().getKanal(channel_)) {
        k->setAnzeigeModus(display);
        touched();
    }
}

void LoggingTab::particleButton(bool pressed) {
    if (working_.channelCount() == 0)
        return;
    // An empty result means success. Otherwise it names the sensor that is missing, and that value
    // goes into the message.
    const std::optional<std::uint8_t> missing =
        configureParticleCounter(working_.image(), pressed, sensors_, units_);
    if (missing) {
        const QSignalBlocker block(btnPartikel_);
        // The press has already changed the button, so it is put back: after a failed switch on,
        // `pressed` is true and the button becomes unchecked. The blocker keeps this correction
        // from emitting signals.
        btnPartikel_->setChecked(!pressed);
        foundation::dialogs::ShowMessageBox(catalogueText(0, "StResIxonCfgSensorFehlt").arg(*missing),
                                            foundation::dialogs::mt::Warning, foundation::dialogs::mb::OK,
                                            true, kParticleMessageHelp);
        return;
    }
    touched();
    // Only the captions are renewed here; anything else that depends on the new configuration is
    // left to the owner's hook, which runs last.
    setCaptions();
    if (hooks_.particleDone)
        hooks_.particleDone();
}

}  // namespace devconfig::ui
