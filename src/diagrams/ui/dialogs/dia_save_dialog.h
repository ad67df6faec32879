#pragma once
// TfrmDiaSave ("Zykluseinstellungen für Diagramme"): the own output cycle, data file and two options of
// every Y/t diagram of the manager. The records live in the dialog: OK hands them to the diagrams
// (last to first), Cancel drops every change. "..." puts the files of all diagrams that have one into
// the chosen folder. Main thread.

#include "diagrams/morvenau_params.h"

#include <QDialog>

#include <functional>
#include <vector>

class QCheckBox;
class QLineEdit;
class QTreeWidget;

namespace diagrams::ui {

class TMultiDia;

class TfrmDiaSave : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 8040;
    static constexpr int kFileHelpContext = 2020;

    // manager: whose Y/t diagrams are edited (none: an empty list).
    explicit TfrmDiaSave(TMultiDia* manager = nullptr, QWidget* parent = nullptr);

    // The file dialog of "..." (proposal: a folder or a whole path); empty for Cancel. A file dialog
    // of the window unless replaced.
    std::function<QString(const QString& proposal)> chooseFile;

    // Stores the shown record from the fields, then shows the record at index (-1: none). False (the
    // record unchanged) when the cycle is not a whole number of at least 1.
    bool SetFelder(int index);
    // `PruefeObDoppelt`: another diagram uses the path (a warning was shown).
    bool PruefeObDoppelt(const QString& path);
    void ChooseFileClick();  // "..."
    void OKBtnClick();

    const std::vector<MorvenauParam>& records() const { return records_; }
    QTreeWidget* list() const { return DiaList; }
    QLineEdit* cycleEdit() const { return CycleEdit; }
    QLineEdit* fileNameEdit() const { return FileNameEdit; }
    QCheckBox* meanBox() const { return CalcMittel; }
    QCheckBox* stoppedBox() const { return DiaStopped; }

private:
    void rowClicked();
    void cycleEdited();
    QString defaultChooseFile(const QString& proposal);

    TMultiDia* manager_;
    std::vector<MorvenauParam> records_;
    int shown_ = -1;
    QTreeWidget* DiaList;
    QLineEdit* CycleEdit;
    QLineEdit* FileNameEdit;
    QCheckBox* CalcMittel;
    QCheckBox* DiaStopped;
};

}  // namespace diagrams::ui
