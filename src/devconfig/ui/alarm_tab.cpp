/*
 * Shows the alarm settings of one channel of the working image and writes each accepted edit
 * straight back into it. fill loads a channel into the controls; the handlers then change the
 * channel, report through changed_ and mostly let switchFields decide again which fields can be
 * used. Text fields run through rows_, which ties each edit to a getter, a setter, a text form and
 * a check. While fill runs, filling_ keeps the controls' own signals from being taken for edits.
 * adapt moves the shared controls into the groups that the device's layout names.
 */
#include "devconfig/ui/alarm_tab.h"

#include "devconfig/field_rules.h"
#include "devconfig/rate_rules.h"
#include "devconfig/sensor_rules.h"
#include "devconfig/working_image.h"
#include "foundation/controls/named_widget.h"
#include "foundation/dialogs/message_box.h"
#include "foundation/settings/accessors.h"
#include "foundation/text/lang.h"
#include "logger/images/ixon200.h"
#include "logger/tables/systemtabelle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace devconfig::ui {

using foundation::controls::named;
using foundation::dialogs::TValidateEdit;

namespace {

// The position is the AlarmGroup value: adapt casts the index to AlarmGroup, and the titles below
// are read with the same index. A new group must take the same place in the enum and in both
// arrays.
const char* const kGroupNames[kAlarmGroupCount] = {"gbAlarmmodus",    "gbAlarmzeitpunkt", "gbAlarme",
                                                   "gbAlarm",         "gbVoralarm",       "gbHysterese",
                                                   "gbAnalogausgang", "gbAlarmausgang"};
const char* const kGroupTitles[kAlarmGroupCount] = {"Alarmmodus",    "Alarmzeitpunkt", "Alarme",
                                                    "Alarm",         "Voralarm",       "Hysterese",
                                                    "Analogausgang", "Alarmausgang"};
// The relay modes in the order of their values.
const char* const kRelayModes[4] = {"Aus", "Aktiv", "Zentralaktor", "Aktiv+Zentralaktor"};
constexpr int kRelayErrorHelp = 1000;
constexpr std::uint8_t kEightChannelType = 10;

// The object name matters beyond translation, because store looks the edit up by it.
TValidateEdit* field(QWidget* parent, const char* name) {
    auto* e = named(new TValidateEdit(parent), name);
    e->setMaxLength(12);
    return e;
}

// A small box holding controls that move between groups.
QWidget* holder(QWidget* parent, const char* name) {
    auto* w = named(new QWidget(parent), name);
    auto* form = new QFormLayout(w);
    form->setContentsMargins(0, 0, 0, 0);
    return w;
}

// Valid only for widgets made by holder, whose layout is a QFormLayout; the cast is not checked.
QFormLayout* formOf(QWidget* w) {
    return static_cast<QFormLayout*>(w->layout());
}

// A field's caption, named so that the form's translator finds its catalogue entry.
QLabel* label(QWidget* parent, const char* text, const char* name) {
    return named(new QLabel(QString::fromUtf8(text), parent), name);
}

}  // namespace

AlarmTab::AlarmTab(WorkingImage& working, const logger::setup::TEinheitDat& units,
                   std::function<void()> changed, QWidget* parent)
    : QWidget(parent),
      working_(working),
      units_(units),
      changed_(std::move(changed)),
      rows_([this]() -> TIxon200* { return working_.isNormalIxon() ? &working_.image() : nullptr; },
            [this](FlagRule) { changed_(); }) {
    setObjectName(QStringLiteral("tsAlarmierung"));
    auto* grid = new QGridLayout(this);
    for (int i = 0; i < kAlarmGroupCount; ++i) {
        groups_[i] = named(new QGroupBox(QString::fromLatin1(kGroupTitles[i]), this), kGroupNames[i]);
        // groupLayout and moveShared cast each group's layout to QVBoxLayout, so the type must not
        // change here alone.
        new QVBoxLayout(groups_[i]);
        // Two boxes per row: index 5 lands in row 2, column 1.
        grid->addWidget(groups_[i], i / 2, i % 2);
    }
    // The empty row below the boxes takes the spare height, so the boxes stay at the top.
    grid->setRowStretch(kAlarmGroupCount / 2, 1);
    const auto groupLayout = [this](AlarmGroup g) { return static_cast<QVBoxLayout*>(group(g)->layout()); };

    // Relay mode and the two-channel logger's pre-alarm box.
    cbRelaisModus_ = named(new QComboBox(this), "cbRelaisModus");
    for (const char* mode : kRelayModes)
        cbRelaisModus_->addItem(foundation::text::GetText(0, QString::fromLatin1(mode)));
    cbIx200VorAlarm_ = named(new QCheckBox(QStringLiteral("Voralarm"), this), "cbIx200VorAlarm");
    groupLayout(AlarmGroup::Alarmmodus)->addWidget(cbRelaisModus_);
    groupLayout(AlarmGroup::Alarmmodus)->addWidget(cbIx200VorAlarm_);
    // activated comes only from the user, so setting the index in fill does not run
    // relayModeChosen.
    connect(cbRelaisModus_, &QComboBox::activated, this, [this](int index) { relayModeChosen(index); });
    connect(cbIx200VorAlarm_, &QCheckBox::clicked, this, [this](bool checked) {
        tIxon200Kanal* k = channel();
        if (filling_ || !k)
            return;
        // Keeps the mode bits and sets the pre-alarm bit anew from the box; any other bit of the
        // old value is dropped.
        k->setRelModus(
            static_cast<std::uint8_t>((k->getRelModus() & kRelayModeBits) | (checked ? kPreAlarmBit : 0)));
        changed_();
        switchFields();
    });

    // Alarm moment and delay.
    moment_[0] = named(new QRadioButton(QStringLiteral("bei Speicherung"), this), "rbBeiSpeicherung");
    moment_[1] = named(new QRadioButton(QStringLiteral("bei Abtastung"), this), "rbBeiAbtastung");
    seAlarmSupress_ = named(new QSpinBox(this), "seAlarmSupress");
    // Set before valueChanged is connected, because raising the minimum to 1 moves the box from 0
    // and emits the signal. The top of 100 also fits the byte into which the delay is stored.
    seAlarmSupress_->setRange(1, 100);
    lblAlarmDelay_ = named(new QLabel(this), "lblAlarmDelay");
    for (int i = 0; i < 2; ++i) {
        groupLayout(AlarmGroup::Alarmzeitpunkt)->addWidget(moment_[i]);
        // The index is the stored value: 0 alarms at storage, 1 at sampling. The delay counts
        // storage intervals, so its field is open only for 0.
        connect(moment_[i], &QRadioButton::clicked, this, [this, i] {
            if (tIxon200Kanal* k = channel()) {
                k->setAlarmzeitpunkt(static_cast<std::uint8_t>(i));
                changed_();
                seAlarmSupress_->setEnabled(i == 0);
            }
        });
    }
    auto* delayRow = new QHBoxLayout;
    delayRow->addWidget(named(new QLabel(QStringLiteral("Alarmverzögerung:"), this), "lblAlarmSupress"));
    delayRow->addWidget(seAlarmSupress_);
    delayRow->addWidget(lblAlarmDelay_, 1);
    groupLayout(AlarmGroup::Alarmzeitpunkt)->addLayout(delayRow);
    // Unlike clicked, valueChanged also fires when the program sets the value. Without the guard,
    // showing a channel would write into the image: a stored delay of 0 is shown as 1 and would be
    // saved as 1.
    connect(seAlarmSupress_, &QSpinBox::valueChanged, this, [this](int v) {
        if (!filling_)
            alarmDelayChosen(v);
    });

    // The shared controls; adapt moves them into the groups the layout names.
    limitsBox_ = holder(this, "pnLimits");
    seAlarmMin_ = field(limitsBox_, "seAlarmMin");
    seAlarmMax_ = field(limitsBox_, "seAlarmMax");
    lblMinUnit_ = named(new QLabel(limitsBox_), "lblMinUnit");
    lblMaxUnit_ = named(new QLabel(limitsBox_), "lblMaxUnit");
    // Puts an edit and its unit label into one row widget, since a form row takes a single field;
    // the edit gets the spare width.
    const auto withUnit = [](QWidget* owner, QWidget* edit, QLabel* unit) {
        auto* row = new QWidget(owner);
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(edit, 1);
        h->addWidget(unit);
        return row;
    };
    formOf(limitsBox_)
        ->addRow(label(limitsBox_, "Untergrenze:", "lblAlarmMin"), withUnit(limitsBox_, seAlarmMin_, lblMinUnit_));
    formOf(limitsBox_)
        ->addRow(label(limitsBox_, "Obergrenze:", "lblAlarmMax"), withUnit(limitsBox_, seAlarmMax_, lblMaxUnit_));
    groupBox_ = holder(this, "pnAlarmGroup");
    algroup_ = field(groupBox_, "algroup");
    formOf(groupBox_)->addRow(label(groupBox_, "Alarmgruppe:", "lblAlarmGroup"), algroup_);
    hysteresisBox_ = holder(this, "pnHysterese");
    seHysterese1_ = field(hysteresisBox_, "seHysterese1");
    lblHystUnit_ = named(new QLabel(hysteresisBox_), "lblHystUnit");
    formOf(hysteresisBox_)
        ->addRow(label(hysteresisBox_, "Hysterese:", "lblHysterese"),
                 withUnit(hysteresisBox_, seHysterese1_, lblHystUnit_));
    outputBox_ = holder(this, "pnAlarmausgang");
    cbAlarmausgang_ =
        named(new QCheckBox(QStringLiteral("Alarmausgang aktiv"), outputBox_), "cbAlarmausgang");
    seAlarmKanal_ = named(new QSpinBox(outputBox_), "seAlarmKanal");
    seAlarmKanal_->setRange(1, 4);
    formOf(outputBox_)->addRow(cbAlarmausgang_);
    formOf(outputBox_)->addRow(label(outputBox_, "Ausgang:", "lblAusgang"), seAlarmKanal_);
    connect(cbAlarmausgang_, &QCheckBox::clicked, this, [this](bool checked) { alarmOutputBox(checked); });
    connect(seAlarmKanal_, &QSpinBox::valueChanged, this, [this](int v) {
        // A number set by fill must not be written back or reported as a change.
        if (tIxon200Kanal* k = channel(); k && !filling_) {
            k->setAlarmkanal(static_cast<std::uint8_t>(v));
            changed_();
        }
    });

    // The eight-channel second generation's activation boxes, the pre-alarm limits and group.
    cbAlarm_ = named(new QCheckBox(QStringLiteral("Alarmierung aktiv"), this), "cbAlarm");
    groupLayout(AlarmGroup::Alarm)->addWidget(cbAlarm_);
    cbVorAlarm_ = named(new QCheckBox(QStringLiteral("Alarmierung aktiv"), this), "cbVorAlarm");
    seAlarmMin2_ = field(this, "seAlarmMin2");
    seAlarmMax2_ = field(this, "seAlarmMax2");
    preAlGroup_ = field(this, "preAlGroup");
    auto* pre = new QFormLayout;
    pre->addRow(cbVorAlarm_);
    pre->addRow(label(this, "Untergrenze:", "lblAlarmMin2"), seAlarmMin2_);
    pre->addRow(label(this, "Obergrenze:", "lblAlarmMax2"), seAlarmMax2_);
    pre->addRow(label(this, "Alarmgruppe:", "lblPreAlGroup"), preAlGroup_);
    groupLayout(AlarmGroup::Voralarm)->addLayout(pre);
    // Both boxes share one handler because their states together make up one stored value.
    connect(cbAlarm_, &QCheckBox::clicked, this, [this] { activationBoxes(); });
    connect(cbVorAlarm_, &QCheckBox::clicked, this, [this] { activationBoxes(); });

    // Analog output of the two-channel logger.
    const char* analogNames[3][2] = {
        {"rbAnalogAus", "Aus"}, {"rbAnalog020", "Ausgang 0 - 20 mA"}, {"rbAnalog420", "Ausgang 4 - 20 mA"}};
    for (int i = 0; i < 3; ++i) {
        analog_[i] = named(new QRadioButton(QString::fromLatin1(analogNames[i][1]), this), analogNames[i][0]);
        groupLayout(AlarmGroup::Analogausgang)->addWidget(analog_[i]);
        // The index is the stored output range: 0 off, 1 for 0 - 20 mA, 2 for 4 - 20 mA. The three
        // fields are created further down; this works because the lambda reads the members when
        // the button is clicked, not when it is connected.
        connect(analog_[i], &QRadioButton::clicked, this, [this, i] {
            if (tIxon200Kanal* k = channel()) {
                k->setBereichAusgang(static_cast<std::uint8_t>(i));
                changed_();
                for (QWidget* w : {static_cast<QWidget*>(seAusgabeMin_), static_cast<QWidget*>(seAusgabeMax_),
                                   static_cast<QWidget*>(seFuehlerBruchstrom_)})
                    w->setEnabled(i != 0);
            }
        });
    }
    seAusgabeMin_ = field(this, "seAusgabeMin");
    seAusgabeMax_ = field(this, "seAusgabeMax");
    seFuehlerBruchstrom_ = field(this, "seFuehlerBruchstrom");
    auto* analog = new QFormLayout;
    analog->addRow(QStringLiteral("Ausgabe min:"), seAusgabeMin_);
    analog->addRow(QStringLiteral("Ausgabe max:"), seAusgabeMax_);
    analog->addRow(QStringLiteral("Fühlerbruchstrom (mA):"), seFuehlerBruchstrom_);
    groupLayout(AlarmGroup::Analogausgang)->addLayout(analog);

    // Queued, so that the modal message opens only after relayModeChosen has returned and the
    // combo box has finished handling the choice.
    connect(this, &AlarmTab::relayRefused, this, &AlarmTab::showRelayRefused, Qt::QueuedConnection);
    // The rows capture the edit pointers by value, so every edit must exist by now.
    buildRows();
    // Gives the holder boxes a place inside the groups before adapt is first called.
    moveShared(DialogLayout{});
}

// Null when the working image is no normal device image; the handlers test for this before they
// write. The image is asked for anew on each call, so no channel pointer is kept here.
tIxon200Kanal* AlarmTab::channel() const {
    return working_.isNormalIxon() ? working_.image().getKanal(channel_) : nullptr;
}

// switchFields takes 0 as the kind driven by the relay mode; alarmOutputBox writes the older
// output fields only for 1.
int AlarmTab::kind() const {
    return working_.image().getMIxonTyp();
}

bool AlarmTab::newGeneration() const {
    return working_.NewEEProm();
}

// Binds each text field to the channel that channel_ names at the time of use, so changing
// channels needs no new binding. The accessors dereference that channel unchecked: channel_ must
// name an existing one whenever a row is filled or stored, and fill returns before rows_.fill()
// when it does not.
void AlarmTab::buildRows() {
    // One binding serves all four limits, which are stored as 16-bit words. The text is made from
    // the whole channel rather than from the word passed in, and the check also gets the channel,
    // the kind and the generation. The program's alarm settings are read at each check, so a
    // changed setting counts from the next entry.
    const auto limitRow = [this](TValidateEdit* edit, LimitField f) {
        rows_.add<std::uint16_t>(
            edit, [this, f](const TIxon200& i) { return limitWord(*i.getKanal(channel_), f); },
            [this, f](TIxon200& i, std::uint16_t w) {
                tIxon200Kanal& k = *i.getKanal(channel_);
                switch (f) {
                    case LimitField::Lower:
                        k.setAlarmMin(w);
                        break;
                    case LimitField::Upper:
                        k.setAlarmMax(w);
                        break;
                    case LimitField::PreLower:
                        k.SetVorAlarmMin(w);
                        break;
                    case LimitField::PreUpper:
                        k.SetVorAlarmMax(w);
                        break;
                }
            },
            [this, f](std::uint16_t) { return limitText(*channel(), f); },
            [this, f](const QString& text) {
                return checkLimit(*channel(), kind(), newGeneration(), f, text, AlarmSettings::fromProgram());
            });
    };
    limitRow(seAlarmMin_, LimitField::Lower);
    limitRow(seAlarmMax_, LimitField::Upper);
    limitRow(seAlarmMin2_, LimitField::PreLower);
    limitRow(seAlarmMax2_, LimitField::PreUpper);
    rows_.add<std::uint16_t>(
        seHysterese1_, [this](const TIxon200& i) { return i.getKanal(channel_)->getAlarmHysterese(); },
        [this](TIxon200& i, std::uint16_t w) { i.getKanal(channel_)->setAlarmHysterese(w); },
        [this](std::uint16_t) { return hysteresisText(*channel()); },
        [this](const QString& text) { return checkHysteresis(*channel(), text); });
    // The getter and setter are member function pointers, so one lambda covers the three fields
    // stored as floats.
    const auto floatRow = [this](TValidateEdit* edit, float (tIxon200Kanal::*get)() const,
                                 void (tIxon200Kanal::*set)(float)) {
        rows_.add<float>(
            edit, [this, get](const TIxon200& i) { return (i.getKanal(channel_)->*get)(); },
            [this, set](TIxon200& i, float v) { (i.getKanal(channel_)->*set)(v); },
            [](float v) { return numberText(v); }, [](const QString& text) { return PruefeSingle(text); });
    };
    floatRow(seAusgabeMin_, &tIxon200Kanal::getDarstellungsbereichMin,
             &tIxon200Kanal::setDarstellungsbereichMin);
    floatRow(seAusgabeMax_, &tIxon200Kanal::getDarstellungsbereichMax,
             &tIxon200Kanal::setDarstellungsbereichMax);
    floatRow(seFuehlerBruchstrom_, &tIxon200Kanal::getFuehlerbruchstrom,
             &tIxon200Kanal::setFuehlerbruchstrom);
    // Both alarm groups are stored as a byte and shown as a plain decimal number.
    const auto groupRow = [this](TValidateEdit* edit, std::uint8_t (tIxon200Kanal::*get)() const,
                                 void (tIxon200Kanal::*set)(std::uint8_t)) {
        rows_.add<std::uint8_t>(
            edit, [this, get](const TIxon200& i) { return (i.getKanal(channel_)->*get)(); },
            [this, set](TIxon200& i, std::uint8_t v) { (i.getKanal(channel_)->*set)(v); },
            [](std::uint8_t v) { return QString::number(v); },
            [](const QString& text) { return checkAlarmGroup(text); });
    };
    groupRow(algroup_, &tIxon200Kanal::GetAlarmGroup, &tIxon200Kanal::SetAlarmGroup);
    groupRow(preAlGroup_, &tIxon200Kanal::GetVorAlarmGroup, &tIxon200Kanal::SetVorAlarmGroup);
}

// The search goes through all levels of children, so a field is still found after moveShared has
// put it into another group. An unknown name answers Refused and stores nothing.
StoreResult AlarmTab::store(const char* fieldName, const QString& text) {
    auto* edit = findChild<TValidateEdit*>(QString::fromLatin1(fieldName));
    return edit ? rows_.store(edit, text) : StoreResult::Refused;
}

void AlarmTab::moveShared(const DialogLayout& layout) {
    // Without a generation layout the empty default names no group, so each shared box goes to its
    // fallback.
    const GenerationLayout g = layout.generation.value_or(GenerationLayout{});
    const auto place = [this](QWidget* w, std::optional<AlarmGroup> target, AlarmGroup fallback,
                              bool shownWithout) {
        // setParent hides a widget, so visibility has to be set after the move. Adding at the end
        // of the layout makes the order of the place calls the order on screen.
        w->setParent(group(target.value_or(fallback)));
        static_cast<QVBoxLayout*>(group(target.value_or(fallback))->layout())->addWidget(w);
        w->setVisible(target.has_value() || shownWithout);
    };
    // Without a generation layout the limits, the hysteresis and the output fields stay visible in
    // their fallback groups; only the alarm group field is hidden.
    const bool plain = !layout.generation.has_value();
    place(limitsBox_, g.limits, AlarmGroup::Alarme, plain);
    place(groupBox_, g.alarmGroupField, AlarmGroup::Alarme, false);
    place(hysteresisBox_, g.hysteresis, AlarmGroup::Alarme, plain);
    place(outputBox_, g.outputFields, AlarmGroup::Alarmausgang, plain);
    cbIx200VorAlarm_->setVisible(g.preAlarmBox);
    cbIx200VorAlarm_->setEnabled(g.preAlarmBox);
}

void AlarmTab::adapt(const DialogLayout& layout) {
    const auto show = [this](AlarmGroup g, bool on) { group(g)->setVisible(on); };
    show(AlarmGroup::Analogausgang, layout.analogOutputGroup);
    show(AlarmGroup::Alarmmodus, layout.alarmModeGroup);
    show(AlarmGroup::Alarmausgang, layout.alarmOutputGroup);
    // When the layout carries a generation, its list decides for every group and overrides the
    // three flags applied above.
    if (layout.generation) {
        const auto& shown = layout.generation->alarmGroups;
        for (int i = 0; i < kAlarmGroupCount; ++i)
            show(static_cast<AlarmGroup>(i),
                 std::find(shown.begin(), shown.end(), static_cast<AlarmGroup>(i)) != shown.end());
    }
    moveShared(layout);
}

// Remembers the channel first, since the rows and handlers read channel_, and stops if the image
// has no such channel. filling_ is set only after that return, so it cannot stay set.
void AlarmTab::fill(int channel) {
    channel_ = channel;
    tIxon200Kanal* k = this->channel();
    if (!k)
        return;
    filling_ = true;
    const bool fresh = newGeneration();
    cbRelaisModus_->setCurrentIndex(relayModeIndex(k->getRelModus(), fresh));
    // The pre-alarm bit of the relay mode is read for the new generation only; otherwise the box
    // is shown unchecked.
    cbIx200VorAlarm_->setChecked(fresh && (k->getRelModus() & kPreAlarmBit) != 0);
    rows_.fill();
    const QString unit = channelUnitName(working_.image(), channel_, units_);
    for (QLabel* l : {lblMinUnit_, lblMaxUnit_, lblHystUnit_})
        l->setText(unit);
    const std::uint8_t analog = k->getBereichAusgang();
    // Any stored value other than 0 and 1 is shown as the 4 - 20 mA range.
    analog_[analog == 0 ? 0 : analog == 1 ? 1 : 2]->setChecked(true);
    const std::uint8_t type = working_.image().GetIxonTyp();
    // Only types 2 and 4 open the analog output controls; the value fields also need an output
    // that is not off.
    const bool analogAllowed = type == 2 || type == 4;
    for (QRadioButton* b : analog_)
        b->setEnabled(analogAllowed);
    for (QWidget* w : {static_cast<QWidget*>(seAusgabeMin_), static_cast<QWidget*>(seAusgabeMax_),
                       static_cast<QWidget*>(seFuehlerBruchstrom_)})
        w->setEnabled(analogAllowed && analog != 0);
    moment_[k->getAlarmzeitpunkt() != 0 ? 1 : 0]->setChecked(true);
    // The box starts at 1, so a stored 0 appears as 1 while the image keeps its 0. The delay text
    // below is made from the stored value, not from the box.
    seAlarmSupress_->setValue(std::max<int>(1, k->getAlarm_SpeicherIntervalle()));
    showDelayText();
    cbAlarmausgang_->setChecked(k->getAlarmAusgang() == 1);
    seAlarmKanal_->setValue(k->getAlarmKanal());
    seAlarmKanal_->setEnabled(cbAlarmausgang_->isChecked());
    // The activation boxes belong to the second-generation eight-channel logger.
    cbAlarm_->setVisible(fresh && type == kEightChannelType);
    cbVorAlarm_->setVisible(fresh && type == kEightChannelType);
    // For this device the alarm output value is a set of bits: bit 0 for the alarm and
    // kPreAlarmBit for the pre-alarm, each with its own box.
    if (fresh && type == kEightChannelType) {
        cbAlarm_->setChecked((k->getAlarmAusgang() & 1) != 0);
        cbVorAlarm_->setChecked((k->getAlarmAusgang() & kPreAlarmBit) != 0);
    }
    filling_ = false;
    // Has to come last, because the decision reads the alarm moment button, the relay mode choice
    // and the output box filled above.
    switchFields();
}

// Works from the values in the image, so a new delay must be written to the channel before this is
// called.
void AlarmTab::showDelayText() {
    if (const tIxon200Kanal* k = channel())
        lblAlarmDelay_->setText(alarmDelayText(k->getSpeicherRate(), k->getAlarm_SpeicherIntervalle()));
}

void AlarmTab::apply(const LimitEnabling& e) {
    seAlarmMin_->setEnabled(e.limits);
    seAlarmMax_->setEnabled(e.limits);
    seHysterese1_->setEnabled(e.hysteresis);
    for (QRadioButton* b : moment_)
        b->setEnabled(e.alarmMoment);
    seAlarmSupress_->setEnabled(e.alarmDelay);
    algroup_->setEnabled(e.alarmGroup);
    group(AlarmGroup::Voralarm)->setEnabled(e.preAlarmPanel);
    seAlarmMin2_->setEnabled(e.preAlarmLimits);
    seAlarmMax2_->setEnabled(e.preAlarmLimits);
    preAlGroup_->setEnabled(e.preAlarmLimits);
}

// Picks the enabling rule by kind and generation and hands its result to apply. It changes only
// which fields are open and writes nothing into the image, so it can be called after any edit.
void AlarmTab::switchFields() {
    tIxon200Kanal* k = channel();
    if (!k)
        return;
    const bool atStorage = moment_[0]->isChecked();
    const bool on = isKanalAn(*k);
    if (kind() == 0) {
        if (newGeneration()) {
            const LimitEnabling e = Ix200NeuAlarmSchalten(k->getRelModus(), on, atStorage);
            apply(e);
            cbIx200VorAlarm_->setEnabled(e.preAlarmBox);
        } else {
            // Odd positions are "Aktiv" and "Aktiv+Zentralaktor", the modes in which the relay
            // itself is active; positions 0 and 2 count as no alarm here.
            apply(AlarmSchalten(cbRelaisModus_->currentIndex() % 2 == 1, atStorage));
        }
        return;
    }
    if (newGeneration()) {
        // The pre-alarm group's present state is an input to the rule, and apply then sets that
        // same state. It must therefore be read before apply runs, and the result depends on the
        // state left by the previous call.
        const LimitEnabling e = NeuAlarmSchalten(k->getAlarmAusgang(), on, atStorage,
                                                 foundation::settings::DoNotAlarmConfigure208ifInActive(),
                                                 group(AlarmGroup::Voralarm)->isEnabled());
        apply(e);
        cbVorAlarm_->setEnabled(e.preAlarmBox);
        return;
    }
    const LimitEnabling e = AlarmSchalten(cbAlarmausgang_->isChecked(), atStorage);
    apply(e);
    seAlarmKanal_->setEnabled(e.outputChannel);
}

// Switches the group boxes, not the fields. Qt keeps a field's own disabled state while its parent
// is disabled, so enabling the groups again brings back the choice switchFields made for the
// fields.
void AlarmTab::setAllEnabled(bool on) {
    for (QGroupBox* g : groups_)
        g->setEnabled(on);
}

void AlarmTab::relayModeChosen(int index) {
    tIxon200Kanal* k = channel();
    if (!k || index < 0)
        return;
    const std::uint8_t before = k->getRelModus();
    const bool fresh = newGeneration();
    // The stored mode is built from the list position, the generation and the pre-alarm box, so
    // changing the relay mode keeps the pre-alarm choice.
    const std::uint8_t mode = relayModeValue(index, fresh, cbIx200VorAlarm_->isChecked());
    // The system table is asked only when the new mode drives the central actuator. The test gets
    // the working image as well as the table's answer for this CAN id and channel.
    if (drivesCentralActuator(mode) &&
        centralActuatorTaken(working_.image(), channel_,
                             working_.tables().isThereAnotherZentralAktor(working_.canId(), channel_))) {
        // The refused mode never reaches the image; the choice shows the mode from before.
        const QSignalBlocker block(cbRelaisModus_);
        cbRelaisModus_->setCurrentIndex(relayModeIndex(before, fresh));
        emit relayRefused();
        return;
    }
    k->setRelModus(mode);
    changed_();
    switchFields();
}

void AlarmTab::showRelayRefused() {
    foundation::dialogs::ShowMessageBox(
        foundation::text::GetText(0, QStringLiteral("StResIxonCFGRelaisError")),
        foundation::dialogs::mt::Warning, foundation::dialogs::mb::OK, true, kRelayErrorHelp);
}

void AlarmTab::alarmDelayChosen(int delay) {
    if (tIxon200Kanal* k = channel()) {
        // The cast loses nothing for values from the spin box, which end at 100.
        k->setAlarm_SpeicherIntervalle(static_cast<std::uint8_t>(delay));
        changed_();
        // When the delay comes from the spin box this changes nothing; for another caller it
        // brings the box into line without its signal leading back here.
        const QSignalBlocker block(seAlarmSupress_);
        seAlarmSupress_->setValue(delay);
        showDelayText();
    }
}

void AlarmTab::alarmOutputBox(bool checked) {
    tIxon200Kanal* k = channel();
    if (!k)
        return;
    // Only this kind and generation stores the output as plain 0 or 1; the second generation
    // writes the same field as bits in activationBoxes.
    if (kind() == 1 && !newGeneration()) {
        k->setAlarmAusgang(checked ? 1 : 0);
        // The output number is stored along with the switch, so the image holds the number on
        // screen even if the user never touched it.
        k->setAlarmkanal(static_cast<std::uint8_t>(seAlarmKanal_->value()));
        switchFields();
    }
    changed_();
}

void AlarmTab::activationBoxes() {
    tIxon200Kanal* k = channel();
    if (filling_ || !k)
        return;
    // Both boxes are read whichever was clicked, since writing one state alone would lose the
    // other.
    k->setAlarmAusgang(alarmOutputValue(cbAlarm_->isChecked(), cbVorAlarm_->isChecked()));
    changed_();
    switchFields();
}

}  // namespace devconfig::ui
