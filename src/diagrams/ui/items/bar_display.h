#pragma once
// `TBar`: the bar display item: a display item of fixed size that shows its line's value (or a
// statistic of the line, bar types 1..6) as a vertical bar on its own value axis, in the colours of
// the limit state, with arrows for the statistics extremes and the line's limits beside the bar, the
// unit above and seven-segment digits below. A double click rescales the axis from the point's
// region. It stores the 275-byte bar record after its header record. `TVisuBar` is the resizable bar
// of picture screens: plain text instead of digits, no arrows, no status indicators. Main thread only.

#include "diagrams/items/bar_rules.h"
#include "diagrams/ui/dia_parts.h"
#include "diagrams/ui/items/bar_led_basis.h"
#include "diagrams/ui/value_axis.h"

#include <functional>
#include <memory>

namespace foundation::text {
class CatalogueUser;
}

namespace diagrams::ui {

class TBar : public TBarLedBasis {
    Q_OBJECT
public:
    explicit TBar(QWidget* parent = nullptr);
    ~TBar() override;

    // ---- type and scaling
    std::uint8_t barType() const { return barType_; }
    void setbarType(std::uint8_t type);
    // 0 nothing, 1 the axis dialog, 2 the statistics, 3 the limits, 4 the shown value.
    virtual void BarAutoY(int mode);
    // The axis scaling dialog on the value axis's settings; true on OK with the new settings.
    using AxisDialog = std::function<bool(TBar& bar, YAxisSet& settings)>;
    static AxisDialog& axisDialogOpener();
    void GetAchsen();
    // The statistics bar diagram: recompute from the first line / show this line instead.
    void NewValues();
    void ChangeLine(TDLine* line);

    // ---- size and colours
    void CalcWidthAndHeight() override;
    bool barLarge() const { return barLarge_; }
    void setAsLarge(bool large);
    void SetOnColor(std::uint32_t colour) { setLedColour(LedOnColor, colour); }
    void SetOffColor(std::uint32_t colour) { setLedColour(LedOffColor, colour); }
    void SetLedBackColor(std::uint32_t colour) { setLedColour(LedBackColor, colour); }
    void SetDrawAreaBackColor(std::uint32_t colour);
    void SetDrawAreaFrame(std::uint8_t bevel);
    void SetGridColor(const QColor& colour);
    void SetGridStyle(Qt::PenStyle style);
    void SetBounds(int left, int top, int width, int height) override;

    // ---- parts (their rectangles are those of the last paint)
    TNeueYAchse& valueAxis() { return axis_; }
    const TDiaFlaeche& drawArea() const { return area_; }
    QRect maximumColumn() const { return maxColumn_; }
    QRect limitColumn() const { return limitColumn_; }
    QRect axisRect() const { return axis_.rect(); }

    void UpdateForAdded(TDLine& line, std::int32_t first, std::int32_t last) override;
    // A value bar shows the newest sample again; a statistics bar its quantity over the line's range,
    // never a single sample under the heading of a minimum, maximum or mean.
    void BeendeMessung() override;
    void RunConfChanged() override;
    void MyPaint(QPainter* painter) override;
    QString GetHint(QPoint pos) const override;
    QString GetHeaderHint() const override { return GetHbText(); }
    // Bars have no settings dialog.
    void getDiaSettings() {}

    void SaveToFile(QIODevice& stream) override;
    bool LoadFromFile(QIODevice& stream) override;

protected:
    virtual void MyBarPaint(QPainter& painter);
    virtual void DrawLED(QPainter& painter);
    void DrawBar(QPainter& painter);
    virtual void DrawMaximas(QPainter& painter);
    void mouseDoubleClickEvent(QMouseEvent* event) override;

    // Steps 1-3 of the layout: the rectangle below the header, the text height, the unit text.
    bool beginLayout(QPainter& painter, QRect& r, int& textHeight);
    // The axis takes the new bounds; a range-statistics bar leaves them at its line as well.
    void applyAxis(const YAxisSet& settings);
    void placeColumns();
    double lowerBound() const;

    TNeueYAchse axis_;
    TDiaFlaeche area_;
    QRect maxColumn_;
    QRect limitColumn_;

private:
    void setLedColour(std::uint32_t& field, std::uint32_t colour);
    // Width and height from the digits, the size switch, frame and bevels.
    virtual void applyBarSize();
    void changed();
    // The line's statistics the markers and mode 2 use: running while measuring, else over the
    // whole line (kept until the line holds other samples, so a paint never walks the line).
    std::pair<double, double> markerExtremes(TDLine& line);
    // A header that is still the one the bar type gave takes the new language's text; a header
    // the user typed stays.
    void followLanguage();

    std::uint8_t barType_ = items::kBarValue;
    QString typeHeader_;  // the header the bar type gave, in the language it was given in
    std::unique_ptr<foundation::text::CatalogueUser> languageUser_;
    bool barLarge_ = false;
    struct WholeLineCache {
        const TDLine* line = nullptr;
        std::int32_t count = -1;
        std::int32_t lastTime = 0;
        double min = 0;
        double max = 0;
    } whole_;
};

class TVisuBar : public TBar {
    Q_OBJECT
public:
    explicit TVisuBar(QWidget* parent = nullptr);

    void CalcWidthAndHeight() override {}
    void BarAutoY(int mode) override;
    // "---" for a marker, else the value with the line's decimals, then the unit.
    QString GetZahlAsText() const;
    // The text zone's height for a start height n: lowered until the text fits the width.
    int CalcTextZoneHeight(int n);
    int textZoneHeight() const { return textZone_; }
    // The text's font height of the last paint.
    int textFontHeight() const { return textZone_ - 6; }

    void MyPaint(QPainter* painter) override;

protected:
    void MyBarPaint(QPainter& painter) override;
    void DrawLED(QPainter& painter) override;
    void DrawMaximas(QPainter&) override {}
    void DrawPastBrokenAndInjured(QPainter&, TDLine*) override {}
    void InstallCursor(std::optional<Qt::CursorShape> cursor) override;

private:
    // Free size: the user's.
    void applyBarSize() override {}

    int textZone_ = 0;
};

}  // namespace diagrams::ui
