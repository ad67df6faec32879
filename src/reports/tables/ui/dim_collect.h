#pragma once
// `TfrmDimCollect`: the check list of the unit table's units; the checked ones are the sum units
// ([SUMDIM]), whose lines the report tables sum rather than average. "Ok" writes the section; Changed
// tells whether any check mark was toggled. Modal; main thread only.

#include <QDialog>

class QListWidget;
class QPushButton;

namespace logger::setup {
class TEinheitDat;
}

namespace reports::tables::ui {

class TfrmDimCollect : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDimCollect(const logger::setup::TEinheitDat& units, QWidget* parent = nullptr);

    bool Changed() const { return changed_; }
    // Writes [SUMDIM] with the checked units and closes; a section that cannot be written is told.
    void OkClick();

    QListWidget* list() const { return list_; }
    QPushButton* okButton() const { return ok_; }

private:
    QListWidget* list_;
    QPushButton* ok_;
    bool changed_ = false;
};

}  // namespace reports::tables::ui
