/*
 * Hands out the version numbers the build passes in as macros; without the major number the
 * compile stops.
 */
#include "foundation/app/build_info.h"

#ifndef VRG_FILE_VERSION_MAJOR
#error "the build stamps the file version into this file (src/foundation/CMakeLists.txt)"
#endif

namespace foundation::app {

FileVersion GetBuildInfo() {
    return FileVersion{VRG_FILE_VERSION_MAJOR, VRG_FILE_VERSION_MINOR, VRG_FILE_VERSION_RELEASE,
                       VRG_FILE_VERSION_BUILD};
}

QString buildLabel(const FileVersion& v) {
    return QStringLiteral("(Build: %1.%2.%3.%4)").arg(v.major).arg(v.minor).arg(v.release).arg(v.build);
}

}  // namespace foundation::app
