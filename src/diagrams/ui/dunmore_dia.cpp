/*
 * Adapts the general Y/t diagram to a single line with limit bands. Scaling and both drawing steps
 * run inside a DunmoreLimitState, which saves the lines' limit display first and restores it on
 * leaving the scope; only the scaling switches the limits on.
 */
#include "diagrams/ui/dunmore_dia.h"

#include "diagrams/kinds.h"
#include "diagrams/plot/line_drawing.h"
#include "diagrams/ui/dia_factory.h"
#include "diagrams/ui/limit_bands.h"
#include "measuring/line/dline.h"

#include <QScopeGuard>

#include <vector>

namespace diagrams::ui {

namespace {

// Every line's limit display, statistics-valid flag and statistics are kept while the work runs
// and put back afterwards, also when it throws; the limit display is switched on when asked.
class DunmoreLimitState {
public:
    DunmoreLimitState(const std::vector<TDLine*>& lines, bool showLimits) : lines_(lines) {
        for (TDLine* line : lines_) {
            if (!line)
                continue;
            // The backup must come before the switch below, or the destructor would restore the
            // changed value. Null entries in the list are skipped here and in the destructor.
            line->BackupShowLV();
            if (showLimits)
                line->display().ShowLV = 1;
        }
    }
    ~DunmoreLimitState() {
        for (TDLine* line : lines_)
            if (line)
                line->RestoreShowLV();
    }
    DunmoreLimitState(const DunmoreLimitState&) = delete;
    DunmoreLimitState& operator=(const DunmoreLimitState&) = delete;

private:
    // A copy of the list, so the lines restored are those that were backed up. The lines are not
    // owned and must outlive this object.
    std::vector<TDLine*> lines_;
};

}  // namespace

TDunmoreDia::TDunmoreDia(QWidget* parent) : TDiag(parent) {
    // The header is set here because TDiag's constructor cannot reach this class's Kennung
    // override.
    SetHbText(StandardHeaderText(kind::kSingleChannel));
    ShouldShowOverView = false;
}

void TDunmoreDia::SetOverViewAn(bool) {
    TDiag::SetOverViewAn(false);
}

std::int32_t TDunmoreDia::Kennung() const {
    return kind::kSingleChannel;
}

// A second line is turned away before TDiag sees it, and count is then left as it was.
bool TDunmoreDia::AddALine(TDLine* line, int* count) {
    if (gethasLines())
        return false;
    return TDiag::AddALine(line, count);
}

void TDunmoreDia::AutoY() {
    // The object needs a name: an unnamed temporary would end with this statement and restore the
    // display before the scaling runs.
    const DunmoreLimitState state(GettDLineList(), true);
    TDiag::AutoY();
}

void TDunmoreDia::HintergrundZeichnen(QPainter* painter) {
    const DunmoreLimitState state(GettDLineList(), false);
    for (TDLine* line : GettDLineList()) {
        if (!line)
            continue;
        // Parameters are filled afresh for each line, since range and scale belong to the line
        // being drawn.
        DrawParams p;
        fillParams(*line, p);
        DrawRPDunmoreGW(painter, *line, p.left, p.top, p.right, p.bottom, p.ymin, p.ymax, p.yscale,
                        p.toPrinter);
    }
}

void TDunmoreDia::DrawLines(QPainter* painter) {
    const DunmoreLimitState state(GettDLineList(), false);
    TDiag::DrawLines(painter);
}

void registerDunmoreDiagram() {
    registerDiagramKind(9, [](QWidget* parent) { return new TDunmoreDia(parent); });
}

}  // namespace diagrams::ui
