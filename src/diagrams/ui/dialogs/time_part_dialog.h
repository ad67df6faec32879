#pragma once
// TfrmGetTimePart ("Zeitauswahl für Teilmessung speichern..."): the start and end of the part of the
// measurement to save. The start stays below the end and the end above the start (the spin edits'
// partner rule); the bounds limit the start's minimum and the end's maximum. Main thread.

#include <QDialog>

#include <cstdint>

class QCheckBox;

namespace foundation::dialogs {
class TDateTimeSpinEdit;
}

namespace diagrams::ui {

class TfrmGetTimePart : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 2050;
    static constexpr std::int32_t kLowestTime = -2145830400;
    static constexpr std::int32_t kHighestTime = 2145830400;

    explicit TfrmGetTimePart(QWidget* parent = nullptr);

    std::int32_t getTimeLow() const;
    std::int32_t getTimeHigh() const;
    void setTimeLow(std::int32_t time);
    void setTimeHigh(std::int32_t time);
    void BoundTimeLow(std::int32_t time);
    void BoundTimeHigh(std::int32_t time);

    foundation::dialogs::TDateTimeSpinEdit* startEdit() const { return TimeLow; }
    foundation::dialogs::TDateTimeSpinEdit* endEdit() const { return TimeHigh; }

private:
    foundation::dialogs::TDateTimeSpinEdit* TimeLow;
    foundation::dialogs::TDateTimeSpinEdit* TimeHigh;
    QCheckBox* ActuelDia;
};

}  // namespace diagrams::ui
