#pragma once
// TfrmVisualLineAdd: places display items of one kind (view type 0 digital display, 1 text panel,
// 2 wind rose, 3 bar) for chosen lines on the current picture screen. The dialog stays open; every
// new item starts at the visible top-left of the screen. Main thread only.

#include <QDialog>

#include <cstdint>

class QListWidget;

namespace measuring::line {
class TDLine;
}

namespace diagrams::ui {

class tVisualPrj;

class TfrmVisualLineAdd : public QDialog {
    Q_OBJECT
public:
    // Without a project the dialog places nothing.
    explicit TfrmVisualLineAdd(tVisualPrj* project = nullptr, QWidget* parent = nullptr);
    ~TfrmVisualLineAdd() override;

    // The caption is the catalogue text of the type (empty outside 0 to 3).
    void SetViewType(std::uint8_t type);
    std::uint8_t viewType() const { return viewType_; }
    // One item of the view type for the line (none outside 0 to 3).
    void AddALine(measuring::line::TDLine* line, bool loading);
    void HelpBtnClick();
    void AllLinesDblClick();

    QListWidget* allLines() const { return All_Lines; }

private:
    void addForRow(int row);

    tVisualPrj* project_;
    QListWidget* All_Lines;
    std::uint8_t viewType_ = 0;
};

}  // namespace diagrams::ui
