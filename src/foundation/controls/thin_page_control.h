#pragma once
// The page control of the event log window: its pages reach 4 pixels further on every side than in
// a plain tab widget, so they cover the control's inner frame.

#include <QTabWidget>

namespace foundation::controls {

class TThinPageControl : public QTabWidget {
    Q_OBJECT
public:
    static constexpr int kEnlarge = 4;

    explicit TThinPageControl(QWidget* parent = nullptr);

    // Where the pages go: the tab widget's own page rectangle enlarged by kEnlarge on every side.
    QRect DisplayRect() const;
    // The tab widget's own page rectangle.
    QRect standardDisplayRect() const;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void tabInserted(int index) override;
    void tabRemoved(int index) override;

private:
    // QTabWidget lays its pages out again on many occasions; each time they are moved back.
    void placePages();
};

}  // namespace foundation::controls
