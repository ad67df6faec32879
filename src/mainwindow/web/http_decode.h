#pragma once
// HTTPDecode: the decoding of a document as the web pages read it: "+" becomes a blank, "%%" one
// "%", "%" and two hexadecimal digits the byte they name; every other character is copied.

#include <QByteArray>

#include <stdexcept>

namespace mainwindow::web {

// A "%" followed by fewer than two characters, or by two that are not hexadecimal digits. The
// server answers the request with 400.
class HttpDecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

QByteArray HTTPDecode(const QByteArray& encoded);

}  // namespace mainwindow::web
