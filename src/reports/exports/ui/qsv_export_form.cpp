/*
 * Edits named lists of line handles in a collection that belongs to the caller or the program.
 * current_ points at the definition being edited, and the right-hand list is a view of its handles
 * that LadeExpConf rebuilds after each change. Names arrive through the combo box, where
 * eventFilter screens the keys and ComboBox1Exit finds or creates the definition. Changes go
 * straight into the collection, so reject has to put back the snapshot taken at construction,
 * while Ok just closes.
 */
#include "reports/exports/ui/qsv_export_form.h"

#include "foundation/controls/tab_columns.h"
#include "foundation/text/ui/form_registry.h"
#include "foundation/text/ui/language_wizard.h"
#include "logger/setup/darudezo.h"
#include "reports/print/ui/form_parts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

VRG_REGISTER_FORM("reports", reports::exports::ui::TfrmQSVExport)

namespace reports::exports::ui {

namespace {

using reports::print::namedButton;
using reports::print::namedLabel;

// Fills in each missing function separately, so a caller may replace one of them and keep the
// program's line list for the others.
LineRowSource programLines(LineRowSource given) {
    if (!given.createLines) {
        given.createLines = [] { logger::setup::MeasurementSetup().createLines(); };
    }
    if (!given.rows) {
        given.rows = [] { return measuring::list::FillListBox(); };
    }
    if (!given.rowOf) {
        given.rowOf = [](std::int32_t handle, measuring::list::TLineRow& row) {
            return measuring::list::lineRowOf(handle, row);
        };
    }
    return given;
}

// The text is for display only; the handle under Qt::UserRole is what the two move buttons read
// back. The list that receives the item owns it.
QListWidgetItem* rowItem(const measuring::list::TLineRow& row) {
    auto* item = new QListWidgetItem(row.text);
    item->setData(Qt::UserRole, row.handle);
    return item;
}

}  // namespace

// The snapshot is taken in the initialiser list, before the body calls DelAllEmpty, so a cancel
// also brings back the empty definitions removed there. It depends on collection_ being declared
// before definitionsAsFound_.
TfrmQSVExport::TfrmQSVExport(QWidget* parent, tExportCollection* collection, LineRowSource lines)
    : QDialog(parent),
      collection_(collection != nullptr ? *collection : ExportCollection()),
      definitionsAsFound_(collection_.snapshot()),
      lines_(programLines(std::move(lines))) {
    setObjectName(QStringLiteral("frmQSVExport"));
    setWindowTitle(QStringLiteral("Exportkonfiguration"));

    combo_ = new QComboBox;
    combo_->setObjectName(QStringLiteral("ComboBox1"));
    combo_->setEditable(true);
    // The combo box must not add typed text by itself: select uses one index for both the combo
    // box and the collection, so entries may come only from fillNames.
    combo_->setInsertPolicy(QComboBox::NoInsert);
    // The typed keys and the focus reach the combo box; it hands them to its line edit directly, past
    // any filter there, so the name rules watch both.
    combo_->installEventFilter(this);
    combo_->lineEdit()->installEventFilter(this);
    all_ = new QListWidget;
    all_->setObjectName(QStringLiteral("All_Lines"));
    all_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    chosen_ = new QListWidget;
    chosen_->setObjectName(QStringLiteral("zline"));
    chosen_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (QListWidget* list : {all_, chosen_})
        foundation::controls::showTabFieldsInColumns(*list);
    auto* add = namedButton("BitBtn4", QStringLiteral(">"));
    auto* remove = namedButton("BitBtn5", QStringLiteral("<"));
    auto* ok = namedButton("OkBtn", QStringLiteral("&Ok"));
    ok->setDefault(true);

    auto* grid = new QGridLayout;
    grid->addWidget(namedLabel("Label3", QStringLiteral("Exportdefinition:"), combo_), 0, 0);
    grid->addWidget(combo_, 0, 2);
    grid->addWidget(namedLabel("Label1", QStringLiteral("Vorhandene Kanäle:"), all_), 1, 0);
    grid->addWidget(namedLabel("Label2", QStringLiteral("Exportierte Kanäle"), chosen_), 1, 2);
    grid->addWidget(all_, 2, 0);
    auto* arrows = new QVBoxLayout;
    arrows->addStretch();
    arrows->addWidget(add);
    arrows->addWidget(remove);
    arrows->addStretch();
    grid->addLayout(arrows, 2, 1);
    grid->addWidget(chosen_, 2, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    resize(620, 380);

    collection_.DelAllEmpty();
    // Has to run before rows is asked, because by default the line list holds the configured
    // channels' lines only after this step.
    lines_.createLines();
    for (const measuring::list::TLineRow& row : lines_.rows()) {
        all_->addItem(rowItem(row));
    }
    fillNames();
    // With an empty collection current_ stays null, and both move buttons do nothing until a name
    // has been entered.
    if (collection_.GetCount() > 0) {
        select(0);
    }

    // activated is emitted for a choice by the user, not for setCurrentIndex calls in the code, so
    // select does not trigger itself.
    connect(combo_, QOverload<int>::of(&QComboBox::activated), this, [this](int index) { select(index); });
    // Typing a name that exists shows its lines at once. current_ is set directly instead of
    // through select, whose setCurrentIndex would replace the text while it is being typed. Text
    // that matches no name leaves the current definition as it is.
    connect(combo_, &QComboBox::editTextChanged, this, [this](const QString& text) {
        const int index = collection_.IndexByName(text);
        if (index >= 0) {
            current_ = collection_.GetOneExpConf(index);
            LadeExpConf();
        }
    });
    connect(add, &QPushButton::clicked, this, &TfrmQSVExport::BitBtn4Click);
    connect(remove, &QPushButton::clicked, this, &TfrmQSVExport::BitBtn5Click);
    // Double-clicking with Ctrl held can leave other rows selected or this one deselected;
    // resetting the selection makes the move affect exactly the clicked row.
    connect(all_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        all_->clearSelection();
        item->setSelected(true);
        BitBtn4Click();
    });
    connect(chosen_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        chosen_->clearSelection();
        item->setSelected(true);
        BitBtn5Click();
    });
    connect(ok, &QPushButton::clicked, this, &TfrmQSVExport::OkClick);

    auto* wizard = new foundation::text::ui::TLanguageWizard(this, QStringLiteral("TfrmQSVExport"));
    wizard->Loaded();
}

// Compares with fixed ranges rather than asking QChar for letters, because the latter would admit
// "ä" or "é" too.
bool TfrmQSVExport::admittedNameCharacter(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u' ' ||
           u == u'-' || u == u'_';
}

// clear also empties the edit field, so the typed text is saved and set again. Blocked signals
// keep these interim texts from reaching the editTextChanged handler, which could change current_.
void TfrmQSVExport::fillNames() {
    const QSignalBlocker block(combo_);
    const QString typed = combo_->currentText();
    combo_->clear();
    combo_->addItems(collection_.FillStrings());
    combo_->setEditText(typed);
}

void TfrmQSVExport::select(int index) {
    current_ = collection_.GetOneExpConf(index);
    if (current_ != nullptr) {
        // Without the blocker, setCurrentIndex would change the edit text and load the definition
        // a second time through the editTextChanged handler.
        const QSignalBlocker block(combo_);
        combo_->setCurrentIndex(index);
    }
    LadeExpConf();
}

void TfrmQSVExport::LadeExpConf() {
    chosen_->clear();
    if (current_ == nullptr) {
        return;
    }
    for (const std::int32_t handle : current_->handles()) {
        measuring::list::TLineRow row;
        // A handle without a row is not shown but stays in the definition. Row numbers can
        // therefore differ from handle positions: with handles 5, 9, 12 and no row for 9, row 1
        // shows handle 12, which is at position 2.
        if (lines_.rowOf(handle, row)) {
            chosen_->addItem(rowItem(row));
        }
    }
}

// Changes the definition first and then redraws the right-hand list from it. The available lines
// stay listed on the left and are merely deselected.
void TfrmQSVExport::BitBtn4Click() {
    if (current_ == nullptr) {
        return;
    }
    for (int i = 0; i < all_->count(); ++i) {
        QListWidgetItem* item = all_->item(i);
        if (item->isSelected()) {
            current_->Add(item->data(Qt::UserRole).toInt());
            item->setSelected(false);
        }
    }
    LadeExpConf();
}

void TfrmQSVExport::BitBtn5Click() {
    if (current_ == nullptr) {
        return;
    }
    for (int i = chosen_->count() - 1; i >= 0; --i) {
        if (chosen_->item(i)->isSelected()) {
            const auto& handles = current_->handles();
            const std::int32_t handle = chosen_->item(i)->data(Qt::UserRole).toInt();
            // Searches by handle because the row number may not be the position. In the example of
            // LadeExpConf, row 1 gives handle 12, found at position 2, so Delete(2) is called. The
            // search is repeated for each row since every Delete shifts the handles behind it; the
            // rows themselves stay until the reload.
            const auto at = std::find(handles.begin(), handles.end(), handle);
            if (at != handles.end()) {
                current_->Delete(static_cast<int>(at - handles.begin()));
            }
        }
    }
    LadeExpConf();
}

// Runs on Enter and when the name field loses the focus. An empty field changes nothing, so the
// current definition stays selected.
void TfrmQSVExport::ComboBox1Exit() {
    const QString typed = combo_->currentText();
    if (typed.isEmpty()) {
        return;
    }
    int index = collection_.IndexByName(typed);
    if (index < 0) {
        // index is negative here; select below uses it as AddExpConf leaves it.
        collection_.AddExpConf(typed, index);
        fillNames();
    }
    select(index);
}

bool TfrmQSVExport::eventFilter(QObject* watched, QEvent* event) {
    if (watched == combo_ || watched == combo_->lineEdit()) {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const QString text = key->text();
            // Backspace, Delete and Ctrl combinations can carry control characters as their text,
            // which the name rule would drop; this flag lets them through.
            const bool editing = key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete ||
                                 key->key() == Qt::Key_Left || key->key() == Qt::Key_Right ||
                                 key->key() == Qt::Key_Home || key->key() == Qt::Key_End ||
                                 (key->modifiers() & Qt::ControlModifier);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                ComboBox1Exit();  // takes the name instead of closing the dialog by its default button
                return true;
            }
            if (key->key() == Qt::Key_Escape)
                return QDialog::eventFilter(watched, event);  // leaves the dialog
            // Keys without text, such as Shift or the function keys, pass. A typed "ä" or "/" is
            // swallowed before the edit field sees it.
            if (!editing && !text.isEmpty() && !(text.size() == 1 && admittedNameCharacter(text[0]))) {
                return true;  // dropped
            }
        } else if (event->type() == QEvent::FocusOut && !leaving_) {
            ComboBox1Exit();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmQSVExport::reject() {
    // The lines moved and the names made are dropped: the definitions go back to what the dialog found.
    leaving_ = true;  // the name field loses the focus as the window goes: no name is taken then
    collection_.putBack(definitionsAsFound_);
    QDialog::reject();
}

void TfrmQSVExport::OkClick() {
    // Kept in memory: "Definition der Exporte", which opened this dialog, stores them with its own OK
    // and leaves the files untouched with its "Abbruch".
    accept();
}

}  // namespace reports::exports::ui
