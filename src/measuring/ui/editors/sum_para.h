#pragma once
// `TfrmSummePara` ("Parametereingabe Summenfunktion"): makes sum lines. The user chooses active lines,
// a time range and an interval kind; each chosen line gets a new sum line of its interval sums. The
// dialog sets the program-wide sum parameters. Modal; main thread.

#include <QDialog>

class QPushButton;
class QProgressBar;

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

class IntervalChoice;
class SourceLineList;

class TfrmSummePara : public QDialog {
    Q_OBJECT
public:
    // The program's line list and set-up unless others are given.
    explicit TfrmSummePara(QWidget* parent = nullptr);
    TfrmSummePara(QWidget* parent, list::tMultiLine& lines, logger::setup::DArudezo& setup);
    ~TfrmSummePara() override;

    void AusfuehrenClick();

    SourceLineList* lineList() const { return lines_; }
    IntervalChoice* intervalChoice() const { return interval_; }
    foundation::dialogs::TDateTimeSpinEdit* startEdit() const { return start_; }
    foundation::dialogs::TDateTimeSpinEdit* endEdit() const { return end_; }
    QPushButton* runButton() const { return run_; }

private:
    void buildWindow();
    void formCreate();

    list::tMultiLine& lineList_;
    logger::setup::DArudezo& setup_;

    SourceLineList* lines_ = nullptr;
    IntervalChoice* interval_ = nullptr;
    foundation::dialogs::TDateTimeSpinEdit* start_ = nullptr;
    foundation::dialogs::TDateTimeSpinEdit* end_ = nullptr;
    QPushButton* run_ = nullptr;
    QProgressBar* progress_ = nullptr;
};

}  // namespace measuring::editors
