/*
 * Sets up the two grid-tiled containers and enters the factories of the display diagrams into the
 * kind table. Each container supplies its item type through makeItem, and a press on an item comes
 * back through a callback to itemPressed. In the text display a panel can also ask for new font
 * sizes; the container then tiles again and recomputes the two sizes that all panels share.
 */
#include "diagrams/ui/containers/grid_graphs.h"

#include "diagrams/kinds.h"
#include "diagrams/ui/containers/bar_graph.h"
#include "diagrams/ui/containers/digi_panel.h"
#include "diagrams/ui/containers/meridian_graph.h"
#include "diagrams/ui/dia_factory.h"
#include "diagrams/window_record.h"
#include "foundation/text/lang.h"

namespace diagrams::ui {

// ---- text display ---------------------------------------------------------------------------------

TCustomFLexLEDGraph::TCustomFLexLEDGraph(QWidget* parent) : TDisplayContainer(parent, Tiling::Grid, false) {
    SetMinHeight(80);
    SetHbText(StandardHeaderText(kind::kText));
    SetNTS(false);
}

std::int32_t TCustomFLexLEDGraph::Kennung() const {
    return kind::kText;
}

TDiaBasis* TCustomFLexLEDGraph::makeItem() {
    auto* panel = new TSimpleDigiPanel(itemArea());
    // Both callbacks hold this container's address, so a panel must not outlive the container that
    // owns it.
    panel->clicked = [this](TDiaBasis& sender) { itemPressed(sender); };
    panel->SetNeedsNewFontSizes([this](TDiaBasis& sender) { LEDNeedsNewFontSizes(sender); });
    return panel;
}

// Two passes are needed, because the common sizes are known only once every panel has been
// measured. The callbacks answer -1 to keep DigiForAll going; another answer would leave out the
// remaining panels. The casts rely on makeItem creating nothing but text panels.
void TCustomFLexLEDGraph::RecalcTextWidths() {
    std::vector<std::pair<int, int>> fits;
    DigiForAll([&fits](int, TDiaBasis& it) {
        int first = 0;
        int second = 0;
        static_cast<TSimpleDigiPanel&>(it).CalcTextWidths(first, second);
        fits.emplace_back(first, second);
        return -1;
    });
    const auto [first, second] = commonFontSizes(fits);
    DigiForAll([first, second](int, TDiaBasis& it) {
        auto& panel = static_cast<TSimpleDigiPanel&>(it);
        panel.setsfh(first);
        panel.setlfh(second);
        return -1;
    });
}

void TCustomFLexLEDGraph::LEDNeedsNewFontSizes(TDiaBasis&) {
    // The fonts follow without a call here, since grid placement runs afterGridPlacement and that
    // calls RecalcTextWidths.
    tile();
}

QString TCustomFLexLEDGraph::kindName() const {
    return foundation::text::GetText(1807, QStringLiteral("StResTextAnzeige"));
}

int TCustomFLexLEDGraph::smallestItemBlock() const {
    return kWindowRecordSize + 2;
}

// ---- wind rose ------------------------------------------------------------------------------------

TCustomWindrosenGraph::TCustomWindrosenGraph(QWidget* parent) : TDisplayContainer(parent, Tiling::Grid, false) {
    SetMinHeight(80);
    SetHbText(StandardHeaderText(kind::kWindRose));
    SetNTS(false);
}

std::int32_t TCustomWindrosenGraph::Kennung() const {
    return kind::kWindRose;
}

TDiaBasis* TCustomWindrosenGraph::makeItem() {
    auto* rose = new TWindrose(itemArea());
    rose->FOnItemClick = [this](TDiaBasis& sender) { itemPressed(sender); };
    return rose;
}

QString TCustomWindrosenGraph::kindName() const {
    return foundation::text::GetText(1806, QStringLiteral("StResWindrose"));
}

int TCustomWindrosenGraph::smallestItemBlock() const {
    // With the 291-byte window record and the 523-byte header record this is 291 + 2 + 523 = 816
    // bytes.
    return kWindowRecordSize + 2 + kHeaderRecordSize;
}

// ---- the kind table -------------------------------------------------------------------------------

void registerDisplayContainers() {
    // These are creation indexes, not the values Kennung returns: the text display is kind 8 but
    // has index 7.
    registerDiagramKind(2, [](QWidget* parent) { return new TBarGraph(parent); });
    registerDiagramKind(3, [](QWidget* parent) { return new TDigiGraph(parent); });
    registerDiagramKind(4, [](QWidget* parent) { return new TMeridianBarGraph(parent); });
    registerDiagramKind(5, [](QWidget* parent) { return new TPanelGraph(parent); });
    registerDiagramKind(7, [](QWidget* parent) { return new TFlexLEDGraph(parent); });
    registerDiagramKind(8, [](QWidget* parent) { return new TWindrosenGraph(parent); });
}

}  // namespace diagrams::ui
