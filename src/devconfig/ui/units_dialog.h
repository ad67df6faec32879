#pragma once
// `TfrmEinheiten`: edits the program's unit table one record at a time. Every move saves the record
// shown first when one of its fields was edited; closing does not save. Modal.

#include "devconfig/record_navigation.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QToolButton;

namespace logger::setup {
class TEinheitDat;
}

namespace devconfig::ui {

class TfrmEinheiten : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEinheiten(logger::setup::TEinheitDat& units, QWidget* parent = nullptr);

    int position() const { return position_; }
    QLineEdit* unitEdit() const { return unit_; }
    QLineEdit* codeEdit() const { return code_; }
    QLineEdit* indexEdit() const { return index_; }
    // "1 / 3": the position and the record count.
    QString positionText() const;

    // The navigation buttons, as the user presses them: each saves first. "neuer Datensatz" shows an
    // empty record with the next free index.
    void move(RecordMove move);
    // "Datensatz speichern" (run before every move): stores the shown record when it was edited;
    // false when the table refused it (the box says why).
    bool SpeedButton5Click();
    void deleteClick();

private:
    void Load();
    void showPosition();

    logger::setup::TEinheitDat& units_;
    int position_ = 1;
    bool edited_ = false;
    QLineEdit* index_ = nullptr;
    QLineEdit* unit_ = nullptr;
    QLineEdit* code_ = nullptr;
    QLineEdit* command_ = nullptr;
    QLabel* positionLabel_ = nullptr;
    QLabel* countLabel_ = nullptr;
};

// The program's unit table in the editor, modal over the active window.
void showUnitEditor();

}  // namespace devconfig::ui
