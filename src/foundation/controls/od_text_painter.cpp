/*
 * Keeps two tables for the current font, glyph index and advance by character code, and both
 * measures and draws from them, so a measured width matches what is painted. setFont fills the
 * tables and has to come first; until it has succeeded, or for a text that simple rejects, width
 * and draw go through QFontMetrics and the painter's own text drawing instead.
 */
#include "foundation/controls/od_text_painter.h"

#include <QFontMetrics>
#include <QPainter>

#include <cmath>

namespace foundation::controls {

void TODTextPainter::setFont(const QFont& font) {
    // ready_ is tested as well, since a first font equal to the default font_ would otherwise
    // leave the tables unfilled.
    if (ready_ && font == font_) {
        return;
    }
    font_ = font;
    raw_ = QRawFont::fromFont(font);
    const QFontMetrics fm(font);
    ascent_ = fm.ascent();
    descent_ = fm.descent();
    ready_ = raw_.isValid();
    if (!ready_) {
        return;
    }
    QList<quint32> indexes;
    for (int c = 0; c < 256; ++c) {
        const QChar ch(static_cast<char16_t>(c));
        indexes = raw_.glyphIndexesForString(QString(ch));
        glyphs_[static_cast<std::size_t>(c)] = indexes.isEmpty() ? 0 : indexes.first();
        advances_[static_cast<std::size_t>(c)] = fm.horizontalAdvance(ch);
    }
    runGlyphs_.reserve(512);
    runPositions_.reserve(512);
    run_.setRawFont(raw_);
}

bool TODTextPainter::simple(QStringView text) const {
    // The limit equals the reserve made in setFont, so draw fills its buffers without growing
    // them.
    if (!ready_ || text.size() > 512) {
        return false;
    }
    for (QChar c : text) {
        if (c.unicode() >= 256 || c.unicode() < 32) {
            return false;
        }
    }
    return true;
}

int TODTextPainter::width(QStringView text) const {
    if (!simple(text)) {
        return QFontMetrics(font_).horizontalAdvance(QString::fromRawData(text.data(), text.size()));
    }
    qreal w = 0;
    for (QChar c : text) {
        w += advances_[c.unicode()];
    }
    return static_cast<int>(std::ceil(w));
}

void TODTextPainter::draw(QPainter& p, QPointF baseline, QStringView text) {
    if (text.isEmpty()) {
        return;
    }
    if (!simple(text)) {
        p.setFont(font_);
        p.drawText(baseline, QString::fromRawData(text.data(), text.size()));
        return;
    }
    runGlyphs_.clear();
    runPositions_.clear();
    qreal x = 0;
    for (QChar c : text) {
        runGlyphs_.push_back(glyphs_[c.unicode()]);
        runPositions_.emplace_back(x, 0);
        x += advances_[c.unicode()];
    }
    // setRawData keeps pointers instead of copying, so both vectors must stay unchanged until
    // drawGlyphRun returns.
    run_.setRawData(runGlyphs_.data(), runPositions_.data(), static_cast<int>(runGlyphs_.size()));
    p.drawGlyphRun(baseline, run_);
}

}  // namespace foundation::controls
