/*
 * Fills in the container's hooks for digital displays: makeItem builds a large display and
 * connects its callbacks, and the base class does layout, focus and storage.
 */
#include "diagrams/ui/containers/digi_graph.h"

#include "diagrams/items/led_record.h"
#include "diagrams/kinds.h"
#include "diagrams/window_record.h"
#include "foundation/text/lang.h"

namespace diagrams::ui {

TCustomDigiGraph::TCustomDigiGraph(QWidget* parent) : TDisplayContainer(parent, Tiling::Flow, true) {
    SetMinHeight(80);
    SetHbText(StandardHeaderText(kind::kDigital));
    SetNTS(false);
}

std::int32_t TCustomDigiGraph::Kennung() const {
    return kind::kDigital;
}

// Apart from makeItem so that the function panel, which builds another display type, can share the
// press handling without also getting the header double click.
void TCustomDigiGraph::wireLed(TLED& led) {
    led.FOnItemClick = [this](TDiaBasis& sender) { itemPressed(sender); };
}

TDiaBasis* TCustomDigiGraph::makeItem() {
    auto* led = new TLED(itemArea());
    led->setAsLarge(true);
    led->HeaderDblClick = [this](TDiaBasis& sender) { LedHeaderDblClick(sender); };
    wireLed(*led);
    return led;
}

void TCustomDigiGraph::LedHeaderDblClick(TDiaBasis& sender) {
    if (auto* led = dynamic_cast<TLED*>(&sender))
        led->getDiaSettings();
    // Marks the diagram as changed even when the dialog altered nothing, since its result is not
    // looked at.
    SetNTS(true);
}

QString TCustomDigiGraph::kindName() const {
    return foundation::text::GetText(1098, QStringLiteral("StResDIAPAS4634"));
}

int TCustomDigiGraph::smallestItemBlock() const {
    // window record, an empty reference block, header record, LED record
    return kWindowRecordSize + 2 + kHeaderRecordSize + static_cast<int>(items::kLedRecordSize);
}

}  // namespace diagrams::ui
