#pragma once
// The service password that guards loading a device configuration file. The program keeps only its
// salted hash, as the setting [Password] ServicePassword (connection_settings.h); without one, the installation's password
// counts (its hash ships in the program, the word itself nowhere). A clear word found in the key is
// replaced by its hash when it is first read, so an operator sets a new password by writing it there.
// The typed text must match exactly, letter case included.

#include <QByteArray>
#include <QString>

namespace devconfig {

// The stored tagged hash, or the installation's; a clear value is hashed and written back first (a
// setting that cannot be written keeps its clear value on disk but is still compared by its hash).
QByteArray servicePasswordHash();

// Whether the typed text is the service password.
bool isServicePassword(const QString& typed);

}  // namespace devconfig
