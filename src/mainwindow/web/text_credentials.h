#pragma once
// The user name and password that the two text documents ("valuesascii", "asciichanneldesc") ask
// for. Both are compared with the lower-cased values the client sends. The password is held only as
// a salted PBKDF2 hash ([WEBEXT] ASCIIPASSWORD); a clear password found there is hashed and the hash
// written back when the server starts. The name and the password are compared in constant time.
//
// Threads: made on the main thread when the server starts; proofArt runs on the connection threads.

#include <QByteArray>
#include <QString>

#include <memory>
#include <mutex>

namespace mainwindow::web {

class TextCredentials {
public:
    // name: the configured user name; passwordHash: a tagged hash (events/users/password_hash.h).
    TextCredentials(const QString& name, QByteArray passwordHash);

    // Reads [WEBEXT] ASCIIUSER and ASCIIPASSWORD (defaults: the installation's pair). A stored clear
    // password is replaced by its hash; when that cannot be written, writeFailed names why.
    static std::unique_ptr<TextCredentials> load(QString* writeFailed = nullptr);

    bool proofArt(const QString& userName, const QString& password) const;

private:
    QByteArray nameDigest_;
    QByteArray passwordHash_;
    // A keyed digest of the last password that passed the hash, so that a program fetching the
    // values every second costs one PBKDF2 derivation, not one per request. The key lives only in
    // this process.
    QByteArray macKey_;
    mutable std::mutex lock_;
    mutable QByteArray acceptedMac_;
};

}  // namespace mainwindow::web
