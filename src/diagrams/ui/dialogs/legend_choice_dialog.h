#pragma once
// TfrmLegendenSelect ("Einstellung der Diagrammlegende"): the user picks the legend columns of one Y/t
// diagram from the possible entries and may make the choice the program's standard. OK gives the
// diagram the chosen columns; a ticked "Standard" is written when the dialog goes, after OK or
// Cancel alike. The diagram may be freed while the dialog is open. Main thread only.

#include "diagrams/yt/legend_choice.h"

#include <QDialog>
#include <QPointer>

class QCheckBox;

namespace foundation::controls {
class TExtListBox;
}

namespace diagrams::ui {

class TDiag;

class TfrmLegendenSelect : public QDialog {
    Q_OBJECT
public:
    explicit TfrmLegendenSelect(QWidget* parent = nullptr);
    ~TfrmLegendenSelect() override;

    // The diagram whose columns are chosen (may be null): its columns fill the chosen list.
    void setDia(TDiag* diagram);
    // ">": copies the selected possible entries that are not chosen yet.
    void addSelected();
    // "<": removes the selected chosen entries.
    void removeSelected();
    void OKBtnClick();

    foundation::controls::TExtListBox* possible() const { return Vorgabe; }
    foundation::controls::TExtListBox* chosen() const { return Auswahl; }
    QCheckBox* standardBox() const { return Standard; }
    const legend::LegendConfiguration& configuration() const { return configuration_; }

private:
    void addEntry(const QString& text);

    QPointer<TDiag> diagram_;
    legend::LegendConfiguration configuration_ = legend::kEmptyLegend;
    foundation::controls::TExtListBox* Vorgabe;
    foundation::controls::TExtListBox* Auswahl;
    QCheckBox* Standard;
};

// The legend choice for a diagram, shown modally.
void openLegendChoice(TDiag* diagram, QWidget* parent);

}  // namespace diagrams::ui
