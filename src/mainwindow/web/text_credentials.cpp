/*
 * Loads the name and password for the text documents and checks what a client sends against them.
 * load turns the stored setting into a hash, and proofArt compares a digest of the name and
 * verifies the password, remembering a keyed digest of the last accepted one to skip the slow
 * verification.
 */
#include "mainwindow/web/text_credentials.h"

#include "events/users/password_hash.h"
#include "foundation/settings/ini_document.h"
#include "mainwindow/web/web_settings.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

namespace mainwindow::web {

namespace {

namespace users = events::users;

QByteArray nameDigest(const QString& name) {
    return QCryptographicHash::hash(name.toLower().toUtf8(), QCryptographicHash::Sha256);
}

// The loop runs to the end whatever it finds, collecting differing bits, so its time does not show
// where the first difference lies.
bool equalInConstantTime(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

}  // namespace

TextCredentials::TextCredentials(const QString& name, QByteArray passwordHash)
    : nameDigest_(nameDigest(name)), passwordHash_(std::move(passwordHash)), macKey_(32, Qt::Uninitialized) {
    QRandomGenerator::system()->generate(macKey_.begin(), macKey_.end());
}

std::unique_ptr<TextCredentials> TextCredentials::load(QString* writeFailed) {
    const QString name = readTextUser();
    QString stored = readTextPassword();
    QByteArray hash = stored.toUtf8();
    if (stored.isEmpty()) {
        // No password stored: the installation's password.
        hash = defaultTextPasswordHash();
    } else if (!users::isTaggedHash(hash)) {
        // Lower-cased because proofArt lower-cases the password before verifying it; both must
        // treat letter case alike.
        hash = users::hashPassword(QString(), stored.toLower());
        try {
            writeTextPassword(QString::fromUtf8(hash));
        } catch (const foundation::settings::IniWriteError& e) {
            // The new hash is used even when it could not be stored; the setting is then converted
            // again at the next load.
            if (writeFailed)
                *writeFailed = QString::fromLocal8Bit(e.what());
        }
    }
    return std::make_unique<TextCredentials>(name, hash);
}

bool TextCredentials::proofArt(const QString& userName, const QString& password) const {
    const bool nameMatches = equalInConstantTime(nameDigest(userName), nameDigest_);
    const QString lower = password.toLower();
    const QByteArray mac =
        QMessageAuthenticationCode::hash(lower.toUtf8(), macKey_, QCryptographicHash::Sha256);
    {
        // lock_ guards acceptedMac_ alone and is released before verifyPassword, so a slow
        // derivation does not hold up other connections.
        std::lock_guard guard(lock_);
        if (!acceptedMac_.isEmpty() && equalInConstantTime(mac, acceptedMac_))
            return nameMatches;
    }
    if (!users::verifyPassword(passwordHash_, QString(), lower))
        return false;
    {
        std::lock_guard guard(lock_);
        acceptedMac_ = mac;
    }
    return nameMatches;
}

}  // namespace mainwindow::web
