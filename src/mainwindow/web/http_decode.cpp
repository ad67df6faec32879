/*
 * Decodes a percent-escaped byte string in one pass from left to right, with hexDigit giving the
 * value of each escape digit, and throws HttpDecodeError instead of returning a partly decoded
 * result.
 */
#include "mainwindow/web/http_decode.h"

namespace mainwindow::web {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

QByteArray HTTPDecode(const QByteArray& encoded) {
    QByteArray result;
    result.reserve(encoded.size());
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        const char c = encoded[i];
        if (c == '+') {
            result += ' ';
        } else if (c != '%') {
            result += c;
        } else if (i + 1 < encoded.size() && encoded[i + 1] == '%') {
            // Both characters are used up, so "%%41" gives the text "%41" and is not decoded
            // again.
            result += '%';
            ++i;
        } else {
            if (i + 2 >= encoded.size())
                throw HttpDecodeError("escape cut short");
            const int high = hexDigit(encoded[i + 1]);
            const int low = hexDigit(encoded[i + 2]);
            if (high < 0 || low < 0)
                throw HttpDecodeError("escape is not hexadecimal");
            // For "%4a", 4 * 16 + 10 gives byte 74, "J".
            result += static_cast<char>(high * 16 + low);
            i += 2;
        }
    }
    return result;
}

}  // namespace mainwindow::web
