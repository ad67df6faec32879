/*
 * Holds the process-wide list of loaded plug-ins and the coordinator that runs them, in one static
 * object reached through state(). At start each candidate library passes the file check, the probe
 * process and a test inside the program, in that order; a refusal at one step is reported and the
 * scan goes on with the next file. The coordinator refers to the list instead of copying it, so
 * the list must outlive it.
 */
#include "events/plugin_host/plugin_host.h"

#include "events/plugin_host/pen_callbacks.h"
#include "events/plugin_host/probe.h"
#include "foundation/text/lang.h"
#include "foundation/util/log_device.h"
#include "logger/services.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

namespace events::plugin_host {
namespace {

// The coordinator is declared after the list it refers to: members are destroyed in reverse order,
// so it goes first when the static object ends.
struct HostState {
    std::vector<PlugInEntry> list;
    std::unique_ptr<TPenRunClass> coordinator;
    QStringList refused;
    QString programPath;
    bool leftToFirstInstance = false;
};

HostState& state() {
    static HostState host;
    return host;
}

// Keeps the line for refusedPlugIns in either case; the two logs are written only when no report
// slot is set.
void reportRefusal(const HostSetup& setup, const QString& file, const QString& reason) {
    const QString line =
        foundation::text::GetText(2801, QStringLiteral("StResPlugInRefused")).arg(file, reason);
    state().refused << line;
    if (setup.report) {
        setup.report(line);
        return;
    }
    foundation::util::LogDevice().WriteLn(line);
    logger::logfileAdd({line});
}

}  // namespace

bool TestPlugIn(const QString& path, LibHandle& library, QString& reason) {
    library = LoadLib(path, &reason);
    if (!library)
        return false;
    std::int32_t version = 0;
    QString name;
    const bool hasName = EventNotifyMenuName(library, name);
    const bool hasVersion = EventGetVersionInfo(library, version);
    if (hasName && hasVersion && version >= NOTIFY_API_VERSION)
        return true;
    // Both exports were asked before judging, so the reason can name the missing one; a missing
    // menu name is told ahead of a missing version.
    reason = !hasName ? QStringLiteral("no export %1").arg(QLatin1String(NOTIFY_SYM_MENU_NAME))
             : !hasVersion
                 ? QStringLiteral("no export %1").arg(QLatin1String(NOTIFY_SYM_GET_VERSION))
                 : QStringLiteral("interface version %1, %2 needed").arg(version).arg(NOTIFY_API_VERSION);
    // freeLib also gives the plug-in its end call; clearing the handle keeps the caller from using
    // a closed library.
    freeLib(library);
    library = nullptr;
    return false;
}

void AddDll(LibHandle library, const QString& fileName, void* mainWindow) {
    PlugInEntry entry;
    entry.library = library;
    entry.fileName = fileName.left(128);
    entry.loaded = true;
    EventNotifyMenuName(library, entry.menuName);
    entry.menuName = entry.menuName.left(128);
    state().list.push_back(entry);
    EventSetApplicationHandle(library, mainWindow);
    EventSystemTranslate(library, &PenTranslate);
}

namespace {

bool BuildLibList(const HostSetup& setup, const QString& folder) {
    QDir dir(folder);
    if (!dir.exists())
        return true;
    const QString probe = setup.probeProgram.isEmpty()
                              ? setup.programFolder + QStringLiteral("vrg_plugin_probe")
                              : setup.probeProgram;
    const QFileInfoList files =
        dir.entryInfoList({QStringLiteral("*.so")}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& file : files) {
        const QString path = file.absoluteFilePath();
        // This comes before the probe because loading a library already runs its start-up code,
        // even in the other process.
        if (const QString unsafe = unsafeLibraryReason(path); !unsafe.isEmpty()) {
            reportRefusal(setup, path, unsafe);
            continue;
        }
        const ProbeVerdict verdict = runProbe(probe, path, setup.probeTimeoutMs);
        if (!verdict.accepted) {
            reportRefusal(setup, path, verdict.reason);
            continue;
        }
        LibHandle library = nullptr;
        QString reason;
        if (!TestPlugIn(path, library, reason)) {
            reportRefusal(setup, path, reason);
            continue;
        }
        AddDll(library, file.fileName(), setup.mainWindow);
    }
    return true;
}

}  // namespace

// The list is appended to, not emptied, so a repeated call needs unload first.
bool PCinitialize(const HostSetup& setup) {
    HostState& host = state();
    host.refused.clear();
    host.programPath = setup.programPath;
    host.leftToFirstInstance = setup.anotherInstanceRunning;
    bool ok = true;
    if (!setup.anotherInstanceRunning)
        ok = BuildLibList(setup, setup.programFolder + QStringLiteral("Plugin"));
    host.coordinator = std::make_unique<TPenRunClass>(host.list, host.programPath);
    return ok;
}

void unload() {
    HostState& host = state();
    // The workers hold library handles, so they must go before the libraries are closed.
    host.coordinator.reset();
    for (auto it = host.list.rbegin(); it != host.list.rend(); ++it) {
        if (it->loaded)
            freeLib(it->library);
    }
    host.list.clear();
    host.leftToFirstInstance = false;
}

const std::vector<PlugInEntry>& plugInList() {
    return state().list;
}

bool plugInsLeftToFirstInstance() {
    return state().leftToFirstInstance;
}

// Never null. Do not keep the pointer across PCinitialize or unload, since both destroy the object
// it points to.
TPenRunClass* PenRunClass() {
    HostState& host = state();
    if (!host.coordinator)
        host.coordinator = std::make_unique<TPenRunClass>(host.list, host.programPath);
    return host.coordinator.get();
}

const QStringList& refusedPlugIns() {
    return state().refused;
}

}  // namespace events::plugin_host
