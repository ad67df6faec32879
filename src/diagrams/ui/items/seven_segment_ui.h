#pragma once
// The seven-segment digits on a painter: one large digit (`TSiebenSegment`, 15 x 17), one small digit
// (`TKleinSiebenSeg`, 9 x 11), the row of digits with its decimal point (`TLEDControl`) and the part a
// display item owns (`TCustomLED`): it keeps the value, the digit counts and the size, draws the
// framed, dotted display background and asks its owner for the colours. Each segment is drawn in the
// lit colour when its symbol lights it, else in the unlit colour. Main thread only.

#include "diagrams/items/item_rules.h"
#include "diagrams/items/led_digits.h"
#include "diagrams/ui/dia_parts.h"

#include <QImage>
#include <QPoint>
#include <QRect>

#include <memory>
#include <vector>

class QPainter;

namespace diagrams::ui {

using items::LedColours;

// Who answers the digits' colour query (the display item).
class LedColourSource {
public:
    virtual ~LedColourSource() = default;
    virtual LedColours ledColours() const = 0;
};

class TSiebenSegment {
public:
    explicit TSiebenSegment(QPoint origin) : origin_(origin) {}
    virtual ~TSiebenSegment() = default;

    QPoint origin() const { return origin_; }
    std::uint8_t symbol() const { return symbol_; }
    // `neuezahl`: the symbol's segments take effect at the next drawing.
    void neuezahl(std::uint8_t symbolIndex) { symbol_ = symbolIndex; }
    // Draws segments a..i at offset + origin.
    void Draw(QPainter& painter, QPoint offset, const LedColours& colours) const;
    // The digit's segments in the colours, transparent elsewhere (kept for all digits alike).
    const QImage& picture(const LedColours& colours) const;

protected:
    virtual std::span<const items::SegmentLine> segmentLines(int segment) const;
    virtual QSize digitSize() const { return {15, 17}; }

private:
    void paintSegments(QPainter& painter, QPoint at, const LedColours& colours) const;

    QPoint origin_;
    std::uint8_t symbol_ = items::symbol::kBlank;
};

class TKleinSiebenSeg : public TSiebenSegment {
public:
    using TSiebenSegment::TSiebenSegment;

protected:
    std::span<const items::SegmentLine> segmentLines(int segment) const override;
    QSize digitSize() const override { return {9, 11}; }
};

// A row of digits at (x, y): large digits 19 pixels apart, small ones 12 apart and one pixel higher.
class TLEDControl {
public:
    TLEDControl(int x, int y, items::DigitCounts digits, bool large);

    const items::LedDigitRow& row() const { return row_; }
    int GetWidth() const { return items::rowWidth(row_.count(), large_); }
    int GetHeight() const { return items::rowHeight(large_); }
    void NEUE_R_Zahl(double value);
    void neuezahl(const QString& text);
    // The digits at the rectangle's left and top plus their origins, then the decimal point.
    void Draw(QPainter& painter, const QRect& r, const LedColours& colours) const;

private:
    void takeSymbols();
    bool drawRow(QPainter& painter, QPoint offset, const LedColours& colours) const;
    void drawpunkt(QPainter& painter, const QRect& r, const LedColours& colours) const;
    void drawReading(QPainter& painter, const QRect& r) const;

    items::LedDigitRow row_;
    bool large_;
    std::vector<std::unique_ptr<TSiebenSegment>> digits_;
};

class TCustomLED : public TDiaPartsBasis {
public:
    explicit TCustomLED(const LedColourSource* owner = nullptr);

    void SetZahl(double value);
    double GetZahl() const { return value_; }
    void setAsLarge(bool large);
    bool isLarge() const { return large_; }
    void SetVk(int digits);
    void SetNk(int digits);
    std::uint8_t GetVk() const { return vk_; }
    std::uint8_t GetNk() const { return nk_; }
    int GetWidth() const { return led_->GetWidth(); }
    int GetHeight() const { return led_->GetHeight(); }
    const TLEDControl& control() const { return *led_; }

    // The owner's colours, or the part's own (red on black, dark red grid) without owner.
    virtual LedColours GetColor() const;
    // The framed, dotted background inside r shrunk by 4; remembers where the digits go.
    void DrawDirectBack(QPainter& painter, const QRect& r);
    // The digits and the point where the last DrawDirectBack put them.
    void DrawDirect(QPainter& painter) const;

private:
    void createLED();
    void setDigits(int vk, int nk);

    const LedColourSource* owner_;
    std::unique_ptr<TLEDControl> led_;
    std::uint8_t vk_ = 6;
    std::uint8_t nk_ = 2;
    LedColours own_;
    double value_ = 0;
    bool large_ = true;
    QRect digitArea_;
};

}  // namespace diagrams::ui
