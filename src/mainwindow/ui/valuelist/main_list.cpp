#include "mainwindow/ui/valuelist/main_list.h"

#include "foundation/app/global_notify.h"
#include "foundation/app/ui/window_list.h"
#include "foundation/dialogs/help_topic.h"
#include "foundation/services.h"
#include "foundation/settings/ui/form_position.h"
#include "foundation/text/lang.h"
#include "mainwindow/ui/valuelist/header_choice.h"
#include "mainwindow/ui/valuelist/main_list_model.h"
#include "mainwindow/ui/valuelist/value_list_config.h"
#include "mainwindow/ui/valuelist/value_list_print.h"
#include "mainwindow/valuelist/list_settings.h"
#include "measuring/formula/error_sink.h"

#include <QApplication>
#include <QCloseEvent>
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

namespace mainwindow::ui {

using valuelist::MainListTable;

namespace {
constexpr int kMainListRowHeight = 17;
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
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.data(MainListModel::kSwitchedOffRole).toBool()) {
            option->palette.setColor(QPalette::Highlight, Qt::red);
            option->palette.setColor(QPalette::HighlightedText, Qt::white);
        }
    }
};
}  // namespace

// The frozen header rows above the scrolling table: rows 0-2 of the same table.
class MainListHeaderModel : public QAbstractTableModel {
public:
    MainListHeaderModel(MainListTable& table, QObject* parent) : QAbstractTableModel(parent), table_(table) {}
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() || table_.lines().empty() ? 0 : MainListTable::kHeaderRows;
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : table_.columnCount();
    }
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
    QVariant headerData(int, Qt::Orientation, int role) const override {
        return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
    }
    void refresh() {
        beginResetModel();
        endResetModel();
    }

private:
    MainListTable& table_;
};

TfrmMainList::TfrmMainList(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("frmMainList"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Meßwertliste"));
    QFont arial(QStringLiteral("Arial"));
    setFont(arial);

    model_ = new MainListModel(table_, this);
    headerModel_ = new MainListHeaderModel(table_, this);
    table_.setMeasuringQuery([] {
        auto* hub = foundation::app::GlobalNotify();
        return hub != nullptr && hub->MessungLaeuft();
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buttonPanel_ = new QWidget(this);
    buttonPanel_->setFixedHeight(kMainListButtonSize + 6);
    layout->addWidget(buttonPanel_);

    headerView_ = new QTableView(this);
    headerView_->setObjectName(QStringLiteral("MessdatenListeKopf"));
    headerView_->setModel(headerModel_);
    headerView_->verticalHeader()->hide();
    headerView_->verticalHeader()->setDefaultSectionSize(kMainListRowHeight);
    headerView_->horizontalHeader()->setFixedHeight(kMainListHeaderStrip);
    headerView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    headerView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    headerView_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    headerView_->setSelectionMode(QAbstractItemView::NoSelection);
    headerView_->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(headerView_);

    view_ = new QTableView(this);
    view_->setObjectName(QStringLiteral("MessdatenListe"));
    view_->setModel(model_);
    view_->setItemDelegate(new MainListDelegate(view_));
    view_->verticalHeader()->hide();
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view_->verticalHeader()->setDefaultSectionSize(kMainListRowHeight);
    view_->horizontalHeader()->hide();
    view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view_->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    layout->addWidget(view_, 1);

    // The header rows scroll sideways with the table and keep its column widths.
    connect(view_->horizontalScrollBar(), &QScrollBar::valueChanged, headerView_->horizontalScrollBar(),
            &QScrollBar::setValue);
    connect(headerView_->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int c, int o, int n) { columnResized(c, o, n); });
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        headerModel_->refresh();
        applyHeaderRows();
        applyColumnWidths();
    });
    connect(model_, &MainListModel::headerRowsToggled, this, [this] {
        headerModel_->refresh();
        applyHeaderRows();
    });
    connect(model_, &MainListModel::scrollToEndRequested, this, [this] {
        // The view lays out new rows later; lay them out now so that the end is the new end.
        view_->doItemsLayout();
        view_->scrollToBottom();
    });
    view_->installEventFilter(this);
    connect(view_, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { cellDoubleClicked(i); });
    connect(headerView_, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        if (i.column() >= MainListTable::kFirstLineColumn)
            view_->selectColumn(i.column());
    });

    const auto rows = valuelist::readHeaderRows();
    for (int r = 0; r < 3; ++r)
        table_.setHeaderRowVisible(r, rows[static_cast<std::size_t>(r)]);
    if (table_.visibleHeaderRows() == 0)
        table_.setHeaderRowVisible(0, true);

    buildButtons();
    layoutButtons();
    applyHeaderRows();
    resize(640, 480);
    foundation::settings::ReadFormPosition(this, QStringLiteral("DATALIST"), false, false);

    invoker_ = new foundation::app::ui::TWindowListInvoker(this);
    invoker_->Hook(this);
    userNotifyKey_ = foundation::GetUserVFormNotifyHandle();
    if (auto* accounts = foundation::userAccounts())
        accounts->AddFormOpenChanged(
            userNotifyKey_, [this] { updateButtonStates(); }, this);
    updateButtonStates();
}

TfrmMainList::~TfrmMainList() {
    closing_ = true;
    if (auto* accounts = foundation::userAccounts())
        accounts->AddFormOpenChanged(userNotifyKey_, {}, this);
    foundation::settings::WriteFormPosition(this, QStringLiteral("DATALIST"));
    try {
        valuelist::writeHeaderRows(
            {table_.headerRowVisible(0), table_.headerRowVisible(1), table_.headerRowVisible(2)});
    } catch (const std::exception&) {
        // A read-only settings file keeps the old choice.
    }
    releaseDiagram();
    if (OnListClosed)
        OnListClosed(this);
    if (headerDialog_)
        delete headerDialog_.data();
    invoker_->unHook(this);
    // The views and models go before the table they read.
    delete view_;
    delete headerView_;
    table_.setListener(nullptr);
    delete model_;
    delete headerModel_;
    table_.SettDLineList({});
}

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
        b->setToolTip(QString::fromUtf8(s.hint));
        b->setIcon(style()->standardIcon(s.icon));
        b->setAutoRaise(true);
        b->setFixedSize(kMainListButtonSize, kMainListButtonSize);
        buttons_.push_back(b);
    }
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
    askFormula = [this](const QString& start) -> std::optional<QString> {
        bool ok = false;
        const QString text = QInputDialog::getText(this, QStringLiteral("Berechnen"),
                                                   QStringLiteral("Formel:"), QLineEdit::Normal, start, &ok);
        if (!ok)
            return std::nullopt;
        return text;
    };
}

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
    button(QStringLiteral("btnDrucken"))->setEnabled((open || filtered) && !valueListPrintRunning());
}

void TfrmMainList::setOnlyLimits(bool on) {
    table_.setOnlyLimits(on);
    if (on)
        setWindowTitle(foundation::text::GetText(1411, QStringLiteral("StResEventValueList")));
    layoutButtons();
}

void TfrmMainList::SettDLineList(const std::vector<valuelist::TDLine*>& lines) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    view_->setUpdatesEnabled(false);
    table_.SettDLineList(lines);
    view_->setUpdatesEnabled(true);
    QGuiApplication::restoreOverrideCursor();
}

void TfrmMainList::wmNewLineDatas() {
    const std::vector<valuelist::TDLine*> copy = table_.lines();
    setUpdatesEnabled(false);
    SettDLineList(copy);
    setUpdatesEnabled(true);
    update();
}

void TfrmMainList::wmShowOnTopOfCV() {
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    show();
    raise();
    activateWindow();
}

void TfrmMainList::applyHeaderRows() {
    for (int r = 0; r < MainListTable::kHeaderRows; ++r) {
        headerView_->setRowHidden(r, !table_.headerRowVisible(r));
        view_->setRowHidden(r, true);
    }
    const int rows = table_.lines().empty() ? 0 : table_.visibleHeaderRows();
    headerView_->setFixedHeight(kMainListHeaderStrip + rows * kMainListRowHeight +
                                2 * headerView_->frameWidth());
}

void TfrmMainList::applyColumnWidths() {
    adjustingWidths_ = true;
    const auto setWidth = [this](int column, int width) {
        headerView_->setColumnWidth(column, width);
        view_->setColumnWidth(column, width);
    };
    setWidth(0, 79);
    setWidth(1, 140);
    for (int c = MainListTable::kFirstLineColumn; c < table_.columnCount(); ++c)
        setWidth(c, std::max(kMainListMinColumnWidth, table_.lineOfColumn(c)->display().CellWidth));
    adjustingWidths_ = false;
}

void TfrmMainList::columnResized(int column, int, int newWidth) {
    if (adjustingWidths_)
        return;
    adjustingWidths_ = true;
    const int width = std::max(kMainListMinColumnWidth, newWidth);
    const bool all = QGuiApplication::keyboardModifiers() & Qt::ShiftModifier;
    for (int c = MainListTable::kFirstLineColumn; c < table_.columnCount(); ++c) {
        if (!all && c != column)
            continue;
        table_.lineOfColumn(c)->SetCellWidth(width);
        headerView_->setColumnWidth(c, width);
        view_->setColumnWidth(c, width);
    }
    if (column < MainListTable::kFirstLineColumn)
        view_->setColumnWidth(column, newWidth);
    adjustingWidths_ = false;
}

void TfrmMainList::cellDoubleClicked(const QModelIndex& index) {
    if (index.column() >= MainListTable::kFirstLineColumn)
        table_.toggleValue(index.row(), index.column());
}

std::vector<valuelist::CellRange> TfrmMainList::selectedRanges() const {
    std::vector<valuelist::CellRange> ranges;
    for (const QItemSelectionRange& r : view_->selectionModel()->selection())
        ranges.push_back({r.top(), r.left(), r.bottom(), r.right()});
    return ranges;
}

void TfrmMainList::switchSelected(bool on) {
    if (table_.onlyLimits())
        return;
    busy_ = true;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    table_.switchValues(selectedRanges(), on);
    QGuiApplication::restoreOverrideCursor();
    busy_ = false;
}

void TfrmMainList::chooseHeaderRows() {
    if (headerDialog_)
        return;
    QToolButton* b = button(QStringLiteral("btnKopf"));
    headerDialog_ = new TfrmTabellenKopfEinstellen(
        {table_.headerRowVisible(0), table_.headerRowVisible(1), table_.headerRowVisible(2)}, this);
    headerDialog_->OnChoice = [this](int tag) { table_.toggleHeaderRow(tag); };
    headerDialog_->move(b->mapToGlobal(QPoint(0, b->height())));
    headerDialog_->show();
}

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
        if (written)
            break;
    }
    busy_ = false;
}

void TfrmMainList::PrintValueList() {
    printValueList(*this);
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

bool TfrmMainList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_ && event->type() == QEvent::KeyPress && mainListCancelKey(event))
        return true;
    return QWidget::eventFilter(watched, event);
}

void TfrmMainList::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        if (QWidget* top = parentWidget() ? parentWidget()->window() : nullptr; top && top->isMinimized())
            top->showNormal();
    }
    QWidget::changeEvent(event);
}

}  // namespace mainwindow::ui
