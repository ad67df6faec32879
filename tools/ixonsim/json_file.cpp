/*
 * Loads a whole file as one JSON object, or returns nullopt with a message if the caller passed an
 * error string.
 */
#include "ixonsim/json_file.h"

#include <QFile>
#include <QJsonDocument>

namespace ixonsim {

std::optional<QJsonObject> readJsonObject(const QString& path, QString* error) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QString("cannot read %1").arg(path);
        return std::nullopt;
    }
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &pe);
    if (!doc.isObject()) {
        // Valid JSON such as an array leaves pe.error at zero, hence the second text.
        if (error)
            *error = QString("%1: %2").arg(path, pe.error ? pe.errorString() : "not a JSON object");
        return std::nullopt;
    }
    return doc.object();
}

}  // namespace ixonsim
