#pragma once
// The 16-colour picker of the line and LED settings dialogs: the standard colours in 8 columns and
// 2 rows, the chosen one framed black, sunken and crossed out.

#include <QColor>
#include <QRect>
#include <QWidget>

#include <cstdint>
#include <functional>

namespace foundation::controls {

// The cell layout for a control of the given size: cell n (0..15) lies in row n div 8 and column
// n mod 8; cells are width div 8 wide and height div 2 high.
class ColorGrid {
public:
    static constexpr int kColumns = 8;
    static constexpr int kCells = 16;

    ColorGrid(int width, int height) : w_(width / kColumns), h_(height / 2) {}

    int cellWidth() const { return w_; }
    int cellHeight() const { return h_; }
    QRect cell(int n) const { return QRect(n % kColumns * w_, n / kColumns * h_, w_, h_); }
    // The cell under a point of the control: column x div cell width (the last column also takes
    // the strip right of the grid), plus 8 from the second row on. -1 when the cells have no size.
    int cellAt(int x, int y) const;

private:
    int w_;
    int h_;
};

class TSelectColor : public QWidget {
    Q_OBJECT
public:
    using MouseDownEvent = std::function<void(TSelectColor& sender, Qt::MouseButton button,
                                              Qt::KeyboardModifiers shift, int x, int y)>;

    // 200 x 50, cell 0 (black) chosen.
    explicit TSelectColor(QWidget* parent = nullptr);

    // The colour of the chosen cell.
    QColor AktColor() const;
    // Chooses the cell of colour; a colour that is not one of the sixteen chooses cell 0. Nothing
    // happens when colour is the last one read or chosen.
    void SetAktColor(const QColor& colour);
    int selectedCell() const { return selected_; }

    // Raised after a press with any button but the right one has chosen a cell.
    MouseDownEvent OnMouseDown;

    // Standard colour n of the sixteen.
    static QColor standardColour(int n);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void select(int cell);

    std::uint16_t selected_ = 0;
    mutable QColor lastColour_{Qt::black};
};

}  // namespace foundation::controls
