/*
 * Turns failure codes into catalogue texts and builds the log line that joins a file name with
 * such a text. It also holds the file kind check, which reports its refusal through the same
 * texts.
 */
#include "diagrams/ui/visual/picture_reasons.h"

#include "foundation/text/lang.h"

#include <QFileInfo>

namespace diagrams::ui {

namespace {

QString text(const char* name) {
    // The id passed is always 0, so the name alone tells the texts apart.
    return foundation::text::GetText(0, QString::fromLatin1(name));
}

}  // namespace

QString pictureText(PictureText which, const QString& detail) {
    switch (which) {
    case PictureText::NotRegularFile:
        return text("StResPictureNotAFile");
    case PictureText::NotPicture:
        return text("StResPictureUnknownKind");
    case PictureText::TooSmall:
        return text("StResPictureTooSmall");
    case PictureText::CutRows:
        return text("StResPictureCut");
    case PictureText::JpegError:
        // The one text that uses detail; the other cases ignore it.
        return text("StResPictureJpegError").arg(detail);
    }
    return {};
}

QString bitmapRefusalText(foundation::util::BitmapRefusal refusal) {
    using foundation::util::BitmapRefusal;
    switch (refusal) {
    case BitmapRefusal::NotBitmap:
        return text("StResPictureNotBitmap");
    case BitmapRefusal::InfoHeader:
        return text("StResPictureBadHeader");
    case BitmapRefusal::Size:
        return text("StResPictureBadSize");
    case BitmapRefusal::BitCount:
        return text("StResPictureBadBitCount");
    case BitmapRefusal::Compression:
        return text("StResPictureCompressed");
    case BitmapRefusal::Palette:
        return text("StResPictureBadPalette");
    // Shares its text with CutRows: rows missing by the head's arithmetic and rows missing while
    // reading are the same fault to the user.
    case BitmapRefusal::RowsPastEnd:
        return text("StResPictureCut");
    }
    return {};
}

QString pictureLogLine(const QString& fileName, const QString& reason) {
    // Both values go into one arg call, so a "%2" inside a file name stays as it is instead of
    // being replaced by the reason.
    return text("StResPictureNotShown").arg(fileName, reason);
}

bool isReadablePictureFile(const QString& fileName, QString* reason) {
    const QFileInfo info(fileName);
    // Checks the kind without opening the file; a missing file is refused too. Failures such as
    // denied access show up when the caller opens it.
    if (!info.isFile()) {
        if (reason)
            *reason = pictureText(PictureText::NotRegularFile);
        return false;
    }
    return true;
}

}  // namespace diagrams::ui
