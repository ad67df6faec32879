#pragma once
// `tSquareView`: a row of 30-pixel status squares on a picture screen, one per line of the window,
// each in the colours of its line's newest sample and labelled with the line's sign. Pointing at a
// square shows the line's description; a double click on a square asks the picture screen (through
// `svDblClick`) for a large display of that line. Presses count only while the system is open. It
// stores nothing beyond the window record and the line references. Main thread only.

#include "diagrams/ui/dia_basis.h"

#include <functional>

namespace diagrams::ui {

class tSquareView : public TDiaBasis {
    Q_OBJECT
public:
    using SquareEvent = std::function<void(tSquareView& sender, std::int32_t index, TDLine& line)>;

    explicit tSquareView(QWidget* parent = nullptr);

    void SetsvDblClick(SquareEvent handler) { svDblClick_ = std::move(handler); }
    bool mousePressed() const { return pressed_; }

    QString GetHbText() const override { return {}; }
    void SetHbText(const QString&) override {}
    void DoneAddALine() override;
    void UpdateForAdded(TDLine& line, std::int32_t first, std::int32_t last) override;
    QString GetHint(QPoint pos) const override;
    void MyPaint(QPainter* painter) override;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void paintSquare(QPainter& painter, int index) const;
    void printSquares() const;

    SquareEvent svDblClick_;
    bool pressed_ = false;
};

}  // namespace diagrams::ui
