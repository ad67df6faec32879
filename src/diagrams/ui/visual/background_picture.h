#pragma once
// The background picture of a picture screen. The decoder is chosen by the file's first bytes (FF D8
// a JPEG, "BM" a Windows bitmap read in bands), whatever the file's name says. A missing file gives
// no picture and no complaint; a file that cannot be read gives no picture and the reason.

#include <QImage>
#include <QString>

namespace diagrams::ui {

struct BackgroundPicture {
    QImage image;    // null when there is no picture
    QString error;   // why an existing file could not be read (empty when it could, or is missing)
};

BackgroundPicture loadBackgroundPicture(const QString& fileName);

}  // namespace diagrams::ui
