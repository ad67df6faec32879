/*
 * Builds the event log window and connects its buttons, menu and tables with the event store. The
 * constructor creates a table and a model per page and then registers callbacks with the store and
 * the user accounts; the destructor takes them back. A change in the store arrives in
 * OnEventRecordAdded, which refreshes the other affected models and leaves the active one to
 * setupTable. The print button and a close during a printout work through messages posted to
 * target_, and printing_ decides whether a close goes through or has to wait.
 */
#include "events/eventlog/ui/frm_eventliste.h"

#include "events/eventlog/cell_texts.h"
#include "events/eventlog/eventlog_services.h"
#include "events/eventlog/filter_view.h"
#include "events/eventlog/store_hooks.h"
#include "events/eventlog/ui/db_filter.h"
#include "events/eventlog/ui/event_table_model.h"
#include "events/events_settings.h"
#include "events/store/event_file_facade.h"
#include "foundation/app/lock_rule.h"
#include "foundation/app/ui/window_list.h"
#include "foundation/controls/column_fit.h"
#include "foundation/dialogs/date_time_picker.h"
#include "foundation/dialogs/help_topic.h"
#include "foundation/services.h"
#include "foundation/settings/accessors.h"
#include "foundation/settings/ini.h"
#include "foundation/settings/program_folder.h"
#include "foundation/settings/ui/form_position.h"
#include "foundation/text/ui/form_registry.h"
#include "foundation/text/ui/language_wizard.h"
#include "foundation/time/rlm.h"
#include "reports/print/ui/my_vpe.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>
#include <optional>

VRG_REGISTER_FORM("events", events::eventlog::TfrmEventliste)

namespace events::eventlog {
namespace {

// Every command of the event log only shows, filters or prints what it lists: its own rules say who may,
// and the program's lock leaves it to them.
QToolButton* flatButton(const char* name, const QString& hint) {
    // The button has no parent yet; it gets the window as parent when the bar holding it is added
    // to the window's layout, and is then deleted with it.
    auto* b = new QToolButton;
    foundation::app::markUsableWhileLocked(*b);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(hint);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    return b;
}

}  // namespace

TfrmEventliste::TfrmEventliste(QWidget* parent) : QWidget(parent, Qt::Window) {
    // An accepted close deletes the window, so the destructor is the place where callbacks are
    // taken back, and a pointer to the window must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmEventliste"));
    setWindowTitle(QStringLiteral("Ereignisprotokoll"));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    setFont(font);

    close_ = flatButton("CloseDeviceDLG", QStringLiteral("Ereignisprotokoll schließen"));
    print_ = flatButton("PrintDiaSpeedButton", QStringLiteral("Ereignisprotokoll drucken"));
    printSingle_ =
        flatButton("Einzeleintragdrucken", QStringLiteral("Markierten Eintrag des Protokolls drucken"));
    help_ = flatButton("hlpBtn", QStringLiteral("?"));
    filter_ = flatButton("btnFilter", QStringLiteral("Filtern..."));
    restoreFilter_ = flatButton("btnRestoreFilter", QStringLiteral("Filter entfernen"));
    cancelFilter_ = flatButton("btnCancelFilter", QStringLiteral("Filtervorgang abbrechen"));
    auto* bar = new QHBoxLayout;
    for (auto* b : {close_, print_, printSingle_, help_, filter_, restoreFilter_, cancelFilter_})
        bar->addWidget(b);
    bar->addStretch();

    pages_ = new QTabWidget;
    pages_->setObjectName(QStringLiteral("PageControl1"));
    // The index is the page number, so the order of these names must match the order of kinds that
    // kindOfPage gives.
    static const char* const tableNames[kPageCount] = {"Grenzwertliste", "Fuehlerbruchliste", "Aktionsliste",
                                                       "AusfallListe",   "UserListe",         "PENSListe",
                                                       "ccListe"};
    // Read once for the row colours: a later change of the setting does not recolour an open
    // window, while TableDoubleClick asks for the setting each time.
    const bool logTimeouts = foundation::settings::cachedSettings().logTimeouts.load();
    for (int page = 0; page < kPageCount; ++page) {
        const std::uint8_t kind = kindOfPage(page);
        auto* view = new QTableView;
        view->setObjectName(QString::fromLatin1(tableNames[page]));
        auto* model = new EventTableModel(kind, view);
        model->setLogTimeouts(logTimeouts && kind == kSensorBreak);
        // The row height is set before the rows come: set after, the header would resize (and
        // announce) each of a million rows when the window opens.
        view->verticalHeader()->hide();
        view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        view->verticalHeader()->setDefaultSectionSize(17);
        view->setModel(model);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->setWordWrap(false);
        view->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        view->horizontalHeader()->setHighlightSections(false);
        const auto columns = columnsOf(kind);
        for (std::size_t c = 0; c < columns.size(); ++c) {
            // A width of 0 marks a column that is hidden; it keeps its index, so the column
            // numbers used for headings and cell texts do not shift.
            if (columns[c].width == 0)
                view->setColumnHidden(int(c), true);
            else
                view->setColumnWidth(int(c), columns[c].width);
        }
        // The widths are the least: a column grows to the texts of the rows that come in.
        foundation::controls::keepColumnsWideEnough(*view);
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        // The menu states are set before the menu appears. The position arrives in viewport
        // coordinates, hence the mapping through the viewport and not the table.
        connect(view, &QTableView::customContextMenuRequested, this, [this, view, kind](const QPoint& at) {
            prepareContextMenu(kind);
            menu_->popup(view->viewport()->mapToGlobal(at));
        });
        connect(view, &QTableView::doubleClicked, this, [this] { TableDoubleClick(); });
        // setModel gives the view a new selection model, so this connection has to come after it;
        // made earlier, it would miss the row changes.
        connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this] { EnabledEInzelPrBtn(); });
        tables_[std::size_t(page)] = view;
        models_[std::size_t(page)] = model;
        pages_->addTab(view, pageCaption(page));
    }

    auto* status = new QStatusBar;
    status->setObjectName(QStringLiteral("StatusBar1"));
    hintPanel_ = new QLabel(QStringLiteral("Anzahl Einträge:"));
    hintPanel_->setObjectName(QStringLiteral("lblAnzahl"));
    hintPanel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    hintPanel_->setFixedWidth(100);
    countPanel_ = new QLabel;
    countPanel_->setObjectName(QStringLiteral("countPanel"));
    countPanel_->setFixedWidth(200);
    auto* empty = new QLabel;
    empty->setFixedWidth(50);
    status->addWidget(hintPanel_);
    status->addWidget(countPanel_);
    status->addWidget(empty);

    menu_ = new QMenu(this);
    menuPrint_ = menu_->addAction(QStringLiteral("Markierten Eintrag des Protokolls drucken"));
    menuPrint_->setObjectName(QStringLiteral("Eintragdrucken1"));
    menuFilter_ = menu_->addAction(QStringLiteral("Filtern..."));
    menuFilter_->setObjectName(QStringLiteral("Filtern1"));
    menuRestore_ = menu_->addAction(QStringLiteral("Filter entfernen"));
    menuRestore_->setObjectName(QStringLiteral("Filterlschen1"));
    // Runs after the last addAction, because only actions already in the menu are marked.
    for (QAction* shows : menu_->actions())
        foundation::app::markUsableWhileLocked(*shows);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(bar);
    layout->addWidget(pages_, 1);
    layout->addWidget(status);
    resize(900, 587);

    closeTimer_ = new QTimer(this);
    closeTimer_->setInterval(200);
    // While the printout runs, each tick posts kWaitToCloseMessage, whose handler starts the timer
    // again. The first tick after printing_ has become false stops the timer and closes the
    // window.
    connect(closeTimer_, &QTimer::timeout, this, [this] {
        if (printing_) {
            target_.post(kWaitToCloseMessage);
        } else {
            closeTimer_->stop();
            close();
        }
    });

    connect(close_, &QToolButton::clicked, this, [this] { CloseDeviceDLGClick(); });
    // The click only posts a message; the printout is started by the handler of kPrintNowMessage
    // below, not inside the button's signal.
    connect(print_, &QToolButton::clicked, this, [this] { target_.post(kPrintNowMessage); });
    connect(printSingle_, &QToolButton::clicked, this, [this] { AktivenEventEintragDrucken(); });
    connect(help_, &QToolButton::clicked, this, [] { foundation::dialogs::ShowHelpTopic(1320); });
    connect(filter_, &QToolButton::clicked, this, [this] { btnFilterClick(); });
    connect(restoreFilter_, &QToolButton::clicked, this, [this] { btnRestoreFilterClick(); });
    connect(cancelFilter_, &QToolButton::clicked, this, [this] { btnCancelFilterClick(); });
    connect(menuPrint_, &QAction::triggered, this, [this] { AktivenEventEintragDrucken(); });
    connect(menuFilter_, &QAction::triggered, this, [this] { btnFilterClick(); });
    connect(menuRestore_, &QAction::triggered, this, [this] { btnRestoreFilterClick(); });
    connect(pages_, &QTabWidget::currentChanged, this, [this](int page) { PageControl1Change(page); });

    target_.setHandler(kPrintNowMessage, [this](platform::WParam, platform::LParam) {
        // The print time is fixed once before PrintListen starts. It is cleared after success and
        // after an exception alike, since a leftover value could give a later printout this old
        // time; the exception itself is passed on.
        setPrintTimeOverride(true, foundation::time::rlm().GMD());
        try {
            PrintListen(true);
        } catch (...) {
            setPrintTimeOverride(false);
            throw;
        }
        setPrintTimeOverride(false);
        return platform::LResult{0};
    });
    target_.setHandler(kWaitToCloseMessage, [this](platform::WParam, platform::LParam) {
        // If the printout has ended by the time the message arrives, the window closes at once;
        // otherwise the timer asks again 200 ms later.
        if (printing_)
            closeTimer_->start();
        else
            close();
        return platform::LResult{0};
    });

    auto* wizard = new foundation::text::ui::TLanguageWizard(this, QStringLiteral("TfrmEventliste"));
    wizard->Loaded();
    // When the wizard changes the texts, the window title may change too, so the window list is
    // given the new one.
    connect(wizard, &foundation::text::ui::TLanguageWizard::OnAfterChange, this,
            [this] { foundation::app::ui::AllWindowList().CaptionChanged(windowTitle(), this); });

    // `FormCreate`
    const EventListPrintSwitches printSwitches = readEventListPrintSwitches();
    footerAssessment_ = printSwitches.footerAssessment;
    footerSignatures_ = printSwitches.footerSignatures;
    headerSign_ = printSwitches.headerSign;
    // Without user accounts userKey_ stays -1, and the destructor then has nothing to take back.
    if (foundation::UserAccounts* accounts = foundation::userAccounts()) {
        userKey_ = foundation::GetUserVFormNotifyHandle();
        accounts->AddFormOpenChanged(
            userKey_, [this] { CloseOpenChanged(); }, this);
    }
    // The hooks capture this, so they must be removed before the window is gone. hooksKey_ stays
    // -1 when there is no store.
    if (tEventFile* store = eventFile()) {
        hooksKey_ =
            addStoreHooks(*store, {[this](std::int32_t h, std::uint8_t k) { OnEventRecordAdded(h, k); },
                                   [this](bool running) { OnFilterInProgress(running); }});
    }
    // Comes after resize, so that a stored position can replace the default size of 900 by 587.
    foundation::settings::ReadFormPosition(this, QStringLiteral("EVNTLIST"), false, false);
    const bool database = storeIsDatabase();
    filter_->setVisible(database);
    restoreFilter_->setVisible(database);
    cancelFilter_->setVisible(database);
    // storeIsDatabase is true only when there is a store, so eventFile() can be used here without
    // a null check.
    if (database)
        cancelFilter_->setEnabled(eventFile()->Filtering());
    // Needed besides CloseOpenChanged, which returns early when the store is not a database.
    enablePrintButton();
    CloseOpenChanged();
    invoker_ = new foundation::app::ui::TWindowListInvoker(this);
    invoker_->Hook(this);
    // The first tab added is already current, so this call emits no currentChanged and
    // PageControl1Change does not run. The kind and the table are therefore set up by hand.
    pages_->setCurrentIndex(0);
    currentKind_ = kindOfPage(0);
    setupTable();
}

TfrmEventliste::~TfrmEventliste() {
    // An exception that leaves a destructor ends the program, so a failed write is swallowed here.
    try {
        foundation::settings::WriteFormPosition(this, QStringLiteral("EVNTLIST"));
    } catch (const std::exception&) {
        // A settings file that cannot be written keeps the old position.
    }
    tEventFile* store = eventFile();
    // The hooks go first: cancelling the load and resetting the filter below may make the store
    // report changes, and those must no longer reach this half-destroyed window.
    if (store && hooksKey_ >= 0)
        removeStoreHooks(*store, hooksKey_);
    if (store) {
        store->CancelLoading();
        // The store outlives the window, so the filter is lifted here; otherwise it would stay in
        // force with no window to remove it. When the program is closing, the call leaves the
        // filter alone.
        btnRestoreFilterClick();
    }
    // The receiver gets the window during its destruction: members still exist, but the pointer
    // must not be kept.
    if (onFormEnde_)
        onFormEnde_(this);
    if (invoker_)
        invoker_->unHook(this);
    if (foundation::UserAccounts* accounts = foundation::userAccounts(); accounts && userKey_ >= 0)
        accounts->AddFormOpenChanged(userKey_, {}, this);
}

bool TfrmEventliste::storeIsDatabase() const {
    tEventFile* store = eventFile();
    return store && store->isDBBased();
}

QTableView* TfrmEventliste::table(std::uint8_t kind) const {
    // A kind without a page gives a negative page and so nullptr; callers have to check for it, as
    // setupTable and activeHandle do.
    const int page = pageOfKind(kind);
    return page < 0 ? nullptr : tables_[std::size_t(page)];
}

EventTableModel* TfrmEventliste::model(std::uint8_t kind) const {
    const int page = pageOfKind(kind);
    return page < 0 ? nullptr : models_[std::size_t(page)];
}

void TfrmEventliste::setPrintTimeOverride(bool on, std::int32_t at) {
    hasPrintTime_ = on;
    printTime_ = at;
}

void TfrmEventliste::setupTable() {
    QTableView* view = table(currentKind_);
    EventTableModel* m = model(currentKind_);
    if (!view || !m)
        return;
    // Painting is held back so that the refresh and the jump to the last row appear as one step.
    // As this also runs for each added event, the active table returns to its end every time.
    view->setUpdatesEnabled(false);
    m->refresh();
    view->scrollToBottom();
    view->setUpdatesEnabled(true);
    countPanel_->setText(QString::number(m->eventCount()));
    EnabledEInzelPrBtn();
}

void TfrmEventliste::PageControl1Change(int page) {
    currentKind_ = kindOfPage(page);
    setupTable();
}

void TfrmEventliste::OnEventRecordAdded(std::int32_t, std::uint8_t kind) {
    // The table of the added kind learns its new row; a change of the whole list (kind 0) reaches all.
    for (int page = 0; page < kPageCount; ++page) {
        const std::uint8_t pageKind = kindOfPage(page);
        // The active kind is left out because setupTable refreshes it below. For example, if the
        // sensor-break page is active and a limit violation is added, the loop refreshes only the
        // limit model; setupTable then finds the active count unchanged and merely has its cells
        // read again.
        if ((kind == 0 || kind == pageKind) && pageKind != currentKind_)
            models_[std::size_t(page)]->refresh();
    }
    setupTable();
    enablePrintButton();
}

void TfrmEventliste::OnFilterInProgress(bool running) {
    cancelFilter_->setEnabled(running);
}

std::int32_t TfrmEventliste::activeHandle() const {
    QTableView* view = table(currentKind_);
    EventTableModel* m = model(currentKind_);
    if (!view || !m)
        return -1;
    const QModelIndex current = view->currentIndex();
    // The blank row of an empty table can be current too; handleAt answers -1 for it, so callers
    // need only test for a negative handle.
    return current.isValid() ? m->handleAt(current.row()) : -1;
}

void TfrmEventliste::enablePrintButton() {
    bool any = false;
    // The loop ends at the first kind that has events. Without a store any stays false and the
    // button is disabled.
    if (const tEventFile* store = eventFile())
        for (int page = 0; page < kPageCount && !any; ++page)
            any = countOf(*store, kindOfPage(page)) > 0;
    // Besides an event to print and an open system, this needs MyVPE() to be null, so the button
    // stays off while a print document exists.
    print_->setEnabled(reports::print::MyVPE() == nullptr && any && foundation::SystemOffen());
}

void TfrmEventliste::EnabledEInzelPrBtn() {
    printSingle_->setEnabled(activeHandle() >= 0 && !printing_ && foundation::SystemOffen());
}

void TfrmEventliste::CloseOpenChanged() {
    if (!storeIsDatabase())
        return;
    const bool open = foundation::SystemOffen();
    filter_->setEnabled(open);
    restoreFilter_->setEnabled(open);
    // Cancelling makes sense only while a filter is running, so an open system alone does not
    // enable this button.
    cancelFilter_->setEnabled(open && eventFile()->Filtering());
    enablePrintButton();
    EnabledEInzelPrBtn();
}

void TfrmEventliste::prepareContextMenu(std::uint8_t kind) {
    const bool usable = kind != 0 && foundation::SystemOffen();
    // The entry to print is taken from the active table, so the command is offered only when the
    // menu belongs to that table. Kind 0 disables all three commands.
    menuPrint_->setEnabled(usable && kind == currentKind_ && activeHandle() >= 0 && !printing_);
    menuFilter_->setEnabled(usable && storeIsDatabase());
    menuRestore_->setEnabled(usable && storeIsDatabase());
}

void TfrmEventliste::CloseDeviceDLGClick() {
    close();
}

void TfrmEventliste::btnRestoreFilterClick() {
    auto& services = eventLogServices();
    // isClosing may be unset, so it is tested before the call. While the program closes, the store
    // is not made to load its unfiltered view again.
    if (services.isClosing && services.isClosing())
        return;
    if (tEventFile* store = eventFile())
        store->resetFilter();
}

void TfrmEventliste::btnCancelFilterClick() {
    // Stops the load only; resetFilter is not called here.
    if (tEventFile* store = eventFile())
        store->CancelLoading();
}

void TfrmEventliste::btnFilterClick() {
    tEventFile* store = eventFile();
    if (!store)
        return;
    // A load still running is stopped before the dialog opens, and this holds even if the user
    // then cancels the dialog.
    store->CancelLoading();
    const auto& services = eventLogServices();
    const QString selection = foundation::settings::programmPfad() + QStringLiteral("selchannels.txt");
    QStringList all;
    QStringList chosen;
    if (services.isQuellis) {
        chosen = readSelectedChannels(selection);
        store->LadeAlleChannelsAusEventsDB(all);
    }
    std::optional<EventView> view;
    {
        TfrmDbFilter dialog(services.isQuellis, services.isDunmore, this);
        if (services.isQuellis) {
            // The dialog receives pointers, so both lists are declared outside its block and
            // outlive it. Changes it makes to chosen are seen below, in the filter values and in
            // the file.
            dialog.SetAllChannels(&all);
            dialog.SetSelectedChannels(&chosen);
        }
        if (dialog.exec() == QDialog::Accepted) {
            FilterDialogValues values;
            values.filterType = dialog.filterType();
            values.first = foundation::dialogs::dateTimeOfValue(dialog.getFirstDate());
            values.last = foundation::dialogs::dateTimeOfValue(dialog.getLastDate());
            values.withUnacknowledged = dialog.GetWithUnQuitedEvents();
            values.prefix = dialog.getChannel();
            values.chosen = chosen;
            values.isQuellis = services.isQuellis;
            values.isDunmore = services.isDunmore;
            view = viewFromDialog(values);
        }
    }  // the dialog stores its settings, after OK and cancel alike
    // After a cancelled dialog view is empty and Filter is not called. The dialog is already
    // destroyed here, so its settings are stored before the store starts to filter.
    if (view)
        store->Filter(view->from, view->to, view->channel, view->withUnacknowledged);
    // Also runs after a cancel, so the file then gets whatever chosen holds at that point.
    if (services.isQuellis)
        writeSelectedChannels(selection, chosen);
}

void TfrmEventliste::TableDoubleClick() {
    if (!foundation::settings::cachedSettings().logTimeouts.load())
        return;
    if (currentKind_ != kLimitViolation && currentKind_ != kSensorBreak)
        return;
    const std::int32_t handle = activeHandle();
    tEventFile* store = eventFile();
    if (handle < 0 || !store)
        return;
    // The fields are copied while the list is locked, because the record pointer may not be used
    // after the unlock. From there on record is only compared with null, to tell a missing event
    // from one whose values are empty.
    store->LockList();
    const EventRecord* record = store->getItemByHandle(handle);
    const QString channel = record ? record->channel() : QString();
    const std::int32_t from = record ? record->time() : 0;
    const std::int32_t to = record ? record->get(field::EndTime) : 0;
    store->UnlockList();
    if (!record)
        return;
    // Called without the list lock, so the diagram can take its time or read the store itself. If
    // no such service is set, the double click does nothing.
    if (const auto& show = eventLogServices().showDiaWithGXXMXX)
        show(channel, from, to);
}

void TfrmEventliste::closeEvent(QCloseEvent* event) {
    if (printing_) {
        // Ignoring the event keeps the window, and with it the members the printout still uses,
        // alive. The flag asks the printout to stop, and the posted message starts the wait that
        // closes the window later.
        cancelPrinting_ = true;
        target_.post(kWaitToCloseMessage);
        event->ignore();
        return;
    }
    event->accept();
}

}  // namespace events::eventlog
