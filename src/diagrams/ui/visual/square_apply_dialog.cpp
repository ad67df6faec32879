/*
 * Edits a status row's lines directly while the dialog is open, with a backup to undo them.
 * SetApplyDia opens the adding bracket, takes over the row's two line events and makes the backup;
 * closing has to undo all three. Changes go to the row first, and the lists are then rebuilt from
 * it, with the sign page's list copied from the row's list. OK may have to wait for a measurement
 * cycle, whereas Cancel restores the lines at once. The row is held by a QPointer, so it may
 * disappear before the dialog does.
 */
#include "diagrams/ui/visual/square_apply_dialog.h"

#include "diagrams/services.h"
#include "diagrams/ui/dialogs/dialog_parts.h"
#include "foundation/app/global_notify.h"
#include "foundation/controls/tab_columns.h"
#include "foundation/dialogs/dialog_texts.h"
#include "foundation/dialogs/flat_bit_btn.h"
#include "foundation/text/ui/form_registry.h"
#include "measuring/line/dline.h"
#include "measuring/list/line_rows.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

VRG_REGISTER_FORM("diagrams", diagrams::ui::TfrmSquareApply)

namespace diagrams::ui {

namespace {

namespace fd = foundation::dialogs;
using measuring::line::TDLine;

QListWidget* squareLineList(const char* name, QAbstractItemView::SelectionMode mode, QWidget* parent) {
    auto* list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setSelectionMode(mode);
    foundation::controls::showTabFieldsInColumns(*list);
    return list;
}

// Stores the line's handle in the item instead of a pointer; lineOf turns it back into a line when
// needed.
void addLineRow(QListWidget& list, TDLine& line) {
    const measuring::list::TLineRow row = measuring::list::FillListBox(line);
    auto* item = new QListWidgetItem(row.text, &list);
    item->setData(Qt::UserRole, row.handle);
}

// Without a notification hub no cycle counts as running, so OK closes at once.
bool cycleInProgress() {
    const auto* hub = foundation::app::GlobalNotify();
    return hub && hub->SteuerCallMessung();
}

}  // namespace

TfrmSquareApply::TfrmSquareApply(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSquareApply"));
    setWindowTitle(QStringLiteral("Diagrammoptionen"));
    setModal(true);
    setProperty("HelpContext", kHelpContext);
    // With the hints customised and only the title asked for, the window gets no close button of
    // its own.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    DiaPages = new QStackedWidget(this);
    DiaPages->setObjectName(QStringLiteral("DiaPages"));
    auto* linesPage = new QWidget(DiaPages);
    All_Lines = squareLineList("All_Lines", QAbstractItemView::MultiSelection, linesPage);
    ZLine = squareLineList("ZLine", QAbstractItemView::MultiSelection, linesPage);
    auto* add = namedButton("BitBtn1", ">", linesPage);
    add->OnClick = [this](fd::TFlatBitBtn&) { BitBtn1Click(); };
    auto* remove = namedButton("BitBtn2", "<", linesPage);
    remove->OnClick = [this](fd::TFlatBitBtn&) { BitBtn2Click(); };
    connect(All_Lines, &QListWidget::itemDoubleClicked, this, [this] { AllLinesDblClick(); });
    connect(ZLine, &QListWidget::itemDoubleClicked, this, [this] { ZLineDblClick(); });
    auto* moves = new QVBoxLayout;
    moves->addStretch();
    moves->addWidget(add);
    moves->addWidget(remove);
    moves->addStretch();
    auto* linesGrid = new QGridLayout(linesPage);
    linesGrid->addWidget(namedLabel("Label1", "Vorhandene Kanäle:", linesPage), 0, 0);
    linesGrid->addWidget(namedLabel("Label2", "Im Diagramm anzuzeigende:", linesPage), 0, 2);
    linesGrid->addWidget(All_Lines, 1, 0);
    linesGrid->addLayout(moves, 1, 1);
    linesGrid->addWidget(ZLine, 1, 2);
    DiaPages->addWidget(linesPage);

    auto* signPage = new QWidget(DiaPages);
    ZLine2 = squareLineList("ZLine2", QAbstractItemView::SingleSelection, signPage);
    // Fires for moves by mouse, keyboard or code, so the sign field follows the current row
    // however it changed.
    connect(ZLine2, &QListWidget::currentRowChanged, this, [this] { ZLine2Change(); });
    Edit1 = new QLineEdit(signPage);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(3);
    connect(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    auto* signGrid = new QGridLayout(signPage);
    signGrid->addWidget(namedLabel("Label3", "Vorhandene Kanäle:", signPage), 0, 0);
    signGrid->addWidget(namedLabel("Label4", "Kurzbezeichnung:", signPage), 0, 1);
    signGrid->addWidget(ZLine2, 1, 0);
    signGrid->addWidget(Edit1, 1, 1, Qt::AlignTop);
    DiaPages->addWidget(signPage);

    DiaTabs = new QTabBar(this);
    DiaTabs->setObjectName(QStringLiteral("DiaTabs"));
    DiaTabs->setShape(QTabBar::RoundedSouth);
    DiaTabs->addTab(QStringLiteral("Meßkanalzuordnung"));
    DiaTabs->addTab(QStringLiteral("Kurzbezeichnung"));
    connect(DiaTabs, &QTabBar::currentChanged, DiaPages, &QStackedWidget::setCurrentIndex);

    Timer1 = new QTimer(this);
    Timer1->setInterval(kPollMs);
    // Single shot: each poll that still finds a cycle running has to start the timer again.
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &TfrmSquareApply::Timer1Timer);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DiaPages, 1);
    layout->addWidget(DiaTabs);
    layout->addLayout(okCancelHelpRow(*this, {"OKBtn", "&OK", "CancelBtn", "HelpBtn"}, [this] { OKBtnClick(); }));
    fd::attachFormTranslator(this, QStringLiteral("TfrmSquareApply"));

    All_Lines->setUpdatesEnabled(false);
    if (DiagramLines* lines = services().lines)
        for (TDLine* line : lines->allLines())
            addLineRow(*All_Lines, *line);
    All_Lines->setUpdatesEnabled(true);
}

TfrmSquareApply::~TfrmSquareApply() {
    disconnectRow();
}

void TfrmSquareApply::SetApplyDia(TDiaBasis* row) {
    if (!row)
        return;
    row_ = row;
    row->InitAddALine();
    // Both handlers must be saved before connectRow overwrites them, since disconnectRow hands
    // these copies back.
    savedAdded_ = row->LineAdded;
    savedDeleted_ = row->LineDeleted;
    connectRow();
    // The backup is taken before the user can change anything, so it holds the lines as they were
    // on opening.
    row->BackUpLineList();
    refillZLine();
}

void TfrmSquareApply::SetTab(int page) {
    if (page < 0 || page >= DiaTabs->count())
        return;
    DiaTabs->setCurrentIndex(page);
    // The tab bar signals only a change of index. Setting the page as well keeps the two in step
    // when the tab was already current.
    DiaPages->setCurrentIndex(page);
}

void TfrmSquareApply::connectRow() {
    if (!row_)
        return;
    auto refresh = [this](TDiaBasis&, int) { MyLineAdded(); };
    row_->LineAdded = refresh;
    row_->LineDeleted = refresh;
    connected_ = true;
}

// The row gets back whatever handled its line events before the dialog.
void TfrmSquareApply::disconnectRow() {
    // The flag makes repeated calls harmless: reject, done and the destructor all come through
    // here, and only the first after a connect puts the handlers back.
    if (!connected_)
        return;
    connected_ = false;
    // The row may have been destroyed meanwhile, and its handlers with it.
    if (!row_)
        return;
    row_->LineAdded = savedAdded_;
    row_->LineDeleted = savedDeleted_;
}

void TfrmSquareApply::MyLineAdded() {
    refillZLine();
}

void TfrmSquareApply::refillZLine() {
    ZLine->setUpdatesEnabled(false);
    ZLine->clear();
    if (row_)
        for (TDLine* line : row_->GettDLineList())
            addLineRow(*ZLine, *line);
    ZLine->setUpdatesEnabled(true);
    SameInZLine2();
}

void TfrmSquareApply::SameInZLine2() {
    ZLine2->clear();
    // An item belongs to one list only, so the second list gets clones; they carry the handle
    // along, which lineOf needs.
    for (int i = 0; i < ZLine->count(); ++i)
        ZLine2->addItem(ZLine->item(i)->clone());
    if (ZLine2->count() > 0) {
        // Each refill moves the sign page back to its first line, whichever was current before.
        ZLine2->setCurrentRow(0);
        ZLine2->item(0)->setSelected(true);
        ZLine2Change();
    }
}

// The line is looked up by its handle: it may have gone while the dialog was open.
TDLine* TfrmSquareApply::lineOf(const QListWidget* list, int row) const {
    const QListWidgetItem* item = list->item(row);
    DiagramLines* lines = services().lines;
    if (!item || !lines)
        return nullptr;
    return lines->FindALineByHandle(item->data(Qt::UserRole).toInt());
}

// Each selected row of the list, in list order, changes the row's lines once and is deselected;
// the row's events stay off meanwhile and the row's list is refilled once at the end.
void TfrmSquareApply::changeRowBySelection(QListWidget* list, const std::function<void(TDLine*)>& change) {
    // With the events connected, a change could refill ZLine inside the loop, which would drop the
    // selection and shift the indices still to be visited.
    disconnectRow();
    for (int i = 0; i < list->count(); ++i) {
        if (!list->item(i)->isSelected())
            continue;
        if (TDLine* line = lineOf(list, i))
            change(line);
        list->item(i)->setSelected(false);
    }
    connectRow();
    refillZLine();
}

void TfrmSquareApply::BitBtn1Click() {
    if (row_ && !All_Lines->selectedItems().isEmpty())
        changeRowBySelection(All_Lines, [this](TDLine* line) { row_->AddALine(line); });
}

void TfrmSquareApply::BitBtn2Click() {
    if (row_)
        changeRowBySelection(ZLine, [this](TDLine* line) { row_->deleteALine(line); });
}

void TfrmSquareApply::AllLinesDblClick() {
    const int current = All_Lines->currentRow();
    if (!row_ || current < 0)
        return;
    // The events stay connected here: the row's own event refills ZLine, and All_Lines, whose
    // index is in use, is not touched by that.
    if (TDLine* line = lineOf(All_Lines, current))
        row_->AddALine(line);
    All_Lines->item(current)->setSelected(false);
}

void TfrmSquareApply::ZLineDblClick() {
    if (!row_)
        return;
    // Disconnected because a refill during the deletion would clear ZLine, and the item at
    // current, used again below, would be gone.
    disconnectRow();
    const int current = ZLine->currentRow();
    if (current >= 0) {
        if (TDLine* line = lineOf(ZLine, current))
            row_->deleteALine(line);
        ZLine->item(current)->setSelected(false);
    }
    connectRow();
    refillZLine();
}

void TfrmSquareApply::ZLine2Change() {
    // clear and setText both emit textChanged. Without the flag, Edit1Change would write the empty
    // text into the line that has just become current.
    busy_ = true;
    Edit1->clear();
    if (row_)
        if (const TDLine* line = lineOf(ZLine2, ZLine2->currentRow()))
            Edit1->setText(line->display().SignChar);
    busy_ = false;
}

void TfrmSquareApply::Edit1Change() {
    if (busy_ || !row_)
        return;
    if (TDLine* line = lineOf(ZLine2, ZLine2->currentRow()))
        line->SetSignChar(Edit1->text());
}

void TfrmSquareApply::OKBtnClick() {
    if (!row_)
        return;
    // Disabling the direct children disables everything inside them too, so the lines cannot be
    // changed while OK waits for the cycle to end.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->setEnabled(false);
    if (cycleInProgress())
        Timer1->start();
    else
        CloseForm();
}

void TfrmSquareApply::Timer1Timer() {
    Timer1->stop();
    // Queued, so the closing request runs from the event loop after this timer handler has
    // returned.
    QMetaObject::invokeMethod(this, "wmMustCloseApply", Qt::QueuedConnection);
}

void TfrmSquareApply::wmMustCloseApply() {
    // Asks again, as a cycle may be running by the time the request arrives; then another 250 ms
    // wait begins.
    if (cycleInProgress())
        Timer1->start();
    else
        CloseForm();
}

void TfrmSquareApply::CloseForm() {
    if (row_) {
        // Ends the bracket opened by InitAddALine and drops the backup, which makes the changes
        // final. The events go back afterwards, in done.
        row_->DoneAddALine();
        row_->destroyBackUp();
    }
    accept();
}

void TfrmSquareApply::reject() {
    Timer1->stop();
    if (row_) {
        // The order matters: events off first, so that restoring does not refill the lists, then
        // the lines put back, and the backup destroyed only after it has been used.
        disconnectRow();
        row_->restoreBackUpLines();
        row_->DoneAddALine();
        row_->destroyBackUp();
        row_->update();
    }
    QDialog::reject();
}

void TfrmSquareApply::done(int result) {
    // Both accept and reject end here, so the row has its handlers back before the dialog reports
    // its result.
    disconnectRow();
    QDialog::done(result);
}

}  // namespace diagrams::ui
