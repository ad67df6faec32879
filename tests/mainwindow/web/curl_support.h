#pragma once
// curl as the client of a web server on 127.0.0.1: the path is sent byte for byte as written
// (--path-as-is), so no client library normalises it before the server sees it. Blocks until curl
// ends: for requests the server answers without the caller's event loop.

#include <QByteArray>
#include <QStringList>

namespace web_test {

struct CurlAnswer {
    int status = 0;
    QByteArray headers;  // as sent, lower-cased names not changed
    QByteArray body;
    QByteArray header(const QByteArray& name) const;
};

// Runs curl with the arguments on the path of the server at port (the path sent as it stands).
CurlAnswer curl(int port, const QByteArray& path, const QStringList& arguments = {});

}  // namespace web_test
