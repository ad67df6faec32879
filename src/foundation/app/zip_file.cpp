/*
 * Adds files to a zip archive with libzip and turns each failure into a ZipError. DoZipFile opens
 * the archive, registers the files as sources and lets zip_close do the writing. Every error path
 * copies the error text first, then discards the handle, because the text belongs to the archive.
 */
#include "foundation/app/zip_file.h"

#include <QFile>
#include <QFileInfo>

#include <zip.h>

namespace foundation::app {

namespace {

QString zipErrorText(zip_error_t* error) {
    return QString::fromLocal8Bit(zip_error_strerror(error));
}

}  // namespace

ZipError::ZipError(const QString& message) : std::runtime_error(message.toStdString()) {}

QString DoZipFile(const QStringList& files, const QString& archive) {
    int code = 0;
    // ZIP_CREATE makes a missing archive and opens an existing one for adding.
    zip_t* zip = zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE, &code);
    if (!zip) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const QString text = zipErrorText(&error);
        zip_error_fini(&error);
        throw ZipError(QStringLiteral("%1: %2").arg(archive, text));
    }
    for (const QString& file : files) {
        // The source is read only when the archive is closed; its absence shows here already.
        if (!QFileInfo(file).isFile()) {
            zip_discard(zip);
            throw ZipError(QStringLiteral("%1: no such file").arg(file));
        }
        zip_source_t* source = zip_source_file(zip, QFile::encodeName(file).constData(), 0, -1);
        if (!source) {
            const QString text = zipErrorText(zip_get_error(zip));
            zip_discard(zip);
            throw ZipError(QStringLiteral("%1: %2").arg(file, text));
        }
        const QByteArray name = QFileInfo(file).fileName().toUtf8();
        // With a/log.txt and b/log.txt in the list, the second replaces the first as log.txt. On
        // success the archive owns source; on failure it still has to be freed here.
        if (zip_file_add(zip, name.constData(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
            const QString text = zipErrorText(zip_get_error(zip));
            zip_source_free(source);
            zip_discard(zip);
            throw ZipError(QStringLiteral("%1: %2").arg(file, text));
        }
    }
    // A failed zip_close leaves the handle open, so it must still be discarded.
    if (zip_close(zip) != 0) {
        const QString text = zipErrorText(zip_get_error(zip));
        zip_discard(zip);
        throw ZipError(QStringLiteral("%1: %2").arg(archive, text));
    }
    return archive;
}

}  // namespace foundation::app
