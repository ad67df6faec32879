#include "mainwindow/ui/views/dia_tabs.h"

#include <QPainter>
#include <QStyleOptionTab>

#include <cmath>

namespace mainwindow::ui {

namespace {
constexpr double kWidthFactor = 1.8;
constexpr int kTextPoints = 9;
const QColor kUnselectedColour(Qt::yellow);
}  // namespace

TDiaTabBar::TDiaTabBar(QWidget* parent) : QTabBar(parent) {
    setObjectName(QStringLiteral("mDiaTabs"));
    setShape(QTabBar::RoundedSouth);
    setDrawBase(false);
    setExpanding(false);
}

int TDiaTabBar::measuredWidth(int proposedWidth) {
    // std::nearbyint rounds halves to the even number in the default rounding mode.
    return static_cast<int>(std::nearbyint(proposedWidth * kWidthFactor));
}

QSize TDiaTabBar::tabSizeHint(int index) const {
    const QSize proposed = QTabBar::tabSizeHint(index);
    return {measuredWidth(proposed.width()), kTabHeight};
}

void TDiaTabBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QFont type = font();
    type.setPointSize(kTextPoints);
    for (int i = 0; i < count(); ++i) {
        const QRect r = tabRect(i);
        // The yellow of the other tabs draws the eye: the tab of the page shown has its caption in bold.
        type.setBold(i == currentIndex());
        painter.setFont(type);
        const QFontMetrics metrics(type);
        painter.fillRect(r, i == currentIndex() ? palette().color(QPalette::Button) : kUnselectedColour);
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(r.adjusted(0, 0, -1, -1));
        // Centred in integer halves, rounded towards zero.
        const QString text = tabText(i);
        const int x = r.left() + (r.width() - metrics.horizontalAdvance(text)) / 2;
        const int y = r.top() + (r.height() - metrics.height()) / 2 + metrics.ascent();
        painter.setPen(palette().color(QPalette::ButtonText));
        painter.drawText(x, y, text);
    }
}

}  // namespace mainwindow::ui
