#pragma once
// `TDunmoreDia`: the single-channel Y/t diagram (kind code 16, creation index 9). It shows exactly one
// line, draws the line's limits as shaded bands behind the curve instead of dashed limit lines, and
// takes the limits into its automatic value scaling. It has no overview. Everything else (axes, stored record, measuring)
// is the Y/t diagram's. Main thread only.

#include "diagrams/ui/yt_diag.h"

namespace diagrams::ui {

class TDunmoreDia : public TDiag {
    Q_OBJECT
public:
    explicit TDunmoreDia(QWidget* parent = nullptr);

    std::int32_t Kennung() const override;
    // Only while the diagram has no line yet; false otherwise.
    bool AddALine(TDLine* line, int* count = nullptr) override;
    bool DoWithGW() const override { return true; }
    // The limits take part: every line's limit display is on for the scaling and restored afterwards.
    void AutoY() override;
    // The diagram never has an overview: the switch always goes off, and none is made.
    void SetOverViewAn(bool on) override;
    void AddOverview(int) override {}

protected:
    PopupItemRule popupRule(int tag, const PopupState& state) const override {
        return singleChannelPopupRule(tag, state);
    }
    // The limit bands, before the curves.
    void HintergrundZeichnen(QPainter* painter) override;
    // The curves without their dashed limit lines.
    void DrawLines(QPainter* painter) override;
};

// Makes creation index 9 the single-channel Y/t diagram.
void registerDunmoreDiagram();

}  // namespace diagrams::ui
