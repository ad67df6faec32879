#include "plugins/plugin_test_support.h"

#include <cstdlib>

namespace plugins::testing {

ScopedEnv::ScopedEnv(const char* name, const std::optional<QString>& value) : name_(name) {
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
    return QStringLiteral(VRG_BINARY_DIR "/bin/Plugin");
}

QString capisimLibrary() {
    return QStringLiteral(VRG_TOOLS_DIR "/capisim/libcapisim.so");
}

QString capisimDaemon() {
    return QStringLiteral(VRG_TOOLS_DIR "/capisim/capisimd");
}

}  // namespace plugins::testing
