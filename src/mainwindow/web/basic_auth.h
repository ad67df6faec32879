#pragma once
// The user name and password of an "Authorization: Basic ..." request header (the library parses
// none on the server side). Anything else, or a value that does not decode, gives no credentials.

#include <QString>

#include <string>

namespace mainwindow::web {

struct BasicCredentials {
    QString userName;
    QString password;
};

// header: the header's value; empty name and password when it carries no Basic credentials.
BasicCredentials parseBasicAuthorization(const std::string& header);

}  // namespace mainwindow::web
