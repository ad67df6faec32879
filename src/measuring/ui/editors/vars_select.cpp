/*
 * Edits the variable list in place through one current record, which is either an entry of the
 * list or a new record held by the window. Selecting a row, starting a new variable, deleting,
 * clearing and loading all change which record is current. Checking writes the fields into that
 * record, tests it against the variable table and then adds it to the list or sets it again at its
 * place. Changes of the list come back through its change event, which refills the grid.
 */
#include "measuring/ui/editors/vars_select.h"

#include "foundation/dialogs/help_topic.h"
#include "foundation/dialogs/message_box.h"
#include "foundation/text/lang.h"
#include "foundation/text/ui/form_registry.h"
#include "foundation/text/ui/language_wizard.h"
#include "measuring/ui/editors/editor_files.h"
#include "measuring/ui/editors/editor_grid.h"
#include "measuring/ui/editors/editor_table.h"
#include "measuring/ui/editors/editor_widgets.h"
#include "measuring/ui/editors/list_commands.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

VRG_REGISTER_FORM("measuring", measuring::editors::TfrmVarsSelect)

namespace measuring::editors {

namespace {

namespace dlg = foundation::dialogs;
using formula::TVarRecord;
using formula::tVarsObject;
using foundation::text::GetText;

constexpr std::int32_t kVarsHelp = 9400;
// Longer names are cut, not refused: "Temperature1" is kept as "Temperatur".
constexpr int kMaxNameLength = 10;

QString varsFileFilter(bool save) {
    return save ? QStringLiteral("FELD-Monitor Variabledateien (*.VAR *.var)")
                : QStringLiteral("Variablendateien (*.VAR *.var)");
}

// Only ASCII letters and digits pass, in any position: "T1" and "1T" match, "T_1" and "Höhe" do
// not. An empty name matches too. The expression is static, so it is compiled once.
bool isValidVarName(const QString& name) {
    static const QRegularExpression allowed(QStringLiteral("^[0-9A-Za-z]*$"));
    return allowed.match(name).hasMatch();
}

// To be called only with a failure code, since every code other than the first two gets the text
// for a double name.
QString checkFailureText(int code) {
    QString middle;
    switch (code) {
        case tVarsObject::kFormulaError:
            middle = GetText(1339, QStringLiteral("StResVarsEntryError"));
            break;
        case tVarsObject::kNoVariable:
            middle = GetText(1340, QStringLiteral("StResVarsError"));
            break;
        default:
            middle = GetText(1341, QStringLiteral("StResVarsErrorDouble"));
            break;
    }
    return GetText(1342, QStringLiteral("StResVarsMSGPart1")) + QLatin1Char('\n') + middle +
           QLatin1Char('\n') + GetText(1343, QStringLiteral("StResVarsMSGPart2"));
}

}  // namespace

TfrmVarsSelect::TfrmVarsSelect(QWidget* parent, formula::VarTabPtr* sharedTable, tVarsObject& vars)
    : QDialog(parent), vars_(vars), shared_(sharedTable) {
    // The grid must exist before the change event is set, because the event refills it. The event
    // captures this window, while the list belongs to someone else, so the destructor has to take
    // it off again.
    buildWindow();
    auto* wizard = new foundation::text::ui::TLanguageWizard(this, QStringLiteral("TfrmVarsSelect"));
    wizard->Loaded();

    // `FormCreate`
    vars_.setChangeEvent([this](tVarsObject&, int) { refillGrid(); });
    if (!shared_)
        buildEditorTable(context_, ownTable_, vars_);
    // No record is current yet, so this empties the fields. Making the last row active afterwards
    // is what brings a variable into them.
    showCurrent();
    refillGrid();
    setActiveRow(grid_->rowCount() - 1);
    fixSizeAndCentre(this);
}

TfrmVarsSelect::~TfrmVarsSelect() {
    // The destroy steps: no more change events, every invalid variable deleted, the table freed.
    vars_.setChangeEvent({});
    // Needs the table, so it runs before the table is freed. It may delete the variable current_
    // points to, which is why that pointer is dropped next. A shared table is left to its owner.
    vars_.DeleteAllErrorVars(context_, table());
    newRecord_.reset();
    current_ = nullptr;
    if (!shared_)
        formula::KillVarTab(ownTable_);
}

void TfrmVarsSelect::buildWindow() {
    setObjectName(QStringLiteral("frmVarsSelect"));
    setWindowTitle(QStringLiteral("Eingabe der Variablen..."));
    setModal(true);

    // Menu and tool bar are built from the same commands, so both end in the same handlers. The
    // entries are matched by position; a swapped pair of handlers would still compile.
    ListCommands commands{
        QStringLiteral("Variablen"), QStringLiteral("Variable"),    [this] { ClearAllClick(); },
        [this] { LoadClick(); },     [this] { LoadAndAddClick(); }, [this] { SaveClick(); },
        [this] { DeleteClick(); },   [this] { reject(); },          kVarsHelp};
    QMenuBar* menu = makeListMenu(this, commands);
    QWidget* bar = makeToolBar("ToolBar1");
    addListButtons(bar, commands);

    grid_ = makeEditorGrid({QStringLiteral("Name:"), QStringLiteral("Ausdruck:")});
    grid_->setObjectName(QStringLiteral("VarGrid"));
    grid_->setColumnWidth(0, 110);
    grid_->setMinimumSize(460, 200);
    auto* newButton = new QPushButton(QStringLiteral("Neue Variable eingeben..."));
    newButton->setObjectName(QStringLiteral("NewBtn"));
    auto* checkButton = new QPushButton(QStringLiteral("Eingegebene Variable prüfen und hinzufügen"));
    checkButton->setObjectName(QStringLiteral("CheckBtn"));
    // Makes Enter in either edit field check and accept the variable.
    checkButton->setDefault(true);

    auto* listGroup = new QGroupBox(QStringLiteral("Verfügbare Variablen"));
    listGroup->setObjectName(QStringLiteral("GroupBox1"));
    auto* listLayout = new QHBoxLayout(listGroup);
    listLayout->addWidget(grid_, 1);
    auto* sideButtons = new QVBoxLayout;
    sideButtons->addWidget(newButton);
    sideButtons->addWidget(checkButton);
    sideButtons->addStretch();
    listLayout->addLayout(sideButtons);

    name_ = new QLineEdit;
    name_->setObjectName(QStringLiteral("NameEdit"));
    formula_ = new QLineEdit;
    formula_->setObjectName(QStringLiteral("FormelEdit"));
    // Limits the expression while it is typed; the name is shortened only when it is accepted.
    formula_->setMaxLength(255);
    auto* nameLabel = new QLabel(QStringLiteral("Name:"));
    nameLabel->setObjectName(QStringLiteral("Label1"));
    auto* formulaLabel = new QLabel(QStringLiteral("Ausdruck:"));
    formulaLabel->setObjectName(QStringLiteral("Label2"));
    auto* definition = new QGroupBox(QStringLiteral("Definition der Variablen"));
    definition->setObjectName(QStringLiteral("GroupBox2"));
    auto* fields = new QGridLayout(definition);
    fields->addWidget(nameLabel, 0, 0);
    fields->addWidget(name_, 0, 1);
    fields->addWidget(formulaLabel, 1, 0);
    fields->addWidget(formula_, 1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menu);
    layout->addWidget(bar);
    layout->addWidget(listGroup, 1);
    layout->addWidget(definition);

    connect(newButton, &QPushButton::clicked, this, [this] { NewClick(); });
    connect(checkButton, &QPushButton::clicked, this, [this] { CheckAndAcceptClick(); });
    // currentCellChanged covers the keyboard and changes made by the program. A click on the row
    // that is already active changes no cell, so cellClicked is needed to get back to it after a
    // new variable was begun. When one click raises both, rowSelected ignores the second call.
    connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row) { rowSelected(row); });
    connect(grid_, &QTableWidget::cellClicked, this, [this](int row) { rowSelected(row); });
}

void TfrmVarsSelect::refillGrid() {
    std::vector<GridRow> rows;
    for (int i = 0; i < vars_.GetCount(); ++i) {
        if (const TVarRecord* r = vars_.GetVar(i))
            rows.push_back({{r->name, r->formula}, r->valid});
    }
    // Read before the grid is filled again, then limited to the rows left: with row 4 active and
    // four rows remaining, min(4, 3) selects row 3. If no row was active, none is selected here.
    const int active = grid_->currentRow();
    fillEditorGrid(grid_, rows);
    if (active >= 0)
        setActiveRow(std::min(active, grid_->rowCount() - 1));
}

void TfrmVarsSelect::setActiveRow(int row) {
    selectGridRow(grid_, row);
}

void TfrmVarsSelect::rowSelected(int row) {
    TVarRecord* record = vars_.GetVar(row);
    // Selecting the current record again must not reload the fields, or text typed but not yet
    // checked would be lost. A row without a record goes on and empties them.
    if (record != nullptr && record == current_)
        return;
    releaseCurrent();
    current_ = record;
    // Kept apart because checking overwrites the name in the record itself, while the table still
    // has to be cleared of the earlier one.
    oldName_ = record ? record->name : QString();
    showCurrent();
}

// Destroys a new record that was never accepted. A listed variable stays, as current_ only points
// to it. Must run before anything that may delete the current variable.
void TfrmVarsSelect::releaseCurrent() {
    newRecord_.reset();
    current_ = nullptr;
}

void TfrmVarsSelect::makeNewCurrent() {
    releaseCurrent();
    newRecord_ = tVarsObject::returnVarRecord();
    // current_ only points into newRecord_, which keeps ownership until the record is accepted.
    current_ = newRecord_.get();
    oldName_.clear();
}

void TfrmVarsSelect::showCurrent() {
    name_->setText(current_ ? current_->name : QString());
    formula_->setText(current_ ? current_->formula : QString());
}

void TfrmVarsSelect::NewClick() {
    makeNewCurrent();
    showCurrent();
}

void TfrmVarsSelect::CheckAndAcceptClick() {
    // The user may type without a current record. The fields are not refreshed here, since that
    // would wipe what was typed.
    if (current_ == nullptr)
        makeNewCurrent();
    // Negative for a new record that is not in the list; this decides below between adding and
    // setting again.
    const int index = vars_.IndexOf(current_);
    const QString name = name_->text().trimmed();
    // Refused before anything is written, so record and table keep their state.
    if (!isValidVarName(name)) {
        dlg::ShowMessageBox(GetText(1389, QStringLiteral("StResVarNameInvalid")), dlg::mt::Warning,
                            dlg::mb::OK, true, 0);
        name_->setFocus();
        return;
    }
    vars_.setTexts(*current_, name.left(kMaxNameLength), formula_->text());
    // Takes out the name the record had before this edit: when A is renamed to B, A has to go, and
    // the record already says B.
    formula::DelFromVarTab(table().get(), oldName_);
    const int code = vars_.TestAVar(context_, *current_, table(), index);
    if (code != tVarsObject::kCompiled) {
        refillGrid();  // a listed variable now shows as invalid
        dlg::ShowMessageBox(checkFailureText(code), dlg::mt::Warning, dlg::mb::Yes, true, 0);
        // The record stays current with the texts just entered, and a new one still belongs to the
        // window, so the user can correct it and check again.
        return;
    }
    int row = index;
    if (index < 0) {
        newRecord_->valid = true;
        // Ownership passes to the list and newRecord_ is empty afterwards; the result is the row
        // of the new variable.
        row = vars_.AddVar(std::move(newRecord_));
    } else {
        // Set again at its place: the list tells its listeners and counts as changed.
        auto again = tVarsObject::returnVarRecord();
        again->name = current_->name;
        again->formula = current_->formula;
        vars_.SetVar(index, std::move(again));
    }
    // Fetched again because the list now holds the record, in the second case a fresh one.
    // oldName_ must follow, so that the next check removes the name accepted now.
    current_ = vars_.GetVar(row);
    oldName_ = current_ ? current_->name : QString();
    refillGrid();
    setActiveRow(row);
}

void TfrmVarsSelect::DeleteClick() {
    // Comes first because current_ may point to the variable about to be deleted. It also discards
    // a new record not yet accepted.
    releaseCurrent();
    vars_.DeleteAVar(context_, grid_->currentRow(), table());
    refillGrid();
    // Keeps the row within the grid: row 3 with three rows left becomes 2, and -1 becomes 0. An
    // empty grid gives -1.
    setActiveRow(std::min(std::max(grid_->currentRow(), 0), grid_->rowCount() - 1));
    // With no variable left there is no row whose selection could refresh the fields, so they are
    // emptied here.
    if (vars_.GetCount() == 0)
        showCurrent();
}

void TfrmVarsSelect::ClearAllClick() {
    releaseCurrent();
    vars_.NeuerZustand(table().get());
    // Leaves an empty new record current, ready for input.
    makeNewCurrent();
    showCurrent();
}

void TfrmVarsSelect::LoadClick() {
    load(false);
}

void TfrmVarsSelect::LoadAndAddClick() {
    load(true);
}

void TfrmVarsSelect::load(bool addToList) {
    const QString file = chooseFile(this, {false, varsFileFilter(false), QStringLiteral("VAR"), 6, {}});
    // Cancelling returns before the list is cleared, so the variables are kept.
    if (file.isEmpty())
        return;
    if (!addToList) {
        releaseCurrent();
        vars_.NeuerZustand(table().get());
    }
    vars_.LoadFromExtFile(context_, file, &table());
    refillGrid();
    const int last = grid_->rowCount() - 1;
    setActiveRow(last);
    // Called directly because the last row may already be the active one, in which case Qt reports
    // no change. A repeated call for the same record does nothing.
    rowSelected(last);
}

void TfrmVarsSelect::SaveClick() {
    if (vars_.GetCount() == 0)
        return;
    const QString file = chooseFile(this, {true, varsFileFilter(true), QStringLiteral("VAR"), 6, {}});
    if (!file.isEmpty())
        vars_.SaveToExtFile(file);
}

bool TfrmVarsSelect::FormCloseQuery() {
    // Asks only if the list holds an invalid variable. Yes lets the window close, and the
    // destructor then deletes those variables.
    if (!vars_.GetSomeWrong())
        return true;
    return dlg::ShowMessageBox(GetText(1344, QStringLiteral("StResVarsVarsFrmClose")), dlg::mt::Warning,
                               dlg::mb::Yes | dlg::mb::No, true, 0) == dlg::mr::Yes;
}

// QDialog sends accept, reject, Escape and the window's close button through done, so the question
// covers all of them.
void TfrmVarsSelect::done(int result) {
    if (!FormCloseQuery())
        return;
    QDialog::done(result);
}

}  // namespace measuring::editors
