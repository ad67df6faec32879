/*
 * Turns a name and password into input bytes, derives a key from them with a salt, and writes or
 * reads the tagged field. Making a hash runs hashInput, derive and tagged; checking one runs
 * parse, derives again with the salt and count found in the field, and compares the keys. Both
 * directions must build the input bytes identically, so a change to hashInput or to the
 * upper-casing stops stored hashes from matching. The shared state is the iteration count, which
 * affects new hashes only.
 */
#include "events/users/password_hash.h"

#include "foundation/util/ansi.h"

#include <QCryptographicHash>
#include <QList>
#include <QPasswordDigestor>
#include <QRandomGenerator>

#include <algorithm>
#include <atomic>

namespace events::users {
namespace {

constexpr char kTag[] = "pbkdf2-sha256";
constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;
// Without padding a 16-byte salt takes 22 characters instead of 24 and a 32-byte key 43 instead of
// 44.
constexpr auto kBase64 = QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals;

std::atomic<int> gIterations{kDefaultIterations};

// Name, a zero byte, the upper-cased password bytes as the field ever held them.
QByteArray hashInput(QByteArrayView nameBytes, QByteArrayView upperPassword) {
    QByteArray input(nameBytes.data(), nameBytes.size());
    // The zero byte marks where the name ends: without it, name "AB" with password "C" and name
    // "A" with password "BC" would give the same input.
    input.append('\0');
    // first() needs a length within the view, so shorter passwords are taken whole.
    input.append(upperPassword.first(std::min<qsizetype>(upperPassword.size(), kPasswordCapacity)));
    return input;
}

QByteArray derive(const QByteArray& input, const QByteArray& salt, int iterations) {
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, input, salt, iterations, kKeyBytes);
}

QByteArray tagged(const QByteArray& salt, int iterations, const QByteArray& key) {
    return QByteArray("$") + kTag + '$' + QByteArray::number(iterations) + '$' + salt.toBase64(kBase64) +
           '$' + key.toBase64(kBase64);
}

struct Parsed {
    int iterations = 0;
    QByteArray salt;
    QByteArray key;
};

// On false, out may already hold an iteration count, so callers use it only after true.
bool parse(QByteArrayView field, Parsed& out) {
    // The leading '$' yields the empty first part, and base64 has no '$' of its own, so a
    // well-formed field gives exactly five parts.
    const QList<QByteArray> parts = QByteArray(field.data(), field.size()).split('$');
    // "", tag, iterations, salt, key
    if (parts.size() != 5 || !parts[0].isEmpty() || parts[1] != kTag)
        return false;
    bool ok = false;
    out.iterations = parts[2].toInt(&ok);
    if (!ok || out.iterations <= 0)
        return false;
    // Without the abort option, Qt would skip invalid characters and a damaged field could still
    // decode.
    const auto salt =
        QByteArray::fromBase64Encoding(parts[3], kBase64 | QByteArray::AbortOnBase64DecodingErrors);
    const auto key =
        QByteArray::fromBase64Encoding(parts[4], kBase64 | QByteArray::AbortOnBase64DecodingErrors);
    if (!salt || !key || (*salt).isEmpty() || (*key).size() != kKeyBytes)
        return false;
    out.salt = *salt;
    out.key = *key;
    return true;
}

bool equalInConstantTime(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size())
        return false;
    // Collects the differing bits of all bytes instead of stopping at the first mismatch, so the
    // time taken does not show where the keys differ.
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

QByteArray upperPasswordBytes(const QString& password) {
    return foundation::util::upperAnsi(foundation::util::toAnsi(password));
}

}  // namespace

QByteArray hashPassword(const QString& name, const QString& password) {
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    // Fills every byte, so none of the uninitialised content ends up in the salt.
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    return hashPassword(name, password, salt, iterationsForNewHashes());
}

QByteArray hashPassword(const QString& name, const QString& password, const QByteArray& salt,
                        int iterations) {
    const QByteArray input = hashInput(foundation::util::toAnsi(name), upperPasswordBytes(password));
    return tagged(salt, iterations, derive(input, salt, iterations));
}

bool isTaggedHash(QByteArrayView field) {
    Parsed p;
    return parse(field, p);
}

bool verifyPassword(QByteArrayView storedHash, const QString& name, const QString& password) {
    Parsed p;
    if (!parse(storedHash, p))
        return false;
    const QByteArray input = hashInput(foundation::util::toAnsi(name), upperPasswordBytes(password));
    return equalInConstantTime(derive(input, p.salt, p.iterations), p.key);
}

QByteArray hashExactPassword(const QString& password) {
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    const int iterations = iterationsForNewHashes();
    // The empty name leaves the zero byte at the front; the password is not upper-cased but is
    // still cut to kPasswordCapacity.
    return tagged(salt, iterations,
                  derive(hashInput({}, foundation::util::toAnsi(password)), salt, iterations));
}

bool verifyExactPassword(QByteArrayView storedHash, const QString& password) {
    Parsed p;
    if (!parse(storedHash, p))
        return false;
    const QByteArray input = hashInput({}, foundation::util::toAnsi(password));
    return equalInConstantTime(derive(input, p.salt, p.iterations), p.key);
}

QByteArray unscrambleLegacy(QByteArrayView stored, QByteArrayView nameBytes) {
    QByteArray plain(stored.data(), stored.size());
    if (nameBytes.isEmpty())
        return plain;
    // XOR undoes itself: 'X' (0x58) under the name byte 'A' (0x41) is stored as 0x19, and 0x19 ^
    // 0x41 gives 0x58 again. With a two-byte name, byte 2 uses name byte 0.
    for (qsizetype i = 0; i < plain.size(); ++i)
        plain[i] = static_cast<char>(plain[i] ^ nameBytes[i % nameBytes.size()]);
    return plain;
}

QByteArray hashLegacyField(QByteArrayView stored, QByteArrayView nameBytes) {
    // The scramble was made of the upper-cased password; upper-casing again changes nothing that the
    // same password typed now would not give.
    const QByteArray upper = foundation::util::upperAnsi(unscrambleLegacy(stored, nameBytes));
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    const int iterations = iterationsForNewHashes();
    // The name bytes serve as both the XOR key and hash input, so they must equal what toAnsi
    // gives for the name at a later logon.
    return tagged(salt, iterations, derive(hashInput(nameBytes, upper), salt, iterations));
}

int iterationsForNewHashes() {
    return gIterations;
}

void setIterationsForNewHashes(int iterations) {
    // Zero or a negative count restores the default, as parse would reject a field written with
    // it.
    gIterations = iterations > 0 ? iterations : kDefaultIterations;
}

}  // namespace events::users
