#pragma once
// `TfrmZeitdaten` ("Zeitdaten eingeben"): a start and an end time (system times) for one interval of
// the averaging dialog's interval list. Modal; main thread.

#include <QDialog>

#include <cstdint>

namespace foundation::dialogs {
class TDateTimeSpinEdit;
}

namespace measuring::editors {

class TfrmZeitdaten : public QDialog {
    Q_OBJECT
public:
    explicit TfrmZeitdaten(QWidget* parent = nullptr);

    void setStart(std::int32_t time);
    std::int32_t getStart() const;
    void SetEnde(std::int32_t time);
    std::int32_t getEnde() const;

    foundation::dialogs::TDateTimeSpinEdit* startEdit() const { return start_; }
    foundation::dialogs::TDateTimeSpinEdit* endEdit() const { return end_; }

private:
    foundation::dialogs::TDateTimeSpinEdit* start_;
    foundation::dialogs::TDateTimeSpinEdit* end_;
};

}  // namespace measuring::editors
