#pragma once
// The evaluation printout dialog ("Multi-Plot"): the time range, the stretch of time per page, what
// each page shows and whether the pages are previewed. OK ("&Start") makes the program-wide settings
// (AutoAuswertung) and stores the choices in [AUTODOCUMENTATION] for the next time; Cancel changes
// nothing. A stretch of 0 s is refused (the field turns red): the pages would never reach the end.

#include <QDialog>

#include <cstdint>

class QCheckBox;
class QDateTimeEdit;
class QPushButton;
class QSpinBox;
class QTimeEdit;

namespace reports::print {

class EvaluationDiagram;

class TfrmAutoAuswertung : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 3000;

    // Reads the settings into the controls.
    explicit TfrmAutoAuswertung(QWidget* parent = nullptr);

    // Remembers the diagram (not owned) and presets start and end with its first and last time.
    void ApplyDia(const EvaluationDiagram* diagram);
    const EvaluationDiagram* diagram() const { return diagram_; }

    // Times on the system time scale.
    std::int32_t startTime() const;
    std::int32_t endTime() const;
    void setStartTime(std::int32_t secs);
    void setEndTime(std::int32_t secs);
    std::int32_t evaluationTime() const;
    void setEvaluationTime(std::int32_t secs);
    // The page count shown.
    std::int32_t pageCount() const;
    // Whether the evaluation time is marked as refused.
    bool evaluationTimeRefused() const;

    // "&Start".
    void OKBtnClick();
    // "Einstellung": the printer set-up dialog, modal.
    void PrinterSetClick();

    QDateTimeEdit* startEdit() const { return start_; }
    QDateTimeEdit* endEdit() const { return end_; }
    QTimeEdit* evaluationEdit() const { return evaluation_; }
    QSpinBox* pageCountEdit() const { return pages_; }
    QCheckBox* allBox() const { return all_; }
    QCheckBox* previewBox() const { return preview_; }
    QCheckBox* overviewBox() const { return overview_; }
    QCheckBox* legendBox() const { return legend_; }
    QCheckBox* autoScaleBox() const { return autoScale_; }
    QPushButton* startButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* printerButton() const { return printer_; }

private:
    void SetzeAParts();
    void linkRange();
    void showRefusal(bool refused);

    const EvaluationDiagram* diagram_ = nullptr;
    QDateTimeEdit* start_;
    QDateTimeEdit* end_;
    QTimeEdit* evaluation_;
    QSpinBox* pages_;
    QCheckBox* all_;
    QCheckBox* preview_;
    QCheckBox* overview_;
    QCheckBox* legend_;
    QCheckBox* autoScale_;
    QPushButton* printer_;
    QPushButton* ok_;
    QPushButton* cancel_;
    QPushButton* help_;
    bool refused_ = false;
};

}  // namespace reports::print
