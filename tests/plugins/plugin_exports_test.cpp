// The exports of libisdn.so and libsms.so as the host sees them: each library loaded from the
// "Plugin" folder with dlopen and every export looked up by its name.

#include "plugins/common/plugin_exports.h"
#include "events/plugin_api/notify_api.h"
#include "plugins/plugin_test_support.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <dlfcn.h>

#include <array>
#include <cstring>
#include <ostream>
#include <string>

namespace plugins {
namespace {

class Library {
public:
    explicit Library(const QString& path)
        : handle_(::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL)) {}
    ~Library() {
        if (handle_ != nullptr) {
            ::dlclose(handle_);
        }
    }
    bool loaded() const { return handle_ != nullptr; }
    template <typename F>
    F get(const char* name) const {
        return reinterpret_cast<F>(::dlsym(handle_, name));
    }

private:
    void* handle_;
};

struct PluginCase {
    const char* file;
    const char* menuName;
    int menuSize;
    bool hasEndDLL;
    const char* failedRunResult;  // the result text of a run without settings
};

void PrintTo(const PluginCase& c, std::ostream* os) {
    *os << c.file;
}

class PluginExports : public ::testing::TestWithParam<PluginCase> {
protected:
    // The jobs would read the user's settings: give them an empty home.
    QTemporaryDir home;
    testing::ScopedEnv h{"HOME", home.path()};
    testing::ScopedEnv x{"XDG_CONFIG_HOME", std::nullopt};
};

TEST_P(PluginExports, VersionMenuNameAndNotReadyWithoutSettings) {
#ifndef VRG_PLUGIN_LIBRARIES_BUILT
    GTEST_SKIP() << "this tree builds no plug-in libraries";
#endif
    const PluginCase c = GetParam();
    Library lib(testing::pluginFolder() + "/" + c.file);
    ASSERT_TRUE(lib.loaded()) << ::dlerror();

    auto version = lib.get<NotifyGetVersionFn>(NOTIFY_SYM_GET_VERSION);
    ASSERT_NE(version, nullptr);
    int32_t v = NOTIFY_API_VERSION_PRESET;
    version(&v);
    EXPECT_EQ(v, 20);

    auto menu = lib.get<NotifyMenuNameFn>(NOTIFY_SYM_MENU_NAME);
    ASSERT_NE(menu, nullptr);
    int32_t size = 0;
    menu(&size, nullptr);
    EXPECT_EQ(size, c.menuSize);
    std::string name(static_cast<std::size_t>(size), 'x');
    menu(&size, name.data());
    EXPECT_STREQ(name.c_str(), c.menuName);

    for (const char* sym : {NOTIFY_SYM_APP_HANDLE, NOTIFY_SYM_PEN_TRANSLATE, NOTIFY_SYM_IS_INIT,
                            NOTIFY_SYM_CONFIGURE, NOTIFY_SYM_RUN}) {
        EXPECT_NE(lib.get<void*>(sym), nullptr) << sym;
    }
    EXPECT_EQ(lib.get<void*>(NOTIFY_SYM_END_DLL) != nullptr, c.hasEndDLL);
    // Nothing else of the plug-in's code is visible to the host.
    EXPECT_EQ(lib.get<void*>("_ZN7plugins6common12writeVersionEPi"), nullptr);

    // Without settings the plug-in is not ready and a run fails: no number heard the voice message;
    // the SMS job reports its (empty) receiver and the text of cause 0.
    auto isInit = lib.get<NotifyIsInitFn>(NOTIFY_SYM_IS_INIT);
    uint8_t ready = 7;
    isInit(&ready);
    EXPECT_EQ(ready, 0);
    auto run = lib.get<NotifyRunFn>(NOTIFY_SYM_RUN);
    std::array<char, NOTIFY_RESULT_CAPACITY> buffer;
    buffer.fill('#');
    char* result = buffer.data();
    uint8_t success = 1;
    run("1=1", "/opt/VRG7", "", 0, &result, nullptr, &success, "alarm");
    EXPECT_EQ(success, 0);
    EXPECT_STREQ(buffer.data(), c.failedRunResult);
    if (c.hasEndDLL) {
        lib.get<NotifyEndDLLFn>(NOTIFY_SYM_END_DLL)();
    }
}

INSTANTIATE_TEST_SUITE_P(BothPlugins, PluginExports,
                         ::testing::Values(PluginCase{"libisdn.so", "Voice Over ISDN", 16, true, ""},
                                           PluginCase{"libsms.so", "SMS", 4, false, " Unknown Cause"}),
                         [](const ::testing::TestParamInfo<PluginCase>& param) {
                             return std::string(param.param.hasEndDLL ? "isdn" : "sms");
                         });

TEST(PluginResult, ALongResultIsCutTo254CharactersAndTheTerminatingZero) {
    std::array<char, NOTIFY_RESULT_CAPACITY + 1> buffer;
    buffer.fill('#');
    char* result = buffer.data();
    common::writeResult(QString(300, QLatin1Char('r')), &result);
    EXPECT_EQ(std::strlen(buffer.data()), 254u);
    EXPECT_EQ(buffer[254], '\0');
    EXPECT_EQ(buffer[255], '#');  // nothing beyond the host's 255 characters

    common::writeResult(QStringLiteral("0171 12345 Ä"), &result);
    EXPECT_STREQ(buffer.data(), "0171 12345 \xC4");  // Windows-1252
    char* none = nullptr;
    common::writeResult(QStringLiteral("x"), &none);  // no buffer: nothing written
    common::writeResult(QStringLiteral("x"), nullptr);
}

}  // namespace
}  // namespace plugins
