#pragma once
// The CAPI 2.0 library of both plug-ins, loaded at run time and never linked, so a plug-in loads
// (and reports "not ready") on a machine without it.
//
// Where it is looked for, first found wins:
//   1. the setting "CapiLibrary" (a file path) below the plug-ins' key; when it is set, only that
//      file: an absent or relative name is "not found" (tests choose the simulated controller here);
//   2. "libcapi20.so.3" in the program folder;
//   3. "libcapi20.so.3" on the dynamic loader's search path.
// The current folder is never searched. A file that other users may change (group- or
// world-writable, itself or its folder) is refused, as the host refuses such plug-ins. The library
// is opened with RTLD_NOW | RTLD_LOCAL and its ten entry points are bound by name; when one is
// missing the library does not count as loaded.

#include <QString>

#include <sys/time.h>

namespace plugins::common {

inline constexpr char kCapiLibraryValue[] = "CapiLibrary";
inline constexpr char kCapiLibraryName[] = "libcapi20.so.3";

// The ten entry points, as libcapi20 declares them.
struct CapiEntryPoints {
    unsigned (*capi20_register)(unsigned maxLogicalConnection, unsigned maxBDataBlocks, unsigned maxBDataLen,
                                unsigned* applId) = nullptr;
    unsigned (*capi20_release)(unsigned applId) = nullptr;
    unsigned (*capi20_put_message)(unsigned applId, unsigned char* msg) = nullptr;
    unsigned (*capi20_get_message)(unsigned applId, unsigned char** buf) = nullptr;
    unsigned (*capi20_waitformessage)(unsigned applId, struct timeval* timeout) = nullptr;
    unsigned (*capi20_get_profile)(unsigned controller, unsigned char* buf) = nullptr;
    unsigned char* (*capi20_get_manufacturer)(unsigned controller, unsigned char* buf) = nullptr;
    unsigned char* (*capi20_get_version)(unsigned controller, unsigned char* buf) = nullptr;
    unsigned char* (*capi20_get_serial_number)(unsigned controller, unsigned char* buf) = nullptr;
    unsigned (*capi20_isinstalled)() = nullptr;
};

enum class CapiLoadResult {
    Loaded,
    NotFound,      // no file at any place searched
    Refused,       // a file others may write
    OpenFailed,    // dlopen failed
    MissingEntry,  // an entry point is missing
};

// Where the library would be taken from: an absolute file, or the bare name for the loader's
// search path. Empty when the setting names a file that is not there. refusal is set when the file
// is found but refused.
struct CapiLibraryChoice {
    QString path;
    bool refused = false;
    QString reason;
};
CapiLibraryChoice chooseCapiLibrary(const QString& settingValue, const QString& programFolder);

// True when a file or its folder may be written by others than its owner.
bool writableByOthers(const QString& file);

class CapiLibrary {
public:
    CapiLibrary() = default;
    ~CapiLibrary() { unload(); }
    CapiLibrary(const CapiLibrary&) = delete;
    CapiLibrary& operator=(const CapiLibrary&) = delete;

    // Chooses and loads as described above: the setting read from the plug-ins' registry file, the
    // program folder of the host.
    CapiLoadResult load();
    // Loads from an explicit choice (tests, and load() itself).
    CapiLoadResult loadChoice(const CapiLibraryChoice& choice);
    void unload();

    bool loaded() const { return handle_ != nullptr; }
    const CapiEntryPoints& entry() const { return entry_; }
    // The file loaded or tried, and why it failed.
    const QString& path() const { return path_; }
    const QString& error() const { return error_; }

private:
    void* handle_ = nullptr;
    CapiEntryPoints entry_;
    QString path_;
    QString error_;
};

}  // namespace plugins::common
