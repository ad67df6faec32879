/*
 * Edits the list of if-then-else rules in a grid with entry fields below it. Picking a row makes
 * its rule the current one, and ShowRule copies it into the fields; CheckAndTakeClick copies the
 * fields back, tests the rule and adds it to the list or replaces it there. Grid row and list
 * index are the same number, which refillTable maintains and the row methods rely on. Changes that
 * the list reports redraw the grid through the change event. Closing checks the rules again, asks
 * if some fail, and leaves their deletion to the destructor.
 */
#include "measuring/ui/editors/rules_select.h"

#include "foundation/dialogs/help_topic.h"
#include "foundation/dialogs/message_box.h"
#include "foundation/text/lang.h"
#include "foundation/text/ui/form_registry.h"
#include "foundation/text/ui/language_wizard.h"
#include "measuring/list/multi_line.h"
#include "measuring/ui/editors/editor_files.h"
#include "measuring/ui/editors/editor_grid.h"
#include "measuring/ui/editors/editor_table.h"
#include "measuring/ui/editors/editor_widgets.h"
#include "measuring/ui/editors/list_commands.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

VRG_REGISTER_FORM("measuring", measuring::editors::TfrmRulesSelect)

namespace measuring::editors {

namespace {

namespace dlg = foundation::dialogs;
using formula::TRuleRecord;
using foundation::text::GetText;

constexpr std::int32_t kRulesHelp = 9200;
constexpr int kMaxExpressionLength = 255;
const QString kRulesFilter = QStringLiteral("FELD-Monitor Regeldateien (*.RUL *.rul)");

QString codeText(int code) {
    switch (code) {
        case 1:
            return GetText(1329, QStringLiteral("StResRuleErrorEpx1"));
        case 2:
            return GetText(1330, QStringLiteral("StResRuleErrorEpx2"));
        case 4:
            return GetText(1331, QStringLiteral("StResRuleErrorThen"));
        case 5:
            return GetText(1332, QStringLiteral("StResRuleThenExpected"));
        case 6:
            return GetText(1333, QStringLiteral("StResRuleErrorElse"));
        // Code 3 has no text of its own and gets this general one, as does an unknown code.
        default:
            return GetText(1334, QStringLiteral("StResRuleError"));
    }
}

// The rule's warning: the first part, the text for the code and the last part, each on its own line.
QString composedMessage(int code) {
    return GetText(1335, QStringLiteral("StResRuleMSGPart1")) + QLatin1Char('\n') + codeText(code) +
           QLatin1Char('\n') + GetText(1336, QStringLiteral("StResRuleMSGPart2"));
}

// Used for display only. A rule without an else part has both texts empty, so its cell shows just
// the equals sign.
QString assignment(const QString& target, const QString& expression) {
    return target + QStringLiteral(" = ") + expression;
}

QComboBox* comboBox(const char* name, bool editable) {
    auto* box = new QComboBox;
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(editable);
    box->setMinimumWidth(140);
    // Pressing Enter in an editable box must not add the typed expression to the name list.
    if (editable)
        box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

// findText gives -1 for a text that is not in the list, so an unknown name leaves the box without
// a selection. CheckAndTakeClick depends on that for the targets.
void selectText(QComboBox* box, const QString& text) {
    box->setCurrentIndex(text.isEmpty() ? -1 : box->findText(text));
}

}  // namespace

TfrmRulesSelect::TfrmRulesSelect(QWidget* parent, formula::tRulesObject& rules, formula::tVarsObject& vars)
    : QDialog(parent), rules_(rules), vars_(vars) {
    buildWindow();
    auto* wizard = new foundation::text::ui::TLanguageWizard(this, QStringLiteral("TfrmRulesSelect"));
    wizard->Loaded();

    // `FormCreate`
    rules_.setChangeEvent([this](formula::tRulesObject&, int) { refillTable(); });
    // The variable table comes first, because the name lists are read from it and the check
    // compiles against it. The check in turn precedes the refill, so that the rows are drawn with
    // up-to-date valid flags.
    buildEditorTable(context_, varTab_, vars_);
    fillNameLists();
    checkAllSilently();
    refillTable();
    setActiveRow(grid_->rowCount() - 1);
    // Needed when selecting the row made no rule current, as with an empty list: the fields then
    // show a blank record.
    ShowRule();
    fixSizeAndCentre(this);
}

// The order matters. The change event captures this window and must be gone before the window is.
// The current rule is dropped before failing rules are deleted, as it may be one of them. The
// variable table goes last, since both the check and the deletion use it.
TfrmRulesSelect::~TfrmRulesSelect() {
    // `FormDestroy`
    rules_.setChangeEvent({});
    releaseCurrentRule();
    checkAllSilently();
    rules_.DeleteAllErrorRules(context_, varTab_);
    formula::KillVarTab(varTab_);
}

void TfrmRulesSelect::buildWindow() {
    setObjectName(QStringLiteral("frmRulesSelect"));
    setWindowTitle(QStringLiteral("Eingabe der Regeln..."));
    setModal(true);

    // One command set serves menu and tool bar, so an entry and its button run the same method.
    // The closing command uses reject(), which leads through done() and its question.
    ListCommands commands{
        QStringLiteral("Regeln"),  QStringLiteral("Regel"),       [this] { ClearAllClick(); },
        [this] { LoadClick(); },   [this] { LoadAndAddClick(); }, [this] { SaveClick(); },
        [this] { DeleteClick(); }, [this] { reject(); },          kRulesHelp};
    QMenuBar* menu = makeListMenu(this, commands);
    QWidget* bar = makeToolBar("ToolBar1");
    QToolButton* newButton = toolButton(bar, "SBNeueRegel", QStringLiteral("Neue Regel eingeben..."));
    QToolButton* checkButton =
        toolButton(bar, "SBPruefen", QStringLiteral("Eingegebene Regel prüfen und hinzufügen"));
    addListButtons(bar, commands);

    grid_ = makeEditorGrid({QStringLiteral("Ausdruck 1:"), QStringLiteral("Vergleich:"),
                            QStringLiteral("Ausdruck 2:"), QStringLiteral("ausführen:"),
                            QStringLiteral("sonst ausführen")});
    grid_->setObjectName(QStringLiteral("RulesTable"));
    grid_->setMinimumSize(640, 180);
    auto* listGroup = new QGroupBox(QStringLiteral("Verfügbare Regeln"));
    listGroup->setObjectName(QStringLiteral("GroupBox1"));
    (new QVBoxLayout(listGroup))->addWidget(grid_);

    exp1_ = comboBox("Exp1", true);
    compare_ = comboBox("Vgl1", false);
    compare_->setMinimumWidth(60);
    exp2_ = comboBox("Exp2", true);
    auto* ifGroup = new QGroupBox(QStringLiteral("Wenn"));
    ifGroup->setObjectName(QStringLiteral("GroupBox2"));
    auto* ifLayout = new QGridLayout(ifGroup);
    ifLayout->addWidget(namedLabel("Label1", QStringLiteral("Ausdruck 1:")), 0, 0);
    ifLayout->addWidget(namedLabel("Label2", QStringLiteral("Vergleich:")), 0, 1);
    ifLayout->addWidget(namedLabel("Label3", QStringLiteral("Ausdruck 2:")), 0, 2);
    ifLayout->addWidget(exp1_, 1, 0);
    ifLayout->addWidget(compare_, 1, 1);
    ifLayout->addWidget(exp2_, 1, 2);

    thenTarget_ = comboBox("Ziel", false);
    thenEdit_ = new QLineEdit;
    thenEdit_->setObjectName(QStringLiteral("ZielEdit"));
    auto* thenGroup = new QGroupBox(QStringLiteral("dann folgendes ausführen:"));
    thenGroup->setObjectName(QStringLiteral("GroupBox3"));
    auto* thenLayout = new QHBoxLayout(thenGroup);
    thenLayout->addWidget(thenTarget_);
    thenLayout->addWidget(namedLabel("Label4", QStringLiteral("=")));
    thenLayout->addWidget(thenEdit_, 1);

    elseTarget_ = comboBox("ElseZiel", false);
    elseEdit_ = new QLineEdit;
    elseEdit_->setObjectName(QStringLiteral("ElseZielEdit"));
    auto* elseGroup = new QGroupBox(QStringLiteral("ansonsten folgendes ausführen:"));
    elseGroup->setObjectName(QStringLiteral("GroupBox4"));
    auto* elseLayout = new QHBoxLayout(elseGroup);
    elseLayout->addWidget(elseTarget_);
    elseLayout->addWidget(namedLabel("Label5", QStringLiteral("=")));
    elseLayout->addWidget(elseEdit_, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menu);
    layout->addWidget(bar);
    layout->addWidget(listGroup, 1);
    layout->addWidget(ifGroup);
    layout->addWidget(thenGroup);
    layout->addWidget(elseGroup);

    connect(newButton, &QToolButton::clicked, this, [this] { NewClick(); });
    connect(checkButton, &QToolButton::clicked, this, [this] { CheckAndTakeClick(); });
    connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row) { rowSelected(row); });
    // currentCellChanged stays silent when the active row is clicked again. After NewClick, this
    // signal is what brings the user back from the blank record to that row's rule.
    connect(grid_, &QTableWidget::cellClicked, this, [this](int row) { rowSelected(row); });
}

void TfrmRulesSelect::fillNameLists() {
    const list::tMultiLine& lines = list::MultiLine();
    QStringList names;
    // The same names go into both expression boxes and both target boxes. The predicate tells
    // whether a name is a normal channel of the program's line list or one of the variables in
    // vars_.
    formula::RulesTabFillListe(varTab_.get(), names, true, [this, &lines](const QString& name) {
        return lines.IsNormalChannel(name) || vars_.getisVar(name);
    });
    for (QComboBox* box : {exp1_, exp2_, thenTarget_, elseTarget_}) {
        box->clear();
        box->addItems(names);
        box->setCurrentIndex(-1);
    }
    compare_->clear();
    // Entry 0 of the comparisons is left out, so box index 0 shows entry 1. The shift does no harm
    // because rules store the comparison as text, not as an index.
    for (std::size_t i = 1; i < std::size(formula::kRuleComparisons); ++i)
        compare_->addItem(formula::kRuleComparisons[i]);
    compare_->setCurrentIndex(-1);
}

// Tests the whole list with compile messages switched off, as one failing rule after another would
// otherwise interrupt the user. The previous setting is put back for the single check in
// CheckAndTakeClick.
void TfrmRulesSelect::checkAllSilently() {
    const bool show = context_.ShowCompileErrors;
    context_.ShowCompileErrors = false;
    rules_.Start(context_, varTab_);
    context_.ShowCompileErrors = show;
}

void TfrmRulesSelect::refillTable() {
    std::vector<GridRow> rows;
    for (int i = 0; i < rules_.GetCount(); ++i) {
        const TRuleRecord* r = rules_.GetRule(i);
        if (r == nullptr) {
            // A blank row stands in for the absent rule; skipping it would shift the later rows
            // away from their list index.
            rows.push_back({});
            continue;
        }
        rows.push_back(
            {{r->expression1, r->comparison, r->expression2, assignment(r->thenTarget, r->thenExpression),
              assignment(r->elseTarget, r->elseExpression)},
             r->valid});
    }
    // The active row is kept across the refill and limited to the new last row: with row 4 active
    // and four rows left, min(4, 3) selects row 3. With no active row (-1) nothing is selected.
    const int active = grid_->currentRow();
    fillEditorGrid(grid_, rows);
    if (active >= 0)
        setActiveRow(std::min(active, grid_->rowCount() - 1));
}

void TfrmRulesSelect::setActiveRow(int row) {
    selectGridRow(grid_, row);
}

// A click on another row can arrive twice, as a cell change and as a click. The second call finds
// the rule already current and returns, so it does not overwrite what is in the fields. A row
// without a rule clears them.
void TfrmRulesSelect::rowSelected(int row) {
    TRuleRecord* rule = rules_.GetRule(row);
    if (rule != nullptr && rule == current_)
        return;
    releaseCurrentRule();
    current_ = rule;
    ShowRule();
}

// Destroys a new record that was never listed; for a listed rule only the pointer is dropped,
// since the list owns it. Both members are cleared together because current_ may point into
// newRule_.
void TfrmRulesSelect::releaseCurrentRule() {
    newRule_.reset();
    current_ = nullptr;
}

void TfrmRulesSelect::makeNewCurrent() {
    releaseCurrentRule();
    newRule_ = formula::tRulesObject::returnRuleRecord();
    current_ = newRule_.get();
}

void TfrmRulesSelect::ShowRule() {
    const TRuleRecord empty;
    const TRuleRecord& r = current_ ? *current_ : empty;
    // The index is reset before the text is set: on an editable box, setCurrentIndex(-1) also
    // empties the edit field and would wipe the expression if it came second.
    exp1_->setCurrentIndex(-1);
    exp1_->setEditText(r.expression1);
    exp2_->setCurrentIndex(-1);
    exp2_->setEditText(r.expression2);
    selectText(compare_, r.comparison);
    selectText(thenTarget_, r.thenTarget);
    selectText(elseTarget_, r.elseTarget);
    thenEdit_->setText(r.thenExpression);
    elseEdit_->setText(r.elseExpression);
}

void TfrmRulesSelect::NewClick() {
    makeNewCurrent();
    ShowRule();
}

void TfrmRulesSelect::CheckAndTakeClick() {
    if (current_ == nullptr)
        makeNewCurrent();
    // Negative for a new record that is not listed yet; this decides below between adding and
    // replacing.
    const int index = rules_.IndexOf(current_);
    // Tested before the fields are copied, so a missing comparison leaves the record as it was.
    if (compare_->currentIndex() < 0) {
        dlg::ShowMessageBox(GetText(1337, QStringLiteral("StResRuleErrorNoCompare")), dlg::mt::Warning,
                            dlg::mb::Yes, true, 0);
        compare_->setFocus();
        return;
    }
    // Longer expressions are cut without a message: of 300 characters the first 255 are kept.
    current_->expression1 = exp1_->currentText().left(kMaxExpressionLength);
    current_->expression2 = exp2_->currentText().left(kMaxExpressionLength);
    current_->comparison = compare_->currentText();
    // A stored target that is missing from the name list shows as no selection. The record then
    // keeps its old target instead of getting an empty one.
    if (thenTarget_->currentIndex() >= 0)
        current_->thenTarget = thenTarget_->currentText();
    if (elseTarget_->currentIndex() >= 0)
        current_->elseTarget = elseTarget_->currentText();
    current_->thenExpression = thenEdit_->text();
    current_->elseExpression = elseEdit_->text();

    // A refusal returns before the record is added, so a new rule enters the list only after
    // passing. It stays current, and the fields keep their text for correction.
    const int code = rules_.TestARule(context_, current_, varTab_);
    if (code != formula::kRuleOk) {
        dlg::ShowMessageBox(composedMessage(code), dlg::mt::Warning, dlg::mb::Yes, true, 0);
        return;
    }
    current_->valid = true;
    int row = index;
    if (index < 0) {
        row = rules_.AddRule(std::move(newRule_));
    } else {
        // Put back at its place: the list tells its listeners and counts as changed.
        rules_.SetRule(index, std::make_unique<TRuleRecord>(*current_));
    }
    // Fetched again from the list: after a replacement the list holds a copy, not the record that
    // was edited, and after an addition newRule_ has given up its ownership.
    current_ = rules_.GetRule(row);
    refillTable();
    setActiveRow(row);
}

// The current rule is released first, because deleting the listed record would leave current_
// pointing at freed memory.
void TfrmRulesSelect::DeleteClick() {
    releaseCurrentRule();
    const int index = grid_->currentRow();
    rules_.DeleteARule(index);
    refillTable();
    // Selects the row above the deleted one: 3 gives 2. Deleting row 0 stays at 0, where the next
    // rule has moved up.
    const int above = std::clamp(index - 1, 0, grid_->rowCount() - 1);
    setActiveRow(above);
    if (rules_.GetCount() == 0)
        ShowRule();
    else
        rowSelected(above);
}

void TfrmRulesSelect::ClearAllClick() {
    releaseCurrentRule();
    rules_.NeuerZustand();
    makeNewCurrent();
    ShowRule();
}

void TfrmRulesSelect::LoadClick() {
    load(false);
}

void TfrmRulesSelect::LoadAndAddClick() {
    load(true);
}

// Cancelling the file choice returns before anything is reset, so the existing list survives. Only
// replacing drops the current rule first; adding leaves the listed records in place.
void TfrmRulesSelect::load(bool addToList) {
    const QString file = chooseFile(this, {false, kRulesFilter, QStringLiteral("RUL"), 5, {}});
    if (file.isEmpty())
        return;
    if (!addToList) {
        releaseCurrentRule();
        rules_.NeuerZustand();
    }
    rules_.LoadFromExtFile(context_, file, &varTab_);
    refillTable();
    const int last = grid_->rowCount() - 1;
    setActiveRow(last);
    // Called directly as well, since the grid may already have had this row active and then
    // reports no change.
    rowSelected(last);
}

void TfrmRulesSelect::SaveClick() {
    if (rules_.GetCount() == 0)
        return;
    const QString file = chooseFile(this, {true, kRulesFilter, QStringLiteral("RUL"), 5, {}});
    if (!file.isEmpty())
        rules_.SaveToExtFile(file);
}

bool TfrmRulesSelect::FormCloseQuery() {
    // Closing deletes every rule that fails its check, also one changed to a failing text whose valid
    // flag the refused check left alone: the question comes for those too.
    checkAllSilently();
    refillTable();
    if (!rules_.GetSomeWrong())
        return true;
    // Yes lets the window close and the destructor delete the failing rules; any other answer
    // keeps it open, with the refilled grid showing the state of each rule.
    return dlg::ShowMessageBox(GetText(1338, QStringLiteral("StResRuleRulesFrmClose")), dlg::mt::Warning,
                               dlg::mb::Yes | dlg::mb::No, true, 0) == dlg::mr::Yes;
}

// QDialog's accept, reject and the window's close button all end here, so the question cannot be
// bypassed by one of them. Returning without the base call keeps the dialog open.
void TfrmRulesSelect::done(int result) {
    if (!FormCloseQuery())
        return;
    QDialog::done(result);
}

}  // namespace measuring::editors
