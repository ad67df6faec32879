#pragma once
// The permissions a file the program creates gets: read and write for everyone the user's umask lets
// in, as open(2) gives a new file. A file written through a temporary file (QTemporaryFile makes it
// readable by its owner only) gets these before it is renamed into place.

#include <QFileDevice>

namespace foundation::util {

QFileDevice::Permissions newFilePermissions();

}  // namespace foundation::util
