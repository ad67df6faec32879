#pragma once
// `TfrmMittelPara` ("Parametereingabe Mittelwertberechnung"): makes average lines. The user chooses
// active lines and one way of averaging - fixed intervals, a list of explicit intervals (only with
// isHalvorSpec), or a moving window - and each chosen line gets a new average line computed from its
// samples. The dialog sets the program-wide averaging parameters and owns the interval list while it
// is open. Modal; main thread.

#include "measuring/line/sum_mean.h"

#include <QDialog>

#include <cstdint>

class QPushButton;
class QProgressBar;
class QTabWidget;
class QTableWidget;

namespace foundation::dialogs {
class TDateTimeSpinEdit;
}
namespace logger::setup {
class DArudezo;
}
namespace measuring::line {
class TDLine;
}
namespace measuring::list {
class tMultiLine;
}

namespace measuring::editors {

class HmsEdits;
class IntervalChoice;
class SourceLineList;

class TfrmMittelPara : public QDialog {
    Q_OBJECT
public:
    enum Page { kIntervalPage = 0, kListPage = 1, kMovingPage = 2 };

    // The program's line list and set-up unless others are given.
    explicit TfrmMittelPara(QWidget* parent = nullptr);
    TfrmMittelPara(QWidget* parent, list::tMultiLine& lines, logger::setup::DArudezo& setup);
    ~TfrmMittelPara() override;

    void AusfuehrenClick();
    // Beginning to edit a row of the interval list: the time dialog for that interval, or for a new
    // one below the list.
    void editInterval(int row);
    // What the time dialog proposes for a row.
    std::pair<std::int32_t, std::int32_t> proposedInterval(int row) const;
    void deleteInterval(int row);
    void ClearListClick();
    void LoadListClick();
    void SaveListClick();
    void LoadSelectionClick();
    void SaveSelectionClick();

    SourceLineList* lineList() const { return lines_; }
    QTabWidget* pages() const { return pages_; }
    IntervalChoice* intervalChoice() const { return interval_; }
    foundation::dialogs::TDateTimeSpinEdit* intervalStart() const { return intervalStart_; }
    foundation::dialogs::TDateTimeSpinEdit* movingStart() const { return movingStart_; }
    foundation::dialogs::TDateTimeSpinEdit* movingEnd() const { return movingEnd_; }
    HmsEdits* movingWindow() const { return window_; }
    QTableWidget* intervalTable() const { return intervals_; }
    QPushButton* runButton() const { return run_; }
    QPushButton* loadSelectionButton() const { return loadSelection_; }
    QPushButton* saveSelectionButton() const { return saveSelection_; }

private:
    void buildWindow();
    void formCreate();
    void takeDefaultsFrom(const line::TDLine& first);
    void refillIntervals();
    void setBusy(bool busy);
    line::TDLine* currentLine() const;

    list::tMultiLine& lineList_;
    logger::setup::DArudezo& setup_;
    std::int32_t lastSourceHandle_ = -1;

    SourceLineList* lines_ = nullptr;
    QTabWidget* pages_ = nullptr;
    IntervalChoice* interval_ = nullptr;
    foundation::dialogs::TDateTimeSpinEdit* intervalStart_ = nullptr;
    foundation::dialogs::TDateTimeSpinEdit* movingStart_ = nullptr;
    foundation::dialogs::TDateTimeSpinEdit* movingEnd_ = nullptr;
    HmsEdits* window_ = nullptr;
    QTableWidget* intervals_ = nullptr;
    QPushButton* run_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* help_ = nullptr;
    QPushButton* loadSelection_ = nullptr;
    QPushButton* saveSelection_ = nullptr;
    QProgressBar* progress_ = nullptr;
};

}  // namespace measuring::editors
