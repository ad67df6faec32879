#pragma once
// TfrmTabellenKopfEinstellen: the small borderless pop-up of a value list that chooses its header
// rows. Every click closes it; a click on one of the three row buttons reports the button's tag.

#include <QFrame>

#include <array>
#include <functional>

class QToolButton;

namespace mainwindow::ui {

class TfrmTabellenKopfEinstellen : public QFrame {
    Q_OBJECT
public:
    // visible: the header rows shown now (their buttons carry the check mark).
    explicit TfrmTabellenKopfEinstellen(const std::array<bool, 3>& visible = {}, QWidget* parent = nullptr);

    // Tags 1-3; the fourth button (tag 0) only closes.
    std::function<void(int tag)> OnChoice;
    QToolButton* button(int tag) const { return buttons_.at(static_cast<std::size_t>(tag)); }

private:
    std::array<QToolButton*, 4> buttons_{};
};

}  // namespace mainwindow::ui
