/*
 * Runs the "Multi-Plot" dialog, in which a time range and a stretch of time per page give a page
 * count. ApplyDia takes the range from a diagram; each later edit of start or end passes through
 * linkRange, which keeps the two in order, and then SetzeAParts, which counts the pages anew. The
 * constructor fills the controls before it connects their signals, then checks the evaluation time
 * by hand. OKBtnClick hands the values on, first in memory and then to the ini file.
 */
#include "reports/print/ui/auto_auswertung_form.h"

#include "foundation/dialogs/dialog_texts.h"
#include "foundation/dialogs/help_topic.h"
#include "foundation/dialogs/message_box.h"
#include "foundation/settings/ini_document.h"
#include "foundation/text/ui/form_registry.h"
#include "foundation/time/rlm.h"
#include "foundation/time/time_scale.h"
#include "reports/print/auto_auswertung.h"
#include "reports/print/printer_settings.h"
#include "reports/print/services.h"
#include "reports/print/ui/defprn_form.h"
#include "reports/print/ui/form_parts.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <limits>

VRG_REGISTER_FORM("print", reports::print::TfrmAutoAuswertung)

namespace reports::print {
namespace {

// One above kInvalidTime, so that the marker for a missing time lies outside what the fields
// accept.
constexpr std::int32_t kFirstTime = foundation::time::kInvalidTime + 1;
constexpr std::int32_t kLastTime = std::numeric_limits<std::int32_t>::max();

// The time scale counts wall-clock seconds without time zone: shown as such (UTC, so that no
// daylight-saving gap hides an hour).
QDateTime toDateTime(std::int32_t secs) {
    // Filled by reference in the order month, second, minute, hour, year, day. All six have the
    // same type, so a swapped pair would still compile and give a wrong date.
    std::uint16_t month = 0, second = 0, minute = 0, hour = 0, year = 0, day = 0;
    foundation::time::rlm().ConvertSecsToDateTime(secs, month, second, minute, hour, year, day);
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC);
}

// The reverse of toDateTime, except that the day comes second here and last there. It takes the
// parts as shown, with no zone conversion of its own.
std::int32_t toSecs(const QDateTime& t) {
    return foundation::time::rlm().ConvertDateTimeToSecs(t.date().month(), t.date().day(), t.time().second(),
                                                         t.time().minute(), t.time().hour(), t.date().year());
}

QDateTimeEdit* timeEdit(const char* name) {
    auto* edit = new QDateTimeEdit;
    edit->setObjectName(QString::fromLatin1(name));
    // dateTime() then hands back UTC, the same spec that toDateTime builds, so a value makes the
    // round trip to seconds without a zone shift.
    edit->setTimeSpec(Qt::UTC);
    edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    edit->setDateTimeRange(toDateTime(kFirstTime), toDateTime(kLastTime));
    edit->setCalendarPopup(true);
    return edit;
}

}  // namespace

TfrmAutoAuswertung::TfrmAutoAuswertung(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAutoAuswertung"));
    setWindowTitle(QStringLiteral("Multi-Plot"));
    const AutoDocumentationSettings s = readAutoDocumentation();

    start_ = timeEdit("dtStart");
    end_ = timeEdit("dtEnd");
    evaluation_ = new QTimeEdit;
    evaluation_->setObjectName(QStringLiteral("teAuswertezeit"));
    evaluation_->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    evaluation_->setTimeRange(QTime(0, 0, 0), QTime(23, 59, 59));
    pages_ = new QSpinBox;
    pages_->setObjectName(QStringLiteral("seSeiten"));
    // A QSpinBox stops at 99 by default, which would cut larger counts short. The field stays at 0
    // until a diagram is set.
    pages_->setRange(0, std::numeric_limits<int>::max());
    pages_->setReadOnly(true);
    pages_->setButtonSymbols(QAbstractSpinBox::NoButtons);
    QPalette grey = pages_->palette();
    grey.setColor(QPalette::Base, palette().color(QPalette::Window));
    pages_->setPalette(grey);

    all_ = namedCheckBox("cbAlle", QStringLiteral("Alle (Y/t-) Diagramme"), s.all);
    preview_ = namedCheckBox("cbVorschau", QStringLiteral("Druckvorschau"), s.asPreview);
    overview_ = namedCheckBox("cbUebersicht", QStringLiteral("Mit Übersichtsdia"), s.withOverview);
    legend_ = namedCheckBox("cbLegende", QStringLiteral("Mit Legende"), s.withLegend);
    autoScale_ = namedCheckBox("cbAutoScale", QStringLiteral("Autoskalierung Y-Achsen"), s.autoYScale);
    printer_ = namedButton("btnEinstellung", QStringLiteral("Einstellung"));
    ok_ = namedButton("OKBtn", QStringLiteral("&Start"));
    ok_->setDefault(true);
    cancel_ = namedButton("CancelBtn", QStringLiteral("&Abbrechen"));
    help_ = namedButton("HelpBtn", QStringLiteral("&Hilfe"));

    auto* form = new QFormLayout;
    form->addRow(namedLabel("lblStart", QStringLiteral("Start der Auswertung:"), start_), start_);
    form->addRow(namedLabel("lblEnde", QStringLiteral("Ende der Auswertung:"), end_), end_);
    form->addRow(namedLabel("lblAuswertezeit", QStringLiteral("Auswertezeit:"), evaluation_), evaluation_);
    form->addRow(namedLabel("lblSeiten", QStringLiteral("Anzahl Druckseiten:"), pages_), pages_);
    auto* boxes = new QVBoxLayout;
    for (QCheckBox* box : {all_, preview_, overview_, legend_, autoScale_}) {
        boxes->addWidget(box);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(printer_);
    buttons->addStretch();
    for (QPushButton* b : {ok_, cancel_, help_}) {
        buttons->addWidget(b);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(boxes);
    layout->addLayout(buttons);

    // No signal is connected yet, so this does not reach showRefusal; the call after the
    // connections marks a stored value that is too short.
    setEvaluationTime(s.delta);
    linkRange();
    connect(start_, &QDateTimeEdit::dateTimeChanged, this, [this] {
        linkRange();
        SetzeAParts();
    });
    connect(end_, &QDateTimeEdit::dateTimeChanged, this, [this] {
        linkRange();
        SetzeAParts();
    });
    // A short stretch is marked but "&Start" stays enabled, hence the second test in OKBtnClick.
    // With a diagram set, evaluationPageCount is also called for a refused time such as 0 s.
    connect(evaluation_, &QTimeEdit::timeChanged, this, [this] {
        showRefusal(evaluationTime() < kMinEvaluationTime);
        SetzeAParts();
    });
    connect(printer_, &QPushButton::clicked, this, &TfrmAutoAuswertung::PrinterSetClick);
    connect(ok_, &QPushButton::clicked, this, &TfrmAutoAuswertung::OKBtnClick);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(help_, &QPushButton::clicked, this, [] { foundation::dialogs::ShowHelpTopic(kHelpContext); });
    showRefusal(evaluationTime() < kMinEvaluationTime);
    foundation::dialogs::attachFormTranslator(this, QStringLiteral("TfrmAutoAuswertung"));
}

// Each edit bounds the other: the start never after the end.
void TfrmAutoAuswertung::linkRange() {
    // A new bound can clamp the value and emit dateTimeChanged, whose slot calls linkRange again;
    // the blockers prevent that. The page count is therefore not renewed from here, and callers do
    // it afterwards.
    const QSignalBlocker quietStart(start_);
    const QSignalBlocker quietEnd(end_);
    start_->setMaximumDateTime(end_->dateTime());
    end_->setMinimumDateTime(start_->dateTime());
}

// Null is allowed: the times and the page count shown then stay as they are.
void TfrmAutoAuswertung::ApplyDia(const EvaluationDiagram* diagram) {
    diagram_ = diagram;
    if (diagram_) {
        // If the diagram leaves these unchanged, the two setters raise them to kFirstTime, the
        // earliest time a field can show.
        std::int32_t first = foundation::time::kInvalidTime;
        std::int32_t last = foundation::time::kInvalidTime;
        diagram_->getFirstAndLastTime(first, last);
        // Both bounds open first, so that neither value is clamped by the other's old one.
        start_->setMaximumDateTime(toDateTime(kLastTime));
        end_->setMinimumDateTime(toDateTime(kFirstTime));
        // The end goes first because each change already runs linkRange through its signal. With
        // 100 to 200 shown and 300 to 400 to come, a start set first would be cut back to the old
        // end, 200; with the end at 400 first, 300 fits.
        setEndTime(last);
        setStartTime(first);
        // Needed besides the signals: if both values equal the old ones, no signal comes and the
        // bounds opened above would stay open.
        linkRange();
    }
    SetzeAParts();
}

std::int32_t TfrmAutoAuswertung::startTime() const {
    return toSecs(start_->dateTime());
}

std::int32_t TfrmAutoAuswertung::endTime() const {
    return toSecs(end_->dateTime());
}

// The present bounds apply too: a start after the shown end is cut to it. To move the whole range
// later, set the end first; to move it earlier, the start.
void TfrmAutoAuswertung::setStartTime(std::int32_t secs) {
    start_->setDateTime(toDateTime(std::max(secs, kFirstTime)));
}

void TfrmAutoAuswertung::setEndTime(std::int32_t secs) {
    end_->setDateTime(toDateTime(std::max(secs, kFirstTime)));
}

// Whole seconds since midnight: 00:01:30 gives 90.
std::int32_t TfrmAutoAuswertung::evaluationTime() const {
    return evaluation_->time().msecsSinceStartOfDay() / 1000;
}

// Clamped because addSecs wraps at midnight: a full day would turn into 00:00:00, the very stretch
// that is refused. Negative values become 0, longer ones 23:59:59.
void TfrmAutoAuswertung::setEvaluationTime(std::int32_t secs) {
    evaluation_->setTime(QTime(0, 0).addSecs(std::clamp(secs, 0, foundation::time::kSecondsPerDay - 1)));
}

std::int32_t TfrmAutoAuswertung::pageCount() const {
    return pages_->value();
}

bool TfrmAutoAuswertung::evaluationTimeRefused() const {
    return refused_;
}

void TfrmAutoAuswertung::SetzeAParts() {
    if (diagram_) {
        pages_->setValue(evaluationPageCount(startTime(), endTime(), evaluationTime()));
    }
}

// Also takes the mark away again: the normal colours come from the dialog's palette, since the
// field's own may still be the red one.
void TfrmAutoAuswertung::showRefusal(bool refused) {
    refused_ = refused;
    QPalette p = evaluation_->palette();
    p.setColor(QPalette::Base, refused ? QColor(Qt::red) : palette().color(QPalette::Base));
    p.setColor(QPalette::Text, refused ? QColor(Qt::white) : palette().color(QPalette::Text));
    evaluation_->setPalette(p);
}

void TfrmAutoAuswertung::OKBtnClick() {
    if (evaluationTime() < kMinEvaluationTime) {
        showRefusal(true);
        QApplication::beep();
        evaluation_->setFocus();
        return;
    }
    // Handed over before the ini file is written, so a write error is reported but does not keep
    // the choices from taking effect; accept() follows in either case.
    auto settings = std::make_unique<tAutoAuswertung>();
    settings->startTime = startTime();
    settings->endTime = endTime();
    settings->evaluationTime = evaluationTime();
    settings->preview = preview_->isChecked();
    settings->pageCount = pageCount();
    settings->allDiagrams = all_->isChecked();
    settings->withOverview = overview_->isChecked();
    settings->withLegend = legend_->isChecked();
    settings->autoYScale = autoScale_->isChecked();
    setAutoAuswertung(std::move(settings));

    // Start, end and page count are left out: they belong to the diagram, and ApplyDia sets them
    // anew.
    AutoDocumentationSettings s;
    s.delta = evaluationTime();
    s.asPreview = preview_->isChecked();
    s.all = all_->isChecked();
    s.withOverview = overview_->isChecked();
    s.withLegend = legend_->isChecked();
    s.autoYScale = autoScale_->isChecked();
    try {
        writeAutoDocumentation(s);
    } catch (const foundation::settings::IniWriteError& e) {
        foundation::dialogs::ShowExceptionBox(e);
    }
    accept();
}

void TfrmAutoAuswertung::PrinterSetClick() {
    // The result of exec() is not needed, as TfrmDefprn stores its settings itself on every close.
    TfrmDefprn dialog(this);
    dialog.exec();
}

}  // namespace reports::print
