/*
 * Keeps a scroll area's inner widget at least as large as the visible part and its visible
 * children, and measures again after each resize of the box; whoever shows, moves or resizes a
 * child has to call updateRange.
 */
#include "diagrams/ui/dia_scroll.h"

#include "foundation/util/colorref.h"

#include <QScrollBar>

namespace diagrams::ui {

TDiaScroll::TDiaScroll(QWidget* parent) : QScrollArea(parent), area_(new QWidget) {
    setObjectName(QStringLiteral("DiaScroll1"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    area_->setObjectName(QStringLiteral("DiaScrollArea"));
    area_->setAutoFillBackground(true);
    setWidget(area_);
    setColour(0x606060);
}

TDiaScroll::~TDiaScroll() = default;

void TDiaScroll::setColour(std::uint32_t colorref) {
    QPalette p = area_->palette();
    p.setColor(QPalette::Window, foundation::util::fromColorRef(colorref));
    area_->setPalette(p);
    viewport()->setPalette(p);
}

bool TDiaScroll::VertVisible() const {
    return verticalScrollBar()->isVisible();
}

bool TDiaScroll::HorzVisible() const {
    return horizontalScrollBar()->isVisible();
}

void TDiaScroll::resetit() {
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
}

// The union starts from the viewport, so a small child never shrinks the area: with a viewport of
// 800x600 and a child 1000x400 at the origin, used.right() is 999 and the area becomes 1000x600.
void TDiaScroll::updateRange() {
    QRect used(QPoint(0, 0), viewport()->size());
    for (QObject* child : area_->children()) {
        if (auto* w = qobject_cast<QWidget*>(child); w && w->isVisible())
            used = used.united(w->geometry());
    }
    area_->resize(used.right() + 1, used.bottom() + 1);
}

void TDiaScroll::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    updateRange();
}

}  // namespace diagrams::ui
