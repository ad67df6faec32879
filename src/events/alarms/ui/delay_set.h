#pragma once
// TfrmDelaySet ("Verzögerung für Grenzwertprotokollierung"): the alarm delay and the number of
// violations within it, the alarm expiry time and the alarm threshold of data lines. It shows the
// settings of the line clicked last and writes every change at once into all lines selected in its
// list; there is no cancel. Modal; the lines come from the line list (events/services.h).

#include <QDialog>

#include <cstdint>

class QListWidget;
class QTabWidget;

namespace measuring::line {
class TDLine;
}

namespace foundation::dialogs {
class TMySpinEdit;
class TValidateEdit;
}  // namespace foundation::dialogs

namespace events::alarms {

class TfrmDelaySet : public QDialog {
    Q_OBJECT
public:
    // Which setting DoForAll writes.
    enum Setting { kDelay = 0, kFireCount = 1, kThreshold = 2, kExpiry = 3 };

    explicit TfrmDelaySet(QWidget* parent = nullptr);

    void All_LinesClick();
    void OnlyTimeSpinEdit1Validate();
    void MySpinEdit1Change();
    void StartAfterValidate();
    // False when the text is refused (nothing is written then).
    bool SchwellwertValidate();
    void OKBtnClick();
    void DoForAll(Setting which);

    measuring::line::TDLine* shownLine() const { return shown_; }
    QListWidget* lineList() const { return lines_; }
    foundation::dialogs::TMySpinEdit* delayEdit() const { return delay_; }
    foundation::dialogs::TMySpinEdit* countEdit() const { return count_; }
    foundation::dialogs::TMySpinEdit* expiryEdit() const { return expiry_; }
    foundation::dialogs::TValidateEdit* thresholdEdit() const { return threshold_; }
    QTabWidget* pages() const { return pages_; }

private:
    void showCountEnabled(bool enabled);
    void showThresholdEnabled(bool enabled);

    measuring::line::TDLine* shown_ = nullptr;
    bool firstClick_ = true;
    bool loading_ = false;
    std::int32_t alertDelay_ = 0;
    std::int32_t fireCount_ = 0;
    double thresholdValue_;
    std::int32_t expiryValue_ = 0;

    QListWidget* lines_;
    QTabWidget* pages_;
    foundation::dialogs::TMySpinEdit* delay_;
    foundation::dialogs::TMySpinEdit* count_;
    foundation::dialogs::TMySpinEdit* expiry_;
    foundation::dialogs::TValidateEdit* threshold_;
};

}  // namespace events::alarms
