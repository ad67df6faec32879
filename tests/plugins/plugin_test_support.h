#pragma once
// Helpers of the plug-in tests: environment variables set for one test, and the paths of the built
// plug-in libraries and of the simulated controller.

#include <QString>

#include <optional>
#include <string>

namespace plugins::testing {

// Sets (or with nullopt unsets) a variable and puts the old value back at the end of the scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::optional<QString>& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

QString pluginFolder();  // build/ci/bin/Plugin
QString capisimLibrary();
QString capisimDaemon();

}  // namespace plugins::testing
