/*
 * Picks the CAPI library file, opens it and binds its entry points. chooseCapiLibrary only
 * decides: it returns a path, a refusal or a reason, and loadChoice turns that into a result and
 * touches the loader only for a path that is not refused. The handle and the entry points are
 * stored together after every name was found, so loaded() is never true with a null entry point.
 */
#include "plugins/common/capi_library.h"

#include "foundation/settings/program_folder.h"
#include "plugins/common/plugin_registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>
#include <sys/stat.h>

namespace plugins::common {
namespace {

template <typename F>
bool bind(void* handle, const char* name, F& slot) {
    slot = reinterpret_cast<F>(::dlsym(handle, name));
    return slot != nullptr;
}

bool othersMayWrite(const QByteArray& path) {
    struct stat st {};
    if (::stat(path.constData(), &st) != 0) {
        return false;
    }
    // Mode 0664 has the group's write bit and gives true; 0644 gives false.
    return (st.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

}  // namespace

bool writableByOthers(const QString& file) {
    // The folder counts as well as the file, because whoever may write to the folder could put
    // another file in its place.
    const QFileInfo info(file);
    return othersMayWrite(QFile::encodeName(info.absoluteFilePath())) ||
           othersMayWrite(QFile::encodeName(info.absolutePath()));
}

CapiLibraryChoice chooseCapiLibrary(const QString& settingValue, const QString& programFolder) {
    CapiLibraryChoice choice;
    // The path is kept even on a refusal, so that path() can name the refused file.
    auto take = [&choice](const QString& file) {
        choice.path = file;
        if (writableByOthers(file)) {
            choice.refused = true;
            choice.reason = QStringLiteral("%1 may be changed by other users").arg(file);
        }
        return choice;
    };
    if (!settingValue.isEmpty()) {
        // A setting that fails here or below returns with an empty path, which loadChoice reports
        // as NotFound; the search does not go on to the program folder.
        if (!QDir::isAbsolutePath(settingValue)) {
            choice.reason = QStringLiteral("%1 is not an absolute path").arg(settingValue);
            return choice;
        }
        if (!QFileInfo(settingValue).isFile()) {
            choice.reason = QStringLiteral("%1 does not exist").arg(settingValue);
            return choice;
        }
        return take(settingValue);
    }
    if (!programFolder.isEmpty()) {
        const QString inProgram = QDir(programFolder).filePath(QLatin1String(kCapiLibraryName));
        if (QFileInfo(inProgram).isFile()) {
            return take(QDir::cleanPath(inProgram));
        }
    }
    // A name without a slash makes dlopen use its own search path. Nothing is looked up
    // beforehand, so a library missing there too shows up as OpenFailed, not NotFound.
    choice.path = QLatin1String(kCapiLibraryName);
    return choice;
}

CapiLoadResult CapiLibrary::load() {
    const QString setting =
        PluginRegistry().readString(QLatin1String(kPluginsKey), QLatin1String(kCapiLibraryValue), QString());
    return loadChoice(chooseCapiLibrary(setting, foundation::settings::programmPfad()));
}

CapiLoadResult CapiLibrary::loadChoice(const CapiLibraryChoice& choice) {
    // An earlier library goes first, so after a failed load nothing is loaded, not even the old
    // one. Function pointers copied from entry() before this call must not be used any more.
    unload();
    path_ = choice.path;
    error_ = choice.reason;
    if (choice.path.isEmpty()) {
        return CapiLoadResult::NotFound;
    }
    if (choice.refused) {
        return CapiLoadResult::Refused;
    }
    void* handle = ::dlopen(QFile::encodeName(choice.path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        // Reading dlerror() also clears it, so the text is fetched once and kept.
        const char* why = ::dlerror();
        error_ = QString::fromLocal8Bit(why != nullptr ? why : "dlopen failed");
        return CapiLoadResult::OpenFailed;
    }
    // Bound into a local copy, since the chain stops at the first missing name and entry_ must not
    // be left half filled.
    CapiEntryPoints e;
    const bool all = bind(handle, "capi20_register", e.capi20_register) &&
                     bind(handle, "capi20_release", e.capi20_release) &&
                     bind(handle, "capi20_put_message", e.capi20_put_message) &&
                     bind(handle, "capi20_get_message", e.capi20_get_message) &&
                     bind(handle, "capi20_waitformessage", e.capi20_waitformessage) &&
                     bind(handle, "capi20_get_profile", e.capi20_get_profile) &&
                     bind(handle, "capi20_get_manufacturer", e.capi20_get_manufacturer) &&
                     bind(handle, "capi20_get_version", e.capi20_get_version) &&
                     bind(handle, "capi20_get_serial_number", e.capi20_get_serial_number) &&
                     bind(handle, "capi20_isinstalled", e.capi20_isinstalled);
    if (!all) {
        error_ = QStringLiteral("%1 lacks a CAPI 2.0 entry point").arg(choice.path);
        ::dlclose(handle);
        return CapiLoadResult::MissingEntry;
    }
    handle_ = handle;
    entry_ = e;
    return CapiLoadResult::Loaded;
}

void CapiLibrary::unload() {
    if (handle_ != nullptr) {
        ::dlclose(handle_);
        handle_ = nullptr;
    }
    // The pointers lead into the closed library and go back to null with it; path_ and error_ stay
    // readable.
    entry_ = CapiEntryPoints{};
}

}  // namespace plugins::common
