/*
 * Steps through the stored formulas by a record number that counts from 1, with -1 for no record.
 * The navigation buttons, a choice in the list and a deletion all end in moveTo, which limits the
 * number and has the record fetched from the store and shown. Taking or leaving only closes the
 * dialog; the caller then asks for the current formula.
 */
#include "measuring/ui/formula/formel_load.h"

#include "foundation/dialogs/form_helpers.h"
#include "foundation/dialogs/help_topic.h"
#include "foundation/dialogs/message_box.h"
#include "foundation/text/lang.h"
#include "foundation/text/ui/form_registry.h"
#include "foundation/text/ui/language_wizard.h"
#include "logger/setup/unit_table.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

VRG_REGISTER_FORM("measuring", measuring::formula::ui::TFrmFormelLoad)

namespace measuring::formula::ui {

namespace {

constexpr std::int32_t kLoadHelpContext = 2119;

QPushButton* loadButton(const char* name, const QString& text) {
    auto* b = new QPushButton(text);
    b->setObjectName(QString::fromLatin1(name));
    // Keeps Enter from pressing whichever button has the focus; it goes to the default button, the
    // one that takes the formula.
    b->setAutoDefault(false);
    return b;
}

QLineEdit* shownField(const char* name) {
    auto* e = new QLineEdit;
    e->setObjectName(QString::fromLatin1(name));
    // Read-only rather than disabled, so the text can still be selected and copied.
    e->setReadOnly(true);
    return e;
}

QLabel* loadLabel(const char* name, const QString& text) {
    auto* l = new QLabel(text);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

}  // namespace

TFrmFormelLoad::TFrmFormelLoad(TFormelDat& store, std::function<QString(std::int32_t)> unitName, QWidget* parent)
    : QDialog(parent), store_(store), unitName_(std::move(unitName)) {
    // Calling an empty std::function throws, so a missing one is replaced by a lookup in the
    // program's unit table.
    if (!unitName_) {
        unitName_ = [](std::int32_t unit) { return logger::setup::Einheit().RTEinheitDat(unit); };
    }
    setObjectName(QStringLiteral("FrmFormelLoad"));
    setWindowTitle(QStringLiteral("Formeln laden / speichern"));
    setModal(true);

    list_ = new QComboBox;
    list_->setObjectName(QStringLiteral("ComboBox1"));
    name_ = shownField("NameEdit");
    description_ = shownField("BeschreibungEdit");
    unit_ = shownField("EinheitEdit");
    formula_ = shownField("FormelEdit");

    auto* fields = new QFormLayout;
    fields->addRow(loadLabel("Label2", QStringLiteral("Name:")), name_);
    fields->addRow(loadLabel("Label3", QStringLiteral("Beschreibung:")), description_);
    fields->addRow(loadLabel("Label4", QStringLiteral("Einheit:")), unit_);
    fields->addRow(loadLabel("Label5", QStringLiteral("Formel:")), formula_);

    auto* first = loadButton("FirstBtn", QStringLiteral("Erster Datensatz"));
    auto* prior = loadButton("PriorBtn", QStringLiteral("vorheriger Datensatz"));
    auto* next = loadButton("NextBtn", QStringLiteral("nächster Datensatz"));
    auto* last = loadButton("LastBtn", QStringLiteral("letzter Datensatz"));
    auto* remove = loadButton("DeleteBtn", QStringLiteral("aktuelle Formel löschen"));
    take_ = loadButton("OKBtn", QStringLiteral("&Übernehmen"));
    take_->setDefault(true);
    auto* leave = loadButton("CancelBtn", QStringLiteral("&Verlassen"));
    auto* help = loadButton("HelpBtn", QStringLiteral("&Hilfe"));

    auto* navigation = new QHBoxLayout;
    for (QPushButton* b : {first, prior, next, last, remove}) {
        navigation->addWidget(b);
    }
    auto* closing = new QHBoxLayout;
    closing->addStretch();
    for (QPushButton* b : {take_, leave, help}) {
        closing->addWidget(b);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(loadLabel("Label1", QStringLiteral("Liste der vorhandenen Formeln:")));
    layout->addWidget(list_);
    layout->addLayout(fields);
    layout->addLayout(navigation);
    layout->addLayout(closing);

    connect(first, &QPushButton::clicked, this, [this] { FirstClick(); });
    connect(prior, &QPushButton::clicked, this, [this] { PriorClick(); });
    connect(next, &QPushButton::clicked, this, [this] { NextClick(); });
    connect(last, &QPushButton::clicked, this, [this] { LastClick(); });
    connect(remove, &QPushButton::clicked, this, [this] { DeleteClick(); });
    connect(take_, &QPushButton::clicked, this, &QDialog::accept);
    connect(leave, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { foundation::dialogs::ShowHelpTopic(kLoadHelpContext); });
    // Qt emits activated only when the user picks an entry, not when the code sets the index.
    connect(list_, &QComboBox::activated, this, [this](int index) { ListChosen(index); });

    auto* wizard = new foundation::text::ui::TLanguageWizard(this, QStringLiteral("TFrmFormelLoad"));
    wizard->Loaded();

    fillList();
    // The dialog opens without a current record, and the take button stays disabled until one is
    // shown.
    showEmpty();
    foundation::dialogs::centreOnScreen(this);
}

TFormelRecord TFrmFormelLoad::getAktFormel() const {
    TFormelRecord record;
    // Read anew from the store, not from the fields. Without a current record the number is -1 and
    // the lookup adds nothing to the default record.
    store_.rtFormelByRecNumber(current_, record);
    return record;
}

void TFrmFormelLoad::fillList() {
    const QSignalBlocker quiet(list_);
    list_->clear();
    const int count = store_.MaxRecs();
    // Record numbers run from 1 to the count inclusive, while the list's entries count from 0.
    for (int i = 1; i <= count; ++i) {
        TFormelRecord record;
        if (store_.rtFormelByRecNumber(i, record)) {
            list_->addItem(record.description());
        }
    }
    // Qt makes the first entry added to an empty combo box current by itself; this takes that
    // back, so the list shows no choice until showCurrent sets one.
    list_->setCurrentIndex(-1);
}

void TFrmFormelLoad::showEmpty() {
    current_ = -1;
    for (QLineEdit* e : {name_, description_, unit_, formula_}) {
        e->clear();
    }
    const QSignalBlocker quiet(list_);
    list_->setCurrentIndex(-1);
    take_->setEnabled(false);
}

void TFrmFormelLoad::showCurrent() {
    TFormelRecord record;
    // The number is tested first, so the store is not asked for 0 or less. A record that cannot be
    // read is treated like none at all.
    if (current_ <= 0 || !store_.rtFormelByRecNumber(current_, record)) {
        showEmpty();
        return;
    }
    {
        const QSignalBlocker quiet(list_);
        // Record 3 is entry 2 of the list. Signals are blocked only for this change.
        list_->setCurrentIndex(current_ - 1);
    }
    name_->setText(record.name());
    description_->setText(record.description());
    unit_->setText(unitName_(record.unit()));
    formula_->setText(record.formula());
    take_->setEnabled(true);
}

// Limits the number at both ends. With five records, 6 becomes 5 and 0 becomes 1. With an empty
// store 1 becomes 0 and stays there, and showCurrent then resets it to -1.
void TFrmFormelLoad::moveTo(int number) {
    const int count = store_.MaxRecs();
    if (number > count) {
        number = count;
    }
    if (number <= 0 && count > 0) {
        number = 1;
    }
    current_ = number;
    showCurrent();
}

void TFrmFormelLoad::FirstClick() {
    moveTo(1);
}
void TFrmFormelLoad::PriorClick() {
    moveTo(current_ - 1);
}
void TFrmFormelLoad::NextClick() {
    // Without a current record this asks for -1 + 1 = 0, which moveTo raises to the first record.
    moveTo(current_ + 1);
}
void TFrmFormelLoad::LastClick() {
    moveTo(store_.MaxRecs());
}
void TFrmFormelLoad::ListChosen(int index) {
    moveTo(index + 1);
}

void TFrmFormelLoad::DeleteClick() {
    namespace fd = foundation::dialogs;
    if (list_->currentIndex() < 0 || current_ <= 0) {
        return;
    }
    const QString question = foundation::text::GetText(1226, QStringLiteral("StResDeleteFormula"));
    // Only Yes deletes; every other answer leaves the store untouched.
    if (fd::ShowMessageBox(question, fd::mt::Warning, fd::mb::Yes | fd::mb::No, true, 0) != fd::mr::Yes) {
        return;
    }
    // A failure is reported with the store's own text, and the list is read again either way.
    if (!store_.deleteRecNo(current_)) {
        fd::ShowMessageBox(store_.lastError(), fd::mt::Error, fd::mb::OK, true, 0);
    }
    fillList();
    // fillList leaves current_ alone, so it still holds the number asked to be deleted. After
    // record 3 the dialog shows record 2. After record 1 the number 0 is raised to 1, the first
    // remaining record, or the fields are emptied if none is left.
    moveTo(current_ - 1);
}

}  // namespace measuring::formula::ui
