#pragma once
// Whether the file system that holds the backup folder can be used: asked of the folder or, when it
// does not exist yet, of its nearest existing ancestor (the copy then fails when it creates the
// target, with its own code).

#include <QString>

namespace backup {

enum class DriveState { Usable, NoDisk, Unformatted };

// NoDisk when the file system is gone or does not answer (ENOTCONN, EIO, ESTALE, ENODEV: a
// disconnected network share, a pulled medium); Unformatted for any other failure.
DriveState CheckDrive(const QString& folder);

}  // namespace backup
