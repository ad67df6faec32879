#pragma once
// `TColourCombo`: a combo box of colours with their names - the sixteen standard colours, the system
// colours the diagrams use, and custom colours (a colour not in the list is added as one; the last
// entry asks for any colour). Values are COLORREFs as the diagrams store them. Main thread.

#include <QComboBox>

#include <cstdint>

namespace diagrams::ui {

class TColourCombo : public QComboBox {
    Q_OBJECT
public:
    explicit TColourCombo(QWidget* parent = nullptr);

    std::uint32_t colour() const;
    // Shows the colour (a custom entry when it has no name) without reporting a choice.
    void setColour(std::uint32_t colour);

signals:
    // The user chose a colour.
    void colourChosen(std::uint32_t colour);

private:
    int indexOfColour(std::uint32_t colour);
    void activatedAt(int index);
    int customEntry_ = -1;
    int shownIndex_ = 0;
};

}  // namespace diagrams::ui
