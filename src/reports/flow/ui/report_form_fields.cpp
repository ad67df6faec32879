// TfrmReportForm: the report kind, the line check list, the header from the first line, the line's
// dates and formulas, the period controls, the formula, picture and address fields.
#include "reports/flow/ui/report_form.h"

#include "foundation/dialogs/date_time_picker.h"
#include "foundation/text/lang.h"
#include "foundation/time/rlm.h"
#include "foundation/util/ansi.h"
#include "logger/images/ixon200.h"
#include "logger/tables/systemtabelle.h"
#include "measuring/line/line_view.h"
#include "reports/tables/report_lines.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

namespace reports::flow::ui {
namespace {

namespace fd = foundation::dialogs;
namespace ft = foundation::time;

// This mask selects which text getErstelletext builds for a line, and DlineAbhaengigkeiten puts
// that text into the formulas as the variable name.
constexpr std::int32_t kVarTabNameMask = 0x40;
constexpr int kDescriptionLength = 40;
// Each template holds "%?%" where the line's name goes. With a line named h the second one becomes
// "2.8*0.7*10*h^(3/2);". DlineAbhaengigkeiten replaces at the found position without checking it,
// so a new template must contain the placeholder too.
const char* const kFormulaTemplates[] = {"%?%;", "2.8*0.7*10*%?%^(3/2);"};

std::int32_t handleOf(const QListWidgetItem* item) {
    return item->data(Qt::UserRole).toInt();
}

// A description field of a device image: 40 characters without the blanks around them.
QString imageText(const QByteArray& bytes) {
    return foundation::util::fromAnsi(bytes).left(kDescriptionLength).trimmed();
}

double valueOfSecs(std::int32_t secs) {
    return ft::rlm().ConvertSecsToDateTimeValue(secs);
}

}  // namespace

// ---- the report kind

void TfrmReportForm::RadioGroup2Click(int kind) {
    if (mrc_ == nullptr) {
        return;
    }
    // The kind is stored before getIsSummenReport is asked below, because that answer has to
    // belong to the new kind and not to the one just left.
    mrc_->SetSummenreport(static_cast<std::uint8_t>(kind));
    applyKindLayout(kind);
    if (mrc_->getIsSummenReport()) {
        // Without this flag each box that setAllChecks clears would reach lineStateChanged as a
        // user's click and delete its line from the definition, leaving keepOnlyFirstLine nothing
        // to keep.
        FillingChecks = true;
        setAllChecks(false);
        keepOnlyFirstLine();
        FillingChecks = false;
    }
    enableForwardByLines();
}

// A sum report names its measuring point and location; a standard report has a title instead.
void TfrmReportForm::applyKindLayout(int kind) {
    const bool sum = kind != tables::kStandardReport;
    kopf2Label_->setText(sum ? foundation::text::GetText(0, QStringLiteral("StResReportLocationLabel"))
                             : foundation::text::GetText(0, QStringLiteral("StResReportTitleLabel")));
    kopf1Label_->setVisible(sum);
    kopf1_->setVisible(sum);
    formulaGroup_->setVisible(kind == tables::kVolumeFlowReport);
}

// Only the definition's first line stays, checked (FillingChecks is set by the caller).
void TfrmReportForm::keepOnlyFirstLine() {
    // A copy, since deleteKanal changes the definition's own list during the loop. With handles 7,
    // 3, 9 the loop deletes 3 and 9 and the box of 7 is checked. The caller has cleared the boxes
    // before.
    const std::vector<std::int32_t> handles = mrc_->Kanaele();
    for (std::size_t i = 1; i < handles.size(); ++i) {
        mrc_->deleteKanal(handles[i]);
    }
    if (!handles.empty()) {
        if (const int row = rowOfHandle(handles.front()); row >= 0) {
            lineList_->item(row)->setCheckState(Qt::Checked);
        }
    }
}

// ---- the line check list

void TfrmReportForm::lineStateChanged(QListWidgetItem* item) {
    // Besides the missing definition this stops re-entry: the setCheckState calls further down
    // change items themselves and must not be handled as new clicks.
    if (FillingChecks || mrc_ == nullptr) {
        return;
    }
    FillingChecks = true;
    const std::int32_t handle = handleOf(item);
    const bool checked = item->checkState() == Qt::Checked;
    if (checked && mrc_->getIsSummenReport()) {
        // A sum report has one line.
        for (int row = 0; row < lineList_->count(); ++row) {
            QListWidgetItem* other = lineList_->item(row);
            if (other != item && other->checkState() == Qt::Checked) {
                other->setCheckState(Qt::Unchecked);
                mrc_->deleteKanal(handleOf(other));
            }
        }
    }
    const std::vector<std::int32_t>& listed = mrc_->Kanaele();
    const bool isListed = std::find(listed.begin(), listed.end(), handle) != listed.end();
    // An uncheck removes the line. A check is counted with the changed box included, so with eight
    // lines in use the next one gives nine, is unchecked again and does not reach the definition.
    // A handle already listed is not added a second time. In a sum report the loop above has
    // cleared the other boxes, so the count is one here.
    if (!checked) {
        mrc_->deleteKanal(handle);
    } else if (checkedCount() > kMaxLines) {
        item->setCheckState(Qt::Unchecked);  // no ninth line
    } else if (!isListed) {
        mrc_->AddKanal(handle);
    }
    // Comes after the list was changed, because removing or adding a line can make another line
    // the first one, and the header and formulas follow the first line.
    BelegeReportVariablenAusKanal();
    enableForwardByLines();
    FillingChecks = false;
}

void TfrmReportForm::setAllChecks(bool checked) {
    for (int row = 0; row < lineList_->count(); ++row) {
        lineList_->item(row)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
}

int TfrmReportForm::checkedCount() const {
    int n = 0;
    for (int row = 0; row < lineList_->count(); ++row) {
        n += lineList_->item(row)->checkState() == Qt::Checked ? 1 : 0;
    }
    return n;
}

// Gives -1 for a line the list does not offer; callers must test this or know that the handle is
// listed before they pass the row to item().
int TfrmReportForm::rowOfHandle(std::int32_t handle) const {
    for (int row = 0; row < lineList_->count(); ++row) {
        if (handleOf(lineList_->item(row)) == handle) {
            return row;
        }
    }
    return -1;
}

// Empty without a definition, without lines in it, or when the first handle no longer leads to a
// line. A result therefore also proves that mrc_ is set, which DlineAbhaengigkeiten relies on.
std::optional<measuring::line::TDLineView> TfrmReportForm::firstLine() const {
    if (mrc_ == nullptr || mrc_->getKanalCount() == 0) {
        return std::nullopt;
    }
    return lines_->FindALineByHandle(mrc_->Kanaele().front());
}

// ---- what the first line gives

void TfrmReportForm::BelegeReportVariablenAusKanal() {
    // Needs a definition: mrc_ is used below without a test. When no first line is found both
    // header texts are emptied, while a line with a negative device number or without a device
    // image leaves them as they were.
    DlineAbhaengigkeiten();
    const std::optional<measuring::line::TDLineView> line = firstLine();
    if (!line) {
        mrc_->SetKopf1(QString());
        mrc_->SetKopf2(QString());
        return;
    }
    const std::int16_t device = line->getGeraet();
    if (device >= 0) {
        if (const auto image = parts_.systemTables->getEEPromData(device)) {
            mrc_->SetKopf2(imageText(image->getGeraetebeschreibung()));
            mrc_->SetKopf1(imageText(image->getKanalBeschreibung(line->getKanalNumber())));
        }
    }
    BelegeDataTimefieldsFromDline(*line);
}

void TfrmReportForm::DlineAbhaengigkeiten() {
    const std::optional<measuring::line::TDLineView> line = firstLine();
    if (!line) {
        return;
    }
    std::int32_t first = ft::kInvalidTime;
    std::int32_t last = ft::kInvalidTime;
    {
        // The count and both times are read under one lock so that they describe the same state of
        // the line. Samples count from 1, so the last one has the index getAnzahl(). The lock ends
        // before the widgets are touched.
        const std::lock_guard lock(line->Lock());
        if (line->getAnzahl() > 0) {
            first = line->getDatenTime(1);
            last = line->getDatenTime(line->getAnzahl());
        }
    }
    lineInfo_->setText(foundation::text::GetText(1800, QStringLiteral("StResReportKanalInfo"))
                           .arg(ft::rlm().ReturnDateTimeString(first), ft::rlm().ReturnDateTimeString(last)));

    const QString name = line->getErstelletext(kVarTabNameMask);
    // The old state is put back at the end instead of false, so that a caller which is itself
    // filling the form keeps its flag.
    const bool wasFilling = filling_;
    filling_ = true;
    formula_->clear();
    for (const char* pattern : kFormulaTemplates) {
        QString text = QString::fromLatin1(pattern);
        text.replace(text.indexOf(QStringLiteral("%?%")), 3, name);  // the first occurrence only
        formula_->addItem(text);
    }
    // A definition without a formula takes the first template. One with its own formula keeps it,
    // and the text joins the list if no template matches, so the findText below has an entry to
    // select.
    if (mrc_->Formel().isEmpty()) {
        mrc_->SetFormel(formula_->itemText(0));
    } else if (formula_->findText(mrc_->Formel()) < 0) {
        formula_->addItem(mrc_->Formel());
    }
    formula_->setCurrentIndex(formula_->findText(mrc_->Formel()));
    filling_ = wasFilling;
}

// ---- dates

void TfrmReportForm::BelegeDataTimefieldsFromMRC() {
    setDateControls(mrc_->StartDate(), mrc_->EndDate());
}

void TfrmReportForm::BelegeDataTimefieldsFromDline(measuring::line::TDLineView line) {
    // A start of 0 means that no period was set yet. Once there is one, choosing another first
    // line does not move it. A line without samples leaves 0, so a later line can still supply the
    // dates.
    if (mrc_->StartDate() == 0) {
        const std::lock_guard lock(line.Lock());
        if (line.getAnzahl() > 0) {
            mrc_->SetStartDate(valueOfSecs(line.getDatenTime(1)));
            mrc_->SetEndDate(valueOfSecs(line.getDatenTime(line.getAnzahl())));
        }
    }
    BelegeDataTimefieldsFromMRC();
}

void TfrmReportForm::setDateControls(double start, double end) {
    // Setting the controls below would otherwise look like user input; monthPageChanged, for one,
    // returns while this flag is up and so does not store a half-set month and year.
    FillingDates = true;
    const QDateTime from = fd::dateTimeOfValue(start);
    const QDateTime until = fd::dateTimeOfValue(end);
    // The year lists count from kFirstYear, so that year has index 0 and a year outside the range
    // is shown as the nearest end. Months shift by one as well: March is 3 in the date and 2 in
    // the list.
    const int yearIndex =
        std::clamp(from.date().year(), static_cast<int>(kFirstYear), static_cast<int>(kLastYear)) -
        kFirstYear;
    day_->setDate(from.date());
    monthYear_->setCurrentIndex(yearIndex);
    month_->setCurrentIndex(from.date().month() - 1);
    year_->setCurrentIndex(yearIndex);
    freeStart_->setDateTime(from);
    freeEnd_->setDateTime(until);
    // Must follow the controls, since it reads them back. A start of 14 March 15:30 becomes 14
    // March 00:00 for a day report, 1 March for a month report and 1 January for a year report.
    // The end date is not changed.
    startDateFromTypePage();
    FillingDates = false;
}

// `StartDate` again from the controls of the report's type.
void TfrmReportForm::startDateFromTypePage() {
    switch (mrc_->ReportTyp()) {
        case tables::kDayReport:
            mrc_->SetStartDate(fd::dateTimeValueOf(day_->date().startOfDay()));
            break;
        case tables::kMonthReport:
            mrc_->SetStartDate(fd::dateTimeValueOf(
                QDate(kFirstYear + monthYear_->currentIndex(), month_->currentIndex() + 1, 1).startOfDay()));
            break;
        case tables::kYearReport:
            mrc_->SetStartDate(
                fd::dateTimeValueOf(QDate(kFirstYear + year_->currentIndex(), 1, 1).startOfDay()));
            break;
        default:
            break;  // a free report keeps start and end as they are
    }
}

void TfrmReportForm::monthPageChanged() {
    // An index of -1 means a combo box without a selection, from which no date can be built.
    if (FillingDates || mrc_ == nullptr || monthYear_->currentIndex() < 0 || month_->currentIndex() < 0) {
        return;
    }
    mrc_->SetStartDate(fd::dateTimeValueOf(
        QDate(kFirstYear + monthYear_->currentIndex(), month_->currentIndex() + 1, 1).startOfDay()));
}

void TfrmReportForm::RadioGroup1Click(int type) {
    if (mrc_ == nullptr) {
        return;
    }
    // The type is stored first because filling the dates rounds the start by it. The rounding
    // stays: after a change to the year report and back to the day report the day is 1 January.
    // The same number selects the page, so pages and types must keep one order.
    mrc_->SetReportTyp(static_cast<std::uint8_t>(type));
    periodPages_->setCurrentIndex(type);
    BelegeDataTimefieldsFromMRC();
}

// ---- formula, picture, address

void TfrmReportForm::formulaLeft() {
    const QString text = formula_->currentText();
    // A typed formula becomes a list entry, so a later findText for the same text finds it. Empty
    // text and known formulas add nothing.
    if (!text.isEmpty() && formula_->findText(text) < 0) {
        const bool wasFilling = filling_;
        filling_ = true;
        formula_->addItem(text);
        formula_->setCurrentIndex(formula_->count() - 1);
        filling_ = wasFilling;
    }
}

void TfrmReportForm::choosePicture(const QString& file) {
    if (mrc_ != nullptr) {
        mrc_->SetPicturefile(file);
    }
    picture_->setText(file);
}

void TfrmReportForm::clearPicture() {
    if (mrc_ != nullptr) {
        mrc_->SetPicturefile(QString());
    }
    picture_->clear();
}

void TfrmReportForm::commitAddress() {
    // The address box holds this definition's address once page 2 was filled. Committing from
    // another page could write the text of an earlier definition, so callers must call this before
    // they change the page.
    if (mrc_ == nullptr || page() != 2) {
        return;
    }
    const QString text = address_->toPlainText();
    // Splitting an empty text would give a list with one empty line; an empty address has to be a
    // list without lines.
    mrc_->SetAdresse(text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n')));
}

}  // namespace reports::flow::ui
