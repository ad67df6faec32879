#pragma once
// TfrmApply ("Diagrammoptionen"): the settings of one diagram window: its header (title, alignment,
// font, colours), its lines and, for the Y/t diagrams (and those derived from them) and X/Y
// diagrams, the value axis of each line and the unit of each value axis. Line and axis changes reach
// the diagram at once; OK applies the header settings, Cancel gives back the line list and the axis
// assignments from the diagram's backup. While open the dialog is the diagram's line-added,
// line-deleted and dimension-changed listener; closing gives all three back (nothing is left behind
// when the diagram went meanwhile). Main thread only.

#include "platform/message_target.h"

#include <QDialog>
#include <QPointer>

#include <array>
#include <cstdint>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTabWidget;
class QTimer;

namespace foundation::dialogs {
class TFMODListView;
}
namespace logger::setup {
class TEinheitDat;
}

namespace diagrams::ui {

class TDiag;
class TDiaBasis;
class TDiaWithTop;
class TMultiDia;

class TfrmApply : public QDialog {
    Q_OBJECT
public:
    // The unit combos list the units of the table (the program's unit table by default).
    explicit TfrmApply(QWidget* parent = nullptr, const logger::setup::TEinheitDat* units = nullptr);
    ~TfrmApply() override;

    void SetApplyDia(TDiaWithTop* diagram);
    // Page 0 general, 1 line assignment, 2 axis assignment.
    void SetTab(int page);
    void CloseForm();
    void CancelBtnClick();
    // Cancel, Escape and the close box give the lines and axes back.
    void reject() override;

    // Page 0.
    void setAlignment(std::uint8_t alignment);
    // 0 "Titel-Farbe", 1 "Hintergrund": which colour the combo shows and changes.
    void chooseColourTarget(int target);
    void setChosenColour(std::uint32_t colour);
    // The confirmed font of the font dialog goes to the header at once.
    void applyHeaderFont(const QFont& font);

    // Page 1.
    void addSelectedLines();     // ">"
    void removeSelectedLines();  // "<"
    void addLineAt(int row);     // double click in All_Lines
    void removeLineAt(int row);  // double click in ZLine

    // Page 2.
    void showSelectedLines();            // a changed ZLine2 selection
    void assignAxis(int axis);           // a click in RadioGroup1 (1..3)
    void setLimitLines(bool on);         // RadioButton1
    void setMinMax(bool on);             // MinMaxCheck
    void chooseUnit(int axis, int index);  // EinheitCombo1..3

    // The diagram's events while the dialog is open.
    void DiaSetDimension(std::int32_t dimension, int axis);
    void MyLineAdded();

    // WM_USER+247: apply and close, later while a measuring call runs.
    static constexpr int kMustCloseMessage = platform::WM_USER + 247;
    platform::MessageTarget& messageTarget() { return messages_; }
    void Timer1Timer();

    // What tests look at.
    QTabWidget* pages() const { return DiaPages; }
    foundation::dialogs::TFMODListView* allLines() const { return All_Lines; }
    foundation::dialogs::TFMODListView* diagramLines() const { return ZLine; }
    foundation::dialogs::TFMODListView* axisLines() const { return ZLine2; }
    QButtonGroup* axisGroup() const { return axisButtons_; }
    QCheckBox* limitLinesBox() const { return RadioButton1; }
    QCheckBox* minMaxBox() const { return MinMaxCheck; }
    QComboBox* unitCombo(int axis) const { return units_[static_cast<std::size_t>(axis - 1)]; }
    QComboBox* colourCombo() const { return cbSelectC; }
    QLineEdit* titleEdit() const { return Diatitel; }
    QCheckBox* standardBox() const { return SetStandard; }
    QLabel* xLineLabel() const { return xLineText_; }
    QTimer* timer() const { return Timer1; }

    static constexpr int kHelpContexts[3] = {2210, 2215, 2220};

protected:
    void done(int result) override;

private:
    QWidget* makeGeneralPage();
    QWidget* makeLinePage();
    QWidget* makeAxisPage();
    void fillZLine();
    void refreshZLine2();
    void afterLineChange();
    // Runs a change of the diagram's lines with its line events detached, then refreshes the lists.
    void changeLines(const std::function<void(TDiaWithTop&)>& change);
    // Runs a change that Cancel gives back: it leaves the diagram's need-to-save flag as it was; OK
    // sets it.
    void changeGivenBackOnCancel(const std::function<void(TDiaWithTop&)>& change);
    void updateXLineLabel();
    void detachLineEvents();
    void attachLineEvents();
    void giveEventsBack();
    TDiag* ytDiagram() const;
    bool isXY() const;
    std::vector<int> selectedAxisLines() const;
    void showUnit(int axis, std::int32_t dimension);

    const logger::setup::TEinheitDat& unitTable_;
    QTabWidget* DiaPages;
    QLineEdit* Diatitel;
    QButtonGroup* alignmentButtons_;
    QButtonGroup* colourTargets_;
    QComboBox* cbSelectC;
    QCheckBox* SetStandard;
    foundation::dialogs::TFMODListView* All_Lines;
    foundation::dialogs::TFMODListView* ZLine;
    std::array<QLabel*, 2> headings_{};
    QLabel* xyNotes_;
    foundation::dialogs::TFMODListView* ZLine2;
    QButtonGroup* axisButtons_;
    std::array<QComboBox*, 3> units_{};
    QCheckBox* RadioButton1;
    QCheckBox* MinMaxCheck;
    QLabel* xLineCaption_;
    QLabel* xLineText_;
    QTimer* Timer1;
    platform::MessageTarget messages_;

    QPointer<TDiaWithTop> diagram_;
    std::uint32_t textColour_ = 0;
    std::uint32_t backColour_ = 0;
    std::uint32_t backEndColour_ = 0;
    std::uint8_t alignment_ = 2;
    QString headerAtOpen_;
    std::array<std::int32_t, 3> dimensions_{-1, -1, -1};
    std::function<void(TDiag&, std::int32_t, int)> savedDimensionEvent_;
    bool dimensionEventReplaced_ = false;
    bool eventsGivenBack_ = true;
    bool showingAxisLines_ = false;
    bool changesToKeep_ = false;
};

// The settings dialog of a diagram on a page, shown modally; afterwards the diagram's list entry
// follows its header text (the caller's part).
void openDiagramSettings(TDiaWithTop& diagram, int page, QWidget* parent);
// Fills the manager's `Diapara`: nothing while the system is locked, otherwise the dialog over the
// manager's window; afterwards the diagram's list entry takes its header text.
void installDiagramSettings(TMultiDia& manager);

}  // namespace diagrams::ui
