#pragma once
// `TfrmKanSelectBericht`, "Kanäle für den Bericht auswählen...": the lines a time report shows, chosen
// with check boxes in the line selection list among the offered lines (those whose channel is
// active). "Ok" writes the choice into the receiving list. Modal; main thread only.

#include <QDialog>

#include <vector>

class QPushButton;

namespace measuring::line {
class TDLine;
}
namespace measuring::lineselect {
class TVNLineSelectList;
}

namespace reports::tables::ui {

// The lines offered and chosen (the line selection list's LineList).
using ReportLineList = std::vector<measuring::line::TDLine*>;

class TfrmKanSelectBericht : public QDialog {
    Q_OBJECT
public:
    // offered: the lines to choose from; the dialog keeps its own copy.
    explicit TfrmKanSelectBericht(ReportLineList offered, QWidget* parent = nullptr);

    // The list that receives the chosen lines (also what is checked at the start).
    void SetLineList(ReportLineList* list);
    // Applies the choice to the receiving list and closes with OK.
    void OkClick();

    measuring::lineselect::TVNLineSelectList* lineList() const { return list_; }
    QPushButton* okButton() const { return ok_; }

private:
    ReportLineList offered_;
    measuring::lineselect::TVNLineSelectList* list_;
    QPushButton* ok_;
};

}  // namespace reports::tables::ui
