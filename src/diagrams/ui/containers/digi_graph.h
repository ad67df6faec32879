#pragma once
// `TCustomDigiGraph`: the digital display diagram (kind 4): one large digital value display (`TLED`)
// per line, flow tiling, a speed bar. A double click on a display's header opens its settings.
// Main thread only.

#include "diagrams/ui/containers/display_container.h"
#include "diagrams/ui/items/led_display.h"

namespace diagrams::ui {

class TCustomDigiGraph : public TDisplayContainer {
    Q_OBJECT
public:
    explicit TCustomDigiGraph(QWidget* parent = nullptr);

    std::int32_t Kennung() const override;
    // `AddaNewLed`.
    TLED* AddaNewLed(bool repaint) { return static_cast<TLED*>(addItem(repaint)); }
    TLED* GetLED(int index) const { return static_cast<TLED*>(item(index)); }
    int GetLEDByPointer(const TDiaBasis* led) const { return itemIndex(led); }
    bool ExistLED(int index) const { return existItem(index); }
    void FreeLED(int index) { FreeItem(index); }
    // A display's header double click: its settings dialog.
    void LedHeaderDblClick(TDiaBasis& sender);

protected:
    TDiaBasis* makeItem() override;
    QString kindName() const override;
    int smallestItemBlock() const override;
    // What both kinds set on a display: its press goes to the container.
    void wireLed(TLED& led);
};

using TDigiGraph = TCustomDigiGraph;

}  // namespace diagrams::ui
