#pragma once
// `TBitmapCache`: the program's small symbol pictures (state arrows, state dots, LED lamps,
// data-cursor markers), drawn stretched into a rectangle by code 0..20. The pictures are the
// program's own PNG files with alpha (ui/glyphs, ui/diagrams.qrc); alpha stands for the old masks.
// Main thread only.

#include <QIcon>
#include <QImage>
#include <QRect>
#include <QString>

#include <array>

class QPainter;

namespace diagrams::ui {

class TBitmapCache {
public:
    TBitmapCache();
    // Codes outside 0..20 draw nothing.
    void PaintBitmap(QPainter& painter, const QRect& rect, int code) const;
    // The picture of a code (null outside 0..20).
    const QImage& picture(int code) const;
    // The resource name of a code's picture.
    static QString pictureName(int code);

private:
    std::array<QImage, 21> pictures_;
};

// The one cache of the program, made on first use.
TBitmapCache& BitmapCache();

// A glyph of the diagram windows by resource name ("diaclose", "tile", ...).
QImage diagramGlyph(const QString& name);
// A tool-bar button's icon from its glyph: the glyph holds the normal picture, and right of it the
// disabled one unless it has one picture only; without a disabled picture Qt greys the normal one.
QIcon diagramGlyphIcon(const QString& name, bool oneImage = false);

}  // namespace diagrams::ui
