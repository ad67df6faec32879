/*
 * Fills in what the display container leaves to its kinds: the item factory, kind number, texts
 * and smallest stored size, while layout, focus and storage stay in the base class.
 */
#include "diagrams/ui/containers/bar_graph.h"

#include "diagrams/items/bar_rules.h"
#include "diagrams/kinds.h"
#include "diagrams/window_record.h"
#include "foundation/text/lang.h"

namespace diagrams::ui {

TCustomBarGraph::TCustomBarGraph(QWidget* parent) : TDisplayContainer(parent, Tiling::Flow, true) {
    SetMinWidth(100);
    SetHbText(StandardHeaderText(kind::kBar));
    SetNTS(false);
}

std::int32_t TCustomBarGraph::Kennung() const {
    return kind::kBar;
}

TDiaBasis* TCustomBarGraph::makeItem() {
    auto* bar = new TBar(itemArea());
    bar->FOnItemClick = [this](TDiaBasis& sender) { itemPressed(sender); };
    bar->HeaderDblClick = [this](TDiaBasis& sender) { BarHeaderDblClick(sender); };
    return bar;
}

void TCustomBarGraph::BarHeaderDblClick(TDiaBasis& sender) {
    if (auto* bar = dynamic_cast<TBar*>(&sender))
        bar->getDiaSettings();
    // Set whether or not a setting was altered, as no result of the settings call is looked at.
    SetNTS(true);
}

QString TCustomBarGraph::kindName() const {
    return foundation::text::GetText(1099, QStringLiteral("StResDIAPAS5569"));
}

int TCustomBarGraph::smallestItemBlock() const {
    // Lower bound for one stored bar, which readItems uses to check a stored count against the
    // bytes left.
    return kWindowRecordSize + 2 + kHeaderRecordSize + static_cast<int>(items::kBarRecordSize);
}

}  // namespace diagrams::ui
