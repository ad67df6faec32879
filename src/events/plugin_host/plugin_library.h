#pragma once
// The binding layer of the alarm plug-in host: one loaded plug-in library and one call per export.
// Every call looks its export up by name at the moment of the call; a missing export makes the call
// report false and calls nothing. Texts cross the interface as zero-terminated Windows-1252.

#include "events/plugin_api/notify_api.h"

#include <QString>

#include <cstdint>

namespace events::plugin_host {

// A library handle from dlopen; null when loading failed.
using LibHandle = void*;

// Loads with immediate binding, symbols kept local. Null (and error, when given, says why) when the
// library does not load.
LibHandle LoadLib(const QString& path, QString* error = nullptr);
// Calls NotifyEndDLL when exported, then unloads the library.
void freeLib(LibHandle library);
// The address of an export, or null.
void* exportOf(LibHandle library, const char* name);

// Presets 10, then calls NotifyGetVersion.
bool EventGetVersionInfo(LibHandle library, std::int32_t& version);
// Size first, then the name into a buffer of that size.
bool EventNotifyMenuName(LibHandle library, QString& name);
// Presets false, then calls NotifyIsInit.
bool EventNotifyIsInit(LibHandle library, bool& ready);
bool EventNotifyConfigure(LibHandle library);
bool EventSetApplicationHandle(LibHandle library, void* mainWindow);
bool EventSystemTranslate(LibHandle library, PenTranslateFn callback);
bool EventNotifyEndDLL(LibHandle library);
// Runs NotifyRun with the texts as zero-terminated buffers; result (NOTIFY_RESULT_CAPACITY bytes)
// is terminated after the call whatever the plug-in wrote. The plug-in's success flag; false when
// the export is missing.
bool EventNotifyRun(LibHandle library, const QString& message, char* result, const QString& deviceChannel,
                    const QString& programPath, const QString& clientText, std::int32_t sampleTime,
                    PenFormatFn format);

}  // namespace events::plugin_host
