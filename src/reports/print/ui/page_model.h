#pragma once
// The pages of a print document as the print engine keeps them until they are previewed, printed or
// written as PDF: lists of drawing items in units of 0.1 mm from the top-left corner of the sheet.
// Callers go back to earlier pages (to number them "page n of m" once the document is complete), and
// headers and footers, whenever they are defined, appear on every page: so the pages are kept whole
// and drawn only at the end.

#include <QImage>
#include <QPicture>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace reports::print {

// A rectangle by its edges, in 0.1 mm. The width is right - left (not Qt's inclusive rectangle).
struct UnitRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool operator==(const UnitRect&) const = default;
};

// Colours are Windows COLORREF values (0x00BBGGRR), as every caller holds them.
using ColorRef = std::uint32_t;
inline constexpr ColorRef kBlack = 0x000000;
inline constexpr ColorRef kWhite = 0xFFFFFF;

// Horizontal alignment of a text in its rectangle.
enum class TextAlign { Left = 0, Right = 1, Center = 2, Justified = 3 };

// Pen styles, numbered as the callers' pens number them.
enum class PenStyle { Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4, Clear = 5, InsideFrame = 6 };

struct TextFont {
    QString name = QStringLiteral("Arial");
    int size = 10;  // points, as the document shows them
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    bool operator==(const TextFont&) const = default;
};

struct PenSpec {
    int width = 1;  // 0.1 mm; 0 is the thinnest line the device draws
    PenStyle style = PenStyle::Solid;
    ColorRef color = kBlack;
    bool visible() const { return style != PenStyle::Clear; }
    bool operator==(const PenSpec&) const = default;
};

struct Background {
    bool opaque = false;
    ColorRef color = kWhite;
    bool operator==(const Background&) const = default;
};

// Hatch styles as the Windows hatch brushes number them: 0 horizontal, 1 vertical, 2 falling
// diagonal, 3 rising diagonal, 4 cross, 5 diagonal cross; -1 none.
struct Hatch {
    int style = -1;
    ColorRef color = kBlack;
    bool operator==(const Hatch&) const = default;
};

struct TextItem {
    UnitRect box;   // the object's rectangle; lines wrap at its width
    UnitRect clip;  // what of it shows (a text cut at the page's bottom, a fixed height)
    QString text;
    TextFont font;
    ColorRef color = kBlack;
    TextAlign align = TextAlign::Left;
    Background background;
    std::optional<PenSpec> frame;  // a framed text (WriteBox)
};

struct LineItem {
    QPoint from;
    QPoint to;
    PenSpec pen;
};

struct PolylineItem {
    std::vector<QPoint> points;
    PenSpec pen;
};

struct BoxItem {
    UnitRect rect;
    std::optional<PenSpec> pen;  // none: no frame
    Background background;
    Hatch hatch;
};

// A picture from a file, drawn into rect with its proportions kept, centred.
struct PictureItem {
    UnitRect rect;
    QString file;
    QImage image;
};

// Drawing recorded by a window's own paint code (in its pixels, `source` the part of it to show),
// scaled into rect with its proportions kept, centred. Replayed, not rasterised: its texts stay
// texts on paper and in a PDF.
struct DrawingItem {
    UnitRect rect;
    QRect source;
    QPicture picture;
};

using PageItem = std::variant<TextItem, LineItem, PolylineItem, BoxItem, PictureItem, DrawingItem>;

struct Page {
    std::vector<PageItem> items;
};

struct PageModel {
    QSize pageSize{2970, 2100};  // 0.1 mm, as oriented
    std::vector<Page> pages;
    std::vector<TextItem> headers;  // drawn on every page
    std::vector<TextItem> footers;
};

// One line per item, for tests and for looking at a document by eye:
//   p1 TEXT 250,300-1200,340 clip 250,300-1200,340 Arial 9 bold left #000000 bkg - frame - 'Minimum'
//   p1 LINE 100,100-500,100 pen 1 solid #0000ff
//   p1 POLY 3 100,100 200,150 300,100 pen 1 solid #000000
//   p1 BOX 100,100-500,300 pen 1 solid #000000 bkg #c8c8c8 hatch 3 #000000
//   p1 PICT 100,100-500,300 '/data/logo.bmp'
//   p1 DRAW 100,100-500,300 from 0,0-400,200
// Headers and footers come after the pages as "H" and "F" lines. Colours are written #rrggbb.
QStringList dumpPageModel(const PageModel& model);

// The rectangle's corners as the dump writes them: "left,top-right,bottom".
QString rectText(const UnitRect& rect);

}  // namespace reports::print
