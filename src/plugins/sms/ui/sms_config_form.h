#pragma once
// The SMS plug-in's configuration form: receiver, message (at most 160 characters), the exchange
// line with its prefix, the protocol log (with its viewer) and "enabled", and a test send whose
// result and ISDN cause show for five seconds. Main thread only; the test send waits in local event
// loops, so the form keeps painting.

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTimer;

namespace plugins::sms {
class TSMSWrapper;
}

namespace plugins::sms::ui {

class TfrmSMSConfig : public QDialog {
    Q_OBJECT

public:
    TfrmSMSConfig(TSMSWrapper& job, QWidget* parent = nullptr);

    void store();
    QLineEdit* receiverEdit() const { return Edit1; }
    QPlainTextEdit* messageEdit() const { return Memo2; }
    QCheckBox* exchangeBox() const { return CheckBox3; }
    QLineEdit* prefixEdit() const { return Edit2; }
    QLabel* statusField() const { return Panel2; }
    QStatusBar* statusLine() const { return StatusBar1; }
    QPushButton* protocolButton() const { return Button4; }

public slots:
    void Button3Click();  // test

private:
    TSMSWrapper& job_;
    QPlainTextEdit *Memo1, *Memo2;
    QLineEdit *Edit1, *Edit2;
    QCheckBox *CheckBox3, *CheckBox2, *CheckBox1;
    QPushButton *Button4, *Button2, *Button1, *Button3;
    QLabel* Panel2;
    QStatusBar* StatusBar1;
    QTimer* Timer1;
    QWidget* Panel1;
};

// The protocol log viewer.
class TfrmProtocol : public QDialog {
    Q_OBJECT

public:
    TfrmProtocol(TSMSWrapper& job, QWidget* parent = nullptr);
    QPlainTextEdit* viewer() const { return Viewer; }

public slots:
    void Button1Click();  // empty the log

private:
    TSMSWrapper& job_;
    QPlainTextEdit* Viewer;
    QPushButton *Button1, *Button2;
    QStatusBar* StatusBar1;
};

void showSmsConfig(QWidget* parent, TSMSWrapper& job);

}  // namespace plugins::sms::ui
