#pragma once
// The file version of the running program. The build stamps it in (the version and build number of
// src/foundation/CMakeLists.txt); there is no version resource to read it from.

#include <QString>

namespace foundation::app {

struct FileVersion {
    int major = 0;
    int minor = 0;
    int release = 0;
    int build = 0;
};

FileVersion GetBuildInfo();

// "(Build: major.minor.release.build)", the build label of the splash and about window.
QString buildLabel(const FileVersion& version);

}  // namespace foundation::app
