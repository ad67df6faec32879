/*
 * Loads symbol images from the compiled-in Qt resources and draws them by code. A code indexes the
 * name table, the name becomes a resource path, and the cache's constructor loads each code once
 * so that painting is only a lookup. The free glyph functions bypass the cache and load the
 * resource on each call.
 */
#include "diagrams/ui/bitmap_cache.h"

#include <QPainter>
#include <QPixmap>

#include <array>

// The resources of a static library are registered by hand, outside any namespace.
static void initDiagramResources() {
    static const bool done = [] {
        Q_INIT_RESOURCE(diagrams);
        return true;
    }();
    (void)done;
}

namespace diagrams::ui {

QString TBitmapCache::pictureName(int code) {
    // The position is the code. NOTHINGHIGH stands at both 13 and 14, and dropping the duplicate
    // would shift the lamps at 15 to 18.
    static const std::array<const char*, 21> names{
        "STHILOW",     "ARRHI",      "ARRLOW",     "_STHILOW",    "_ARRHI",   "_ARRLOW",    "BLUELOW",
        "REDLOW",      "YELLOWLOW",  "NOTHINGLOW", "BLUEHIGH",    "REDHIGH",  "YELLOWHIGH", "NOTHINGHIGH",
        "NOTHINGHIGH", "STLEDGREEN", "STLEDWHITE", "STLEDYELLOW", "STLEDRED", "LEFTMARKER", "RIGHTMARKER"};
    if (code < 0 || code >= static_cast<int>(names.size()))
        return {};
    return QString::fromLatin1(names[static_cast<std::size_t>(code)]);
}

TBitmapCache::TBitmapCache() {
    for (int code = 0; code < static_cast<int>(pictures_.size()); ++code)
        pictures_[static_cast<std::size_t>(code)] = diagramGlyph(pictureName(code));
}

const QImage& TBitmapCache::picture(int code) const {
    // A static null image, so that a reference can be returned for a code out of range.
    static const QImage none;
    if (code < 0 || code >= static_cast<int>(pictures_.size()))
        return none;
    return pictures_[static_cast<std::size_t>(code)];
}

void TBitmapCache::PaintBitmap(QPainter& painter, const QRect& rect, int code) const {
    const QImage& image = picture(code);
    if (image.isNull())
        return;
    painter.drawImage(rect, image);
}

TBitmapCache& BitmapCache() {
    static TBitmapCache cache;
    return cache;
}

QImage diagramGlyph(const QString& name) {
    initDiagramResources();
    return QImage(QStringLiteral(":/diagrams/") + name);
}

QIcon diagramGlyphIcon(const QString& name, bool oneImage) {
    const QImage image = diagramGlyph(name);
    QIcon icon;
    // A 32x16 glyph is cut into two 16x16 halves; a 16x16 one fails 16 >= 32 and is used whole.
    if (!oneImage && image.width() >= 2 * image.height()) {
        const int w = image.width() / 2;
        icon.addPixmap(QPixmap::fromImage(image.copy(0, 0, w, image.height())), QIcon::Normal);
        icon.addPixmap(QPixmap::fromImage(image.copy(w, 0, w, image.height())), QIcon::Disabled);
    } else {
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

}  // namespace diagrams::ui
