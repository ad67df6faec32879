/*
 * Lets the user pick source lines and one of three ways to set the averaging times, by interval
 * kind, by a list of intervals or by a moving window, and hands both to list::makeMeanLines. The
 * interval list lives outside the dialog in line::ListenAuswertung(); it is emptied on opening and
 * on closing, and the methods that change it in between call refillIntervals to bring the grid up
 * to date. A run leaves the dialog open, so several can follow one another. The interval kind,
 * individual length and window are stored on destruction.
 */
#include "measuring/ui/editors/mean_para.h"

#include "foundation/dialogs/help_topic.h"
#include "foundation/dialogs/message_box.h"
#include "foundation/dialogs/time_spin_edits.h"
#include "foundation/text/lang.h"
#include "foundation/text/ui/form_registry.h"
#include "foundation/text/ui/language_wizard.h"
#include "foundation/time/rlm.h"
#include "foundation/util/ansi.h"
#include "foundation/util/qja_file_stream.h"
#include "logger/setup/darudezo.h"
#include "measuring/line/dline.h"
#include "measuring/line/interval_list_file.h"
#include "measuring/list/derived_lines.h"
#include "measuring/list/multi_line.h"
#include "measuring/measuring_settings.h"
#include "measuring/services.h"
#include "measuring/ui/editors/editor_files.h"
#include "measuring/ui/editors/editor_widgets.h"
#include "measuring/ui/editors/interval_choice.h"
#include "measuring/ui/editors/source_line_list.h"
#include "measuring/ui/editors/zeitdaten.h"

#include <QApplication>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <exception>
#include <optional>

VRG_REGISTER_FORM("measuring", measuring::editors::TfrmMittelPara)

namespace measuring::editors {

namespace {

namespace dlg = foundation::dialogs;
using foundation::text::GetText;
using line::TDLine;

constexpr std::int32_t kIntervalHelp = 8080;
constexpr std::int32_t kMovingHelp = 8090;
// Interval lists and selection files share this folder kind, so choosing a file of one sort also
// moves the start folder of the other.
constexpr int kListFolderKind = 8;
const QString kListFilter = QStringLiteral("Zeitlistendatei RLM4 (*.MLS *.mls)");
const QString kSelectionFilter = QStringLiteral("Selectionslistendatei RLM4 (*.SLS *.sls)");

// One selection text per line; nothing when the file cannot be read.
std::optional<QStringList> readSelectionFile(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QStringList texts;
    // The piece behind the last line break counts too: a file of two texts, each ended by a break
    // as writeSelectionFile does, gives three texts, the last one empty.
    for (QByteArray line : file.readAll().split('\n')) {
        // The file is opened without text mode, so the carriage return of a Windows line end is
        // still there; files with bare line feeds are read as well.
        if (line.endsWith('\r'))
            line.chop(1);
        texts.append(foundation::util::fromAnsi(line));
    }
    return texts;
}

// A file that cannot be created is left alone.
void writeSelectionFile(const QString& fileName, const QStringList& texts) {
    try {
        foundation::util::TQJAFileStream stream(fileName, false, false);
        for (const QString& text : texts) {
            const QByteArray line = foundation::util::toAnsi(text) + "\r\n";
            stream.Write(line.constData(), line.size());
        }
        // Reached once all texts are written; an exception on the way leaves the stream
        // uncommitted.
        stream.Commit();
    } catch (const foundation::util::FileCreateError&) {
    }
}

}  // namespace

// Works on the program's own line list and measurement setup; the other constructor lets the
// caller supply them.
TfrmMittelPara::TfrmMittelPara(QWidget* parent)
    : TfrmMittelPara(parent, list::MultiLine(), logger::setup::MeasurementSetup()) {}

TfrmMittelPara::TfrmMittelPara(QWidget* parent, list::tMultiLine& lines, logger::setup::DArudezo& setup)
    : QDialog(parent), lineList_(lines), setup_(setup) {
    // The order counts: the translator looks controls up by object name, so they have to exist
    // before Loaded, and formCreate then fills in values and hides what is not offered.
    buildWindow();
    auto* wizard = new foundation::text::ui::TLanguageWizard(this, QStringLiteral("TfrmMittelPara"));
    wizard->Loaded();
    formCreate();
}

TfrmMittelPara::~TfrmMittelPara() {
    // `FormDestroy`
    try {
        // Runs however the dialog was closed, so the values are kept without OK too. The edits can
        // still be read here because Qt deletes child widgets after this body. Exceptions have to
        // be caught on the spot, as one leaving a destructor would end the program.
        writeMeanEditorSetting(
            {{static_cast<std::int16_t>(interval_->intervalType()), interval_->individualSeconds()},
             window_->seconds()});
    } catch (const std::exception&) {
        // A settings file that cannot be written keeps the old choice.
    }
    // Intervals that were not saved to a file end with the dialog.
    line::ListenAuswertung().clear();
}

// Creates, names, arranges and connects the controls, but leaves their values to formCreate.
// Widgets made without a parent get one from the layout or tab widget that takes them in, which
// also settles who deletes them.
void TfrmMittelPara::buildWindow() {
    setObjectName(QStringLiteral("frmMittelPara"));
    setWindowTitle(QStringLiteral("Parametereingabe Mittelwertberechnung"));
    setModal(true);

    lines_ = new SourceLineList(lineList_);
    lines_->setObjectName(QStringLiteral("LineList"));
    lines_->setMinimumSize(470, 160);
    loadSelection_ = namedButton("LadenBtn", QStringLiteral("&Laden"));
    saveSelection_ = namedButton("SpeichernBtn", QStringLiteral("&Speichern"));

    // Interval page
    intervalStart_ = namedTimeEdit("IntervalStart");
    interval_ = new IntervalChoice;
    interval_->setObjectName(QStringLiteral("IntervalChoice"));
    auto* intervalPage = new QWidget;
    intervalPage->setObjectName(QStringLiteral("IntervalPage"));
    auto* intervalLayout = new QFormLayout(intervalPage);
    intervalLayout->addRow(namedLabel("Label2", QStringLiteral("Startzeit:")), intervalStart_);
    intervalLayout->addRow(interval_);

    // List page
    intervals_ = new QTableWidget(1, 2);
    intervals_->setObjectName(QStringLiteral("ListGrid"));
    intervals_->setHorizontalHeaderLabels({QStringLiteral("Startzeit"), QStringLiteral("Endezeit")});
    // Cells are not edited in place; a change goes through editInterval and its own dialog, so the
    // grid stays a picture of the interval list.
    intervals_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    intervals_->setSelectionBehavior(QAbstractItemView::SelectRows);
    intervals_->setSelectionMode(QAbstractItemView::SingleSelection);
    intervals_->verticalHeader()->setVisible(false);
    intervals_->setColumnWidth(0, 150);
    intervals_->horizontalHeader()->setStretchLastSection(true);
    auto* clearList = namedButton("ListeLoeschenBtn", QStringLiteral("Liste löschen"));
    auto* loadList = namedButton("ListeLadenBtn", QStringLiteral("Liste laden"));
    auto* saveList = namedButton("ListeSpeichernBtn", QStringLiteral("Liste speichern"));
    auto* listPage = new QWidget;
    listPage->setObjectName(QStringLiteral("ListPage"));
    auto* listLayout = new QHBoxLayout(listPage);
    listLayout->addWidget(intervals_, 1);
    auto* listButtons = new QVBoxLayout;
    listButtons->addWidget(clearList);
    listButtons->addWidget(loadList);
    listButtons->addWidget(saveList);
    listButtons->addStretch();
    listLayout->addLayout(listButtons);

    // Moving page
    movingStart_ = namedTimeEdit("GleitendStart");
    movingEnd_ = namedTimeEdit("GleitendEnde");
    window_ = new HmsEdits(QStringLiteral("GE"));
    auto* movingPage = new QWidget;
    movingPage->setObjectName(QStringLiteral("MovingPage"));
    auto* movingLayout = new QFormLayout(movingPage);
    movingLayout->addRow(namedLabel("Label3", QStringLiteral("Startzeit:")), movingStart_);
    movingLayout->addRow(namedLabel("Label4", QStringLiteral("Endezeit:")), movingEnd_);
    movingLayout->addRow(namedLabel("Label5", QStringLiteral("Fenster:")), window_);

    pages_ = new QTabWidget;
    pages_->setObjectName(QStringLiteral("PageControl1"));
    // The order of the tabs has to match kIntervalPage, kListPage and kMovingPage, which are
    // compared with the current index to choose the help topic and the computation.
    pages_->addTab(intervalPage, QStringLiteral("&Interval"));
    pages_->addTab(listPage, QStringLiteral("&Listenvorgabe"));
    pages_->addTab(movingPage, QStringLiteral("&Gleitend"));

    run_ = namedButton("AusfuehrenBtn", QStringLiteral("&Ausführen"));
    ok_ = namedButton("OKBtn", QStringLiteral("&Ok"));
    // Enter therefore closes the dialog; a computation has to be started with its own button.
    ok_->setDefault(true);
    help_ = namedButton("HelpBtn", QStringLiteral("&Hilfe"));
    progress_ = new QProgressBar;
    progress_->setObjectName(QStringLiteral("ProgressBar1"));
    progress_->setRange(0, 100);
    progress_->setVisible(false);

    auto* selectionButtons = new QHBoxLayout;
    selectionButtons->addWidget(loadSelection_);
    selectionButtons->addWidget(saveSelection_);
    selectionButtons->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(run_);
    buttons->addWidget(ok_);
    buttons->addWidget(help_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(namedLabel("Label1", QStringLiteral("Mittelwertberechnung für:")));
    layout->addWidget(lines_, 1);
    layout->addLayout(selectionButtons);
    layout->addWidget(pages_);
    layout->addWidget(progress_);
    layout->addLayout(buttons);

    connect(run_, &QPushButton::clicked, this, [this] { AusfuehrenClick(); });
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    // The list page has no topic of its own and shares the one of the interval page.
    connect(help_, &QPushButton::clicked, this, [this] {
        dlg::ShowHelpTopic(pages_->currentIndex() == kMovingPage ? kMovingHelp : kIntervalHelp);
    });
    connect(loadSelection_, &QPushButton::clicked, this, [this] { LoadSelectionClick(); });
    connect(saveSelection_, &QPushButton::clicked, this, [this] { SaveSelectionClick(); });
    connect(clearList, &QPushButton::clicked, this, [this] { ClearListClick(); });
    connect(loadList, &QPushButton::clicked, this, [this] { LoadListClick(); });
    connect(saveList, &QPushButton::clicked, this, [this] { SaveListClick(); });
    connect(intervals_, &QTableWidget::cellDoubleClicked, this, [this](int row) { editInterval(row); });
    connect(intervals_, &QTableWidget::cellActivated, this, [this](int row) { editInterval(row); });
    auto* remove = new QShortcut(QKeySequence(Qt::Key_Delete), intervals_);
    // Delete acts on intervals only while the grid itself has the focus, which leaves the key to
    // the time and number edits on the other pages.
    remove->setContext(Qt::WidgetShortcut);
    connect(remove, &QShortcut::activated, this, [this] { deleteInterval(intervals_->currentRow()); });
}

// Brings in the stored choices, fills the line list and starts with an empty interval list. The
// widgets have to be complete, so it runs last in the constructor.
void TfrmMittelPara::formCreate() {
    const MeanEditorSetting stored = readMeanEditorSetting();
    interval_->setIndividualSeconds(stored.interval.individualSeconds);
    window_->setSeconds(stored.windowSeconds);
    interval_->setIntervalType(stored.interval.type);
    // The callback supplies the start and end times from a source line. The refill after a run
    // passes no callback, so times the user has entered since then are not reset by this dialog.
    lines_->refill([this](TDLine& first) { takeDefaultsFrom(first); });
    lines_->selectOnly(0);
    // Without a source line there is nothing to average and no selection to save.
    const bool hasRows = lines_->topLevelItemCount() > 0;
    run_->setEnabled(hasRows);
    saveSelection_->setEnabled(hasRows);
    // Emptied before the grid is filled, so that it opens with just its blank row, whatever the
    // list held before.
    line::ListenAuswertung().clear();
    refillIntervals();
    // Hiding the tab keeps its index, so the moving page stays at its place; removing the tab
    // would shift the pages behind it away from their constants.
    if (!services().options.isHalvorSpec) {
        pages_->setTabVisible(kListPage, false);
        loadSelection_->setVisible(false);
        saveSelection_->setVisible(false);
    }
    pages_->setCurrentIndex(kIntervalPage);
}

// Data points are counted from 1, so the number of points is at the same time the index of the
// last one. A line with 500 points spans getDatenTime(1) to getDatenTime(500).
void TfrmMittelPara::takeDefaultsFrom(const TDLine& first) {
    const std::int32_t firstTime = first.getDatenTime(1);
    intervalStart_->setValue(firstTime);
    movingStart_->setValue(firstTime);
    movingEnd_->setValue(first.getDatenTime(first.getAnzahl()));
}

// Calls have to come in pairs, true and then false: Qt keeps override cursors on a stack, and one
// set without being restored would leave the wait cursor showing.
void TfrmMittelPara::setBusy(bool busy) {
    for (QWidget* w : {static_cast<QWidget*>(ok_), static_cast<QWidget*>(run_), static_cast<QWidget*>(help_),
                       static_cast<QWidget*>(lines_), static_cast<QWidget*>(pages_)}) {
        w->setEnabled(!busy);
    }
    // Set back at both ends, so the next run does not begin with the final value of the previous
    // one.
    progress_->setValue(0);
    progress_->setVisible(busy);
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

// Collects the parameters of the visible page, runs the computation on the selected lines and then
// rebuilds the line list. The inner block limits the busy state to the computation, so the
// controls are usable again before the list is refilled.
void TfrmMittelPara::AusfuehrenClick() {
    // Ends the busy state through its destructor, so the controls and the cursor come back even
    // when the computation throws.
    struct BusyScope {
        TfrmMittelPara& dialog;
        explicit BusyScope(TfrmMittelPara& d) : dialog(d) { dialog.setBusy(true); }
        ~BusyScope() { dialog.setBusy(false); }
    };
    // Read before the rows are rebuilt, so that the same row number can be selected again
    // afterwards.
    const int remembered = lines_->currentRowIndex();
    {
        BusyScope busy(*this);
        const int page = pages_->currentIndex();
        // A reference to parameters that outlast the run. A page writes just its own fields, so
        // those of the other pages keep the values of earlier runs; the mode tells the computation
        // which way was chosen.
        line::MeanParameters& p = line::Halvorparameter();
        QString name;
        // Also the mode of the interval page, whose branch below does not set it again.
        std::uint8_t mode = line::kMeanIntervals;
        if (page == kListPage) {
            mode = line::kMeanList;
            name = GetText(1262, QStringLiteral("StResListe"));
        } else if (page == kMovingPage) {
            mode = line::kMeanMoving;
            p.movingStart = movingStart_->Value();
            p.movingEnd = movingEnd_->Value();
            p.movingWindow = window_->seconds();
            name = GetText(1263, QStringLiteral("StResGleitend"));
        } else {
            p.intervalStart = intervalStart_->Value();
            // Type and length go together: a week gives 1 and 604799, a month gives 2 and 0, and
            // an individual length of 1 h 30 min gives 3 and 5400.
            p.intervalType = static_cast<std::uint8_t>(interval_->intervalType());
            p.intervalLength = interval_->intervalLength();
            name = GetText(1261, QStringLiteral("StResInterval"));
        }
        const std::vector<TDLine*> sources = lines_->selectedLines();
        // Kept as a handle and not as a pointer, because the line may be gone by the time
        // currentLine looks for it. An empty selection leaves the earlier handle in place.
        if (!sources.empty())
            lastSourceHandle_ = sources.back()->identity().LineHandle.load();
        list::makeMeanLines({setup_, lineList_}, sources, mode, p, line::ListenAuswertung(), name,
                            [this](int percent) { progress_->setValue(percent); });
    }
    // Comes before the refill, so that the rows are built from what remains in the line list.
    list::dropUnusableLines(lineList_);
    lines_->refill();
    lines_->selectOnly(remembered);
}

// Prefers the last source of the previous run and falls back to the first row when its handle is
// not found. The result may be null, for which callers have to check.
TDLine* TfrmMittelPara::currentLine() const {
    if (TDLine* last = lineList_.FindALineByHandle(lastSourceHandle_))
        return last;
    return lines_->lineAt(0);
}

void TfrmMittelPara::refillIntervals() {
    const line::IntervalList& list = line::ListenAuswertung();
    // One row more than there are intervals: the blank last row is where a new one is entered, so
    // three intervals give four rows.
    intervals_->setRowCount(static_cast<int>(list.size()) + 1);
    foundation::time::TRlm& rlm = foundation::time::rlm();
    for (int r = 0; r < intervals_->rowCount(); ++r) {
        const bool listed = r < static_cast<int>(list.size());
        // The blank row gets a pair of zeros that is not shown, as both texts below depend on
        // listed.
        const auto& [start, end] =
            listed ? list[static_cast<std::size_t>(r)] : std::pair<std::int32_t, std::int32_t>{};
        intervals_->setItem(r, 0, new QTableWidgetItem(listed ? rlm.ReturnDateTimeString(start) : QString()));
        intervals_->setItem(r, 1, new QTableWidgetItem(listed ? rlm.ReturnDateTimeString(end) : QString()));
    }
}

// Gives the times the edit dialog starts with. A listed row proposes its own times. The blank row
// continues from the last interval with the same length: after 1000 to 1600 it proposes 1600 to
// 2200. With an empty list the whole time span of the current line is proposed, or zeros when
// there is no line.
std::pair<std::int32_t, std::int32_t> TfrmMittelPara::proposedInterval(int row) const {
    const line::IntervalList& list = line::ListenAuswertung();
    if (row >= 0 && row < static_cast<int>(list.size()))
        return list[static_cast<std::size_t>(row)];
    if (!list.empty()) {
        const auto& [start, end] = list.back();
        return {end, end + (end - start)};
    }
    const TDLine* line = currentLine();
    if (line == nullptr)
        return {0, 0};
    return {line->getDatenTime(1), line->getDatenTime(line->getAnzahl())};
}

// Changes the interval of a listed row or, from the blank row, adds one. Nothing is altered until
// the dialog is accepted, and a new interval goes to the end of the list without being sorted in
// by time.
void TfrmMittelPara::editInterval(int row) {
    if (row < 0)
        return;
    const auto [start, end] = proposedInterval(row);
    TfrmZeitdaten times(this);
    times.setStart(start);
    times.SetEnde(end);
    if (times.exec() != QDialog::Accepted)
        return;
    line::IntervalList& list = line::ListenAuswertung();
    const std::pair<std::int32_t, std::int32_t> chosen{times.getStart(), times.getEnde()};
    // The blank row's number equals the size of the list, so it fails this test and leads to the
    // append.
    if (row < static_cast<int>(list.size()))
        list[static_cast<std::size_t>(row)] = chosen;
    else
        list.push_back(chosen);
    refillIntervals();
}

void TfrmMittelPara::deleteInterval(int row) {
    line::IntervalList& list = line::ListenAuswertung();
    // Turns away the blank row, which has no entry behind it, and the -1 that currentRow gives
    // when no cell is current.
    if (row < 0 || row >= static_cast<int>(list.size()))
        return;
    list.erase(list.begin() + row);
    refillIntervals();
}

void TfrmMittelPara::ClearListClick() {
    line::ListenAuswertung().clear();
    refillIntervals();
}

void TfrmMittelPara::LoadListClick() {
    // The empty last field is the start folder, which chooseFile fills in from the folder kind.
    const QString file = chooseFile(this, {false, kListFilter, QStringLiteral("MLS"), kListFolderKind, {}});
    if (file.isEmpty())
        return;
    line::loadIntervalList(file, line::ListenAuswertung());
    refillIntervals();
}

void TfrmMittelPara::SaveListClick() {
    // With nothing to save the user is not asked for a file, so no empty file comes about.
    if (line::ListenAuswertung().empty())
        return;
    const QString file = chooseFile(this, {true, kListFilter, QStringLiteral("MLS"), kListFolderKind, {}});
    if (file.isEmpty())
        return;
    try {
        line::saveIntervalList(file, line::ListenAuswertung());
    } catch (const foundation::util::FileCreateError& error) {
        // Failure to create the file is shown to the user here, whereas writeSelectionFile passes
        // over it in silence.
        dlg::ShowExceptionBox(error);
    }
}

void TfrmMittelPara::LoadSelectionClick() {
    const QString file =
        chooseFile(this, {false, kSelectionFilter, QStringLiteral("SLS"), kListFolderKind, {}});
    if (file.isEmpty())
        return;
    // A file that cannot be read leaves the present selection untouched, while a readable but
    // empty one still goes to selectTexts.
    if (const auto texts = readSelectionFile(file))
        lines_->selectTexts(*texts);
}

void TfrmMittelPara::SaveSelectionClick() {
    const QString file =
        chooseFile(this, {true, kSelectionFilter, QStringLiteral("SLS"), kListFolderKind, {}});
    // Saves the texts of the selected rows and not handles or row numbers, so loading has to find
    // the lines again by their text.
    if (!file.isEmpty())
        writeSelectionFile(file, lines_->selectedTexts());
}

}  // namespace measuring::editors
