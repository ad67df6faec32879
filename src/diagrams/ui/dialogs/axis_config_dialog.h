#pragma once
// TfrmDiaIniDB ("Diagrammeinstellungen"): the named axis configurations of "DiaNew.ini". The list page
// applies a stored configuration to a Y/t diagram ("&Zuweisen" or a double click; the dialog stays
// open) or deletes one; the store page keeps the diagram's axes and header under a new name.
// Main thread.

#include "diagrams/yt/axis_config_store.h"

#include <QByteArray>
#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;

namespace diagrams::ui {

class TDiag;

class TfrmDiaIniDB : public QDialog {
    Q_OBJECT
public:
    // The store is "DiaNew.ini" in the program folder.
    explicit TfrmDiaIniDB(QWidget* parent = nullptr);

    // The list page (storeMode false) or the store page, 78 pixels high, filled from the diagram.
    void setDia(bool storeMode, TDiag& diagram);

    void ListBox1Click();
    void HelpBtnClick();    // "&Zuweisen"
    void DeleteBtnClick();  // "&Löschen"
    void BitBtn1Click();    // "Speichern"

    QListWidget* list() const { return ListBox1; }
    QLineEdit* nameEdit() const { return ValidateEdit1; }
    QPushButton* applyButton() const { return HelpBtn; }
    const QByteArray& currentRecord() const { return record_; }
    bool storePageShown() const;

private:
    void readSelected();

    IniRecordStore DiagrammeIniDB;
    TDiag* diagram_ = nullptr;
    QByteArray record_;
    QStackedWidget* Notebook1;
    QListWidget* ListBox1;
    QPushButton* HelpBtn;
    QPushButton* DeleteBtn;
    QLineEdit* ValidateEdit1;
};

}  // namespace diagrams::ui
