#pragma once
// `mDiaTabs`: the tab bar at the bottom of the main window that switches between the diagram page
// and the picture-screen page. Each tab is 1.8 times as wide as the style proposes (halves rounded to
// the even number), 18 pixels high, its text in 9-point type centred in the tab; unselected tabs are
// yellow. Main thread.

#include <QTabBar>

namespace mainwindow::ui {

class TDiaTabBar : public QTabBar {
    Q_OBJECT
public:
    static constexpr int kTabHeight = 18;

    explicit TDiaTabBar(QWidget* parent = nullptr);

    // `mDiaTabsMeasureTab`: the width of a tab the style proposes proposedWidth for.
    static int measuredWidth(int proposedWidth);

protected:
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }
    // `mDiaTabsDrawTab`.
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace mainwindow::ui
