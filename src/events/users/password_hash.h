#pragma once
// Passwords of the user file. The password field holds a tagged PBKDF2-SHA256 hash with its salt and
// iteration count, never the password:
//
//     $pbkdf2-sha256$<iterations>$<salt, base64>$<key, base64>
//
// Passwords are case-insensitive: the password is upper-cased with the Windows-1252 rules before it
// is hashed. The hash covers the account name as typed too, so a password is accepted only when the
// name is typed in the letter case in which the account was made, as the accounts have always
// behaved. The hash input is the Windows-1252 name, a zero byte, and the upper-cased Windows-1252
// password cut to the 246 characters the field ever held.
//
// Older files kept a reversible scramble (each upper-cased password character XOR a character of
// the name); unscrambleLegacy undoes it so that such a field can be hashed.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace events::users {

// The capacity of the password field (String[246]).
inline constexpr int kPasswordCapacity = 246;
inline constexpr int kDefaultIterations = 100000;

// A fresh random salt, the iteration count of new hashes.
QByteArray hashPassword(const QString& name, const QString& password);
QByteArray hashPassword(const QString& name, const QString& password, const QByteArray& salt, int iterations);

// The field parses as a tagged hash (tag, positive iteration count, salt, 32-byte key).
bool isTaggedHash(QByteArrayView field);

// Whether the password typed with that name matches the stored tagged hash; false for any field that
// is no tagged hash. The keys are compared in constant time.
bool verifyPassword(QByteArrayView storedHash, const QString& name, const QString& password);

// The same tagged hash over a password whose letter case counts (settings that keep one word rather
// than an account's password): the hash input is a zero byte and the Windows-1252 password as typed.
// The keys are compared in constant time.
QByteArray hashExactPassword(const QString& password);
bool verifyExactPassword(QByteArrayView storedHash, const QString& password);

// The upper-cased password bytes of an older field: every byte XOR the name byte at the same place,
// the name repeated as often as needed (an empty name leaves the bytes as they are).
QByteArray unscrambleLegacy(QByteArrayView stored, QByteArrayView nameBytes);
// The hash of an older field, as if that password were typed with the stored name.
QByteArray hashLegacyField(QByteArrayView stored, QByteArrayView nameBytes);

// The iteration count of new hashes: kDefaultIterations, unless a test lowers it to keep its many
// logons fast (verification always uses the count stored with the hash).
int iterationsForNewHashes();
void setIterationsForNewHashes(int iterations);

}  // namespace events::users
