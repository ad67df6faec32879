#pragma once
// Names of scratch files.

#include <QString>

namespace foundation::util {

// Creates a new, empty file with a unique name starting with "VRG" in the system's temporary folder
// and answers its path; an empty text when no such file can be created.
QString erstellename();

}  // namespace foundation::util
