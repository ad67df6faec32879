#pragma once
// TfrmHttpserverDown: the small stay-on-top window shown while the web server starts or stops.

#include <QDialog>

class QLabel;

namespace mainwindow::ui {

class TfrmHttpserverDown : public QDialog {
    Q_OBJECT
public:
    explicit TfrmHttpserverDown(QWidget* parent = nullptr);
    // Starting: the first label shows, stopping: the second.
    void SetAsStart(bool starting);
    QLabel* startingLabel() const { return Label1; }
    QLabel* stoppingLabel() const { return Label2; }

private:
    QLabel* Label1;
    QLabel* Label2;
};

}  // namespace mainwindow::ui
