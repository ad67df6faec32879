#pragma once
// TfrmSkalierung ("Achsenskalierung"): edits copies of the settings of a diagram's three value axes
// and of its X axis, one tab each. A tab whose axis the caller does not hand in stays disabled. The
// dialog never touches the diagram: the caller reads the edited settings back after OK. Main thread
// only.
//
// installAxisScalingDialogs() makes it the dialog that the Y/t diagrams and the bar displays open.

#include "diagrams/axis/axis_records.h"

#include <QDialog>

#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QStackedWidget;
class QTabWidget;

namespace foundation::dialogs {
class TDateTimeSpinEdit;
class TMySpinEdit;
class TValidateEdit;
}  // namespace foundation::dialogs

namespace diagrams::ui {

class TfrmSkalierung : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSkalierung(QWidget* parent = nullptr);

    void SetYAxisSets(int axis, const YAxisSet& settings);
    YAxisSet getYAxisSets(int axis) const;
    void SetXAxisSet(const XAxisSet& settings);
    XAxisSet getXAxisSet() const;
    // 0-2 a value axis, 3 the X axis; a higher page shows page 0.
    void setAktPage(int page);
    void SetEnablePage(int page, bool enabled);
    // Enables and fills the tabs of the axes handed in, disables the others (runs when shown).
    void EndAssign();
    // The mask list from the user's [DATETIMEFORMAT] list.
    void LoadList();
    // Tracking on or off on all three axes, as a tick in any of the three boxes does.
    void setTracking(bool on);
    void OKBtnClick();
    // "...": the mask editor on the current mask; OK there reloads the list and takes its choice.
    void openMaskEditor();

    QTabWidget* notebook() const { return notebook_; }
    foundation::dialogs::TValidateEdit* numberEdit(int tag) const;
    QCheckBox* trackingBox(int axis) const { return valueTabs_[axis].tracking; }
    QCheckBox* autoBox(int axis) const { return valueTabs_[axis].automatic; }
    QComboBox* maskList() const { return maskList_; }
    QStackedWidget* xPages() const { return xPages_; }
    // The moment the mask list shows each mask at (taken once when the dialog is made).
    std::int32_t previewTime() const { return previewTime_; }

    static constexpr int kValueAxisHelp = 8110;
    static constexpr int kTimeAxisHelp = 8115;

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct ValueTab {
        QWidget* page = nullptr;
        std::array<foundation::dialogs::TValidateEdit*, 4> numbers{};  // min, max, main, auxiliary
        QComboBox* format = nullptr;
        QCheckBox* grid = nullptr;
        QCheckBox* automatic = nullptr;
        QCheckBox* tracking = nullptr;
        foundation::dialogs::TValidateEdit* step = nullptr;
    };
    QWidget* makeValueTab(int axis);
    QWidget* makeTimeTab();
    void fillValueTab(int axis);
    void fillTimeTab();
    void showAutomatic(int axis);
    void showTimeAutomatic();
    void validateNumber(foundation::dialogs::TValidateEdit* edit, bool& valid);
    void storeTime(foundation::dialogs::TMySpinEdit* edit, std::int32_t& field);

    std::array<YAxisSet, 3> y_;
    XAxisSet x_;
    bool relativeIn_ = false;
    std::int32_t previewTime_ = 0;
    QTabWidget* notebook_;
    std::array<ValueTab, 3> valueTabs_;
    QStackedWidget* xPages_ = nullptr;
    foundation::dialogs::TDateTimeSpinEdit* dateMin_ = nullptr;
    foundation::dialogs::TDateTimeSpinEdit* dateMax_ = nullptr;
    foundation::dialogs::TMySpinEdit* valueMin_ = nullptr;
    foundation::dialogs::TMySpinEdit* valueMax_ = nullptr;
    QComboBox* mainInterval_ = nullptr;
    QComboBox* auxInterval_ = nullptr;
    QComboBox* maskList_ = nullptr;
    QCheckBox* relative_ = nullptr;
    QCheckBox* xGrid_ = nullptr;
    QCheckBox* tenths_ = nullptr;
    QCheckBox* hundredths_ = nullptr;
    QCheckBox* xAutomatic_ = nullptr;
    bool filling_ = false;
};

// Registers the dialog for the Y/t diagrams' axis double click and the bar displays' axis.
void installAxisScalingDialogs();

}  // namespace diagrams::ui
