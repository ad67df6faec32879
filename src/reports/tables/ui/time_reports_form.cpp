/*
 * Lets the user pick a day, month or year and writes the matching start date into a definition
 * owned by the caller. The controls are filled first with today, then with the stored choice, and
 * only then are their change signals connected. SetMrc() binds the definition, turns to the page
 * for its type and sets a date at once; from then on each change goes through takeStartDate(). The
 * buttons only end the dialog, and the destructor stores the choices of all three pages.
 */
#include "reports/tables/ui/time_reports_form.h"

#include "foundation/dialogs/date_time_picker.h"
#include "foundation/settings/ini_document.h"
#include "foundation/text/ui/language_wizard.h"
#include "foundation/time/markers.h"
#include "foundation/time/time_scale.h"
#include "reports/tables/report_definition.h"
#include "reports/tables/report_settings.h"
#include "reports/tables/report_table.h"

#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace reports::tables::ui {

namespace {

// Both ends are included, giving 211 entries. A year outside them cannot be chosen, and a stored
// one is passed over.
constexpr int kFirstListYear = 1990;
constexpr int kLastListYear = 2200;

// Each entry carries its year as number data beside the text, so selecting and reading need no
// parsing: 1990 is index 0, 2024 is index 34.
QComboBox* yearCombo(QWidget* parent, const QString& name) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    for (int y = kFirstListYear; y <= kLastListYear; ++y)
        box->addItem(QString::number(y), y);
    return box;
}

// A value not in the list leaves the selection as it was, so an unusable stored number falls back
// to today's.
void selectNumber(QComboBox* box, int value) {
    const int index = box->findData(value);
    if (index >= 0)
        box->setCurrentIndex(index);
}

QWidget* timeReportPage(QWidget* parent, const QString& name) {
    auto* page = new QWidget(parent);
    page->setObjectName(name);
    return page;
}

}  // namespace

TTimeReportsForm::TTimeReportsForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TimeReportsForm"));
    setWindowTitle(QStringLiteral("Zeit für den Bericht auswählen..."));
    auto* layout = new QVBoxLayout(this);
    pages_ = new QStackedWidget(this);
    pages_->setObjectName(QStringLiteral("Notebook1"));
    layout->addWidget(pages_);

    // The pages are added in the order day, month, year, because SetMrc() uses the report type as
    // the page index.
    QWidget* dayPage = timeReportPage(pages_, QStringLiteral("pgDay"));
    auto* dayForm = new QFormLayout(dayPage);
    day_ = new foundation::dialogs::TVNDateTimePicker(dayPage);
    day_->setObjectName(QStringLiteral("dtpday"));
    auto* dayLabel = new QLabel(QStringLiteral("Tag auswählen:"), dayPage);
    dayLabel->setObjectName(QStringLiteral("lblDay"));
    dayForm->addRow(dayLabel, day_);
    pages_->addWidget(dayPage);

    QWidget* monthPage = timeReportPage(pages_, QStringLiteral("pgMonth"));
    auto* monthForm = new QFormLayout(monthPage);
    monthYear_ = yearCombo(monthPage, QStringLiteral("dtpMonthy"));
    month_ = new QComboBox(monthPage);
    month_->setObjectName(QStringLiteral("dtpMonthm"));
    for (int m = 1; m <= 12; ++m)
        month_->addItem(QString::number(m), m);
    auto* monthYearLabel = new QLabel(QStringLiteral("Jahr"), monthPage);
    monthYearLabel->setObjectName(QStringLiteral("lblMonthYear"));
    auto* monthLabel = new QLabel(QStringLiteral("Monat:"), monthPage);
    monthLabel->setObjectName(QStringLiteral("lblMonth"));
    monthForm->addRow(monthYearLabel, monthYear_);
    monthForm->addRow(monthLabel, month_);
    pages_->addWidget(monthPage);

    QWidget* yearPage = timeReportPage(pages_, QStringLiteral("pgYear"));
    auto* yearForm = new QFormLayout(yearPage);
    year_ = yearCombo(yearPage, QStringLiteral("dtpYear"));
    auto* yearLabel = new QLabel(QStringLiteral("Jahr:"), yearPage);
    yearLabel->setObjectName(QStringLiteral("lblYear"));
    yearForm->addRow(yearLabel, year_);
    pages_->addWidget(yearPage);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    run_ = new QPushButton(QStringLiteral("Ausführen"), this);
    run_->setObjectName(QStringLiteral("btnRun"));
    run_->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(run_);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // Accepting copies nothing, since the definition already holds the date of the last change.
    connect(run_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Today first; the kept choices replace it where they hold a value.
    filling_ = true;
    const QDate today = QDate::currentDate();
    // The picker takes a date as days since 30 December 1899, so 1 January 2000 is 36526.
    day_->SetDate(static_cast<double>(QDate(1899, 12, 30).daysTo(today)));
    selectNumber(monthYear_, today.year());
    selectNumber(month_, today.month());
    selectNumber(year_, today.year());
    readSettings();
    filling_ = false;

    // Connected after the filling, so the presets trigger nothing. Later changes have no effect
    // either until a definition is bound.
    connect(day_, &QDateTimeEdit::dateTimeChanged, this, [this] { takeStartDate(); });
    for (QComboBox* box : {monthYear_, month_, year_})
        connect(box, &QComboBox::currentIndexChanged, this, [this] { takeStartDate(); });

    auto* wizard = new foundation::text::ui::TLanguageWizard(this, QStringLiteral("TTimeReportsForm"));
    wizard->Loaded();
}

// Runs after a cancel as well, so the choice is remembered either way. The write error is caught
// because it must not leave a destructor.
TTimeReportsForm::~TTimeReportsForm() {
    try {
        writeSettings();
    } catch (const foundation::settings::IniWriteError&) {
        // The choice is not remembered.
    }
}

// Each value is checked on its own against its "nothing stored" marker, one for the day and
// another for the whole numbers, so a missing month does not discard a stored year.
void TTimeReportsForm::readSettings() {
    const TimeReportChoice stored = readTimeReportChoice();
    if (stored.day != foundation::time::kNoValue)
        day_->SetDate(stored.day);
    const auto selectYearOrMonth = [](std::int32_t value, QComboBox* box) {
        if (value != foundation::time::kInvalidTime)
            selectNumber(box, value);
    };
    selectYearOrMonth(stored.monthYear, monthYear_);
    selectYearOrMonth(stored.month, month_);
    selectYearOrMonth(stored.year, year_);
}

// Stores the controls of every page, not just the visible one, so choices for the other report
// types are kept as well.
void TTimeReportsForm::writeSettings() const {
    writeTimeReportChoice(day_->DateTime(), monthYear_->currentText(), month_->currentText(),
                          year_->currentText());
}

// The definition must stay alive while the form can still change it; nullptr unbinds it.
void TTimeReportsForm::SetMrc(TSelbrookReportClass* definition) {
    definition_ = definition;
    if (definition_ == nullptr)
        return;
    // A type above the year report is held to the last page, which matches the default branch of
    // takeStartDate().
    pages_->setCurrentIndex(std::min<int>(definition_->ReportTyp(), kYearReport));
    // Sets the date right away, so running the report without touching a control still has a start
    // date.
    takeStartDate();
}

// Reads only the controls of the definition's type. A month starts on its first day and a year on
// 1 January: March 2024 becomes reportDateValue(2024, 3, 1), the year 2024 becomes
// reportDateValue(2024, 1, 1).
void TTimeReportsForm::takeStartDate() {
    if (filling_ || definition_ == nullptr)
        return;
    switch (definition_->ReportTyp()) {
        case kDayReport:
            definition_->SetStartDate(day_->Date());
            break;
        case kMonthReport:
            definition_->SetStartDate(
                reportDateValue(monthYear_->currentData().toInt(), month_->currentData().toInt(), 1));
            break;
        default:
            definition_->SetStartDate(reportDateValue(year_->currentData().toInt(), 1, 1));
            break;
    }
}

}  // namespace reports::tables::ui
