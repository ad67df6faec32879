/*
 * Shows one report as four views over a single table model and rebuilds that table whenever its
 * inputs change. A definition is copied in, the engine evaluates it, setupTable() turns the result
 * into table, caption and coverage text, and applyFrozenParts() gives each view its quarter.
 * Stepping the period runs the engine again, while a change of sum units or language only rebuilds
 * the table. Printing and exporting read the same table, so inAction_ blocks stepping and closing
 * while they run. Nothing can be shown until SetSelbrookReportClass() has supplied a definition.
 */
#include "reports/tables/ui/report_window.h"

#include "foundation/app/global_notify.h"
#include "foundation/app/lock_rule.h"
#include "foundation/app/ui/window_list.h"
#include "foundation/controls/frozen_grid.h"
#include "foundation/dialogs/message_box.h"
#include "foundation/settings/ini_document.h"
#include "foundation/settings/ui/form_position.h"
#include "foundation/text/lang.h"
#include "foundation/text/ui/language_wizard.h"
#include "foundation/text/ui/widget_texts.h"
#include "logger/setup/unit_table.h"
#include "reports/print/ui/export_file_choice.h"
#include "reports/tables/ui/dim_collect.h"
#include "reports/tables/ui/report_print.h"
#include "reports/tables/ui/report_table_model.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QKeyEvent>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace reports::tables::ui {

namespace {

using foundation::text::GetText;

// Sizes in pixels, shared by the section sizes and the fixed outer sizes of the frozen views, so a
// changed value carries through to both.
constexpr int kReportRowHeight = 18;
constexpr int kReportNumberWidth = 79;
constexpr int kReportCellWidth = 80;
constexpr int kReportToolbarHeight = 30;
constexpr int kReportButtonSize = 25;
// The window list's report windows carry this property.
constexpr const char* kReportWindowProperty = "vrgReportWindow";
const QString kReportPositionSection = QStringLiteral("BERICHTLIST");

// All four views are made alike because they must line up as one grid. The Fixed resize modes keep
// the user from dragging a row or column in one view out of step with its neighbours; the code can
// still set the column widths itself.
QTableView* makeReportView(QWidget* parent, QAbstractItemModel* model, const QString& name) {
    auto* v = new QTableView(parent);
    v->setObjectName(name);
    v->setModel(model);
    v->verticalHeader()->hide();
    v->horizontalHeader()->hide();
    v->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    v->verticalHeader()->setDefaultSectionSize(kReportRowHeight);
    v->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    v->setSelectionMode(QAbstractItemView::NoSelection);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setWordWrap(true);
    v->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    return v;
}

// The tool bar's colour by report type: light yellow for days, light green for months.
QColor reportToolbarColor(std::uint8_t type, const QPalette& palette) {
    // Any type besides day and month, the year report among them, keeps the palette's ordinary
    // button colour.
    switch (type) {
        case kDayReport:
            return QColor(0xF2, 0xEF, 0xAA);
        case kMonthReport:
            return QColor(0xD3, 0xF2, 0xAA);
        default:
            return palette.color(QPalette::Button);
    }
}

}  // namespace

// A null window gives false, and so does a widget without the property, since an unset property
// reads as an invalid variant.
bool isReportWindow(const QWidget* window) {
    return window != nullptr && window->property(kReportWindowProperty).toBool();
}

// Builds an empty window: without a definition the table has no content, and report() and engine()
// must not be called before SetSelbrookReportClass().
TFrmBerichte::TFrmBerichte(const ReportLineSource& lines, QWidget* parent)
    : QWidget(parent, Qt::Window), lines_(lines) {
    setObjectName(QStringLiteral("FrmBerichte"));
    // The window deletes itself on closing, so it has to be created with new, and a pointer to it
    // is valid only until then.
    setAttribute(Qt::WA_DeleteOnClose);
    setProperty(kReportWindowProperty, true);
    setFont(QFont(QStringLiteral("Arial")));
    model_ = new ReportTableModel(table_, this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    toolbar_ = new QWidget(this);
    toolbar_->setObjectName(QStringLiteral("Panel1"));
    toolbar_->setFixedHeight(kReportToolbarHeight);
    toolbar_->setAutoFillBackground(true);
    layout->addWidget(toolbar_);
    buildToolbar();

    // Four views over the one table: the header rows above the slot rows, the number and label
    // columns locked at the left beside the line columns, which scroll sideways.
    headerView_ = makeReportView(this, model_, QStringLiteral("BerichtTableKopf"));
    lockedHeaderView_ = makeReportView(this, model_, QStringLiteral("BerichtTableKopfFixiert"));
    view_ = makeReportView(this, model_, QStringLiteral("BerichtTable"));
    lockedView_ = makeReportView(this, model_, QStringLiteral("BerichtTableFixiert"));
    // The two header views get no scroll bars of their own, and their height stays fixed at the
    // value applyFrozenParts() works out.
    for (QTableView* header : {headerView_, lockedHeaderView_}) {
        header->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        header->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        header->setSizePolicy(header->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
        header->setFocusPolicy(Qt::NoFocus);
    }
    // Both lower views show the horizontal bar permanently, although the locked one has nothing to
    // scroll. With equal bars their visible heights match, so the rows stay level down to the very
    // end of the table.
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    lockedView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addLayout(
        foundation::controls::arrangeFrozenGrid(this, {lockedHeaderView_, headerView_, lockedView_, view_}), 1);
    // Hidden rows keep their numbers, so the index from either view is already the table row, and
    // a double click on the locked columns works like one on the values.
    for (QTableView* rows : {view_, lockedView_})
        connect(rows, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { openRowReport(i.row()); });

    auto* wizard = new foundation::text::ui::TLanguageWizard(this, QStringLiteral("TFrmBerichte"));
    wizard->Loaded();
    // Texts in the table depend on the language, so a language change builds it again. Before the
    // first show the handler does nothing.
    connect(wizard, &foundation::text::ui::TLanguageWizard::OnAfterChange, this, [this] {
        if (shown_)
            setupTable();
    });

    // The place is read here and written back in the destructor, which also undoes the hook into
    // the window list.
    foundation::settings::ReadFormPosition(this, kReportPositionSection, false, false);
    invoker_ = new foundation::app::ui::TWindowListInvoker(this);
    invoker_->Hook(this);
}

// A failed write of the position is swallowed, because an exception leaving a destructor would end
// the program.
TFrmBerichte::~TFrmBerichte() {
    try {
        foundation::settings::WriteFormPosition(this, kReportPositionSection);
    } catch (const foundation::settings::IniWriteError&) {
        // The place is not remembered.
    }
    if (invoker_)
        invoker_->unHook(this);
}

// Places the buttons by hand, without a layout. A null action in the list stands for closing the
// window, as QWidget::close returns bool and does not fit the member pointer type.
void TFrmBerichte::buildToolbar() {
    struct Spec {
        const char* name;
        const char* hint;
        QStyle::StandardPixmap icon;
        void (TFrmBerichte::*action)();
    };
    static const Spec specs[] = {
        {"btnDrucken", "Tabelle drucken", QStyle::SP_FileDialogDetailedView, &TFrmBerichte::printTable},
        {"btnExport", "Daten exportieren", QStyle::SP_DialogSaveButton, &TFrmBerichte::exportTable},
        {"btnEinstellungen", "Einstellungen...", QStyle::SP_FileDialogInfoView, &TFrmBerichte::chooseSumUnits},
        {"btnSchliessen", "Bericht schliessen", QStyle::SP_DialogCloseButton, nullptr},
    };
    // Each button takes 25 pixels and a gap of 2, so the four start at 4, 31, 58 and 85 and x ends
    // at 112. The stepping buttons then sit at 132 and 159, and the coverage text starts at 159 +
    // 25 + 10 = 194.
    int x = 4;
    for (const Spec& spec : specs) {
        auto* b = new QToolButton(toolbar_);
        b->setObjectName(QString::fromLatin1(spec.name));
        b->setToolTip(QString::fromUtf8(spec.hint));
        b->setIcon(style()->standardIcon(spec.icon));
        b->setAutoRaise(true);
        b->setGeometry(x, 2, kReportButtonSize, kReportButtonSize);
        x += kReportButtonSize + 2;
        // Printing what the report shows and closing it stay while locked; exporting and the settings
        // write.
        if (spec.action == nullptr || spec.action == &TFrmBerichte::printTable)
            foundation::app::markUsableWhileLocked(*b);
        if (spec.action != nullptr)
            connect(b, &QToolButton::clicked, this, spec.action);
        else
            connect(b, &QToolButton::clicked, this, &QWidget::close);
    }
    auto* previous = new QToolButton(toolbar_);
    previous->setObjectName(QStringLiteral("btnZurueck"));
    previous->setArrowType(Qt::LeftArrow);
    previous->setAutoRaise(true);
    auto* next = new QToolButton(toolbar_);
    next->setObjectName(QStringLiteral("btnVor"));
    next->setArrowType(Qt::RightArrow);
    next->setAutoRaise(true);
    foundation::app::markUsableWhileLocked(*previous);  // moving between periods only shows
    foundation::app::markUsableWhileLocked(*next);
    connect(previous, &QToolButton::clicked, this, [this] { stepPeriod(-1); });
    connect(next, &QToolButton::clicked, this, [this] { stepPeriod(1); });
    previous->setGeometry(x + 20, 2, kReportButtonSize, kReportButtonSize);
    next->setGeometry(x + 22 + kReportButtonSize, 2, kReportButtonSize, kReportButtonSize);
    hiddenLabel_ = new QLabel(toolbar_);
    hiddenLabel_->setObjectName(QStringLiteral("Label1"));
    hiddenLabel_->setProperty("Tag", foundation::text::ui::kKeepDesignedTexts);
    hiddenLabel_->hide();
    coverageLabel_ = new QLabel(toolbar_);
    coverageLabel_->setObjectName(QStringLiteral("lblZeitraum"));
    coverageLabel_->setProperty("Tag", foundation::text::ui::kKeepDesignedTexts);
    coverageLabel_->move(next->x() + kReportButtonSize + 10, 7);
}

// Finds a button by its object name and returns nullptr when there is none, so the names given in
// buildToolbar() are lookup keys and must change together with their callers.
QToolButton* TFrmBerichte::button(const char* name) const {
    return toolbar_->findChild<QToolButton*>(QString::fromLatin1(name));
}

// The engine is given the window's own copy, so the caller's definition may be destroyed
// afterwards. The order matters: BerichteRun() needs the definition set, and setupTable() reads
// what the run produced.
void TFrmBerichte::SetSelbrookReportClass(const TSelbrookReportClass& definition) {
    report_ = std::make_unique<TSelbrookReportClass>();
    report_->Assign(definition);
    engine_ = std::make_unique<tMapLine>(lines_);
    engine_->SetDLine(std::nullopt);
    engine_->SetMrc(report_.get());
    engine_->BerichteRun();
    setupTable();
}

// Brings everything visible in line with the engine's current results without evaluating anew, so
// a caller that changed the definition must run the engine first. Without a definition it returns
// at once.
void TFrmBerichte::setupTable() {
    if (!report_ || !engine_)
        return;
    table_.build(*engine_, *report_);
    const QString caption = reportCaption(*report_);
    // The panel fills its background from the Window role, which is why the type's colour goes
    // there.
    QPalette palette = toolbar_->palette();
    palette.setColor(QPalette::Window, reportToolbarColor(report_->ReportTyp(), QWidget::palette()));
    toolbar_->setPalette(palette);
    hiddenLabel_->setText(caption);
    hiddenLabel_->adjustSize();
    if (QToolButton* previous = button("btnZurueck"))
        hiddenLabel_->move(previous->x() - 10 - hiddenLabel_->width(), 6);
    coverageLabel_->setText(reportCoverageText(*engine_));
    coverageLabel_->adjustSize();
    setWindowTitle(caption);
    foundation::app::ui::AllWindowList().CaptionChanged(caption, this);
    // The views must learn the new row and column counts before applyFrozenParts() runs, because
    // widths and hidden flags can only be set on sections that exist.
    model_->refresh();
    applyFrozenParts();
}

// Splits the one table by hiding: every view holds all rows and columns and hides those belonging
// to the others. Row 0, column 0 is visible only in the locked header view; the first slot row in
// the first line column only in the lower right view. Both flags are set either way for each
// section, so what an earlier, differently sized table left behind is overwritten.
void TFrmBerichte::applyFrozenParts() {
    const int rows = table_.rowCount();
    const int columns = table_.columnCount();
    for (int c = 0; c < columns; ++c) {
        const bool locked = c < kReportFirstLineColumn;
        const int width = c == 0 ? kReportNumberWidth : kReportCellWidth;
        for (QTableView* v : {headerView_, view_, lockedHeaderView_, lockedView_})
            v->setColumnWidth(c, width);
        headerView_->setColumnHidden(c, locked);
        view_->setColumnHidden(c, locked);
        lockedHeaderView_->setColumnHidden(c, !locked);
        lockedView_->setColumnHidden(c, !locked);
    }
    for (int r = 0; r < rows; ++r) {
        const bool header = r < kReportHeaderRows;
        for (QTableView* v : {headerView_, lockedHeaderView_})
            v->setRowHidden(r, !header);
        for (QTableView* v : {view_, lockedView_})
            v->setRowHidden(r, header);
    }
    // An empty table shrinks the header views to their frames. With 3 header rows the height is 3
    // * 18 = 54 pixels plus the frame on both sides.
    const int headerRows = rows > 0 ? kReportHeaderRows : 0;
    for (QTableView* header : {headerView_, lockedHeaderView_})
        header->setFixedHeight(headerRows * kReportRowHeight + 2 * header->frameWidth());
    // The two locked columns need 79 + 80 = 159 pixels, plus the frame on both sides. This sum
    // assumes exactly one number column and one label column, so it must change if more columns
    // are locked.
    const int lockedWidth = kReportNumberWidth + kReportCellWidth;
    for (QTableView* locked : {lockedHeaderView_, lockedView_})
        locked->setFixedWidth(lockedWidth + 2 * locked->frameWidth());
}

// Moves the report by one period of its own type in the same window. It is refused during a
// printout or export, which would otherwise find the table changed under it.
void TFrmBerichte::stepPeriod(int direction) {
    if (!report_ || inAction_)
        return;
    // Painting is held back until the table and the hidden sections fit together again, so the
    // half-built state never shows.
    setUpdatesEnabled(false);
    report_->SetStartDate(steppedReportStart(report_->StartDate(), report_->ReportTyp(), direction));
    engine_->SetMrc(report_.get());
    engine_->BerichteRun();
    setupTable();
    setUpdatesEnabled(true);
    update();
}

// Header rows and other rows without data give nullptr, as does a row for which subReportOfRow()
// finds no report.
TFrmBerichte* TFrmBerichte::openRowReport(int row) {
    if (!report_ || !table_.isDataRow(row))
        return nullptr;
    const std::optional<TSelbrookReportClass> sub = subReportOfRow(*engine_, *report_, row);
    return sub ? RunSubReport(*sub) : nullptr;
}

// The new window gets this window's parent, not this window, so it stays open when this one
// closes. It reads the same lines, which therefore must outlive it too.
TFrmBerichte* TFrmBerichte::RunSubReport(const TSelbrookReportClass& definition) {
    auto* window = new TFrmBerichte(lines_, parentWidget());
    window->SetSelbrookReportClass(definition);
    window->show();
    return window;
}

void TFrmBerichte::chooseSumUnits() {
    TfrmDimCollect dialog(units_ != nullptr ? *units_ : logger::setup::Einheit(), this);
    dialog.exec();
    // Changed() decides, not the result of exec(), so a change counts however the dialog was
    // closed. The units are reloaded and the table rebuilt, but the engine is not run again here.
    if (dialog.Changed() && engine_) {
        engine_->ReloadDims();
        setupTable();
    }
}

void TFrmBerichte::printTable() {
    printReportTable(*this);
}

void TFrmBerichte::exportTable() {
    if (inAction_)
        return;
    // The flag also covers the file dialog, so the window cannot be closed and freed while the
    // dialog still has it as parent. It is a plain switch, not a counter: it is cleared here, and
    // exportTableTo() sets it again for itself.
    setInAction(true);
    const std::optional<print::ui::ExportFileChoice> choice = print::ui::chooseExportFile(this);
    setInAction(false);
    if (choice)
        exportTableTo(choice->fileName, choice->kind);
}

// Usable without the dialog. The result goes back to the caller even after a failure has been
// told, and without a hub the data file name is passed as empty.
ReportExportResult TFrmBerichte::exportTableTo(const QString& fileName, int kind) {
    setInAction(true);
    auto* hub = foundation::app::GlobalNotify();
    const ReportExportResult result =
        exportReportTable(table_, windowTitle(), hub ? hub->currentFile() : QString(), fileName, kind);
    setInAction(false);
    // The message comes after the flag is cleared, so the window is usable again even if it stays
    // open for long.
    if (!result.error.isEmpty())
        foundation::dialogs::ShowMessageBox(GetText(0, QStringLiteral("StResExportFailed")).arg(result.error),
                                            foundation::dialogs::mt::Error, foundation::dialogs::mb::OK, false, 0);
    return result;
}

// Switching off the tool bar stops only its buttons; stepPeriod(), exportTable() and closeEvent()
// check the flag themselves.
void TFrmBerichte::setInAction(bool on) {
    inAction_ = on;
    toolbar_->setEnabled(!on);
}

// An accepted close would delete the window, and with it the table that a running printout or
// export is still reading.
void TFrmBerichte::closeEvent(QCloseEvent* event) {
    if (inAction_) {
        event->ignore();
        return;
    }
    event->accept();
}

void TFrmBerichte::keyPressEvent(QKeyEvent* event) {
    // Esc, wherever it was pressed in the window, cancels a running printout or export through the
    // hub, as in every list window.
    if (event->key() == Qt::Key_Escape) {
        if (auto* hub = foundation::app::GlobalNotify())
            hub->UserHasCanceled();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Set once and never cleared; from here on a language change rebuilds the table.
void TFrmBerichte::showEvent(QShowEvent* event) {
    shown_ = true;
    QWidget::showEvent(event);
}

}  // namespace reports::tables::ui
