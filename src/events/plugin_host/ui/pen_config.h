#pragma once
// TfrmPenConfig ("Konfiguration"): lists the alarm plug-ins the host bound at start with a check mark
// for each that is ready to run, and opens a plug-in's own configuration window ("&Konfigurieren" or a
// double click). The marks are not inputs: they always show the plug-in's answer. While a plug-in is
// being configured no plug-in run starts; afterwards the workers are rebuilt, so a plug-in that became
// ready runs at the next alarm. Modal; main thread only.
//
// Also the events subsystem's answer to the options dialog (PlugInAlarmServices).

#include "foundation/services.h"

#include <QDialog>

class QListWidget;
class QPushButton;

namespace events::plugin_host {

class TfrmPenConfig : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPenConfig(QWidget* parent = nullptr);

    void Button1Click();  // "&Konfigurieren"
    void chkListClickCheck();
    void CheckListCheck(int index);

    QListWidget* chkList() const { return list_; }
    QPushButton* configureButton() const { return configure_; }

private:
    QListWidget* list_;
    QPushButton* configure_;
    QPushButton* close_;
    bool checking_ = false;
};

// foundation::AlarmServices of the events subsystem: the plug-in dialog and the printout rules.
class PlugInAlarmServices : public foundation::AlarmServices {
public:
    void showPenConfig(QObject* parent) override;
    void reloadAlarmPrintoutRules() override;
};

}  // namespace events::plugin_host
