/*
 * Turns the selected lines into sum lines over a chosen time range and interval. Construction
 * builds the widgets, hands them to the language wizard, then loads the stored interval choice and
 * fills the line list, whose first row supplies the start and end times. Each run copies the
 * fields into the shared sum parameters, makes the sum lines, drops the unusable ones and refills
 * the list. The interval choice is written back when the dialog is destroyed.
 */
#include "measuring/ui/editors/sum_para.h"

#include "foundation/dialogs/help_topic.h"
#include "foundation/dialogs/time_spin_edits.h"
#include "foundation/text/ui/form_registry.h"
#include "foundation/text/ui/language_wizard.h"
#include "logger/setup/darudezo.h"
#include "measuring/line/dline.h"
#include "measuring/line/sum_mean.h"
#include "measuring/list/derived_lines.h"
#include "measuring/list/multi_line.h"
#include "measuring/measuring_settings.h"
#include "measuring/ui/editors/editor_widgets.h"
#include "measuring/ui/editors/interval_choice.h"
#include "measuring/ui/editors/source_line_list.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

VRG_REGISTER_FORM("measuring", measuring::editors::TfrmSummePara)

namespace measuring::editors {

namespace {

namespace dlg = foundation::dialogs;
using line::TDLine;

constexpr std::int32_t kSumHelp = 8100;

}  // namespace

TfrmSummePara::TfrmSummePara(QWidget* parent)
    : TfrmSummePara(parent, list::MultiLine(), logger::setup::MeasurementSetup()) {}

TfrmSummePara::TfrmSummePara(QWidget* parent, list::tMultiLine& lines, logger::setup::DArudezo& setup)
    : QDialog(parent), lineList_(lines), setup_(setup) {
    // The order matters: formCreate dereferences the widgets that buildWindow creates. The wizard
    // is a child of the dialog, so Qt deletes it along with the window.
    buildWindow();
    auto* wizard = new foundation::text::ui::TLanguageWizard(this, QStringLiteral("TfrmSummePara"));
    wizard->Loaded();
    formCreate();
}

TfrmSummePara::~TfrmSummePara() {
    // `FormDestroy`
    try {
        // The child widgets still exist here, because QWidget deletes them only in its own
        // destructor, after this body. The write happens however the dialog was closed. An
        // exception leaving a destructor would end the program, hence the catch.
        writeSumInterval({static_cast<std::int16_t>(interval_->intervalType()), interval_->individualSeconds()});
    } catch (const std::exception&) {
        // A settings file that cannot be written keeps the old choice.
    }
}

void TfrmSummePara::buildWindow() {
    setObjectName(QStringLiteral("frmSummePara"));
    setWindowTitle(QStringLiteral("Parametereingabe Summenfunktion"));
    setModal(true);

    // The widgets are made without a parent; installing the layouts on the dialog below gives them
    // one, and with it their owner.
    lines_ = new SourceLineList(lineList_);
    lines_->setObjectName(QStringLiteral("LineList"));
    lines_->setMinimumSize(470, 160);
    start_ = namedTimeEdit("StartZeit");
    end_ = namedTimeEdit("EndeZeit");
    interval_ = new IntervalChoice;
    interval_->setObjectName(QStringLiteral("IntervalChoice"));

    run_ = new QPushButton(QStringLiteral("&Ausführen"));
    run_->setObjectName(QStringLiteral("AusfuehrenBtn"));
    // Push buttons in a QDialog are auto-default unless told otherwise. With this off, Enter goes
    // to OK even while this button has the focus.
    run_->setAutoDefault(false);
    auto* ok = new QPushButton(QStringLiteral("&OK"));
    ok->setObjectName(QStringLiteral("OKBtn"));
    ok->setDefault(true);
    auto* help = new QPushButton(QStringLiteral("&Hilfe"));
    help->setObjectName(QStringLiteral("HelpBtn"));
    help->setAutoDefault(false);
    progress_ = new QProgressBar;
    progress_->setObjectName(QStringLiteral("ProgressBar1"));
    progress_->setRange(0, 100);
    progress_->setVisible(false);

    auto* times = new QFormLayout;
    times->addRow(namedLabel("Label2", QStringLiteral("Startzeit:")), start_);
    times->addRow(namedLabel("Label3", QStringLiteral("Endezeit:")), end_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(run_);
    buttons->addWidget(ok);
    buttons->addWidget(help);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(namedLabel("Label1", QStringLiteral("Summefunktion berechnen für:")));
    layout->addWidget(lines_, 1);
    layout->addLayout(times);
    layout->addWidget(interval_);
    layout->addLayout(buttons);
    layout->addWidget(progress_);

    connect(run_, &QPushButton::clicked, this, [this] { AusfuehrenClick(); });
    // OK only closes the dialog; sum lines are made by the run button alone, which can be pressed
    // several times before that.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(help, &QPushButton::clicked, this, [] { dlg::ShowHelpTopic(kSumHelp); });
}

void TfrmSummePara::formCreate() {
    const IntervalChoiceSetting stored = readSumInterval();
    interval_->setIndividualSeconds(stored.individualSeconds);
    interval_->setIntervalType(stored.type);
    // The callback runs only if there is a first row, so an empty list leaves the time fields as
    // they are. Values are counted from 1, which makes getAnzahl() the number of the last one.
    lines_->refill([this](TDLine& first) {
        start_->setValue(first.getDatenTime(1));
        end_->setValue(first.getDatenTime(first.getAnzahl()));
    });
    lines_->selectOnly(0);
    run_->setEnabled(lines_->topLevelItemCount() > 0);
}

void TfrmSummePara::AusfuehrenClick() {
    // Read before the run, because refilling the list rebuilds the rows and loses the current one.
    const int remembered = lines_->currentRowIndex();
    progress_->setValue(0);
    progress_->setVisible(true);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Undoes the wait cursor and hides the bar on every way out, including an exception while the
    // lines are made. Override cursors are stacked in Qt, so each set needs exactly one restore.
    struct Restore {
        QProgressBar* bar;
        ~Restore() {
            QApplication::restoreOverrideCursor();
            bar->setVisible(false);
        }
    } restore{progress_};

    // A reference, not a copy: the values set here stay in the program-wide parameters after the
    // run.
    line::SumParameters& p = line::Summenparameter();
    p.start = start_->Value();
    p.end = end_->Value();
    p.type = static_cast<std::uint8_t>(interval_->intervalType());
    p.interval = interval_->intervalLength();
    list::makeSumLines({setup_, lineList_}, lines_->selectedLines(), p,
                       [this](int percent) { progress_->setValue(percent); });
    list::dropUnusableLines(lineList_);
    // Refilled without a callback, so the time range the user entered survives the run.
    lines_->refill();
    lines_->selectOnly(remembered);
}

}  // namespace measuring::editors
