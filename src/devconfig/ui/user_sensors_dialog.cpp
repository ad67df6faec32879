/*
 * Edits user sensors on the working copy work_. The input widgets write each accepted change into
 * work_ and set changed_; the sensor list gets the copy only in MultiDiaSpeedButton6Click, after a
 * question. Choosing a kind runs through applyKind, which takes ranges, locks and defaults from
 * the user sensor rules and puts them into both the widgets and work_. displayCurrentRecord goes
 * the other way, from the list into work_ and the widgets, and replaces whatever work_ held, so
 * pending changes must be saved before it runs.
 */
#include "devconfig/ui/user_sensors_dialog.h"

#include "devconfig/field_rules.h"
#include "devconfig/ui/name_lists.h"
#include "devconfig/ui/record_bar.h"
#include "devconfig/ui/units_dialog.h"
#include "devconfig/user_sensor_rules.h"
#include "foundation/controls/named_widget.h"
#include "foundation/dialogs/message_box.h"
#include "foundation/text/lang.h"
#include "foundation/text/ui/language_wizard.h"
#include "foundation/util/ansi.h"
#include "logger/images/vocabulary.h"
#include "logger/setup/unit_table.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace devconfig::ui {

using foundation::controls::named;
using logger::images::SensorRecord;
namespace fd = foundation::dialogs;

namespace {

constexpr int kNameLength = 30;
constexpr int kRangeFieldLength = 12;
constexpr std::int32_t kSensorQuestionHelpContext = 1000;
constexpr std::int32_t kNameEmptyHelpContext = 1009;
const QString kMissingSensorName = QStringLiteral("ERROR NO SENSOR");

// Zero characters are removed before trimming, because trimmed() takes away whitespace only. "mV"
// followed by zeros and blanks becomes "mV"; with the zeros left in, findText would miss the list
// entry.
QString unitTextOf(const SensorRecord& record) {
    QString text = foundation::util::fromAnsi(record.unit());
    text.remove(QChar(0));
    return text.trimmed();
}

}  // namespace

TfrmAddSens::TfrmAddSens(logger::images::tIxonSensoren& sensors, const logger::setup::TEinheitDat& units,
                         std::function<void()> unitEditor, QWidget* parent)
    : QDialog(parent), sensors_(sensors), unitTable_(units) {
    setObjectName(QStringLiteral("frmAddSens"));
    setWindowTitle(QStringLiteral("Benutzerdefinierte Sensoren..."));
    auto* top = new QVBoxLayout(this);

    auto* bar = recordBar(this,
                          {{{"MultiDiaSpeedButton1", "Erster Datensatz"},
                            {"MultiDiaSpeedButton2", "vorheriger Datensatz"},
                            {"MultiDiaSpeedButton3", "nächster Datensatz"},
                            {"MultiDiaSpeedButton4", "letzter Datensatz"},
                            {"MultiDiaSpeedButton5", "neuer Datensatz..."},
                            {"MultiDiaSpeedButton6", "Datensatz speichern"},
                            {"MultiDiaSpeedButton7", "Datensatz löschen"}}},
                          {[this](RecordMove m) { move(m); }, [this] { MultiDiaSpeedButton6Click(); },
                           [this] { deleteClick(); }});
    header_ = named(new QLabel(this), "lblHeader");
    bar->addWidget(header_);
    top->addLayout(bar);

    auto* grid = new QGridLayout;
    int row = 0;
    // row is captured by reference, so each call moves on to the next grid row. The field spans
    // columns 1 and 2; the unit row is built by hand below because its list shares these columns
    // with the button.
    const auto addRow = [this, grid, &row](const char* labelName, const char* caption, QWidget* field) {
        grid->addWidget(named(new QLabel(QString::fromUtf8(caption), this), labelName), row, 0);
        grid->addWidget(field, row++, 1, 1, 2);
    };
    name_ = named(new QLineEdit(this), "Edit1");
    name_->setMaxLength(kNameLength);
    kinds_ = namesList(named(new QComboBox(this), "cbSens"));
    // The list keeps the order of userSensorKinds(), so a list position is also an index into that
    // vector. cbSensChange and displayCurrentRecord rely on this.
    for (const std::uint8_t kind : userSensorKinds())
        kinds_->addItem(logger::images::getSensorTyp(kind));
    ranges_ = namesList(named(new QComboBox(this), "cbWerteB"));
    connection_ = namesList(named(new QComboBox(this), "cbAnschluss"));
    // The list position itself is stored in the record: 0 for four wires, 1 for three, 2 for two.
    // The order must stay in step with kFourWire and kTwoWire.
    connection_->addItems({foundation::text::GetText(0, QStringLiteral("4Leitertechnik")),
                           foundation::text::GetText(0, QStringLiteral("3Leitertechnik")),
                           foundation::text::GetText(0, QStringLiteral("2Leitertechnik"))});
    polarity_ = namesList(named(new QComboBox(this), "cbPolar"));
    // Stored by position too: 0 is kBipolar and 1 is kUnipolar.
    polarity_->addItems({QStringLiteral("bipolar"), QStringLiteral("unipolar")});
    units_ = namesList(named(new QComboBox(this), "vcEinheit"));
    auto* unitsButton = named(new QToolButton(this), "btnEinheiten");
    unitsButton->setText(QStringLiteral("..."));
    addRow("lblName", "Name:", name_);
    addRow("lblSens", "Sensorart:", kinds_);
    addRow("lblWerteB", "Messbereich:", ranges_);
    addRow("lblAnschluss", "Anschlußart:", connection_);
    addRow("lblPolar", "Polarität:", polarity_);
    grid->addWidget(named(new QLabel(QStringLiteral("Einheit:"), this), "lblEinheit"), row, 0);
    grid->addWidget(units_, row, 1);
    grid->addWidget(unitsButton, row++, 2);
    top->addLayout(grid);

    // The field pointers are passed by reference, so the helper creates the line edits and sets
    // the dialog's members at the same time.
    const auto rangeBox = [this, top](const char* name, const char* caption, QLineEdit*& min, QLineEdit*& max,
                                      const char* minName, const char* maxName) {
        auto* box = named(new QGroupBox(QString::fromUtf8(caption), this), name);
        auto* layout = new QHBoxLayout(box);
        min = named(new QLineEdit(box), minName);
        max = named(new QLineEdit(box), maxName);
        for (QLineEdit* field : {min, max})
            field->setMaxLength(kRangeFieldLength);
        layout->addWidget(new QLabel(QStringLiteral("Min:"), box));
        layout->addWidget(min);
        layout->addWidget(new QLabel(QStringLiteral("Max:"), box));
        layout->addWidget(max);
        top->addWidget(box);
    };
    // The first pair edits the record's electrical limits, the second its physical limits.
    // showRanges and the editingFinished handlers below use the same pairing.
    rangeBox("gbWerte", "Physikalische Größen:", inputMin_, inputMax_, "edWerteMin", "edWerteMax");
    rangeBox("gbMess", "Messgrössen:", displayMin_, displayMax_, "edMessMin", "edMessMax");

    auto* closeRow = new QHBoxLayout;
    closeRow->addStretch();
    auto* close = named(new QToolButton(this), "btnSchliessen");
    close->setText(QStringLiteral("&Schliessen"));
    closeRow->addWidget(close);
    top->addLayout(closeRow);

    refillUnits();
    // An empty std::function throws when called, so the button is disabled when no editor was
    // given.
    unitsButton->setEnabled(static_cast<bool>(unitEditor));

    connect(name_, &QLineEdit::textEdited, this, [this](const QString& text) {
        work_.setName(text);
        changed_ = true;
    });
    // activated reports only a choice made by the user. setCurrentIndex, used when a record is
    // shown, does not come back through these handlers.
    connect(kinds_, &QComboBox::activated, this, [this](int index) { cbSensChange(index); });
    connect(ranges_, &QComboBox::activated, this, [this](int index) { cbWerteBChange(index); });
    connect(connection_, &QComboBox::activated, this, [this](int index) {
        work_.setConnection(static_cast<std::uint8_t>(index));
        changed_ = true;
    });
    connect(polarity_, &QComboBox::activated, this, [this](int index) {
        work_.setPolarity(static_cast<std::uint8_t>(index));
        changed_ = true;
    });
    connect(units_, &QComboBox::textActivated, this, [this](const QString& text) {
        work_.setUnit(foundation::util::toAnsi(text));
        changed_ = true;
    });
    // editingFinished comes when the field is left or Enter is pressed, so a number is not judged
    // key by key while it is typed.
    connect(inputMin_, &QLineEdit::editingFinished, this,
            [this] { rangeFieldLeft(inputMin_, &SensorRecord::setElectricalMin); });
    connect(inputMax_, &QLineEdit::editingFinished, this,
            [this] { rangeFieldLeft(inputMax_, &SensorRecord::setElectricalMax); });
    connect(displayMin_, &QLineEdit::editingFinished, this,
            [this] { rangeFieldLeft(displayMin_, &SensorRecord::setPhysicalMin); });
    connect(displayMax_, &QLineEdit::editingFinished, this,
            [this] { rangeFieldLeft(displayMax_, &SensorRecord::setPhysicalMax); });
    // unitEditor is captured by value, because the constructor's parameter is gone by the time the
    // button is pressed. The list is refilled afterwards since the editor may have changed the
    // table.
    connect(unitsButton, &QToolButton::clicked, this, [this, unitEditor] {
        unitEditor();
        refillUnits();
    });
    connect(close, &QToolButton::clicked, this, [this] { closeClick(); });
    displayCurrentRecord();
    auto* wizard = new foundation::text::ui::TLanguageWizard(this, QStringLiteral("TfrmAddSens"));
    wizard->Loaded();
}

QString TfrmAddSens::headerText() const {
    return header_->text();
}

// Table positions count from 1, so the loop includes MaxRecs(). QComboBox selects the first entry
// added to an empty list by itself; the index -1 at the end takes that back, so that no unit looks
// chosen.
void TfrmAddSens::refillUnits() {
    units_->clear();
    for (int position = 1; position <= unitTable_.MaxRecs(); ++position)
        units_->addItem(unitTable_.ReturnByOrder(position));
    units_->setCurrentIndex(-1);
}

// Lifts the locks left by the kind shown before. applyKind then sets those of the new kind, and a
// blank record, which has no kind yet, stays open.
void TfrmAddSens::unlock() {
    for (QWidget* w : std::initializer_list<QWidget*>{polarity_, connection_, ranges_})
        w->setEnabled(true);
}

// Each entry carries its range code as item data, because a list position says nothing about the
// code. A kind without listed ranges, such as frequency or pulses, leaves the list empty and
// disabled.
void TfrmAddSens::fillRanges(std::uint8_t kind) {
    ranges_->clear();
    for (const std::uint8_t code : userSensorRanges(kind))
        ranges_->addItem(logger::images::getWertebereichnamen(code), code);
    ranges_->setEnabled(ranges_->count() > 0);
}

// MatchFixedString ignores case, so work_ takes the spelling of the table, not that of the
// argument. When the table lacks the unit, the list shows no selection and work_ keeps the unit it
// had.
void TfrmAddSens::selectUnit(const QString& unit) {
    const int index = units_->findText(unit, Qt::MatchFixedString);
    units_->setCurrentIndex(index);
    if (index >= 0)
        work_.setUnit(foundation::util::toAnsi(units_->itemText(index)));
}

void TfrmAddSens::showRanges() {
    inputMin_->setText(numberText(work_.electricalMin()));
    inputMax_->setText(numberText(work_.electricalMax()));
    displayMin_->setText(numberText(work_.physicalMin()));
    displayMax_->setText(numberText(work_.physicalMax()));
}

// Sets the electrical and the physical limits to the same pair of numbers. Voltage with range code
// 17, for example, gives 0 to 40 in both. Without a default for the kind or the range, work_ and
// the fields stay as they are.
void TfrmAddSens::applyDefaultRange(std::uint8_t kind, std::optional<std::uint8_t> chosenRange) {
    const std::optional<DefaultRange> range = userSensorDefaultRange(kind, chosenRange);
    if (!range)
        return;
    work_.setRange(range->code);
    work_.setElectricalMin(range->min);
    work_.setElectricalMax(range->max);
    work_.setPhysicalMin(range->min);
    work_.setPhysicalMax(range->max);
    // The code may be missing from the list: frequency over voltage uses code 16 although no range
    // is listed for it. The record then has the code while the list shows nothing.
    if (const int listed = ranges_->findData(range->code); listed >= 0)
        ranges_->setCurrentIndex(listed);
    showRanges();
}

// Writes the kind and everything that follows from it into work_ and the widgets. It leaves
// changed_ alone, because displayCurrentRecord also calls it for records that nobody has edited.
void TfrmAddSens::applyKind(std::uint8_t kind) {
    unlock();
    work_.setSensorKind(kind);
    fillRanges(kind);
    // Stays empty when no range is listed; applyDefaultRange then depends on the kind alone.
    std::optional<std::uint8_t> firstRange;
    if (ranges_->count() > 0) {
        ranges_->setCurrentIndex(0);
        firstRange = static_cast<std::uint8_t>(ranges_->itemData(0).toInt());
        work_.setRange(*firstRange);
    }
    const UserSensorKind settings = userSensorKind(kind);
    connection_->setCurrentIndex(settings.connection);
    connection_->setEnabled(!settings.connectionLocked);
    work_.setConnection(static_cast<std::uint8_t>(settings.connection));
    polarity_->setCurrentIndex(settings.polarity);
    polarity_->setEnabled(!settings.polarityLocked);
    work_.setPolarity(static_cast<std::uint8_t>(settings.polarity));
    selectUnit(settings.unit);
    // Comes last because a kind's own range replaces the first listed one: PT 100 ends with code
    // 32 and -200 to 450, whichever code leads its list.
    applyDefaultRange(kind, firstRange);
}

void TfrmAddSens::cbSensChange(int listIndex) {
    const auto& kinds = userSensorKinds();
    if (filling_ || listIndex < 0 || listIndex >= static_cast<int>(kinds.size()))
        return;
    applyKind(kinds[static_cast<std::size_t>(listIndex)]);
    changed_ = true;
}

void TfrmAddSens::cbWerteBChange(int listIndex) {
    if (filling_ || listIndex < 0)
        return;
    const std::uint8_t kind = work_.sensorKind();
    const auto code = static_cast<std::uint8_t>(ranges_->itemData(listIndex).toInt());
    // The chosen code is stored here only when the kind does not fix its range, and then even if
    // the code has no default limits. For PT 100 the choice is not taken over: applyDefaultRange
    // sets code 32 again and moves the list back to it if it is listed.
    if (!userSensorDefaultRange(kind, std::nullopt))
        work_.setRange(code);
    applyDefaultRange(kind, code);
    changed_ = true;
}

// set is the record's setter that belongs to the field, so one function serves all four limits. An
// accepted number is written back through numberText, which gives typed and loaded values the same
// form.
void TfrmAddSens::rangeFieldLeft(QLineEdit* field, void (SensorRecord::*set)(float)) {
    if (filling_)
        return;
    const std::optional<float> value = PruefeSingle(field->text());
    if (!value) {
        showRanges();  // refused: the field shows the stored value again
        return;
    }
    (work_.*set)(*value);
    field->setText(numberText(*value));
    changed_ = true;
}

void TfrmAddSens::displayCurrentRecord() {
    // While this is true, cbSensChange, cbWerteBChange and rangeFieldLeft return at once. An early
    // return added to this function would have to reset it, or those handlers would stay dead.
    filling_ = true;
    name_->clear();
    kinds_->setCurrentIndex(-1);
    ranges_->clear();
    connection_->setCurrentIndex(-1);
    polarity_->setCurrentIndex(-1);
    units_->setCurrentIndex(-1);
    for (QLineEdit* field : {inputMin_, inputMax_, displayMin_, displayMax_})
        field->clear();
    unlock();
    const int count = sensors_.getMaxUserSensoren();
    header_->setText(QStringLiteral("%1 / %2").arg(n_).arg(count));
    // A position past the last sensor stands for a record not stored yet. With 3 sensors, position
    // 4 shows blank fields under "4 / 3"; an empty list starts at "1 / 0".
    if (n_ > count) {
        work_ = SensorRecord{};
        work_.setPartnerIndex(-1);
        work_.setChannelParity(-1);
        work_.setEditable(1);
        work_.setNeedsC12C76(false);
        work_.setNumber(logger::images::kNoSensor);
    } else {
        sensors_.getUserSensor(n_, work_);
        // A record with this name leaves the fields blank, as they were cleared above.
        if (work_.name() != kMissingSensorName) {
            // Called for its effect on the widgets: it fills the range list, which findData
            // searches below, and sets the locks of the kind.
            applyKind(work_.sensorKind());
            sensors_.getUserSensor(n_, work_);  // the kind's defaults do not overwrite the record
            name_->setText(work_.name());
            const auto& kinds = userSensorKinds();
            const auto kind = std::find(kinds.begin(), kinds.end(), work_.sensorKind());
            kinds_->setCurrentIndex(kind == kinds.end() ? -1 : static_cast<int>(kind - kinds.begin()));
            ranges_->setCurrentIndex(ranges_->findData(work_.range()));
            // A stored value outside the list, such as connection 3, shows as no selection while
            // work_ keeps it. The same holds for an unknown kind, range or unit, so just looking
            // at a record does not alter it.
            connection_->setCurrentIndex(work_.connection() <= 2 ? work_.connection() : -1);
            polarity_->setCurrentIndex(work_.polarity() <= 1 ? work_.polarity() : -1);
            units_->setCurrentIndex(units_->findText(unitTextOf(work_), Qt::MatchFixedString));
            showRanges();
        }
    }
    filling_ = false;
    changed_ = false;
}

// True lets the caller leave the record: nothing was changed, the sensor was stored, or the user
// answered No. False keeps the record and its edits on screen, with changed_ still set.
bool TfrmAddSens::MultiDiaSpeedButton6Click() {
    if (!changed_)
        return true;
    if (work_.name().isEmpty()) {
        fd::ShowMessageBox(foundation::text::GetText(0, QStringLiteral("StResAddSensNameEmpty")),
                           fd::mt::Error, fd::mb::OK, true, kNameEmptyHelpContext);
        name_->setFocus();
        return false;
    }
    const QString question = foundation::text::GetText(0, QStringLiteral("StResAddSensAllChange"));
    if (fd::ShowMessageBox(question, fd::mt::Information, fd::mb::Yes | fd::mb::No, true,
                           kSensorQuestionHelpContext) == fd::mr::Yes) {
        if (!sensors_.setUserSensor(n_, work_)) {
            // Refused by the list (no free number, unreadable file): the edits stay.
            fd::ShowMessageBox(sensors_.lastError(), fd::mt::Error, fd::mb::OK, true, 0);
            return false;
        }
    }
    // Reached after Yes and after No. After No it reads the record again, which drops the edits;
    // after Yes it shows what the list now holds, with the new count.
    displayCurrentRecord();
    return true;
}

void TfrmAddSens::move(RecordMove move) {
    if (!MultiDiaSpeedButton6Click())
        return;
    // The count is read after the save, which may have added a sensor.
    n_ = targetPosition(move, n_, sensors_.getMaxUserSensoren());
    displayCurrentRecord();
}

void TfrmAddSens::deleteClick() {
    // A blank record past the end has nothing in the list to delete, so no question is asked.
    if (n_ < 1 || n_ > sensors_.getMaxUserSensoren())
        return;
    const QString question = foundation::text::GetText(0, QStringLiteral("StResShallDeleteSensor"));
    if (fd::ShowMessageBox(question, fd::mt::Information, fd::mb::Yes | fd::mb::No, true,
                           kSensorQuestionHelpContext) != fd::mr::Yes)
        return;
    if (!sensors_.DeleteUserSensor(n_)) {
        fd::ShowMessageBox(sensors_.lastError(), fd::mt::Error, fd::mb::OK, true, 0);
        return;
    }
    // Goes back to the sensor before the deleted one: after deleting 3, sensor 2 is shown. After
    // deleting 1 the position stays 1, which is the next sensor or, in an empty list, a blank
    // record.
    n_ = std::max(1, n_ - 1);
    displayCurrentRecord();
}

// Ends through accept(), not QDialog::reject(), so the reject override can call it without
// recursion. exec therefore reports Accepted for the cancel key as well.
void TfrmAddSens::closeClick() {
    MultiDiaSpeedButton6Click();
    accept();
}

void TfrmAddSens::reject() {
    // The cancel key and the close box save like "&Schliessen".
    closeClick();
}

// The unit list here and showUnitEditor both take their table from Einheit(), so units added in
// the editor appear when refillUnits runs after it.
void showUserSensors() {
    TfrmAddSens dialog(logger::images::IxonSensoren(), logger::setup::Einheit(), showUnitEditor,
                       QApplication::activeWindow());
    dialog.exec();
}

}  // namespace devconfig::ui
