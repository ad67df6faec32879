#pragma once
// Why a background picture could not be shown, in the catalogue's words; the log names the file and
// one of these. Main thread.

#include "foundation/util/bitmap_head.h"

#include <QString>

namespace diagrams::ui {

enum class PictureText {
    NotRegularFile,  // a directory, device or pipe (a pipe would block the reading)
    NotPicture,      // neither a JPEG nor a Windows bitmap by its first bytes
    TooSmall,        // the destination is lower than one band
    CutRows,         // the file ended inside the pixel rows
    JpegError,       // %1: the decoder's message
};

QString pictureText(PictureText which, const QString& detail = {});
QString bitmapRefusalText(foundation::util::BitmapRefusal refusal);
// The log line: "Picture file %1 not shown: %2".
QString pictureLogLine(const QString& fileName, const QString& reason);

// A regular file that can be opened; reason set otherwise.
bool isReadablePictureFile(const QString& fileName, QString* reason);

}  // namespace diagrams::ui
