#pragma once
// `TTimeReportsForm`, "Zeit für den Bericht auswählen...": the day, month or year of a time report,
// on the page of its report type (a date picker; year and month lists; a year list). Every change
// sets the definition's start date. The last choices are kept in [TimeReports]: read when the form
// is made, written when it goes, whatever button closed it. Modal; main thread only.

#include <QDialog>

class QComboBox;
class QPushButton;
class QStackedWidget;

namespace foundation::dialogs {
class TVNDateTimePicker;
}

namespace reports::tables {
class TSelbrookReportClass;
}

namespace reports::tables::ui {

class TTimeReportsForm : public QDialog {
    Q_OBJECT
public:
    explicit TTimeReportsForm(QWidget* parent = nullptr);
    ~TTimeReportsForm() override;

    // Binds the definition (not owned), shows the page of its report type and sets its start date
    // from that page.
    void SetMrc(TSelbrookReportClass* definition);

    foundation::dialogs::TVNDateTimePicker* dayPicker() const { return day_; }
    QComboBox* monthYearList() const { return monthYear_; }
    QComboBox* monthList() const { return month_; }
    QComboBox* yearList() const { return year_; }
    QStackedWidget* pages() const { return pages_; }
    QPushButton* runButton() const { return run_; }

private:
    void readSettings();
    void writeSettings() const;
    void takeStartDate();

    TSelbrookReportClass* definition_ = nullptr;
    QStackedWidget* pages_;
    foundation::dialogs::TVNDateTimePicker* day_;
    QComboBox* monthYear_;
    QComboBox* month_;
    QComboBox* year_;
    QPushButton* run_;
    // Mutes the change events while the controls are filled.
    bool filling_ = false;
};

}  // namespace reports::tables::ui
