/*
 * Paints widgets into RGB pictures and writes them as JPEG files. CreateDynamicJPg() classifies
 * the path, asks the matching source for a widget and hands it to one of the two paint functions,
 * which share grabRgb() and writeJpeg(). The sources are functions called only when needed, and a
 * null widget from them ends the request without a file being written.
 */
#include "mainwindow/ui/web_pictures.h"

#include "diagrams/ui/dia_basis.h"
#include "diagrams/ui/multi_dia.h"
#include "foundation/services.h"
#include "foundation/util/jpeg_writer.h"
#include "mainwindow/program/main_services.h"
#include "mainwindow/web/pictures.h"
#include "mainwindow/web/web_settings.h"

#include <QFileInfo>
#include <QImage>
#include <QWidget>

#include <cstring>
#include <limits>

namespace mainwindow::ui {

namespace {

// A widget without area gives a picture with empty rgb, which the callers test before encoding.
web::RgbPicture grabRgb(QWidget* window) {
    web::RgbPicture picture;
    const QSize size = window->size();
    if (size.isEmpty())
        return picture;
    QImage image(size, QImage::Format_RGB888);
    // A new QImage holds undefined pixels; white shows wherever the widget paints nothing.
    image.fill(Qt::white);
    window->render(&image);
    picture.width = image.width();
    picture.height = image.height();
    // QImage pads each line to a multiple of 4 bytes, while rgb is packed. At width 101 a line has
    // 303 bytes of pixels but takes 304, so lines are copied one by one without the padding.
    const std::size_t stride = static_cast<std::size_t>(picture.width) * 3;
    picture.rgb.resize(stride * static_cast<std::size_t>(picture.height));
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(picture.rgb.data() + static_cast<std::size_t>(y) * stride, image.constScanLine(y), stride);
    return picture;
}

bool writeJpeg(const web::RgbPicture& picture, const QString& path) {
    // When encoding gives no bytes, the write is skipped and the file at path is not touched.
    const std::optional<QByteArray> bytes = foundation::util::encodeJpeg(picture.width, picture.height, picture.rgb);
    return bytes && web::writePictureFile(path, *bytes);
}

}  // namespace

bool PaintDiaToBitMap(QWidget* window, bool thumbnail, const QString& path) {
    if (!window)
        return false;
    web::RgbPicture picture = grabRgb(window);
    if (picture.rgb.empty())
        return false;
    // The widget is painted at full size first and then scaled down, so the thumbnail shows the
    // same layout.
    if (thumbnail) {
        const QSize size = web::thumbnailSize(QSize(picture.width, picture.height));
        picture = web::resizeLanczos3(picture, size.width(), size.height());
    }
    return writeJpeg(picture, path);
}

bool PaintMWListToBitMap(QWidget* list, const QString& path) {
    if (!list)
        return false;
    const web::RgbPicture picture = grabRgb(list);
    return !picture.rgb.empty() && writeJpeg(picture, path);
}

void CreateDynamicJPg(const QString& path, const WebPictureSources& sources) {
    const web::PictureDocument document = web::classifyPicture(path);
    switch (document.kind) {
        case web::PictureKind::None:
            return;
        case web::PictureKind::ValueList:
            if (sources.valueList)
                PaintMWListToBitMap(sources.valueList(), path);
            return;
        case web::PictureKind::Thumbnail:
            // A thumbnail is kept and served again unless the setting asks for a new one each time.
            if (QFileInfo::exists(path) && !(sources.drawThumbsAlways && sources.drawThumbsAlways()))
                return;
            break;
        case web::PictureKind::Diagram:
            break;
    }
    // Picture numbers count from 1 and the source's index from 0: number 1 asks for diagram 0, and
    // number 0 is refused here.
    if (document.number < 1 || !sources.diagram)
        return;
    PaintDiaToBitMap(sources.diagram(document.number - 1), document.kind == web::PictureKind::Thumbnail, path);
}

WebPictureSources programPictureSources() {
    WebPictureSources sources;
    // The manager is looked up at each call, so the sources may be made before it exists; while it
    // is absent the result is null.
    sources.diagram = [](int index) -> QWidget* {
        auto* multi = dynamic_cast<diagrams::ui::TMultiDia*>(foundation::services().diagrams);
        // GetDia() takes a 16-bit index; 32768 would turn into -32768 in the cast below.
        if (!multi || index > std::numeric_limits<std::int16_t>::max())
            return nullptr;
        return multi->GetDia(static_cast<std::int16_t>(index));
    };
    sources.valueList = [] {
        const std::function<QWidget*()>& window = mainServices().windows.valueListWindow;
        return window ? window() : nullptr;
    };
    // Reads the settings at each call, so a changed setting counts from the next picture on.
    sources.drawThumbsAlways = [] { return web::readPageSettings().drawThumbsAlways; };
    return sources;
}

}  // namespace mainwindow::ui
