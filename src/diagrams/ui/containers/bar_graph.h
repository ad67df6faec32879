#pragma once
// `TCustomBarGraph`: the bar diagram (kind 3): one bar display (`TBar`) per line, flow tiling, a speed
// bar. A bar added during a measurement waits for the next start. Main thread only.

#include "diagrams/ui/containers/display_container.h"
#include "diagrams/ui/items/bar_display.h"

namespace diagrams::ui {

class TCustomBarGraph : public TDisplayContainer {
    Q_OBJECT
public:
    explicit TCustomBarGraph(QWidget* parent = nullptr);

    std::int32_t Kennung() const override;
    // `AddaNewBar`.
    TBar* AddaNewBar(bool repaint) { return static_cast<TBar*>(addItem(repaint)); }
    TBar* GetBar(int index) const { return static_cast<TBar*>(item(index)); }
    int GetBarByPointer(const TDiaBasis* bar) const { return itemIndex(bar); }
    bool ExistBar(int index) const { return existItem(index); }
    void FreeBar(int index) { FreeItem(index); }
    // A bar's header double click: its settings.
    void BarHeaderDblClick(TDiaBasis& sender);

protected:
    TDiaBasis* makeItem() override;
    QString kindName() const override;
    int smallestItemBlock() const override;
    bool startsNewItems() const override { return false; }
    bool keepsInheritedPopup() const override { return IsSubDia; }
};

using TBarGraph = TCustomBarGraph;

}  // namespace diagrams::ui
