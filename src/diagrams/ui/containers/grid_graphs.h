#pragma once
// The two containers whose items fill the item area as an even grid and are never focused:
// `TCustomFLexLEDGraph`, the text display (kind 8: one text panel per line, all panels in the same
// two font sizes, the largest that fit every panel) and `TCustomWindrosenGraph`, the wind-rose
// diagram (kind 9: one compass rose per line). Neither has a speed bar. Main thread only.

#include "diagrams/ui/containers/display_container.h"
#include "diagrams/ui/items/text_panel.h"
#include "diagrams/ui/items/wind_rose.h"

namespace diagrams::ui {

class TCustomFLexLEDGraph : public TDisplayContainer {
    Q_OBJECT
public:
    explicit TCustomFLexLEDGraph(QWidget* parent = nullptr);

    std::int32_t Kennung() const override;
    TSimpleDigiPanel* AddaNewLed(bool repaint) { return static_cast<TSimpleDigiPanel*>(addItem(repaint)); }
    TSimpleDigiPanel* GetLED(int index) const { return static_cast<TSimpleDigiPanel*>(item(index)); }
    void SetFocused(int) override {}

    // Gives every panel the smallest first and second font size the panels fit at their sizes.
    void RecalcTextWidths();
    // A panel's text no longer fits: tile (and fit) again.
    void LEDNeedsNewFontSizes(TDiaBasis& sender);

protected:
    TDiaBasis* makeItem() override;
    QString kindName() const override;
    int smallestItemBlock() const override;
    void afterGridPlacement() override { RecalcTextWidths(); }
};

class TCustomWindrosenGraph : public TDisplayContainer {
    Q_OBJECT
public:
    explicit TCustomWindrosenGraph(QWidget* parent = nullptr);

    std::int32_t Kennung() const override;
    TWindrose* AddaNewWindrose(bool repaint) { return static_cast<TWindrose*>(addItem(repaint)); }
    TWindrose* GetWindrose(int index) const { return static_cast<TWindrose*>(item(index)); }
    void SetFocused(int) override {}

protected:
    TDiaBasis* makeItem() override;
    QString kindName() const override;
    int smallestItemBlock() const override;
};

using TFlexLEDGraph = TCustomFLexLEDGraph;
using TWindrosenGraph = TCustomWindrosenGraph;

// Registers the display-diagram kinds with the manager's kind table (creation indexes 2-5, 7, 8).
void registerDisplayContainers();

}  // namespace diagrams::ui
