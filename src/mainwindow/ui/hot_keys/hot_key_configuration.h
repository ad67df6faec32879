#pragma once
// TfrmHotKeyConfiguration: the modal dialog in which the user binds keys to the hot-key procedures
// and switches the hot keys on or off. "Schliessen" saves the registry's file.

#include <QDialog>

#include <functional>

class QCheckBox;
class QListWidget;
class QPushButton;

namespace mainwindow {
class TCVHotKeyProcs;
}

namespace mainwindow::ui {

class TfrmHotKeyConfiguration : public QDialog {
    Q_OBJECT
public:
    // notice: shows a text to the user (a warning box by default).
    explicit TfrmHotKeyConfiguration(TCVHotKeyProcs& procs, QWidget* parent = nullptr,
                                     std::function<void(const QString&)> notice = {});
    ~TfrmHotKeyConfiguration() override;

    // The line of the procedure list for a record: its name, ", " and its key's text.
    QString lineText(int recordIndex) const;
    // The record of a line of the procedure list (hidden records are not listed).
    int recordOfRow(int row) const;

    QListWidget* keyList() const { return lbKeys; }
    QListWidget* procedureList() const { return lbProcs; }

    // Colour of a line's text by the record's state (not selected).
    static QColor stateColour(int state, const QPalette& palette);

private:
    void rebuildList();
    void updateLine(int recordIndex);
    void procedureSelected();
    void addKey();
    void deleteKey();
    void closeAndSave();
    int selectedRecord() const;
    void enableKeyControls(bool enabled);

    TCVHotKeyProcs& procs_;
    std::function<void(const QString&)> notice_;
    QListWidget* lbKeys;
    QListWidget* lbProcs;
    QCheckBox* cbCtrl;
    QCheckBox* cbShift;
    QCheckBox* cbAlt;
    QCheckBox* cbWin;
    QCheckBox* cbActive;
    QPushButton* btnAdd;
    QPushButton* btnDelete;
    QPushButton* btnClose;
};

// Opens the dialog for the program's registry (command 196).
void HotKeyConfig(QWidget* parent);

}  // namespace mainwindow::ui
