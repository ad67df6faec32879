/*
 * Splits the header value at its first space into scheme and Base64 part, then cuts the decoded
 * bytes into name and password.
 */
#include "mainwindow/web/basic_auth.h"

#include <QByteArray>

namespace mainwindow::web {

BasicCredentials parseBasicAuthorization(const std::string& header) {
    const QByteArray value = QByteArray::fromStdString(header).trimmed();
    const qsizetype space = value.indexOf(' ');
    if (space < 0 || value.left(space).toLower() != "basic")
        return {};
    const auto decoded = QByteArray::fromBase64Encoding(value.mid(space + 1).trimmed(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return {};
    // The first colon divides, so a password may contain colons: "a:b:c" gives "a" and "b:c".
    const qsizetype colon = (*decoded).indexOf(':');
    if (colon < 0)
        return {};
    return {QString::fromUtf8((*decoded).left(colon)), QString::fromUtf8((*decoded).mid(colon + 1))};
}

}  // namespace mainwindow::web
