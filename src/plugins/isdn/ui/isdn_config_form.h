#pragma once
// The voice plug-in's configuration form: the number list (add, change, delete, move; a state icon
// per entry), the wave file with browse and preview, answer time-out (15-90 s), dial rounds (1-3),
// message repeats (1-5), the exchange line with its prefix, "enabled", and a test run over the list.
// Main thread only; the test run waits in local event loops, so the form keeps painting.

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace plugins::isdn {
class tEnsIsdnWrapper;
enum class tEnsSuccess;
}  // namespace plugins::isdn

namespace plugins::isdn::ui {

class TfrmISDNConfig : public QDialog {
    Q_OBJECT

public:
    TfrmISDNConfig(tEnsIsdnWrapper& job, QWidget* parent = nullptr);
    ~TfrmISDNConfig() override;

    // The player of the preview ("aplay"); empty: the preview is off.
    static QString player();

    void StoreSettings();
    void TestNotify(int index, tEnsSuccess state);
    QStringList entries() const { return entries_; }

    // Controls, for tests.
    QLineEdit* numberEdit() const { return Edit1; }
    QListWidget* list() const { return ListBox1; }
    QLineEdit* prefixEdit() const { return Edit3; }
    QCheckBox* exchangeBox() const { return CheckBox3; }
    QCheckBox* enabledBox() const { return CheckBox1; }
    QLabel* waveProblem() const { return LabelWaveProblem; }

public slots:
    void Button4Click();       // add
    void Button6Click();       // change
    void Button5Click();       // delete
    void SpeedButton1Click();  // up
    void SpeedButton2Click();  // down
    void Button3Click();       // test

private:
    void refill(int select);
    void markUntested();
    void CheckBox1Click();
    void CheckBox3Click();
    void updateWaveProblem();

    tEnsIsdnWrapper& job_;
    QStringList entries_;
    bool filling_ = true;
    bool inCheckBox1_ = false;

    QPlainTextEdit* Memo1;
    QLineEdit* Edit1;
    QPushButton *Button4, *Button6, *Button5;
    QListWidget* ListBox1;
    QToolButton *SpeedButton1, *SpeedButton2, *SpeedButton3, *SpeedButton4;
    QLineEdit* Edit2;
    QLabel* LabelWaveProblem;
    QSpinBox *OvcTimeEdit1, *CountEdit1, *CountEdit2;
    QCheckBox *CheckBox3, *CheckBox1;
    QLineEdit* Edit3;
    QPushButton *Button2, *Button1, *Button3;
    QWidget* Panel1;
};

// Shows the form modally for the job (the plug-in's NotifyConfigure).
void showIsdnConfig(QWidget* parent, tEnsIsdnWrapper& job);

}  // namespace plugins::isdn::ui
