// What the wizard does: the definition choice, the page changes with their taking and filling, the
// period table, the summary, saving and confirming, and the [MKT] settings.
#include "reports/mkt/ui/mkt_wizard.h"

#include "foundation/settings/folders.h"
#include "foundation/text/lang.h"
#include "foundation/time/periods.h"
#include "foundation/time/rlm.h"
#include "measuring/line/line_view.h"
#include "measuring/ui/lineselect/line_select_list.h"
#include "reports/mkt/mkt_executor.h"
#include "reports/mkt/mkt_report.h"
#include "reports/mkt/mkt_settings.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>

#include <algorithm>

namespace reports::mkt::ui {

namespace {

namespace ft = foundation::time;

const QString kTemperatureUnits = QStringLiteral("°C;°F;K");

std::int32_t pickedSecs(const QDateEdit* picker) {
    const QDate d = picker->date();
    return ft::rlm().ConvertDateTimeToSecs(d.month(), d.day(), 0, 0, 0, d.year());
}

QDate dateOf(std::int32_t secs) {
    std::uint16_t month = 0, second = 0, minute = 0, hour = 0, day = 0, year = 0;
    ft::rlm().ConvertSecsToDateTime(secs, month, second, minute, hour, day, year);
    return QDate(year, month, day);
}

// A constant as the field shows it; a field that holds no number or 0 gives none.
std::optional<double> fieldNumber(const QLineEdit* field) {
    bool ok = false;
    const double v = field->text().toDouble(&ok);
    return ok && v > 0 ? std::optional<double>(v) : std::nullopt;
}

QString pointText(double v) {
    return shortestNumberText(v).replace(QLocale().decimalPoint(), QStringLiteral(".")).remove(QRegularExpression(QStringLiteral("\\.$")));
}

}  // namespace

int TfrmMKT::page() const {
    return pages_->currentIndex();
}

QString TfrmMKT::GetSelectedReportName() const {
    return BlankName(MktSaveClass().GetMKTName());
}

void TfrmMKT::FillNameListBox() {
    names_->clear();
    const QDir folder(foundation::settings::welcherPfad(kMktFolderKind, true));
    for (const QString& file : folder.entryList({QStringLiteral("*") + kMktExtension}, QDir::Files, QDir::Name)) {
        const QString name = BlankName(file);
        if (name.compare(QStringLiteral("default"), Qt::CaseInsensitive) != 0) {
            names_->addItem(name);
        }
    }
}

void TfrmMKT::MktclassLetLoad(const QString& name) {
    TMKTSaveClass& d = MktSaveClass();
    d.SetMKTName(name);
    d.LoadMKTConfig();
}

void TfrmMKT::newReportClick() {
    if (newReport_->isChecked()) {
        names_->setEnabled(false);
        delete_->setEnabled(false);
        MktSaveClass().Initialize();
        return;
    }
    names_->setEnabled(true);
    if (names_->currentItem() == nullptr && names_->count() > 0) {
        names_->setCurrentRow(0);
    }
    ListBox1Click();
}

void TfrmMKT::ListBox1Click() {
    const QListWidgetItem* item = names_->currentItem();
    if (item != nullptr) {
        MktclassLetLoad(item->text());
    }
    delete_->setEnabled(item != nullptr);
}

void TfrmMKT::Button6Click() {
    TMKTSaveClass& d = MktSaveClass();
    d.DeleteMKTConfig();
    d.Initialize();
    FillNameListBox();
    AfterNoteBookchange(0);
}

void TfrmMKT::changePage(int delta) {
    const int from = page();
    const int to = std::clamp(from + delta, 0, 4);
    BeforeNoteBookChange(from);
    pages_->setCurrentIndex(to);
    AfterNoteBookchange(to);
}

void TfrmMKT::BeforeNoteBookChange(int leaving) {
    TMKTSaveClass& d = MktSaveClass();
    switch (leaving) {
        case 1: {
            lineList_->ApplyListUpdates();
            std::vector<measuring::line::TDLineView> lines;
            for (const measuring::line::TDLine* line : checked_) {
                lines.emplace_back(*line);
            }
            d.SetLineList(lines);
            break;
        }
        case 2:
            d.SetTimeList(periods_);
            break;
        case 3: {
            // A constant of 0 (or no number) is refused: the definition keeps its value.
            if (const auto v = fieldNumber(deltaH_)) {
                d.SetDeltaH(*v);
            }
            if (const auto v = fieldNumber(r_)) {
                d.SetR(*v);
            }
            d.SetExtendInCompleteIntervals(incomplete_->isChecked());
            d.SetMKTInKelvin(kelvin_->isChecked());
            for (std::uint8_t i = 0; i < 4; ++i) {
                if (meanTypes_[i]->isChecked()) {
                    d.SetMeanType(i);
                }
            }
            break;
        }
        default:
            break;
    }
}

void TfrmMKT::AfterNoteBookchange(int now) {
    const TMKTSaveClass& d = MktSaveClass();
    caption_->setText(pageCaption(now));
    switch (now) {
        case 0:
            selectCurrentDefinition();
            break;
        case 1: {
            checked_.clear();
            for (const measuring::line::TDLineView& view : d.GetLineList()) {
                // The offered lines are the line list's own: the chosen ones are among them.
                const auto it = std::find(offered_.begin(), offered_.end(), &view.line());
                if (it != offered_.end()) {
                    checked_.push_back(*it);
                }
            }
            lineList_->SetDestLineList(&checked_);
            break;
        }
        case 2:
            periods_ = d.GetTimeList();
            fillPeriodTable();
            if (periodTable_->rowCount() > 0) {
                periodTable_->setCurrentCell(0, 0);
            }
            break;
        case 3:
            deltaH_->setText(pointText(d.GetDeltaH()));
            r_->setText(pointText(d.GetR()));
            incomplete_->setChecked(d.GetExtendInCompleteIntervals());
            (d.GetMKTInKelvin() ? kelvin_ : lineUnit_)->setChecked(true);
            meanTypes_[std::min<int>(d.GetMeanType(), 3)]->setChecked(true);
            break;
        case 4:
            name_->setText(BlankName(d.GetMKTName()));
            save_->setEnabled(!name_->text().isEmpty());
            FillMemoWithSummary();
            break;
        default:
            break;
    }
    SchalteButtons();
}

void TfrmMKT::selectCurrentDefinition() {
    const QString current = BlankName(MktSaveClass().GetMKTName());
    const QList<QListWidgetItem*> found =
        current.isEmpty() ? QList<QListWidgetItem*>() : names_->findItems(current, Qt::MatchExactly);
    if (!found.isEmpty()) {
        names_->setCurrentItem(found.front());
    }
    delete_->setEnabled(loadReport_->isChecked() && !found.isEmpty());
}

void TfrmMKT::SchalteButtons() {
    const int p = page();
    back_->setEnabled(p > 0);
    configure_->setVisible(p == 0);
    configure_->setEnabled(p == 0);
    next_->setVisible(p >= 1 && p <= 3);
    next_->setEnabled(p >= 1 && p <= 3);
    execute_->setVisible(p == 4);
    const TMKTSaveClass& d = MktSaveClass();
    execute_->setEnabled(p == 4 && !d.GetLineList().empty() && !d.GetTimeList().empty());
}

TTimeRecord TfrmMKT::pickedPeriod() const {
    const std::int32_t a = pickedSecs(start_);
    const std::int32_t b = pickedSecs(end_);
    return {std::min(a, b), std::max(a, b)};
}

void TfrmMKT::fillPeriodTable() {
    periodTable_->setRowCount(static_cast<int>(periods_.size()));
    for (int row = 0; row < static_cast<int>(periods_.size()); ++row) {
        const TTimeRecord& p = periods_[row];
        periodTable_->setItem(row, 0, new QTableWidgetItem(ft::rlm().returnDateString4DigitYear(p.start)));
        periodTable_->setItem(row, 1, new QTableWidgetItem(ft::rlm().returnDateString4DigitYear(p.end)));
    }
}

void TfrmMKT::periodRowChosen(int row) {
    if (row >= 0 && row < static_cast<int>(periods_.size())) {
        start_->setDate(dateOf(periods_[row].start));
        end_->setDate(dateOf(periods_[row].end));
    }
}

void TfrmMKT::SpeedButton1Click() {
    periods_.push_back(pickedPeriod());
    fillPeriodTable();
    periodTable_->setCurrentCell(static_cast<int>(periods_.size()) - 1, 0);
}

void TfrmMKT::SpeedButton3Click() {
    const int row = periodTable_->currentRow();
    if (row >= 0 && row < static_cast<int>(periods_.size())) {
        periods_[row] = pickedPeriod();
        fillPeriodTable();
        periodTable_->setCurrentCell(row, 0);
    }
}

void TfrmMKT::SpeedButton2Click() {
    const int row = periodTable_->currentRow();
    if (row >= 0 && row < static_cast<int>(periods_.size())) {
        periods_.erase(periods_.begin() + row);
        fillPeriodTable();
    }
}

void TfrmMKT::SpeedButton4Click() {
    periods_.clear();
    fillPeriodTable();
}

void TfrmMKT::onlyTemperaturesClicked() {
    lineList_->SetFilter(onlyTemperatures_->isChecked() ? kTemperatureUnits : QString());
}

void TfrmMKT::FillMemoWithSummary() {
    using foundation::text::GetText;
    const TMKTSaveClass& d = MktSaveClass();
    QStringList text;
    text << GetText(1931, QStringLiteral("StResMKTCChannels"));
    for (const measuring::line::TDLineView& line : d.GetLineList()) {
        text << QStringLiteral("  ") + line.getErstelletext(3087);
    }
    if (d.GetLineList().empty()) {
        text << GetText(1932, QStringLiteral("StResMKTCNoChannels"));
    }
    text << GetText(1933, QStringLiteral("StResMKTCTimes"));
    for (const TTimeRecord& p : d.GetTimeList()) {
        // A period holds its last day whole: it ends with that day's last second.
        std::int32_t dayStart = 0;
        std::int32_t dayEnd = 0;
        ft::ErmittleDateiname(ft::kPeriodDay, p.end, dayStart, dayEnd);
        text << QStringLiteral("  ") + ft::rlm().ReturnDateTimeString(p.start) + QStringLiteral(" -> ") +
                    ft::rlm().ReturnDateTimeString(dayEnd);
    }
    if (d.GetTimeList().empty()) {
        text << GetText(1934, QStringLiteral("StResMKTCNoTimes"));
    }
    text << GetText(1935, QStringLiteral("StResMKTConstDH")) + QLatin1Char(' ') + deltaH_->text();
    text << GetText(1936, QStringLiteral("StResMKTConstR")) + QLatin1Char(' ') + r_->text();
    text << (d.GetExtendInCompleteIntervals() ? GetText(1937, QStringLiteral("StResMKTCUseInComplete"))
                                              : GetText(1938, QStringLiteral("StResMKTCDontUseInComplete")));
    text << meanTypeText(d.GetMeanType());
    summary_->setPlainText(text.join(QLatin1Char('\n')));
}

bool TfrmMKT::SaveMKT(const QString& name) {
    TMKTSaveClass& d = MktSaveClass();
    d.SetMKTName(name);
    return d.SaveMKTConfig();
}

void TfrmMKT::Button5Click() {
    SaveMKT(name_->text());
    FillNameListBox();
}

void TfrmMKT::Button4Click() {
    const QString own = BlankName(MktSaveClass().GetMKTName());
    SaveMKT(own.isEmpty() ? QStringLiteral("default") : own);
    accept();
}

void TfrmMKT::writeSettings() const {
    writeMktWizardChoice(
        {onlyTemperatures_->isChecked(), loadReport_->isChecked(), BlankName(MktSaveClass().GetMKTName())});
}

}  // namespace reports::mkt::ui
