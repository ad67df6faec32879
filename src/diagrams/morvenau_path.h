#pragma once
// The own data files of diagrams come from the document: a path that a foreign document names is
// written at every automatic save while measuring. Only a plain data file is accepted: an absolute
// path in an existing folder, with the extension ".RLM" (any case), that is not a device, pipe or
// other special file, nor a folder.

#include <QString>

namespace diagrams {

// True when the path may be written; otherwise why holds the reason.
bool acceptableMorvenauPath(const QString& path, QString* why = nullptr);

}  // namespace diagrams
