#pragma once
// `ChangeLight`: scales the brightness of a 24-bit picture, as the locked view of the configuration
// dialog dims its picture.

#include <QImage>

namespace devconfig::ui {

// Only a picture of 24 bits per pixel (QImage::Format_RGB888) with width and height above 0 is
// changed: every colour byte becomes byte x factor, rounded half to even and limited to 255. Any other
// picture is left as it is and the result is false.
bool ChangeLight(QImage& bitmap, double factor);

}  // namespace devconfig::ui
