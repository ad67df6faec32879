#pragma once
// `TfrmZeiteingabe`: from which time on the read-out reads the loggers' stored data, and whether it
// determines events while reading. Modal; the caller reads `GetReadTime` before freeing it.

#include <QDialog>

#include <cstdint>
#include <optional>

class QCheckBox;

namespace foundation::dialogs {
class TVNRLMDateTimePicker;
}

namespace devconfig::ui {

class TfrmZeiteingabe : public QDialog {
    Q_OBJECT
public:
    // now: the picker's time when no "ReadTime" is stored.
    explicit TfrmZeiteingabe(std::int32_t now, QWidget* parent = nullptr);

    QCheckBox* useTimeBox() const { return useTime_; }
    QCheckBox* eventsBox() const { return events_; }
    foundation::dialogs::TVNRLMDateTimePicker* picker() const { return picker_; }

    void SwitchCheckbox();
    // "Weiter": writes the three settings, re-reads the program-wide time settings, closes with OK.
    void Button1Click();
    // The picker's time when the start time is used, else the missing-time marker.
    std::int32_t GetReadTime() const;
    void SetReadTime(std::int32_t seconds);

private:
    QCheckBox* useTime_ = nullptr;
    QCheckBox* events_ = nullptr;
    foundation::dialogs::TVNRLMDateTimePicker* picker_ = nullptr;
};

// The read-out's question: the start time on "Weiter" (the missing-time marker when none is used),
// nothing on "Abbruch".
std::optional<std::int32_t> askReadOutStartTime(std::int32_t latestRead);

}  // namespace devconfig::ui
