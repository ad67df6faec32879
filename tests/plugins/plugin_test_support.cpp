/*
 * Swaps environment variables for the length of a scope and builds the paths of the plug-ins and
 * the simulated controller.
 */
#include "plugins/plugin_test_support.h"
#include "support/test_paths_qt.h"

#include <cstdlib>

namespace plugins::testing {

ScopedEnv::ScopedEnv(const char* name, const std::optional<QString>& value) : name_(name) {
    // A variable that was not set leaves old_ empty, and the destructor then unsets it instead of
    // making it an empty string.
    if (const char* old = std::getenv(name)) {
        old_ = old;
    }
    if (value) {
        ::setenv(name, value->toLocal8Bit().constData(), 1);
    } else {
        ::unsetenv(name);
    }
}

ScopedEnv::~ScopedEnv() {
    if (old_) {
        ::setenv(name_.c_str(), old_->c_str(), 1);
    } else {
        ::unsetenv(name_.c_str());
    }
}

QString pluginFolder() {
    return testpaths::qBinary("/bin/Plugin");
}

QString capisimLibrary() {
    return testpaths::qTools("/capisim/libcapisim.so");
}

QString capisimDaemon() {
    return testpaths::qTools("/capisim/capisimd");
}

}  // namespace plugins::testing
