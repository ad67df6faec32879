/*
 * Builds and runs a list window in which four table views read one table object: two strips of
 * header rows above two bodies of data rows, each pair split into locked and scrolling columns.
 * When the main model is reset or header rows are toggled, the header model is refreshed, then
 * columns are hidden, header rows shown or hidden and widths set, in that order. User actions go
 * through the buttons or a double click to the table, which holds the values, the header row
 * choice and the line column widths. Two flags guard this path: one keeps programmed width changes
 * from counting as the user's, the other refuses to close the window while work is running.
 */
#include "mainwindow/ui/valuelist/main_list.h"

#include "foundation/app/global_notify.h"
#include "foundation/app/lock_rule.h"
#include "foundation/app/ui/window_list.h"
#include "foundation/controls/frozen_grid.h"
#include "foundation/dialogs/help_topic.h"
#include "foundation/services.h"
#include "foundation/settings/ui/form_position.h"
#include "foundation/text/lang.h"
#include "foundation/text/ui/form_registry.h"
#include "foundation/text/ui/language_wizard.h"
#include "mainwindow/program/main_services.h"
#include "mainwindow/ui/valuelist/header_choice.h"
#include "mainwindow/ui/valuelist/main_list_model.h"
#include "mainwindow/ui/valuelist/value_list_config.h"
#include "mainwindow/ui/valuelist/value_list_print.h"
#include "mainwindow/valuelist/list_settings.h"
#include "measuring/formula/error_sink.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

VRG_REGISTER_FORM("valuelist", mainwindow::ui::TfrmMainList)

namespace mainwindow::ui {

using valuelist::MainListTable;

namespace {
// Also enters the height sum in applyHeaderRows, so the header views and the data views must both
// use it as their default row height.
constexpr int kMainListRowHeight = 17;
// Lower limit for the line columns, both when stored widths are applied and when the user drags;
// the locked columns are not held to it.
constexpr int kMainListMinColumnWidth = 30;
constexpr int kMainListButtonSize = 25;
// The strip above the header rows where the columns are resized.
constexpr int kMainListHeaderStrip = 6;
constexpr std::int32_t kMainListHelpContext = 630;

// A switched-off value: yellow, and red with white text while selected.
class MainListDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The base class fills the option from the model first, so the colours set afterwards are not
    // overwritten. Only the selection colours change here; an unselected switched-off cell looks
    // as the base class left it.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.data(MainListModel::kSwitchedOffRole).toBool()) {
            option->palette.setColor(QPalette::Highlight, Qt::red);
            option->palette.setColor(QPalette::HighlightedText, Qt::white);
        }
    }
};

// These views take neither focus nor selection, so keyboard input stays with the data rows. Their
// height is fixed because applyHeaderRows computes it from the number of visible rows.
QTableView* makeMainListHeaderRowsView(QWidget* parent, QAbstractItemModel* model, const QString& name) {
    auto* v = new QTableView(parent);
    v->setObjectName(name);
    v->setModel(model);
    v->verticalHeader()->hide();
    v->verticalHeader()->setDefaultSectionSize(kMainListRowHeight);
    v->horizontalHeader()->setFixedHeight(kMainListHeaderStrip);
    v->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    v->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    v->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    v->setSelectionMode(QAbstractItemView::NoSelection);
    v->setFocusPolicy(Qt::NoFocus);
    v->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    return v;
}

QTableView* makeMainListRowsView(QWidget* parent, QAbstractItemModel* model, const QString& name) {
    auto* v = new QTableView(parent);
    v->setObjectName(name);
    // The row height is set before the rows come: set after, the header would resize (and announce)
    // each row of a long list when the window opens.
    v->verticalHeader()->hide();
    v->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    v->verticalHeader()->setDefaultSectionSize(kMainListRowHeight);
    v->setModel(model);
    v->horizontalHeader()->hide();
    v->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Double click is left out of the edit triggers because it is connected to cellDoubleClicked,
    // which switches a value; an editor opening on the same click would get in its way.
    v->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    v->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Both parts show a scroll bar at the bottom, so that their rows stay side by side.
    v->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return v;
}
}  // namespace

// The frozen header rows above the scrolling table: rows 0-2 of the same table.
class MainListHeaderModel : public QAbstractTableModel {
public:
    MainListHeaderModel(MainListTable& table, QObject* parent) : QAbstractTableModel(parent), table_(table) {}
    int rowCount(const QModelIndex& parent = {}) const override {
        // A flat table has no children, hence 0 for a valid parent. An empty list also reports no
        // rows, which matches applyHeaderRows reducing the view to its strip.
        return parent.isValid() || table_.lines().empty() ? 0 : MainListTable::kHeaderRows;
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : table_.columnCount();
    }
    // Row and column go to the table unchanged: the header rows are its first rows, so no offset
    // is needed here.
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid())
            return {};
        if (role == Qt::DisplayRole)
            return table_.cellText(index.row(), index.column());
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        if (role == Qt::FontRole) {
            QFont font;
            font.setBold(true);
            return font;
        }
        return {};
    }
    // The base class would supply section numbers as captions; the empty text keeps the narrow
    // resize strip blank.
    QVariant headerData(int, Qt::Orientation, int role) const override {
        return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
    }
    // A full reset makes the attached views set up their sections anew, so both callers follow it
    // with applyLockedColumns, applyHeaderRows and applyColumnWidths.
    void refresh() {
        beginResetModel();
        endResetModel();
    }

private:
    MainListTable& table_;
};

// Inside the program the list stays on top of its main window as the main window's own window, yet
// below the dialogs opened meanwhile ("Drucker einrichten", "Speichern unter"): a window that stays
// on top of everything would cover them. Without a main window (the filtered copy) it stays on top.
TfrmMainList::TfrmMainList(QWidget* parent)
    : QWidget(parent, parent ? Qt::Window : Qt::Window | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("frmMainList"));
    // An accepted close deletes the window, so settings are saved and callbacks taken back in the
    // destructor, which also covers deletion without a close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Meßwertliste"));
    QFont arial(QStringLiteral("Arial"));
    setFont(arial);

    table_.setSampleNotices(mainServices().sampleNotices);
    model_ = new MainListModel(table_, this);
    headerModel_ = new MainListHeaderModel(table_, this);
    // The table asks through this callback whether a measurement is running; without a
    // notification hub the answer is no.
    table_.setMeasuringQuery([] {
        auto* hub = foundation::app::GlobalNotify();
        return hub != nullptr && hub->MessungLaeuft();
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buttonPanel_ = new QWidget(this);
    // The 6 extra pixels leave 3 above and 3 below the buttons, which layoutButtons places at y =
    // 3: 25 + 6 = 31.
    buttonPanel_->setFixedHeight(kMainListButtonSize + 6);
    layout->addWidget(buttonPanel_);
    // Four views over the same table: the header rows above the data rows, the number and time
    // columns locked at the left beside the line columns, which scroll sideways.
    headerView_ = makeMainListHeaderRowsView(this, headerModel_, QStringLiteral("MessdatenListeKopf"));
    lockedHeaderView_ =
        makeMainListHeaderRowsView(this, headerModel_, QStringLiteral("MessdatenListeKopfFixiert"));
    view_ = makeMainListRowsView(this, model_, QStringLiteral("MessdatenListe"));
    lockedView_ = makeMainListRowsView(this, model_, QStringLiteral("MessdatenListeFixiert"));
    view_->setItemDelegate(new MainListDelegate(view_));
    // One selection for both parts of a row.
    lockedView_->setSelectionModel(view_->selectionModel());
    // The header rows scroll sideways with the line columns and keep their widths; the locked
    // columns go up and down with them.
    layout->addLayout(foundation::controls::arrangeFrozenGrid(
                          this, {lockedHeaderView_, headerView_, lockedView_, view_}),
                      1);

    // The data views hide their horizontal headers, so the strips of these two views are where
    // widths can be dragged. columnResized carries each change over to the data view below.
    for (QTableView* header : {headerView_, lockedHeaderView_})
        connect(header->horizontalHeader(), &QHeaderView::sectionResized, this,
                [this](int c, int o, int n) { columnResized(c, o, n); });
    // The header model is refreshed first because its own reset would undo hidden columns and
    // widths applied earlier.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        headerModel_->refresh();
        applyLockedColumns();
        applyHeaderRows();
        applyColumnWidths();
    });
    connect(model_, &MainListModel::headerRowsToggled, this, [this] {
        headerModel_->refresh();
        applyLockedColumns();
        applyHeaderRows();
        applyColumnWidths();
    });
    connect(model_, &MainListModel::scrollToEndRequested, this, [this] { showEnd(); });
    lockedView_->installEventFilter(this);
    view_->installEventFilter(this);
    connect(view_, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { cellDoubleClicked(i); });
    // Both views number their columns alike, so the clicked header column can be selected in the
    // data view without conversion.
    connect(headerView_, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        if (i.column() >= MainListTable::kFirstLineColumn)
            view_->selectColumn(i.column());
    });

    const auto rows = valuelist::readHeaderRows();
    for (int r = 0; r < 3; ++r)
        table_.setHeaderRowVisible(r, rows[static_cast<std::size_t>(r)]);
    // At least one header row stays visible after loading: a stored choice of false, false, false
    // becomes true, false, false.
    if (table_.visibleHeaderRows() == 0)
        table_.setHeaderRowVisible(0, true);

    // The buttons must exist before layoutButtons and updateButtonStates run, as both look them up
    // by name and use the result at once.
    buildButtons();
    auto* wizard = new foundation::text::ui::TLanguageWizard(this, QStringLiteral("TfrmMainList"));
    wizard->Loaded();
    // A new language: a limit list keeps its own caption, any other list shows the form's new one
    // in the window list too.
    connect(wizard, &foundation::text::ui::TLanguageWizard::OnAfterChange, this, [this] {
        if (table_.onlyLimits())
            setWindowTitle(foundation::text::GetText(1411, QStringLiteral("StResEventValueList")));
        else
            foundation::app::ui::AllWindowList().CaptionChanged(windowTitle(), this);
    });
    layoutButtons();
    applyLockedColumns();
    applyHeaderRows();
    applyColumnWidths();
    // The default size is set before the stored position is read, so that a stored one can replace
    // it.
    resize(640, 480);
    foundation::settings::ReadFormPosition(this, QStringLiteral("DATALIST"), false, false);

    invoker_ = new foundation::app::ui::TWindowListInvoker(this);
    invoker_->Hook(this);
    // The key is kept because the destructor needs the same one to replace this callback with an
    // empty one.
    userNotifyKey_ = foundation::GetUserVFormNotifyHandle();
    if (auto* accounts = foundation::userAccounts())
        accounts->AddFormOpenChanged(
            userNotifyKey_, [this] { updateButtonStates(); }, this);
    updateButtonStates();
}

// The order matters here. Callbacks from outside are taken back first, the owner is told while the
// views and the table still exist, and only then are the views, the models and the table's lines
// let go.
TfrmMainList::~TfrmMainList() {
    closing_ = true;
    if (auto* accounts = foundation::userAccounts())
        accounts->AddFormOpenChanged(userNotifyKey_, {}, this);
    // An exception leaving a destructor ends the program, so a failed write must be caught here.
    try {
        foundation::settings::WriteFormPosition(this, QStringLiteral("DATALIST"));
        valuelist::writeHeaderRows(
            {table_.headerRowVisible(0), table_.headerRowVisible(1), table_.headerRowVisible(2)});
    } catch (const std::exception&) {
        // A read-only settings file keeps the old choice.
    }
    releaseDiagram();
    if (OnListClosed)
        OnListClosed(this);
    // The dialog's OnChoice reaches into table_, so it goes before the table is taken apart. The
    // QPointer is null if the dialog is already gone.
    if (headerDialog_)
        delete headerDialog_.data();
    invoker_->unHook(this);
    // The views and models go before the table they read.
    view_->removeEventFilter(this);
    lockedView_->removeEventFilter(this);
    // Left as children, these would be deleted by the base class destructor, which runs after the
    // member table_ has been destroyed.
    delete view_;
    delete headerView_;
    delete lockedView_;
    delete lockedHeaderView_;
    // Cleared before the models are deleted, so that emptying the table below notifies no listener
    // that is already gone.
    table_.setListener(nullptr);
    delete model_;
    delete headerModel_;
    table_.SettDLineList({});
}

// Searches the list by object name and returns null for an unknown one. The calls in this file use
// the names from the table in buildButtons.
QToolButton* TfrmMainList::button(const QString& name) const {
    for (QToolButton* b : buttons_)
        if (b->objectName() == name)
            return b;
    return nullptr;
}

void TfrmMainList::buildButtons() {
    struct Spec {
        const char* name;
        const char* hint;
        QStyle::StandardPixmap icon;
    };
    const Spec specs[] = {
        {"btnExport", "Exportieren", QStyle::SP_DialogSaveButton},
        {"btnAnschalten", "Werte anschalten", QStyle::SP_DialogYesButton},
        {"btnAusschalten", "Werte ausschalten", QStyle::SP_DialogNoButton},
        {"btnBerechnen", "Berechnen", QStyle::SP_FileDialogDetailedView},
        {"btnDrucken", "Drucken", QStyle::SP_FileDialogContentsView},
        {"btnKopf", "Spalten-Überschriften", QStyle::SP_FileDialogListView},
        {"btnDokumentation", "Dokumentation der Liste für Ausdruck", QStyle::SP_FileDialogInfoView},
        {"btnSchliessen", "Schließen", QStyle::SP_DialogCloseButton},
        {"btnHilfe", "Hilfe", QStyle::SP_DialogHelpButton},
        {"btnFilter", "Filter", QStyle::SP_FileDialogNewFolder},
    };
    for (const Spec& s : specs) {
        auto* b = new QToolButton(buttonPanel_);
        b->setObjectName(QString::fromLatin1(s.name));
        // The hints contain umlauts and ß, so they are read as UTF-8, while the object names are
        // plain ASCII.
        b->setToolTip(QString::fromUtf8(s.hint));
        b->setIcon(style()->standardIcon(s.icon));
        b->setAutoRaise(true);
        b->setFixedSize(kMainListButtonSize, kMainListButtonSize);
        buttons_.push_back(b);
    }
    // Printing and filtering what the list shows, its help and closing it only show: their own rules
    // decide (a plain user may print and filter); every other button is greyed while locked.
    for (const char* shows : {"btnDrucken", "btnFilter", "btnHilfe", "btnSchliessen"})
        foundation::app::markUsableWhileLocked(*button(QString::fromLatin1(shows)));
    // The handler is looked up at the click, not now, so the creator may set it after
    // construction. The button is enabled only when updateButtonStates next runs with a handler in
    // place.
    connect(button(QStringLiteral("btnExport")), &QToolButton::clicked, this, [this] {
        if (OnExport)
            OnExport(*this);
    });
    connect(button(QStringLiteral("btnFilter")), &QToolButton::clicked, this, [this] {
        if (OnFilter)
            OnFilter(*this);
    });
    connect(button(QStringLiteral("btnAnschalten")), &QToolButton::clicked, this,
            [this] { switchSelected(true); });
    connect(button(QStringLiteral("btnAusschalten")), &QToolButton::clicked, this,
            [this] { switchSelected(false); });
    connect(button(QStringLiteral("btnDrucken")), &QToolButton::clicked, this, [this] { PrintValueList(); });
    connect(button(QStringLiteral("btnKopf")), &QToolButton::clicked, this, [this] { chooseHeaderRows(); });
    connect(button(QStringLiteral("btnDokumentation")), &QToolButton::clicked, this, [this] {
        TfrmValueListConfig config(this);
        config.exec();
    });
    connect(button(QStringLiteral("btnSchliessen")), &QToolButton::clicked, this, [this] { close(); });
    connect(button(QStringLiteral("btnHilfe")), &QToolButton::clicked, this,
            [] { foundation::dialogs::ShowHelpTopic(kMainListHelpContext); });
    connect(button(QStringLiteral("btnBerechnen")), &QToolButton::clicked, this,
            [this] { recalculateSelected(); });
    // This default can be replaced from outside. Cancel gives no value, while OK on an empty field
    // gives an empty text; recalculateSelected stops on either.
    askFormula = [this](const QString& start) -> std::optional<QString> {
        bool ok = false;
        const QString text = QInputDialog::getText(this, QStringLiteral("Berechnen"),
                                                   QStringLiteral("Formel:"), QLineEdit::Normal, start, &ok);
        if (!ok)
            return std::nullopt;
        return text;
    };
}

// Depends on the limit mode and can be called again after it changes, since both modes set a
// position for each button that moves. Without the three value buttons the ones after them close
// up: btnDrucken goes from x = 104 to 29, which is three widths of 25.
void TfrmMainList::layoutButtons() {
    const bool limits = table_.onlyLimits();
    for (const char* name : {"btnAnschalten", "btnAusschalten", "btnBerechnen"})
        button(QString::fromLatin1(name))->setVisible(!limits);
    const auto place = [this](const char* name, int x) { button(QString::fromLatin1(name))->move(x, 3); };
    place("btnExport", 4);
    place("btnAnschalten", 29);
    place("btnAusschalten", 54);
    place("btnBerechnen", 79);
    place("btnFilter", 254);
    if (limits) {
        place("btnDrucken", 29);
        place("btnKopf", 54);
        place("btnDokumentation", 79);
        place("btnSchliessen", 100);
        place("btnHilfe", 125);
        place("btnFilter", 150);
    } else {
        place("btnDrucken", 104);
        place("btnKopf", 129);
        place("btnDokumentation", 154);
        place("btnSchliessen", 179);
        place("btnHilfe", 204);
    }
}

void TfrmMainList::updateButtonStates() {
    const bool open = foundation::SystemOffen();
    const bool notUser = foundation::SystemOffenAndNotIsUser();
    button(QStringLiteral("btnFilter"))->setEnabled(open && OnFilter != nullptr);
    button(QStringLiteral("btnExport"))->setEnabled(notUser && OnExport != nullptr);
    button(QStringLiteral("btnKopf"))->setEnabled(notUser);
    button(QStringLiteral("btnDokumentation"))->setEnabled(notUser);
    // A filtered list may be printed even while the system is not open. In either case the button
    // is grey while a printout runs, which is why the print callback calls this method again.
    button(QStringLiteral("btnDrucken"))->setEnabled((open || filtered) && !valueListPrintRunning());
}

void TfrmMainList::setOnlyLimits(bool on) {
    table_.setOnlyLimits(on);
    if (on)
        setWindowTitle(foundation::text::GetText(1411, QStringLiteral("StResEventValueList")));
    // Must follow table_.setOnlyLimits, because layoutButtons reads the mode back from the table.
    layoutButtons();
}

// Override cursors are stacked, so the set and restore calls must stay paired; a caller may have
// its own wait cursor around this one.
void TfrmMainList::SettDLineList(const std::vector<valuelist::TDLine*>& lines) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    view_->setUpdatesEnabled(false);
    table_.SettDLineList(lines);
    view_->setUpdatesEnabled(true);
    QGuiApplication::restoreOverrideCursor();
}

void TfrmMainList::wmNewLineDatas() {
    // The copy keeps the rebuild independent of the table's own list, which is being replaced
    // while the argument is read.
    const std::vector<valuelist::TDLine*> copy = table_.lines();
    setUpdatesEnabled(false);
    SettDLineList(copy);
    setUpdatesEnabled(true);
    update();
}

void TfrmMainList::wmShowOnTopOfCV() {
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // Changing a window flag hides a visible window in Qt, so it has to be shown again before it
    // can be raised and activated.
    show();
    raise();
    activateWindow();
}

void TfrmMainList::showEnd() {
    // The views lay out new rows later; they lay them out now so that the end is the new end. A table
    // view with hidden rows (the header rows here) finds the place of a scroll position by walking
    // every row before it, except at its end: each view is moved beyond its end before it lays out,
    // so that it stands at its end throughout, and a list of a million rows takes a new row at once.
    const int beyond = model_->rowCount();
    for (QTableView* rows : {view_, lockedView_}) {
        QScrollBar* bar = rows->verticalScrollBar();
        // The larger value is taken so that the range does not shrink: with a maximum of 500 and
        // 1000 rows it becomes 1000. The layout then sets the true range and brings the position
        // back to the real end.
        bar->setMaximum(std::max(bar->maximum(), beyond));
        bar->setValue(bar->maximum());
        rows->doItemsLayout();
    }
    view_->scrollToBottom();
    lockedView_->verticalScrollBar()->setValue(view_->verticalScrollBar()->value());
}

// The data views hold the header rows too, as rows 0 to 2, and hide them whatever the user chose;
// the choice affects the header views alone.
void TfrmMainList::applyHeaderRows() {
    for (int r = 0; r < MainListTable::kHeaderRows; ++r) {
        for (QTableView* header : {headerView_, lockedHeaderView_})
            header->setRowHidden(r, !table_.headerRowVisible(r));
        for (QTableView* rows : {view_, lockedView_})
            rows->setRowHidden(r, true);
    }
    const int rows = table_.lines().empty() ? 0 : table_.visibleHeaderRows();
    // Two visible rows give 6 + 2 * 17 = 40 pixels plus the frame at top and bottom; an empty list
    // leaves the strip and the frame.
    for (QTableView* header : {headerView_, lockedHeaderView_})
        header->setFixedHeight(kMainListHeaderStrip + rows * kMainListRowHeight + 2 * header->frameWidth());
}

void TfrmMainList::applyLockedColumns() {
    // Hiding a column reports it resized to 0: that is no user's width.
    adjustingWidths_ = true;
    // The two halves are exact opposites, so each column shows in one of the two side-by-side
    // views and is hidden in the other.
    for (int c = 0; c < table_.columnCount(); ++c) {
        const bool locked = c < MainListTable::kFirstLineColumn;
        headerView_->setColumnHidden(c, locked);
        view_->setColumnHidden(c, locked);
        lockedHeaderView_->setColumnHidden(c, !locked);
        lockedView_->setColumnHidden(c, !locked);
    }
    adjustingWidths_ = false;
}

void TfrmMainList::updateLockedWidth() {
    int width = 0;
    // The smaller bound keeps the loop within a table that has fewer columns than the locked part.
    // With the starting widths the sum is 79 + 140 = 219, to which the frames are added.
    for (int c = 0; c < std::min(table_.columnCount(), MainListTable::kFirstLineColumn); ++c)
        width += lockedView_->columnWidth(c);
    lockedView_->setFixedWidth(width + 2 * lockedView_->frameWidth());
    lockedHeaderView_->setFixedWidth(width + 2 * lockedHeaderView_->frameWidth());
}

// Line column widths come from the table and so survive a reset, with a stored 12 raised to 30.
// The two locked columns return to 79 and 140, as a width dragged there is not stored.
void TfrmMainList::applyColumnWidths() {
    adjustingWidths_ = true;
    const auto setWidth = [this](int column, int width) {
        for (QTableView* v : {headerView_, view_, lockedHeaderView_, lockedView_})
            v->setColumnWidth(column, width);
    };
    setWidth(0, 79);
    setWidth(1, 140);
    for (int c = MainListTable::kFirstLineColumn; c < table_.columnCount(); ++c)
        setWidth(c, std::max(kMainListMinColumnWidth, table_.columnWidth(c)));
    // Reads the widths back from the locked view, so it has to come after they are set.
    updateLockedWidth();
    adjustingWidths_ = false;
}

// Setting a width makes the header report a resize again; the flag stops that report from
// re-entering here. With Shift held, the new width goes to all line columns, even when a locked
// column was dragged.
void TfrmMainList::columnResized(int column, int, int newWidth) {
    if (adjustingWidths_)
        return;
    adjustingWidths_ = true;
    const int width = std::max(kMainListMinColumnWidth, newWidth);
    const bool all = QGuiApplication::keyboardModifiers() & Qt::ShiftModifier;
    for (int c = MainListTable::kFirstLineColumn; c < table_.columnCount(); ++c) {
        if (!all && c != column)
            continue;
        table_.setColumnWidth(c, width);
        // The dragged view is set as well, because the width may have been raised: a drag to 20
        // springs back to 30.
        headerView_->setColumnWidth(c, width);
        view_->setColumnWidth(c, width);
    }
    // Locked columns take the dragged width as it is, and both locked views must then be made as
    // wide as their columns.
    if (column < MainListTable::kFirstLineColumn) {
        lockedHeaderView_->setColumnWidth(column, newWidth);
        lockedView_->setColumnWidth(column, newWidth);
        updateLockedWidth();
    }
    adjustingWidths_ = false;
}

void TfrmMainList::cellDoubleClicked(const QModelIndex& index) {
    // Switching a value on or off changes the data: not while locked, as its buttons.
    if (index.column() >= MainListTable::kFirstLineColumn && foundation::SystemOffenAndNotIsUser())
        table_.toggleValue(index.row(), index.column());
}

// Bounds are inclusive: a single cell in row 5, column 2 gives 5, 2, 5, 2. Nothing is clipped, and
// as the locked view shares the selection, a range can include columns 0 and 1.
std::vector<valuelist::CellRange> TfrmMainList::selectedRanges() const {
    std::vector<valuelist::CellRange> ranges;
    for (const QItemSelectionRange& r : view_->selectionModel()->selection())
        ranges.push_back({r.top(), r.left(), r.bottom(), r.right()});
    return ranges;
}

void TfrmMainList::switchSelected(bool on) {
    if (table_.onlyLimits())
        return;
    // While busy, closeEvent refuses to close; otherwise the window could be deleted in the middle
    // of the work.
    busy_ = true;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    table_.switchValues(selectedRanges(), on);
    QGuiApplication::restoreOverrideCursor();
    busy_ = false;
}

void TfrmMainList::chooseHeaderRows() {
    // One dialog at a time. It is not modal, so the button can be pressed again while it is open;
    // the QPointer turns null once the dialog is destroyed, and a new one can be made.
    if (headerDialog_)
        return;
    QToolButton* b = button(QStringLiteral("btnKopf"));
    headerDialog_ = new TfrmTabellenKopfEinstellen(
        {table_.headerRowVisible(0), table_.headerRowVisible(1), table_.headerRowVisible(2)}, this);
    headerDialog_->OnChoice = [this](int tag) { table_.toggleHeaderRow(tag); };
    headerDialog_->move(b->mapToGlobal(QPoint(0, b->height())));
    headerDialog_->show();
}

// Repeats until the formula is accepted or the user gives up. The last text typed is offered
// again, so an error can be corrected instead of retyped.
void TfrmMainList::recalculateSelected() {
    if (table_.onlyLimits() || !askFormula)
        return;
    busy_ = true;
    QString text = QStringLiteral("(S");
    for (;;) {
        const std::optional<QString> typed = askFormula(text);
        if (!typed || typed->trimmed().isEmpty())
            break;
        text = *typed;
        measuring::formula::FormulaContext context;
        context.sink = &measuring::formula::formulaErrorSink();
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        const std::optional<int> written = table_.recalculate(selectedRanges(), text, context);
        QGuiApplication::restoreOverrideCursor();
        // Tests whether there is a result, not its size: a count of 0 also ends the loop.
        if (written)
            break;
    }
    busy_ = false;
}

void TfrmMainList::PrintValueList() {
    ValueListPrintSource source;
    // The print source holds a pointer to the table, not a copy, so the window has to outlive the
    // printout; setBusy in the callback below makes closeEvent hold it open.
    source.table = &table();
    source.diagramTitle = diagramTitle;
    source.boundToDiagram = boundDiagram() != nullptr;
    source.filtered = filtered;
    source.dataPath = dataPath;
    printValueList(*this, std::move(source), [this](bool busy) {
        setBusy(busy);
        updateButtonStates();
    });
}

void TfrmMainList::closeEvent(QCloseEvent* event) {
    if (busy_) {
        event->ignore();
        return;
    }
    closing_ = true;
    event->accept();
}

namespace {
// Esc stops a running export or printout.
bool mainListCancelKey(QEvent* event) {
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape)
        return false;
    // Esc counts as handled even when there is no hub to tell, so it goes no further in either
    // case.
    if (auto* hub = foundation::app::GlobalNotify())
        hub->UserHasCanceled();
    return true;
}
}  // namespace

void TfrmMainList::keyPressEvent(QKeyEvent* event) {
    if (mainListCancelKey(event))
        return;
    QWidget::keyPressEvent(event);
}

// A focused view receives keys before the window does. Returning true keeps Esc from the view;
// other keys pass on, so typing still opens the editor.
bool TfrmMainList::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == view_ || watched == lockedView_) && event->type() == QEvent::KeyPress &&
        mainListCancelKey(event))
        return true;
    return QWidget::eventFilter(watched, event);
}

void TfrmMainList::changeEvent(QEvent* event) {
    // Activating the list brings a minimized main window back; a list without a parent has none to
    // restore.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        if (QWidget* top = parentWidget() ? parentWidget()->window() : nullptr; top && top->isMinimized())
            top->showNormal();
    }
    QWidget::changeEvent(event);
}

}  // namespace mainwindow::ui
