#pragma once
// `TfrmAlarmKlassifizierung`: per data line, whether its alarms are written to the event log, open
// the alarm window and switch the central actuator. Only lines whose channel is active are listed;
// changes take effect on the line at once.

#include "logger/tables/alarm_class_lines.h"

#include <QDialog>

class QCheckBox;
class QTreeWidget;

namespace logger::tables::ui {

class TfrmAlarmKlassifizierung : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAlarmKlassifizierung(AlarmClassLines* lines, QWidget* parent = nullptr);

    QTreeWidget* cklist() const { return cklist_; }
    QCheckBox* box(int tag) const;  // 3 event logging, 1 alarm window, 2 central actuator

private:
    void cklistChange();
    void CheckBox1Click(int tag);
    AlarmClassLine* selectedLine() const;

    QTreeWidget* cklist_;
    QCheckBox* checkBox0_;
    QCheckBox* checkBox1_;
    QCheckBox* checkBox2_;
    bool filling_ = false;
};

}  // namespace logger::tables::ui
