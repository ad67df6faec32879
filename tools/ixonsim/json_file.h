#pragma once
// Reads the JSON object of a fixture or script file, with a message naming the file on failure.

#include <QJsonObject>
#include <QString>

#include <optional>

namespace ixonsim {

std::optional<QJsonObject> readJsonObject(const QString& path, QString* error);

}  // namespace ixonsim
