#include "devconfig/ui/units_dialog.h"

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

    auto* bar = new QHBoxLayout;
    const auto button = [this, bar](const char* name, const char* text, const char* hint) {
        auto* b = named(new QToolButton(this), name);
        b->setText(QString::fromUtf8(text));
        b->setToolTip(QString::fromUtf8(hint));
        bar->addWidget(b);
        return b;
    };
    auto* first = button("SpeedButton1", "|<", "Erster Datensatz");
    auto* previous = button("SpeedButton2", "<", "vorheriger Datensatz");
    auto* next = button("SpeedButton3", ">", "nächster Datensatz");
    auto* last = button("SpeedButton4", ">|", "letzter Datensatz");
    auto* add = button("SpeedButton6", "+", "neuer Datensatz");
    auto* save = button("SpeedButton5", "✓", "Datensatz speichern");
    auto* remove = button("SpeedButton7", "−", "Record löschen");
    bar->addStretch();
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

    for (QLineEdit* field : {index_, unit_, code_, command_})
        connect(field, &QLineEdit::textEdited, this, [this] { edited_ = true; });
    connect(first, &QToolButton::clicked, this, [this] { firstClick(); });
    connect(previous, &QToolButton::clicked, this, [this] { previousClick(); });
    connect(next, &QToolButton::clicked, this, [this] { nextClick(); });
    connect(last, &QToolButton::clicked, this, [this] { lastClick(); });
    connect(add, &QToolButton::clicked, this, [this] { newClick(); });
    connect(save, &QToolButton::clicked, this, [this] { SpeedButton5Click(); });
    connect(remove, &QToolButton::clicked, this, [this] { deleteClick(); });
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
        return false;
    }
    edited_ = false;
    showPosition();
    return true;
}

void TfrmEinheiten::moveTo(const std::function<int()>& target) {
    if (!SpeedButton5Click())
        return;
    // Never below the first record, also on an empty table.
    position_ = std::max(1, target());
    Load();
}

void TfrmEinheiten::firstClick() {
    moveTo([] { return 1; });
}

void TfrmEinheiten::previousClick() {
    moveTo([this] { return position_ - 1; });
}

void TfrmEinheiten::nextClick() {
    moveTo([this] { return std::min(position_ + 1, units_.MaxRecs()); });
}

void TfrmEinheiten::lastClick() {
    moveTo([this] { return units_.MaxRecs(); });
}

void TfrmEinheiten::newClick() {
    if (!SpeedButton5Click())
        return;
    position_ = units_.MaxRecs() + 1;
    index_->setText(QString::number(units_.NewMaxIndex()));
    unit_->clear();
    code_->clear();
    command_->clear();
    edited_ = false;
    showPosition();
}

void TfrmEinheiten::deleteClick() {
    units_.deleteRecNo(position_);
    position_ = std::max(1, std::min(position_, units_.MaxRecs()));
    Load();
}

void showUnitEditor() {
    TfrmEinheiten dialog(logger::setup::Einheit(), QApplication::activeWindow());
    dialog.exec();
}

}  // namespace devconfig::ui
