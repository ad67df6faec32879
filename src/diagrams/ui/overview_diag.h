#pragma once
// `tOverviewDiag`: the overview of an enlarged Y/t diagram, a strip at the top of its host (the
// enlarged diagram) with the host's header and a small plot of the same lines scaled to all their
// data. It is the Y/t diagram's own code, which tells an overview by `isOverview()`; the host makes,
// feeds and frees it (yt_overview.cpp) and draws its cached picture with the band of the host's view
// over its own picture, so the widget itself paints nothing (the host shows through it).
//
// It reports no status, takes its handle from the overview counter (500000 upward, apart from the
// diagram windows'), registers at its lines under its own key, but looks a line's axis up under the
// host's handle, so every line lies on the same axis in both. Its header buttons act on the host.
// Main thread only.

#include "diagrams/ui/yt_diag.h"

namespace diagrams::ui {

class tOverviewDiag final : public TDiag {
    Q_OBJECT
public:
    explicit tOverviewDiag(TDiag& host);

    // The host's rectangle for it: the host's client rectangle down to its unit row.
    QRect GetClientRect() const override;

protected:
    bool isOverview() const override { return true; }
    std::int32_t axisHandle() const override;
    std::int32_t buttonsHandle() const override;
    void paintEvent(QPaintEvent*) override {}

private:
    TDiag& host_;
};

}  // namespace diagrams::ui
