/*
 * Enlarges the page area of a QTabWidget without replacing its layout. The overridden handlers let
 * the base class run first, as it may put the pages back at their standard place, and then call
 * placePages() to move them out again. Calling the base last would undo the move.
 */
#include "foundation/controls/thin_page_control.h"

#include <QEvent>
#include <QStackedWidget>
#include <QStyleOptionTabWidgetFrame>

namespace foundation::controls {

TThinPageControl::TThinPageControl(QWidget* parent) : QTabWidget(parent) {}

QRect TThinPageControl::standardDisplayRect() const {
    QStyleOptionTabWidgetFrame option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_TabWidgetTabContents, &option, this);
}

QRect TThinPageControl::DisplayRect() const {
    // A standard rectangle at (2, 24) of 300 x 200 becomes (-2, 20) of 308 x 208.
    return standardDisplayRect().adjusted(-kEnlarge, -kEnlarge, kEnlarge, kEnlarge);
}

void TThinPageControl::placePages() {
    // QTabWidget keeps its pages in a stacked widget that is its direct child. The search stops at
    // that level, so a stacked widget inside a page is not moved by mistake.
    if (auto* pages = findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        const QRect wanted = DisplayRect();
        if (pages->geometry() != wanted) {
            pages->setGeometry(wanted);
        }
    }
}

bool TThinPageControl::event(QEvent* event) {
    const bool handled = QTabWidget::event(event);
    switch (event->type()) {
        case QEvent::LayoutRequest:
        case QEvent::StyleChange:
        case QEvent::FontChange:
        case QEvent::Polish:
            placePages();
            break;
        default:
            break;
    }
    return handled;
}

void TThinPageControl::resizeEvent(QResizeEvent* event) {
    QTabWidget::resizeEvent(event);
    placePages();
}

void TThinPageControl::showEvent(QShowEvent* event) {
    QTabWidget::showEvent(event);
    placePages();
}

void TThinPageControl::tabInserted(int index) {
    QTabWidget::tabInserted(index);
    placePages();
}

void TThinPageControl::tabRemoved(int index) {
    QTabWidget::tabRemoved(index);
    placePages();
}

}  // namespace foundation::controls
