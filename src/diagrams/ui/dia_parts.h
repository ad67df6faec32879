#pragma once
// The parts a diagram window is drawn from: each owns a rectangle of the window, says how much room
// it needs and draws itself on a painter or, when the painter is null, on the current print
// document. `TMyTop` is the header bar, `TDiaFlaeche` the plot area, `TXAchse` the numeric or
// date-time axis. Main thread only.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPalette>
#include <QRect>
#include <QString>

#include <cstdint>
#include <optional>

namespace diagrams::ui {

// A raised or sunk frame of width lines just inside r: top and left in top, right and bottom in
// bottom. r shrinks by the width on every side.
void frame3D(QPainter& p, QRect& r, const QColor& top, const QColor& bottom, int width = 1);

// True while the painting goes into a recording: windows record their painting only to put it on
// the print document, so a part that draws what a reader of the printout cannot read as text (the
// seven-segment digits) adds that text there, unseen.
bool paintsForPaper(const QPainter& painter);

// The picture a painter paints on where a copy of a picture painted alike gives the very pixels of
// painting there: a plain RGB32 or premultiplied picture of one device pixel per pixel, moved by
// whole pixels, nothing clipped, full opacity, painting over, no background behind text. Null where
// a copy could differ.
const QImage* plainPictureUnder(const QPainter& painter);

// What of a painter and its picture, besides text, font and colours, decides the pixels a text is
// painted in: a kept picture of a text serves only a target alike.
struct PictureTarget {
    QImage::Format format = QImage::Format_Invalid;
    int dotsPerMeterX = 0;
    int dotsPerMeterY = 0;
    QPainter::RenderHints hints;
    Qt::LayoutDirection direction = Qt::LeftToRight;

    static PictureTarget of(const QPainter& painter, const QImage& picture);
    bool operator==(const PictureTarget&) const = default;
};

// Draws text as `QPainter::drawText(box, flags, text)` in the font and the colour ink, where the
// painter's picture holds nothing but the opaque colour background inside flat: copied from a picture
// of the same text on the same background, kept for all who draw it. Laying out and shaping a text
// costs more than the rest of a display that repeats it at every new value. False, with nothing
// drawn, where the copy could differ: not a plain picture (plainPictureUnder), ink or background not
// opaque, more than one line, or the text's ink not well inside flat. The painter's state is kept.
bool drawTextOnFlat(QPainter& painter, const QFont& font, const QRect& box, int flags, const QString& text,
                    const QColor& ink, const QColor& background, const QRect& flat);

class TDiaPartsBasis {
public:
    virtual ~TDiaPartsBasis() = default;
    bool GetChanged() const { return changed_; }
    QRect rect() const { return rect_; }
    virtual bool PtInRect(int x, int y) const { return rect_.contains(x, y); }

protected:
    bool toPrinter_ = false;
    bool changed_ = true;
    QRect rect_;
};

// The header bar: the diagram's title in its own font, colours and alignment.
class TMyTop : public TDiaPartsBasis {
public:
    TMyTop();

    // The font's size is limited to 20 points.
    void SetHeaderFont(const QFont& font);
    const QFont& getHeaderFont() const { return font_; }
    std::uint32_t startColor = 0x808000;  // teal
    std::uint32_t endColor = 0x808000;
    std::uint32_t textColor = 0;
    QString text;
    std::uint8_t bevel = 1;      // 0 none, 1 lowered, 2 raised, 3 space
    std::uint8_t alignment = 2;  // 0 left, 1 right, 2 centred
    // Pixels at the right end of the bar that the text leaves free on the screen (a button stands
    // there); a text wider than the rest is cut with an ellipsis.
    int textReserveRight = 0;

    // The header's height: the text height of "EqWg" (15 without a painter) plus DiaUnit3.
    int headerHeight(QPainter* painter, bool printing) const;
    // The same for a painter on that device.
    int headerHeightOn(const QPaintDevice& device) const;
    // Moves the rectangle's top below the header.
    void ReturnCanvasRect(QPainter* painter, QRect& r, bool printing) const;
    // Draws the bar at the top of r and moves r's top below it; rect() is then the text band.
    void DrawDirect(QPainter* painter, QRect& r, const QPalette& palette);
    // The whole bar of the last drawing.
    QRect barRect() const { return bar_; }

private:
    // The font's height and the text's width on a device of a resolution, measured once for as long
    // as text, font and resolution stay: measuring shapes the text, and a live display paints its
    // header at every new value.
    struct TextMetrics {
        QString text;
        QFont font;
        int dpiX = 0;
        int dpiY = 0;
        int height = 0;
        int width = 0;
        // The text cut to the last room it was asked for.
        int room = -1;
        QString shown;
        int shownWidth = 0;
    };
    const TextMetrics& metricsOn(const QPaintDevice& device) const;
    // The text as it fits into room pixels (cut with an ellipsis when wider), with its width.
    const TextMetrics& fittedOn(const QPaintDevice& device, int room) const;

    // What the bar shows besides text and font, in the colours of the palette.
    struct BarLook {
        QString text;  // as shown: cut where the bar is too short
        QRect textRect;
        QRect band;
        QColor fill;
        QColor ink;
        bool bevelled = false;
        QColor top;
        QColor bottom;
    };
    void paintBar(QPainter& p, const QRect& bar, const BarLook& look) const;
    // The bevel and the flat fill inside it; answers the fill's rectangle.
    static QRect paintGround(QPainter& p, const QRect& bar, const BarLook& look);
    // The text, clipped to its band.
    void paintText(QPainter& p, const BarLook& look) const;
    // The bar with its text copied from the pixels it painted before, the text painted again when
    // anything the bar shows changes: a live display paints its unchanged header at every new value,
    // and laying out the text costs more than the rest of the display. Only where the copy gives the
    // pixels of painting the bar: on a plain picture (plainPictureUnder), the bar opaque, the text
    // inside it on one line. False where it does not.
    bool paintFromPicture(QPainter& p, const QRect& bar, const BarLook& look);
    struct BarPicture {
        BarLook look;  // the rectangles relative to the bar
        QSize size;
        QRect area;  // where the kept pixels of the text go, relative to the bar
        QString text;
        QFont font;
        PictureTarget target;
        QImage picture;
        bool sameLook(const BarPicture& other) const;
    };

    QFont font_;
    QRect bar_;
    mutable std::optional<TextMetrics> metrics_;
    std::optional<BarPicture> picture_;
};

// The framed plot area.
class TDiaFlaeche : public TDiaPartsBasis {
public:
    std::uint32_t backColor = 0xFFFFFF;
    std::uint8_t bevel = 1;
    void DrawDirect(QPainter* painter, const QRect& r, const QPalette& palette);
    // Outside points are moved inside when clamp is set (answer true).
    bool PtInRectClamped(int& x, int& y, bool clamp) const;
};

// A numeric axis (value mode) or a date-time axis along the bottom of a rectangle.
class TXAchse : public TDiaPartsBasis {
public:
    TXAchse();

    // Orders the two (start := end - 1 when equal); the base becomes the start.
    void SetNewAbzisse(std::int32_t end, std::int32_t start);
    std::int32_t GetAbzisse1() const { return start_ + base_; }
    std::int32_t GetAbzisse2() const { return end_ + base_; }
    // Switching the time axis off sets the window to 0 .. 100.
    void setAszeitAchse(bool on);
    void SetGrid(bool on);
    void SetFOnlyTime(bool on);
    QColor gridColor = Qt::gray;
    Qt::PenStyle gridStyle = Qt::DotLine;

    // The axis strip at the bottom of r; r's bottom becomes the axis top.
    void ReturnCanvasRect(QPainter* painter, QRect& r, bool printing);
    void DrawDirect(QPainter* painter, const QRect& r);
    // The axis starts at newLeft (the value axes took the room to its left).
    void setBx(int newLeft);
    // Pixels per unit of the last layout.
    double relation() const { return scale_; }
    // The tick step for labels at least minimum pixels apart.
    std::int32_t GetXSchrittweite(int minimum) const;

private:
    QString labelText(std::int32_t value) const;
    int px(std::int64_t v) const;
    void computeScale();
    int putMark(QPainter* painter, int x, std::int32_t value, bool rightAligned);
    int textWidth(QPainter* painter, const QString& text) const;
    int textHeight(QPainter* painter) const;

    int labelWidthW_ = 10;
    double scale_ = 1.0;
    int axisTop_ = 0;
    int axisBottom_ = 0;
    std::int32_t range_ = 1;
    int axisLeft_ = 0;
    int axisRight_ = 0;
    QColor markColor_ = Qt::black;
    bool grid_ = false;
    std::int32_t start_ = 0;
    std::int32_t end_ = 600;
    bool onlyTime_ = true;
    QString lastLabel_;
    std::int32_t base_ = 0;
    bool timeAxis_ = true;
    int gridTop_ = 0;
};

}  // namespace diagrams::ui
