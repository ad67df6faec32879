#pragma once
// `TfrmKanSelectBericht`, "Kanäle für den Bericht auswählen...": the lines a time report shows, chosen
// with check boxes in the line selection list among the offered lines (those whose channel is
// active). "Ok" writes the choice into the receiving list. Modal; main thread only.

#include "measuring/lineselect/line_select_model.h"

#include <QDialog>

class QPushButton;

namespace measuring::lineselect {
class TVNLineSelectList;
}

namespace reports::tables::ui {

class TfrmKanSelectBericht : public QDialog {
    Q_OBJECT
public:
    // offered: the lines to choose from; the dialog keeps its own copy.
    explicit TfrmKanSelectBericht(measuring::lineselect::LineList offered, QWidget* parent = nullptr);

    // The list that receives the chosen lines (also what is checked at the start).
    void SetLineList(measuring::lineselect::LineList* list);
    // Applies the choice to the receiving list and closes with OK.
    void OkClick();

    measuring::lineselect::TVNLineSelectList* lineList() const { return list_; }
    QPushButton* okButton() const { return ok_; }

private:
    measuring::lineselect::LineList offered_;
    measuring::lineselect::TVNLineSelectList* list_;
    QPushButton* ok_;
};

}  // namespace reports::tables::ui
