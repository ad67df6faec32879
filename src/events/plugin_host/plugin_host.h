#pragma once
// The alarm plug-in host: finds the plug-in libraries in the "Plugin" folder of the program folder at
// start (`PCinitialize`), binds the accepted ones, makes the run coordinator, and unloads everything
// at program end (`unload`).
//
// Before a library is loaded into the program, the probe program loads it in a process of its own
// (probe.h); a library it refuses, one that crashes or hangs there, and one that other users may
// write, is refused with a message naming the file and the reason, told to the report slot (the
// program's log window and text log), and the program goes on without it.
//
// Main thread only.

#include "events/plugin_host/pen_run.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace events::plugin_host {

struct HostSetup {
    // The program folder with a trailing "/"; the libraries are "<folder>Plugin/*.so".
    QString programFolder;
    // The program's executable (handed to NotifyRun).
    QString programPath;
    // The probe program; empty: "vrg_plugin_probe" in the program folder.
    QString probeProgram;
    int probeTimeoutMs = 10000;
    // Another instance of the program was already running when this one started: no plug-ins.
    bool anotherInstanceRunning = false;
    // The main window (QWidget*), handed to the plug-ins as parent of their windows.
    void* mainWindow = nullptr;
    // Told one line per refused library; empty: the log device and the text log.
    std::function<void(const QString& line)> report;
};

// Scans, binds and creates the coordinator. Answers whether the folder scan ended normally.
bool PCinitialize(const HostSetup& setup);
// Frees the coordinator and unloads every library, last first.
void unload();

// The accepted plug-ins in folder order (empty before PCinitialize and after unload).
const std::vector<PlugInEntry>& plugInList();
// Another instance was running at the last PCinitialize, so this one loaded no plug-ins.
bool plugInsLeftToFirstInstance();
// The run coordinator; created on first use when PCinitialize did not run.
TPenRunClass* PenRunClass();
// The refusal lines of the last PCinitialize.
const QStringList& refusedPlugIns();

// One library: false (reason says why) when it is not to be used; on success library holds it loaded.
bool TestPlugIn(const QString& path, LibHandle& library, QString& reason);
// Appends an entry for an accepted library and hands it the main window and the translator.
void AddDll(LibHandle library, const QString& fileName, void* mainWindow);

}  // namespace events::plugin_host
