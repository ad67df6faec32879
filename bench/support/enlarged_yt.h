#pragma once
// The set-up of the Y/t diagram benchmarks: `count` lines of `samples` samples (one second apart from
// t0) in a Y/t diagram enlarged to its 1000 x 700 area, shown over all data and painted once.

#include "diagrams/ui/plot_targets.h"
#include "diagrams/ui/yt_diag.h"
#include "measuring/services.h"
#include "support/offscreen_app.h"
#include "support/range_channel.h"

#include <QApplication>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace bench {

struct EnlargedYt {
    // before: runs on the new diagram before it gets its lines.
    EnlargedYt(const RangeChannel& channel, int count, std::int32_t samples, std::int32_t t0,
               const std::function<void(diagrams::ui::TDiag&)>& before = {}) {
        for (int k = 0; k < count; ++k)
            lines.push_back(std::make_unique<RangeLine>(channel, static_cast<std::int16_t>(k + 1), samples, t0));
        area.resize(1000, 700);
        d = new diagrams::ui::TDiag(&area);
        if (before)
            before(*d);
        d->InitAddALine();
        for (auto& l : lines)
            d->AddALine(l->line.get());
        d->DoneAddALine();
        d->setAbzissen(t0, t0 + samples);
        area.show();
        d->SetBounds(0, 0, 1000, 700);
        QApplication::processEvents();
        d->repaint();
        QApplication::processEvents();
    }

    // The application first: the area below is a widget.
    const bool ready = prepare();
    std::vector<std::unique_ptr<RangeLine>> lines;
    QWidget area;
    diagrams::ui::TDiag* d = nullptr;

private:
    static bool prepare() {
        ensureOffscreenApp<QApplication>();
        diagrams::ui::installPrintPlotTarget();
        measuring::services().needToSave = nullptr;
        return true;
    }
};

}  // namespace bench
