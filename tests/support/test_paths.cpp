/*
 * Turns four path macros from the build into strings, each made on its function's first call and
 * handed out by reference from then on.
 */
#include "support/test_paths.h"

namespace testpaths {

const std::string& sourceDir() {
    static const std::string dir = VRG_SOURCE_DIR;
    return dir;
}

const std::string& testDataDir() {
    static const std::string dir = VRG_TEST_DATA_DIR;
    return dir;
}

const std::string& binaryDir() {
    static const std::string dir = VRG_BINARY_DIR;
    return dir;
}

const std::string& toolsDir() {
    static const std::string dir = VRG_TOOLS_DIR;
    return dir;
}

}  // namespace testpaths
