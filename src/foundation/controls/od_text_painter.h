#pragma once
// Draws and measures the short one-line texts of the owner-drawn views without allocating: the
// glyphs and advances of the first 256 characters are looked up once per font, and a text is drawn
// as one glyph run over reused buffers. Other characters go the painter's usual way.

#include <QFont>
#include <QGlyphRun>
#include <QPointF>
#include <QRawFont>
#include <QStringView>

#include <array>
#include <vector>

class QPainter;

namespace foundation::controls {

class TODTextPainter {
public:
    void setFont(const QFont& font);
    int width(QStringView text) const;
    int ascent() const { return ascent_; }
    int height() const { return ascent_ + descent_; }
    // Draws text with its top-left corner's baseline at baseline.
    void draw(QPainter& p, QPointF baseline, QStringView text);

private:
    bool simple(QStringView text) const;

    QFont font_;
    QRawFont raw_;
    bool ready_ = false;
    std::array<quint32, 256> glyphs_{};
    std::array<qreal, 256> advances_{};
    int ascent_ = 0, descent_ = 0;
    std::vector<quint32> runGlyphs_;
    std::vector<QPointF> runPositions_;
    QGlyphRun run_;
};

}  // namespace foundation::controls
