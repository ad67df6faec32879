/*
 * Edits one row of the unit table at a time. Load copies the row at position_ into four line
 * edits, typing sets edited_, and SpeedButton5Click writes the fields back to the same position.
 * move joins these steps: save, work out the new position, load. Positions count from 1. The table
 * is held by reference, so it must outlive the dialog.
 */
#include "devconfig/ui/units_dialog.h"

#include "devconfig/ui/record_bar.h"
#include "foundation/controls/named_widget.h"
#include "foundation/dialogs/message_box.h"
#include "foundation/text/ui/language_wizard.h"
#include "logger/setup/unit_table.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace devconfig::ui {

using foundation::controls::named;

namespace {

// The unit, code and command limits apply twice: to the line edits and again when
// SpeedButton5Click builds the record.
constexpr int kIndexLength = 6;
constexpr int kUnitLength = 6;
constexpr int kCodeLength = 2;
constexpr int kCommandLength = 4;

}  // namespace

TfrmEinheiten::TfrmEinheiten(logger::setup::TEinheitDat& units, QWidget* parent)
    : QDialog(parent), units_(units) {
    setObjectName(QStringLiteral("frmEinheiten"));
    setWindowTitle(QStringLiteral("Einheiten editieren"));
    auto* top = new QVBoxLayout(this);

    auto* bar = recordBar(
        this,
        {{{"SpeedButton1", "Erster Datensatz"},
          {"SpeedButton2", "vorheriger Datensatz"},
          {"SpeedButton3", "nächster Datensatz"},
          {"SpeedButton4", "letzter Datensatz"},
          {"SpeedButton6", "neuer Datensatz"},
          {"SpeedButton5", "Datensatz speichern"},
          {"SpeedButton7", "Record löschen"}}},
        {[this](RecordMove m) { move(m); }, [this] { SpeedButton5Click(); }, [this] { deleteClick(); }});
    positionLabel_ = named(new QLabel(this), "lblPosition");
    countLabel_ = named(new QLabel(this), "lblCount");
    bar->addWidget(positionLabel_);
    bar->addWidget(new QLabel(QStringLiteral("/"), this));
    bar->addWidget(countLabel_);
    top->addLayout(bar);

    auto* fields = new QFormLayout;
    index_ = named(new QLineEdit(this), "edIndex");
    unit_ = named(new QLineEdit(this), "edEinheit");
    code_ = named(new QLineEdit(this), "edKennung");
    command_ = named(new QLineEdit(this), "edBefehl");
    index_->setMaxLength(kIndexLength);
    unit_->setMaxLength(kUnitLength);
    code_->setMaxLength(kCodeLength);
    command_->setMaxLength(kCommandLength);
    // Hidden but still in use: Load fills both fields and SpeedButton5Click reads them back, so a
    // row keeps its index and command when only its unit or code is edited.
    index_->hide();
    command_->setEnabled(false);
    command_->hide();
    fields->addRow(named(new QLabel(QStringLiteral("Einheit:"), this), "lblEinheit"), unit_);
    fields->addRow(named(new QLabel(QStringLiteral("Kennung im Meßgerät:"), this), "lblKennung"), code_);
    top->addLayout(fields);
    auto* closeRow = new QHBoxLayout;
    closeRow->addStretch();
    auto* close = named(new QToolButton(this), "SpeedButton8");
    close->setText(QStringLiteral("Schliessen"));
    closeRow->addWidget(close);
    top->addLayout(closeRow);

    // textEdited reports typing only, not setText, so filling the fields in Load does not mark the
    // row as edited.
    for (QLineEdit* field : {index_, unit_, code_, command_})
        connect(field, &QLineEdit::textEdited, this, [this] { edited_ = true; });
    connect(close, &QToolButton::clicked, this, &QDialog::accept);
    Load();
    auto* wizard = new foundation::text::ui::TLanguageWizard(this, QStringLiteral("TfrmEinheiten"));
    wizard->Loaded();
}

QString TfrmEinheiten::positionText() const {
    return positionLabel_->text() + QStringLiteral(" / ") + countLabel_->text();
}

void TfrmEinheiten::showPosition() {
    positionLabel_->setText(QString::number(position_));
    countLabel_->setText(QString::number(units_.MaxRecs()));
}

// Replaces whatever is in the fields, so typed text must be saved before. move does that;
// deleteClick skips it because the shown row has just been deleted.
void TfrmEinheiten::Load() {
    logger::setup::EinheitRecord record;
    units_.rtRecNo(position_, record);
    index_->setText(QString::number(record.index()));
    unit_->setText(record.name());
    code_->setText(record.code());
    command_->setText(record.command());
    showPosition();
    edited_ = false;
}

// True means that the row may be left: either nothing was edited or the row was stored.
bool TfrmEinheiten::SpeedButton5Click() {
    showPosition();
    if (!edited_)
        return true;
    QApplication::beep();
    logger::setup::EinheitRecord record;
    record.setIndex(index_->text().toInt());
    record.setName(unit_->text().left(kUnitLength));
    record.setCode(code_->text().left(kCodeLength));
    record.setCommand(command_->text().left(kCommandLength));
    if (!units_.SaveToFilePos(record, position_)) {
        // The edits stay in the fields and the record stays shown, so that nothing is lost silently.
        namespace fd = foundation::dialogs;
        fd::ShowMessageBox(units_.lastError(), fd::mt::Error, fd::mb::OK, true, 0);
        // edited_ stays true, so the next move tries to save again.
        return false;
    }
    edited_ = false;
    // Storing a new row can raise the record count, so the labels are written once more.
    showPosition();
    return true;
}

void TfrmEinheiten::move(RecordMove move) {
    if (!SpeedButton5Click())
        return;
    // The count is read after the save, so a row that was just added is included.
    position_ = targetPosition(move, position_, units_.MaxRecs());
    Load();
    // A new record: empty fields with the next free index; it comes into being when it is saved.
    if (move == RecordMove::New)
        index_->setText(QString::number(units_.NewMaxIndex()));
}

void TfrmEinheiten::deleteClick() {
    units_.deleteRecNo(position_);
    // With 2 rows left, position 3 becomes 2. With none left, min gives 0 and max lifts it to 1;
    // the other nesting would end at 0, which is no valid position.
    position_ = std::max(1, std::min(position_, units_.MaxRecs()));
    Load();
}

// exec returns only when the dialog is closed. The sensor dialog, which gets this function as its
// unitEditor, can therefore refill its unit list right after the call.
void showUnitEditor() {
    TfrmEinheiten dialog(logger::setup::Einheit(), QApplication::activeWindow());
    dialog.exec();
}

}  // namespace devconfig::ui
