/*
 * Turns a library handle and an export name into a typed call. Each wrapper resolves its export
 * through bound, gives up with false when it is absent, and otherwise calls it, converting between
 * Qt types and the plain C types of the interface where needed. No state is kept here, so the
 * caller owns the handle and must not use it after freeLib.
 */
#include "events/plugin_host/plugin_library.h"

#include "foundation/util/ansi.h"

#include <QByteArray>
#include <QFile>

#include <dlfcn.h>

#include <cstring>
#include <vector>

namespace events::plugin_host {

using foundation::util::fromAnsi;
using foundation::util::toAnsi;

LibHandle LoadLib(const QString& path, QString* error) {
    dlerror();
    // RTLD_NOW makes an unresolved symbol fail here instead of during a later run, and RTLD_LOCAL
    // keeps the equally named exports of several plug-ins apart.
    LibHandle library = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library && error) {
        const char* text = dlerror();
        *error = text ? QString::fromLocal8Bit(text) : QStringLiteral("not loadable");
    }
    return library;
}

void* exportOf(LibHandle library, const char* name) {
    return library ? dlsym(library, name) : nullptr;
}

template <typename Fn>
static Fn bound(LibHandle library, const char* name) {
    return reinterpret_cast<Fn>(exportOf(library, name));
}

bool EventNotifyEndDLL(LibHandle library) {
    auto fn = bound<NotifyEndDLLFn>(library, NOTIFY_SYM_END_DLL);
    if (!fn)
        return false;
    fn();
    return true;
}

void freeLib(LibHandle library) {
    if (!library)
        return;
    // The plug-in's end call must come first, as its code may be unmapped by dlclose.
    EventNotifyEndDLL(library);
    dlclose(library);
}

bool EventGetVersionInfo(LibHandle library, std::int32_t& version) {
    // A plug-in that leaves the number untouched therefore reports the preset 10, which is below
    // the needed 20 and gets it refused.
    version = NOTIFY_API_VERSION_PRESET;
    auto fn = bound<NotifyGetVersionFn>(library, NOTIFY_SYM_GET_VERSION);
    if (!fn)
        return false;
    fn(&version);
    return true;
}

bool EventNotifyMenuName(LibHandle library, QString& name) {
    auto fn = bound<NotifyMenuNameFn>(library, NOTIFY_SYM_MENU_NAME);
    if (!fn)
        return false;
    std::int32_t size = 0;
    fn(&size, nullptr);
    // A plug-in that asks for nothing or for an absurd buffer gets an empty name.
    constexpr std::int32_t kMostName = 64 * 1024;
    if (size <= 0 || size > kMostName) {
        name.clear();
        return true;
    }
    // The spare byte guarantees an end for strlen: with size 5 the buffer has 6 bytes and index 5
    // is zeroed after the call, even if the plug-in filled all five.
    std::vector<char> buffer(std::size_t(size) + 1, '\0');
    // A copy is passed because the plug-in may change it; the index below must stay the size
    // allocated.
    std::int32_t again = size;
    fn(&again, buffer.data());
    buffer[std::size_t(size)] = '\0';
    name = fromAnsi(QByteArrayView(buffer.data(), qsizetype(std::strlen(buffer.data()))));
    return true;
}

bool EventNotifyIsInit(LibHandle library, bool& ready) {
    ready = false;
    auto fn = bound<NotifyIsInitFn>(library, NOTIFY_SYM_IS_INIT);
    if (!fn)
        return false;
    std::uint8_t answer = 0;
    fn(&answer);
    ready = answer != 0;
    return true;
}

bool EventNotifyConfigure(LibHandle library) {
    auto fn = bound<NotifyConfigureFn>(library, NOTIFY_SYM_CONFIGURE);
    if (!fn)
        return false;
    fn(0);
    return true;
}

bool EventSetApplicationHandle(LibHandle library, void* mainWindow) {
    auto fn = bound<NotifyAppHandleFn>(library, NOTIFY_SYM_APP_HANDLE);
    if (!fn)
        return false;
    fn(mainWindow);
    return true;
}

bool EventSystemTranslate(LibHandle library, PenTranslateFn callback) {
    auto fn = bound<NotifyPenTranslateFn>(library, NOTIFY_SYM_PEN_TRANSLATE);
    if (!fn)
        return false;
    fn(callback);
    return true;
}

bool EventNotifyRun(LibHandle library, const QString& message, char* result, const QString& deviceChannel,
                    const QString& programPath, const QString& clientText, std::int32_t sampleTime,
                    PenFormatFn format) {
    // Emptied before the lookup, so a missing export leaves an empty text and not old bytes.
    result[0] = '\0';
    auto fn = bound<NotifyRunFn>(library, NOTIFY_SYM_RUN);
    if (!fn)
        return false;
    const QByteArray device = toAnsi(deviceChannel);
    const QByteArray path = toAnsi(programPath);
    const QByteArray client = toAnsi(clientText);
    const QByteArray text = toAnsi(message);
    char* resultRef = result;
    std::uint8_t success = 0;
    fn(device.constData(), path.constData(), client.constData(), sampleTime, &resultRef, format, &success,
       text.constData());
    result[NOTIFY_RESULT_CAPACITY - 1] = '\0';
    return success != 0;
}

}  // namespace events::plugin_host
