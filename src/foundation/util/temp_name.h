#pragma once
// Names of scratch files.

#include <QString>

#include <chrono>

namespace foundation::util {

// Files that an atomic save (QSaveFile) writes before it renames them into place are named like the
// target plus a dot and six random letters, in the target's folder. A temporary file younger than
// this may belong to a save that another instance is making right now.
inline constexpr std::chrono::seconds kAbandonedSaveAge{30};

// Removes the temporary files that saves of target left behind when the program was killed between
// writing and renaming: in target's folder, named target's file name, a dot and six letters, and
// last written at least minimumAge ago. Nothing else is touched. Answers how many went.
int removeLeftSaveTemporaries(const QString& target, std::chrono::seconds minimumAge = kAbandonedSaveAge);
// The same for every target in the folder: files named like a file with an extension (as every file
// the program rewrites is named), a dot and six letters, last written at least minimumAge ago. Answers
// how many went.
int removeLeftSaveTemporariesIn(const QString& folder, std::chrono::seconds minimumAge = kAbandonedSaveAge);

// Creates a new, empty file with a unique name starting with "VRG" in the system's temporary folder
// and answers its path; an empty text when no such file can be created.
QString erstellename();

}  // namespace foundation::util
