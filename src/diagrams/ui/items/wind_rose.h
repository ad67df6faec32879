#pragma once
// `tCircleView`: a diagram window with a header bar that draws a circular picture into a bitmap of
// its client area (nothing below 10 pixels; a drawing that fails leaves the area as it was).
// `TWindrose`: the newest value of one line as a direction on a compass rose: degree ticks, a star
// of rose points, a pointer and the value in degrees in the centre. It follows every added value,
// also during a memory read-out, and keeps no record of its own. Main thread only.

#include "diagrams/items/rose_geometry.h"
#include "diagrams/ui/dia_with_top.h"

namespace diagrams::ui {

class tCircleView : public TDiaWithTop {
    Q_OBJECT
public:
    explicit tCircleView(QWidget* parent = nullptr);

    std::uint32_t BackGroundColor() const { return background_; }
    void SetBackGroundColor(std::uint32_t colour);
    bool HasButtons() const override { return false; }

    // `CalcPointInCircle` on the dial of the last drawing.
    QPoint CalcPointInCircle(double percent, double degrees) const;
    items::Dial dial() const { return dial_; }

    // Called after each accepted press (the containers connect it).
    NotifyEvent FOnItemClick;

    void MyPaint(QPainter* painter) override;

protected:
    // Draws the picture; the dial is set from it first.
    virtual void DrawOnCanvas(QImage& bitmap) = 0;
    void mousePressEvent(QMouseEvent* event) override;

    items::Dial dial_;

private:
    std::uint32_t background_ = 0xFFFFFF;
};

class TWindrose : public tCircleView {
    Q_OBJECT
public:
    explicit TWindrose(QWidget* parent = nullptr);

    double Grad() const { return grad_; }
    void SetGrad(double degrees);

    int MainDirLength() const { return mainDir_; }
    void SetMainDirLength(int percent) { setPercent(mainDir_, items::clampRosePercent(percent)); }
    int TwentyTowPointFiveDirLength() const { return dir22_; }
    void SetTwentyTowPointFiveDirLength(int percent) { setPercent(dir22_, items::clampRosePercent(percent)); }
    int FourtyFiveDirLength() const { return dir45_; }
    void SetFourtyFiveDirLength(int percent) { setPercent(dir45_, items::clampRosePercent(percent)); }
    int TickLength() const { return tick_; }
    void SetTickLength(int percent) { setPercent(tick_, items::clampRosePercent(percent)); }
    int DegreeAxisPosition() const { return axisPos_; }
    void SetDegreeAxisPosition(int percent) { setPercent(axisPos_, items::clampRosePercent(percent)); }
    int DegreeAxisLengthNorm() const { return norm_; }
    void SetDegreeAxisLengthNorm(int percent);
    int DegreeAxisLengthLong() const { return long_; }
    void SetDegreeAxisLengthLong(int percent);

    bool Draw22Point5DegreeRose = true;
    bool DrawDegreeAxis = true;
    bool Draw45DegreeRose = true;
    std::uint32_t RoseHighLight = 0x000080;  // dark red
    std::uint32_t TickHighlight = 0x0000FF;  // red
    std::uint32_t RoseShadow = 0x800000;     // navy
    std::uint32_t TickShadow = 0xFF0000;     // blue
    std::uint32_t DegreeAxisColor = 0;

    bool AddALine(TDLine* line, int* count = nullptr) override;
    void deleteALine(TDLine* line) override;
    void UpdateForAdded(TDLine& line, std::int32_t first, std::int32_t last) override;
    TDLine* ReturnLine() const;

protected:
    void DrawOnCanvas(QImage& bitmap) override;

private:
    void setPercent(int& field, int percent);

    double grad_ = 0;
    int dir45_ = 75;
    int tick_ = 90;
    int axisPos_ = 90;
    int dir22_ = 50;
    int mainDir_ = 90;
    int norm_ = 10;
    int long_ = 15;
};

}  // namespace diagrams::ui
