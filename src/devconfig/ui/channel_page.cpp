/*
 * Shows and edits one channel of the working image, whose 1-based number is kept in channel_.
 * DisplayChannel carries the image's values into the widgets, sets what may be edited and passes
 * the channel on to the logging and alarm tabs. In the other direction, the lists and the spin box
 * write through their signal handlers, and the text fields through the rows made by buildRows.
 * Accepted edits call changed(), which sets the image's changed flag. After a change of channel
 * the sensor list has to be rebuilt before the display, because the sensor is selected there by
 * name.
 */
#include "devconfig/ui/channel_page.h"

#include "devconfig/field_rules.h"
#include "devconfig/ui/alarm_tab.h"
#include "devconfig/ui/logging_tab.h"
#include "devconfig/ui/name_lists.h"
#include "devconfig/working_image.h"
#include "foundation/controls/named_widget.h"
#include "foundation/text/lang.h"
#include "foundation/util/ansi.h"
#include "logger/images/ixon200.h"
#include "logger/images/sensor_list.h"
#include "logger/images/vocabulary.h"
#include "logger/setup/unit_table.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace devconfig::ui {

using foundation::controls::named;
using foundation::dialogs::TValidateEdit;
using logger::images::tIxon200Kanal;

namespace {

// Codes offered in cbWerteB_, in list order. The list is selected and read back by name, never by
// position, so a code may be added anywhere as long as its name converts back to it.
constexpr std::uint8_t kRangeCodes[] = {0, 1, 16, 17, 18, 19, 20, 21, 22, 23, 24, 32, 33, 34, 35};

TValidateEdit* edit(QWidget* parent, const char* name, int maxLength = 12) {
    auto* e = named(new TValidateEdit(parent), name);
    e->setMaxLength(maxLength);
    return e;
}

QString shownText(const QByteArray& bytes) {
    return withoutTrailingBlanks(foundation::util::fromAnsi(bytes));
}

}  // namespace

// The rows fetch the image through a function at each use and get null when the configuration is
// not a normal one, so they hold no pointer of their own. A stored row reports through changed(),
// whatever flag rule it passes. creating_ is cleared as the last step, once widgets, connections
// and rows all exist.
ChannelPage::ChannelPage(WorkingImage& working, Tables tables, const DeviceConfigOpeners& openers,
                         std::function<void(bool)> roadSensor, QWidget* parent)
    : QWidget(parent),
      working_(working),
      tables_(tables),
      openers_(openers),
      roadSensor_(std::move(roadSensor)),
      rows_([this]() -> TIxon200* { return working_.isNormalIxon() ? &working_.image() : nullptr; },
            [this](FlagRule) { changed(); }) {
    setObjectName(QStringLiteral("tsKanal"));
    auto* top = new QVBoxLayout(this);
    auto* choice = new QHBoxLayout;
    cbChannel_ = namesList(named(new QComboBox(this), "cbChannel"));
    channelUp_ = named(new QToolButton(this), "btnChannelUp");
    channelUp_->setArrowType(Qt::UpArrow);
    channelDown_ = named(new QToolButton(this), "btnChannelDown");
    channelDown_->setArrowType(Qt::DownArrow);
    choice->addWidget(named(new QLabel(QStringLiteral("Kanal:"), this), "lblChannel"));
    choice->addWidget(cbChannel_, 1);
    choice->addWidget(channelUp_);
    choice->addWidget(channelDown_);
    top->addLayout(choice);

    tabs_ = named(new QTabWidget(this), "pcKanal");
    auto* params = named(new QWidget(tabs_), "tsKanalparameter");
    auto* grid = new QGridLayout(params);
    int row = 0;
    const auto addRow = [&](const char* labelName, const char* caption, QWidget* field, int column = 0) {
        grid->addWidget(named(new QLabel(QString::fromUtf8(caption), params), labelName), row, column);
        grid->addWidget(field, row, column + 1);
    };
    cbSens_ = namesList(named(new QComboBox(params), "cbSens"));
    addRow("lblSens", "Sensor:", cbSens_);
    // Adds the same list a second time: Qt takes it out of the single cell chosen by addRow and
    // lets it span columns 1 to 3 instead.
    grid->addWidget(cbSens_, row++, 1, 1, 3);
    // The position in this list is the stored code: picking the second entry writes 1 through
    // setAnschluss. The order of the names must therefore stay as it is.
    cbAnschluss_ = namesList(named(new QComboBox(params), "cbAnschluss"), [] {
        QStringList names;
        for (const char* name : {"4Leitertechnik", "3Leitertechnik", "2Leitertechnik"})
            names << foundation::text::GetText(0, QString::fromLatin1(name));
        return names;
    });
    cbPolar_ = namesList(named(new QComboBox(params), "cbPolar"));
    // Here too the position is the value: 0 for bipolar and 1 for unipolar go to applyPolarity,
    // and DisplayChannel selects by the same numbers.
    cbPolar_->addItems({QStringLiteral("bipolar"), QStringLiteral("unipolar")});
    addRow("lblAnschluss", "Anschluss:", cbAnschluss_);
    addRow("lblPolar", "Polarität:", cbPolar_, 2);
    ++row;
    cbWerteB_ = namesList(named(new QComboBox(params), "cbWerteB"));
    for (const std::uint8_t code : kRangeCodes)
        cbWerteB_->addItem(logger::images::getWertebereichnamen(code));
    cbWerteB_->setVisible(false);
    edWerteMin_ = edit(params, "edWerteMin");
    edWerteMax_ = edit(params, "edWerteMax");
    addRow("lblWerteMin", "Eingang von:", edWerteMin_);
    addRow("lblWerteMax", "bis:", edWerteMax_, 2);
    ++row;
    edMessMin_ = edit(params, "edMessMin");
    edMessMax_ = edit(params, "edMessMax");
    addRow("lblMessMin", "Darstellung von:", edMessMin_);
    addRow("lblMessMax", "bis:", edMessMax_, 2);
    ++row;
    edOffset_ = edit(params, "edOffset");
    edAnsprech_ = edit(params, "edAnsprech", 5);
    addRow("lblOffset", "Offset:", edOffset_);
    addRow("lblAnsprech", "Ansprechzeit (ms):", edAnsprech_, 2);
    ++row;
    vcEinheit_ = namesList(named(new QComboBox(params), "vcEinheit"));
    unitEditor_ = named(new QToolButton(params), "btnEinheiten");
    unitEditor_->setText(QStringLiteral("..."));
    spbtnFahrenheit_ = named(new QToolButton(params), "spbtnFahrenheit");
    spbtnFahrenheit_->setText(QStringLiteral("°C <> °F"));
    auto* unitRow = new QHBoxLayout;
    unitRow->addWidget(vcEinheit_, 1);
    unitRow->addWidget(unitEditor_);
    unitRow->addWidget(spbtnFahrenheit_);
    grid->addWidget(named(new QLabel(QStringLiteral("Einheit:"), params), "lblEinheit"), row, 0);
    grid->addLayout(unitRow, row, 1);
    seNkStellen_ = named(new QSpinBox(params), "seNkStellen");
    seNkStellen_->setRange(0, 3);
    seNkStellen_->setValue(2);
    grid->addWidget(named(new QLabel(QStringLiteral("Nachkommastellen:"), params), "lblNkStellen"), row, 2);
    grid->addWidget(seNkStellen_, row++, 3);
    edBeschreibung_ = edit(params, "edBeschreibung", 40);
    addRow("lblBeschreibung", "Beschreibung:", edBeschreibung_);
    grid->addWidget(edBeschreibung_, row++, 1, 1, 3);
    gbEichwerte_ = named(new QGroupBox(QStringLiteral("Eichwerte"), params), "gbEichwerte");
    auto* eich = new QFormLayout(gbEichwerte_);
    edC12_ = edit(gbEichwerte_, "edC12", 5);
    edC76_ = edit(gbEichwerte_, "edC76", 5);
    eich->addRow(QStringLiteral("C12:"), edC12_);
    eich->addRow(QStringLiteral("C76:"), edC76_);
    gbFahrbahn_ = named(new QGroupBox(QStringLiteral("Fahrbahnsensor"), params), "gbFahrbahnsensor");
    auto* road = new QFormLayout(gbFahrbahn_);
    comboBox1_ = namesList(named(new QComboBox(gbFahrbahn_), "ComboBox1"));
    QStringList fbz;
    logger::images::FBZFillStrings(fbz);
    comboBox1_->addItems(fbz);
    road->addRow(QStringLiteral("FBZ:"), comboBox1_);
    grid->addWidget(gbEichwerte_, row, 0, 1, 2);
    grid->addWidget(gbFahrbahn_, row++, 2, 1, 2);
    grid->setRowStretch(row, 1);
    gbFahrbahn_->setVisible(false);
    gbEichwerte_->setVisible(false);
    tabs_->addTab(params, QStringLiteral("Kanal&parameter"));

    // The four callbacks set the changed flag, refresh the alarm fields, refresh the delay text,
    // and rebuild the sensor list with a new display. All but the first reach alarm_, which is
    // created only after this object, so they must not be called from the LoggingTab constructor.
    logging_ =
        new LoggingTab(working_, tables_.sensors, tables_.units,
                       {[this] { changed(); }, [this] { alarmEnabling(); }, [this] { storageStepped(); },
                        [this] {
                            FillCbSens();
                            DisplayChannel(false);
                        }},
                       tabs_);
    tabs_->addTab(logging_, QStringLiteral("&Loggingparameter"));
    alarm_ = new AlarmTab(
        working_, tables_.units, [this] { changed(); }, tabs_);
    tabs_->addTab(alarm_, QStringLiteral("&Alarmierung"));
    top->addWidget(tabs_, 1);

    // The lists are connected through activated signals, which Qt sends only for a choice by the
    // user. Selections made by DisplayChannel or resetChannels therefore do not write back into
    // the image.
    connect(cbChannel_, &QComboBox::activated, this, [this](int index) { cbChannelChange(index); });
    connect(channelUp_, &QToolButton::clicked, this, [this] { stepChannel(-1); });
    connect(channelDown_, &QToolButton::clicked, this, [this] { stepChannel(+1); });
    connect(cbSens_, &QComboBox::activated, this,
            [this](int index) { cbSensChange(cbSens_->itemText(index)); });
    connect(cbAnschluss_, &QComboBox::activated, this, [this](int index) {
        if (tIxon200Kanal* k = working_.isNormalIxon() ? working_.image().getKanal(channel_) : nullptr) {
            k->setAnschluss(static_cast<std::uint8_t>(index));
            changed();
        }
    });
    connect(cbPolar_, &QComboBox::activated, this, [this](int index) {
        if (working_.isNormalIxon() &&
            applyPolarity(working_.image(), channel_, static_cast<std::uint8_t>(index))) {
            // Reads the text fields from the image again, so that any value altered along with the
            // polarity is shown.
            rows_.fill();
            changed();
        }
    });
    connect(cbWerteB_, &QComboBox::textActivated, this, [this](const QString& name) {
        if (tIxon200Kanal* k = working_.isNormalIxon() ? working_.image().getKanal(channel_) : nullptr) {
            k->setWertebereich(logger::images::getwerteBereichNums(name));
            changed();
        }
    });
    connect(vcEinheit_, &QComboBox::textActivated, this, [this](const QString& name) {
        if (!working_.isNormalIxon())
            return;
        setChannelUnit(working_.image(), channel_, name, tables_.units);
        changed();
        updateTemperatureSwitch();
    });
    connect(comboBox1_, &QComboBox::activated, this, [this](int index) {
        const std::uint8_t code = logger::images::FBZGetCode(index);
        // Picking the code that is already stored must not mark the configuration as changed. The
        // code belongs to the whole image, not to the channel on display.
        if (working_.isNormalIxon() && code != working_.image().GetIRSCode()) {
            working_.image().SetIRSCode(code);
            changed();
        }
    });
    // Unlike activated, valueChanged is also sent for values set by code. DisplayChannel blocks it
    // for that reason, and creating_ keeps changes during construction out of the image.
    connect(seNkStellen_, &QSpinBox::valueChanged, this, [this](int v) {
        if (tIxon200Kanal* k = working_.isNormalIxon() ? working_.image().getKanal(channel_) : nullptr;
            k && !creating_) {
            k->setKommastelle(static_cast<std::uint8_t>(v));
            changed();
        }
    });
    connect(unitEditor_, &QToolButton::clicked, this, [this] {
        if (!openers_.unitEditor)
            return;
        openers_.unitEditor();
        // The unit table may have been edited, so the list is rebuilt and the channel's unit
        // selected again by name. A name no longer in the table gives -1, which leaves the list
        // without a selection.
        fillUnits();
        vcEinheit_->setCurrentIndex(
            vcEinheit_->findText(channelUnitName(working_.image(), channel_, tables_.units)));
    });
    connect(spbtnFahrenheit_, &QToolButton::clicked, this, [this] { temperatureSwitch(); });
    connect(tabs_, &QTabWidget::currentChanged, this, [this] { updateTemperatureSwitch(); });
    unitEditor_->setEnabled(static_cast<bool>(openers_.unitEditor));
    // Has to come after all the edit fields are created, since the rows are bound to their
    // pointers.
    buildRows();
    fillUnits();
    // Qt selects the first item added to an empty list; clearing that keeps the page from showing
    // a unit before a channel is displayed.
    vcEinheit_->setCurrentIndex(-1);
    creating_ = false;
}

ChannelPage::~ChannelPage() = default;

// Ties each text field to a getter, a setter, a formatter and a check. The channel is looked up
// through channel_ at every call, so one set of rows serves whichever channel is on display and
// need not be rebuilt on a change. The inner closures outlive this function and so capture the
// helpers and member pointers by value; capturing them by reference would leave them dangling.
void ChannelPage::buildRows() {
    const auto channel = [this](const TIxon200& image) { return image.getKanal(channel_); };
    const auto floatRow = [&](TValidateEdit* e, float (tIxon200Kanal::*get)() const,
                              void (tIxon200Kanal::*set)(float),
                              std::function<std::optional<float>(const QString&)> check) {
        rows_.add<float>(
            e, [channel, get](const TIxon200& i) { return (channel(i)->*get)(); },
            [channel, set](TIxon200& i, float v) { (channel(i)->*set)(v); },
            [](float v) { return numberText(v); }, std::move(check));
    };
    // Gives a function that reads the opposite bound when a check runs, not when the row is built.
    // An input minimum is thus checked against the maximum now in the image, for the channel now
    // on display.
    const auto other = [this, channel](float (tIxon200Kanal::*get)() const) {
        return [this, channel, get] { return shownValue((channel(working_.image())->*get)()); };
    };
    floatRow(edWerteMin_, &tIxon200Kanal::getBereichMin, &tIxon200Kanal::setBereichMin,
             [max = other(&tIxon200Kanal::getBereichMax)](const QString& t) {
                 return checkInputMinimum(t, max());
             });
    floatRow(edWerteMax_, &tIxon200Kanal::getBereichMax, &tIxon200Kanal::setBereichMax,
             [min = other(&tIxon200Kanal::getBereichMin)](const QString& t) {
                 return checkInputMaximum(t, min());
             });
    floatRow(edMessMin_, &tIxon200Kanal::getDarstellungsgroesse_min,
             &tIxon200Kanal::setDarstellungsgroesse_min,
             [max = other(&tIxon200Kanal::getDarstellungsgroesse_max)](const QString& t) {
                 return checkDisplayBound(t, max());
             });
    floatRow(edMessMax_, &tIxon200Kanal::getDarstellungsgroesse_max,
             &tIxon200Kanal::setDarstellungsgroesse_max,
             [min = other(&tIxon200Kanal::getDarstellungsgroesse_min)](const QString& t) {
                 return checkDisplayBound(t, min());
             });
    floatRow(edOffset_, &tIxon200Kanal::GetOffset, &tIxon200Kanal::setOffset, PruefeSingle);
    const auto wordRow = [&](TValidateEdit* e, std::uint16_t (tIxon200Kanal::*get)() const,
                             void (tIxon200Kanal::*set)(std::uint16_t)) {
        rows_.add<std::uint16_t>(
            e, [channel, get](const TIxon200& i) { return (channel(i)->*get)(); },
            [channel, set](TIxon200& i, std::uint16_t v) { (channel(i)->*set)(v); },
            [](std::uint16_t v) { return QString::number(v); }, PruefeWord);
    };
    wordRow(edAnsprech_, &tIxon200Kanal::getAnsprechzeit, &tIxon200Kanal::setAnsprechzeit);
    wordRow(edC12_, &tIxon200Kanal::getC12, &tIxon200Kanal::setC12);
    wordRow(edC76_, &tIxon200Kanal::getC76, &tIxon200Kanal::setC76);
    // The description is kept in the image under the channel number instead of in the channel
    // object. The limit of 40 is the same as the field's maximum length, and the two should be
    // changed together.
    rows_.add<QByteArray>(
        edBeschreibung_, [this](const TIxon200& i) { return i.getKanalBeschreibung(channel_); },
        [this](TIxon200& i, QByteArray v) { i.SetKanalBeschreibung(channel_, v); }, shownText,
        [](const QString& t) { return imageText(t, 40); });
}

// Stores text as if it had been entered in the field with this object name, going through the same
// row and check. A name that matches no edit field changes nothing and returns Unchanged.
StoreResult ChannelPage::store(const char* fieldName, const QString& text) {
    auto* e = findChild<TValidateEdit*>(QString::fromLatin1(fieldName));
    return e ? rows_.store(e, text) : StoreResult::Unchanged;
}

void ChannelPage::changed() {
    working_.setKonfigChanged();
}

// Lists channels 1 to channelCount(), so channel n sits at index n - 1; with no channels the
// selection is -1. channel_ goes back to 1 before FillCbSens, which reads it. Selecting by code
// sends no activated signal, so the values are not displayed here and the caller has to see to
// that.
void ChannelPage::resetChannels() {
    cbChannel_->clear();
    const QString word = foundation::text::GetText(1420, QStringLiteral("EvntListChannel"));
    for (int n = 1; n <= working_.channelCount(); ++n)
        cbChannel_->addItem(word + QLatin1Char(' ') + QString::number(n));
    channel_ = 1;
    cbChannel_->setCurrentIndex(cbChannel_->count() > 0 ? 0 : -1);
    FillCbSens();
}

void ChannelPage::refreshSensors() {
    FillCbSens();
    DisplayChannel(true);
}

void ChannelPage::FillCbSens() {
    cbSens_->clear();
    // The qualified name is needed: inside this class the plain name finds the member function and
    // hides the one that supplies the choices. The choices depend on the channel, hence the
    // rebuilding whenever channel_ changes.
    for (const SensorChoice& c : devconfig::FillCbSens(tables_.sensors, working_.image().getMIxonTyp(),
                                                       channel_, working_.isAsPartikelConfigured()))
        cbSens_->addItem(c.name);
}

void ChannelPage::fillUnits() {
    vcEinheit_->clear();
    // Positions in the unit table count from 1 up to and including MaxRecs().
    for (int position = 1; position <= tables_.units.MaxRecs(); ++position)
        vcEinheit_->addItem(tables_.units.ReturnByOrder(position));
}

void ChannelPage::fillRoadSensorCode() {
    TIxon200& image = working_.image();
    std::uint8_t position = 0;
    // A code outside the known ones is replaced by 0 in the image itself, without a call of
    // changed(), so this correction alone does not count as an edit.
    if (!logger::images::FBZCodeGueltig(image.GetIRSCode(), position))
        image.SetIRSCode(0);
    comboBox1_->setCurrentIndex(comboBox1_->findText(logger::images::FBZGetString(image.GetIRSCode())));
}

// Brings the page in line with the image for channel_. The argument becomes filling_ for the
// length of the call and goes to AllowChange; the earlier value is put back at the end, so a call
// from within another display does not disturb it. Does nothing when the configuration is not a
// normal one.
void ChannelPage::DisplayChannel(bool filling) {
    if (!working_.isNormalIxon())
        return;
    const bool fillingBefore = filling_;
    filling_ = filling;
    const TIxon200& image = working_.image();
    const tIxon200Kanal* k = image.getKanal(channel_);
    // Starts from the default rights, so that restrictions left by the channel shown before do not
    // carry over to this one.
    setAllEnabled(true);
    applyEditRights(EditRights{});
    const int standard = getStandardChannel(tables_.sensors, image, channel_);
    SensorRecord record;
    // A negative index means that the channel matches no standard sensor. The list then has no
    // selection and shows the type name from the image as its placeholder.
    if (standard < 0) {
        cbSens_->setCurrentIndex(-1);
        cbSens_->setPlaceholderText(logger::images::getSensorTyp(k->getSensorArt()));
    } else {
        tables_.sensors.GetSensor(standard, record);
        cbSens_->setCurrentIndex(cbSens_->findText(listedName(record)));
    }
    // A code beyond the list gives no selection instead of a wrong one: with three entries, a
    // stored 3 becomes -1.
    cbAnschluss_->setCurrentIndex(k->getAnschluss() < cbAnschluss_->count() ? k->getAnschluss() : -1);
    cbPolar_->setCurrentIndex(k->getUniPolar() < 2 ? k->getUniPolar() : -1);
    cbWerteB_->setCurrentIndex(
        cbWerteB_->findText(logger::images::getWertebereichnamen(k->getWertebereich())));
    rows_.fill();
    vcEinheit_->setCurrentIndex(vcEinheit_->findText(channelUnitName(image, channel_, tables_.units)));
    updateTemperatureSwitch();
    {
        // Without the blocker setValue would run the valueChanged handler and mark the
        // configuration as changed. The box holds 0 to 3, so a stored 5 would show as 3 while the
        // image keeps its 5.
        const QSignalBlocker block(seNkStellen_);
        seNkStellen_->setValue(k->getKommastelle());
    }
    // These rights can ask for calibration words, so this step may open a prompt and change the
    // image in the middle of a display.
    applyEditRights(AllowChange(tables_.sensors, standard, channel_, filling_, sensorChanged_));
    logging_->fill(channel_);
    alarm_->fill(channel_);
    // Comes after the tabs are filled, so it has the last word over the sensor list, offset,
    // response time and both tabs.
    if (working_.isAsPartikelConfigured())
        setAllEnabled(false);
    // The record is loaded only when a standard sensor was found, so the index is tested before
    // the record's kind is read.
    showRoadSensor(standard >= 0 && isRoadSensor(record.sensorKind(), channel_));
    filling_ = fillingBefore;
}

void ChannelPage::setAllEnabled(bool on) {
    for (QWidget* w : std::initializer_list<QWidget*>{cbSens_, edOffset_, edAnsprech_})
        w->setEnabled(on);
    logging_->setAllEnabled(on);
    alarm_->setAllEnabled(on);
}

void ChannelPage::alarmEnabling() {
    alarm_->switchFields();
}

void ChannelPage::storageStepped() {
    alarm_->showDelayText();
}

// The calibration group is shown and enabled together, while the other fields stay visible and are
// only greyed out. When the rights name a channel to ask about, the prompt follows after all the
// fields are set.
void ChannelPage::applyEditRights(const EditRights& rights) {
    cbAnschluss_->setEnabled(rights.connection);
    cbPolar_->setEnabled(rights.polarity);
    cbWerteB_->setEnabled(rights.range);
    edWerteMin_->setEnabled(rights.inputRange);
    edWerteMax_->setEnabled(rights.inputRange);
    vcEinheit_->setEnabled(rights.unit);
    edMessMin_->setEnabled(rights.displayRange);
    edMessMax_->setEnabled(rights.displayRange);
    gbEichwerte_->setVisible(rights.calibrationGroup);
    edC12_->setEnabled(rights.calibrationGroup);
    edC76_->setEnabled(rights.calibrationGroup);
    if (rights.askCalibrationFor)
        askCalibrationWords(*rights.askCalibrationFor);
}

// Offers the channel's present words to the opener and stores the pair it returns. Without an
// opener or a returned pair nothing changes.
void ChannelPage::askCalibrationWords(int channel) {
    tIxon200Kanal* k = working_.image().getKanal(channel);
    if (!k || !openers_.calibrationWords)
        return;
    const auto words = openers_.calibrationWords(channel, k->getC12(), k->getC76());
    if (!words)
        return;
    k->setC12(words->first);
    k->setC76(words->second);
    changed();
    // The channel asked about need not be the one on display. The fields are updated directly,
    // because the rows are not filled again after this.
    if (channel == channel_) {
        edC12_->setText(QString::number(words->first));
        edC76_->setText(QString::number(words->second));
    }
}

// While a road sensor is shown, the channel choice and the tab at index 2, the alarm tab, are
// locked; the order in which the constructor adds the tabs matters here. roadSensor_ is called at
// every display, with true or false, and must not be empty, since calling an empty std::function
// throws.
void ChannelPage::showRoadSensor(bool road) {
    cbChannel_->setEnabled(!road);
    channelUp_->setEnabled(!road);
    channelDown_->setEnabled(!road);
    tabs_->setTabEnabled(2, !road);
    gbFahrbahn_->setVisible(road);
    roadSensor_(road);
}

// Remembers the flag before the display, so that an earlier unsaved edit stays marked and only a
// flag raised by this filling is taken back.
void ChannelPage::cbChannelChange(int index) {
    const bool changedBefore = working_.configChanged();
    channel_ = index + 1;
    FillCbSens();
    DisplayChannel(true);
    // Values corrected while filling do not count as edits.
    if (!changedBefore)
        working_.setConfigChanged(false);
}

void ChannelPage::stepChannel(int sign) {
    const int current = cbChannel_->currentIndex();
    // With 8 channels, a step of +1 from index 7 is held at 7 and ends below without a new
    // display. The inner max keeps the upper limit from falling under 0, since std::clamp requires
    // ordered limits.
    const int next = std::clamp(current + sign, 0, std::max(0, cbChannel_->count() - 1));
    if (next == current)
        return;
    cbChannel_->setCurrentIndex(next);
    // Called directly because setCurrentIndex does not send activated.
    cbChannelChange(next);
}

// One sensor choice can assign records to several channels. Each of them is written to the image,
// but only the one on display is shown again. sensorChanged_ is false during that display and true
// afterwards, so AllowChange can tell the display made by the choice itself from the later ones.
// An unknown name ends early and leaves sensorChanged_ false.
void ChannelPage::cbSensChange(const QString& name) {
    if (!working_.isNormalIxon())
        return;
    sensorChanged_ = false;
    const int index = getStandardByName(tables_.sensors, name);
    if (index < 0)
        return;
    for (const SensorAssignment& a : sensorAssignments(tables_.sensors, index, channel_)) {
        SensorRecord record;
        tables_.sensors.GetSensor(a.recordIndex, record);
        BelegeStandardSensor(working_.image(), a.channel, record, tables_.sensors, tables_.units);
        changed();
        if (a.channel == channel_)
            DisplayChannel(filling_);
    }
    // Also marks the configuration as changed when the choice produced no assignments.
    changed();
    sensorChanged_ = true;
}

void ChannelPage::temperatureSwitch() {
    // The image is altered by the condition itself; a false result means that no switch took
    // place, and display and flag stay as they are.
    if (!working_.isNormalIxon() || !switchTemperatureUnit(working_.image(), channel_, tables_.units))
        return;
    DisplayChannel(true);
    changed();
}

// The button needs a visible page, the first tab in front and a unit that can be switched. A call
// while the page is hidden turns it off, and it stays off until a later call, such as the one on a
// tab change.
void ChannelPage::updateTemperatureSwitch() {
    const bool temperature =
        working_.isNormalIxon() && canSwitchTemperatureUnit(working_.image(), channel_, tables_.units);
    spbtnFahrenheit_->setEnabled(isVisible() && tabs_->currentIndex() == 0 && temperature);
}

void ChannelPage::adapt(const DialogLayout& layout) {
    // Only the two inner tabs depend on the layout; the logging tab needs the device type as well.
    logging_->adapt(layout, working_.image().getMIxonTyp());
    alarm_->adapt(layout);
}

}  // namespace devconfig::ui
