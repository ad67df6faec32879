#include "diagrams/ui/overview_diag.h"

#include "foundation/util/handles.h"

namespace diagrams::ui {

tOverviewDiag::tOverviewDiag(TDiag& host)
    : TDiag(&host, false, foundation::util::createOverViewDiahandle()), host_(host) {
    TDiaBasis::host_ = &host;
    Embedded = true;
    // Placed by its host, never moved or resized with the mouse.
    AreaBound = false;
    TAttributes& a = attributes();
    a.Movable = false;
    a.SizableTop = a.SizableBottom = a.SizableLeft = a.SizableRight = false;
    // Transparent: what it shows is drawn by the host under it.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setAttribute(Qt::WA_NoSystemBackground, true);
}

QRect tOverviewDiag::GetClientRect() const {
    return host_.getRectForOverview();
}

std::int32_t tOverviewDiag::axisHandle() const {
    return host_.getContentsDiahandle(host_.Diahandle);
}

std::int32_t tOverviewDiag::buttonsHandle() const {
    return host_.Diahandle;
}

}  // namespace diagrams::ui
