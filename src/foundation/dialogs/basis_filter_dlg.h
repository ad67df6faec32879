#pragma once
// TFrmBasisFilterDLG: the base of the event filter dialogs. A radio group chooses how to filter
// (0 a time range, 1 one day, 2 all events), two pickers give the range, a check box adds every
// unacknowledged event ([EVENTS] FilterWithUnQuited, read when made and written when freed), and an
// edit in GroupBox3 holds a channel prefix. "Anwenden" closes with OK, "Schliessen" with cancel.

#include <QDialog>

#include <cstdint>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace foundation::dialogs {

class TVNDateTimePicker;

class TFrmBasisFilterDLG : public QDialog {
    Q_OBJECT
public:
    explicit TFrmBasisFilterDLG(QWidget* parent = nullptr);
    ~TFrmBasisFilterDLG() override;

    std::uint8_t filterType() const { return filterType_; }
    void SetFilterType(std::uint8_t type);
    bool GetWithUnQuitedEvents() const { return withUnquited_; }
    QString getChannel() const;
    void SetChannel(const QString& text);
    // Floating day counts.
    double getFirstDate() const;
    double getLastDate() const;
    void SetFirstDate(double value);
    void SetLastDate(double value);

    // Handlers.
    void RadioGroup1Click(int type);
    void CheckBox1Click();

    TVNDateTimePicker* dtpFirst() const { return first_; }
    TVNDateTimePicker* dtpLast() const { return last_; }
    QCheckBox* checkBox1() const { return check_; }
    QGroupBox* groupBox1() const { return group1_; }
    QGroupBox* groupBox2() const { return group2_; }
    QGroupBox* groupBox3() const { return group3_; }
    QLineEdit* edit1() const { return edit_; }
    QLabel* label1() const { return label1_; }
    QLabel* label2() const { return label2_; }
    QRadioButton* typeButton(int type) const;
    QPushButton* applyButton() const { return apply_; }
    QPushButton* closeButton() const { return close_; }

protected:
    void showEvent(QShowEvent* event) override;
    // Room for a derived dialog's own groups, under the check box group.
    QWidget* extraArea() const { return extra_; }

private:
    std::uint8_t filterType_ = 0;
    bool withUnquited_ = true;
    bool settingBox_ = false;
    QButtonGroup* types_;
    TVNDateTimePicker* first_;
    TVNDateTimePicker* last_;
    QLabel* label1_;
    QLabel* label2_;
    QCheckBox* check_;
    QGroupBox* group1_;
    QGroupBox* group2_;
    QGroupBox* group3_;
    QLineEdit* edit_;
    QWidget* extra_;
    QPushButton* apply_;
    QPushButton* close_;
};

}  // namespace foundation::dialogs
