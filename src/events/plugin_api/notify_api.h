/* The alarm plug-in interface: what an alarm plug-in library in the program's "Plugin" folder exports
 * and what the host hands it. Host and plug-ins both include this one header.
 *
 * Rules of the interface (version 20):
 * - Plain C linkage and the platform's calling convention; every integer has an exact width; a boolean
 *   is one byte (0 false, 1 true).
 * - Every text is a zero-terminated string of 8-bit Windows-1252 characters.
 * - The host looks every export up by its name at every call; an export a plug-in does not need may be
 *   left out, and the host then skips that call. NotifyGetVersion and NotifyMenuName are required.
 * - A library is refused when NotifyGetVersion reports less than NOTIFY_API_VERSION (the host presets
 *   the value to 10 before the call).
 * - Loading the library must not do the plug-in's work (no devices opened, no threads started, no
 *   windows): the host first loads every library in a separate probe process that only asks the
 *   version and the menu name.
 * - Threads: NotifyRun is called on a worker thread of the host that belongs to that plug-in (one run
 *   at a time per plug-in) and must not touch windows. Every other export is called on the host's main
 *   thread. The callbacks handed over may be called from any thread.
 */
#ifndef EVENTS_PLUGIN_API_NOTIFY_API_H
#define EVENTS_PLUGIN_API_NOTIFY_API_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The interface version a plug-in reports; the host refuses anything below. */
#define NOTIFY_API_VERSION 20

/* The version the host presets before it asks NotifyGetVersion. */
#define NOTIFY_API_VERSION_PRESET 10

/* Characters of the host-owned result buffer of NotifyRun, the terminating zero included: a plug-in
 * writes at most NOTIFY_RESULT_CAPACITY - 1 characters and the zero. */
#define NOTIFY_RESULT_CAPACITY 255

/* Characters a translated text may have, without the terminating zero; the destination of
 * PenTranslateFn holds NOTIFY_TEXT_CAPACITY + 1 bytes. */
#define NOTIFY_TEXT_CAPACITY 255

/* Symbol visibility of a plug-in's exports (plug-ins are built with hidden visibility by default). */
#if defined(__GNUC__)
#define NOTIFY_EXPORT __attribute__((visibility("default")))
#else
#define NOTIFY_EXPORT
#endif

/* ---- Callbacks of the host ------------------------------------------------------------------- */

/* Translates a text key into the host's current user-interface language.
 * maxLength: the most characters the caller wants (the host never writes more than
 *            NOTIFY_TEXT_CAPACITY, whatever is asked);
 * dest:      a buffer of NOTIFY_TEXT_CAPACITY + 1 bytes; always zero-terminated on return;
 * key:       zero-terminated key text (only its first NOTIFY_TEXT_CAPACITY characters count).
 * A key without a text gives "No StrRes found". May be called from any thread. */
typedef void (*PenTranslateFn)(int32_t maxLength, char* dest, const char* key);

/* Fills a text template with the current alarm: every "%d%" becomes the alarm's begin time as date and
 * time, every "%s%" the alarm message; trailing blanks and control characters of the template are
 * removed first, and the result is padded with blanks or cut to exactly maxLength characters.
 * text:      in: points to the zero-terminated template; out: points to the formatted text, owned by
 *            the host and valid until the same thread calls PenFormatFn again. */
typedef void (*PenFormatFn)(int32_t maxLength, char** text);

/* ---- Exports of a plug-in -------------------------------------------------------------------- */

/* The export names the host looks up. */
#define NOTIFY_SYM_GET_VERSION "NotifyGetVersion"
#define NOTIFY_SYM_MENU_NAME "NotifyMenuName"
#define NOTIFY_SYM_APP_HANDLE "NotifyAppHandle"
#define NOTIFY_SYM_PEN_TRANSLATE "NotifyPenTranslate"
#define NOTIFY_SYM_IS_INIT "NotifyIsInit"
#define NOTIFY_SYM_CONFIGURE "NotifyConfigure"
#define NOTIFY_SYM_RUN "NotifyRun"
#define NOTIFY_SYM_END_DLL "NotifyEndDLL"

/* Writes the interface version the plug-in was built for (NOTIFY_API_VERSION). Required. */
typedef void (*NotifyGetVersionFn)(int32_t* version);

/* Sets *size to the length of the plug-in's menu name plus one (the terminating zero); when buffer is
 * not null, also copies the name and its terminating zero into it (the buffer holds *size bytes as
 * returned by a first call with a null buffer). Required. */
typedef void (*NotifyMenuNameFn)(int32_t* size, char* buffer);

/* Hands over the host's main window (a QWidget*, or null in a program without windows), to be the
 * parent of the plug-in's modal windows. Plug-ins with windows link the same Qt as the host. */
typedef void (*NotifyAppHandleFn)(void* mainWindow);

/* Hands over the host's translation callback; until then the plug-in keeps its own texts. */
typedef void (*NotifyPenTranslateFn)(PenTranslateFn translate);

/* Sets *ready to 1 when the plug-in is configured and able to run, else 0 (the host presets 0). */
typedef void (*NotifyIsInitFn)(uint8_t* ready);

/* Shows the plug-in's configuration window modally and returns when it closes. reserved is 0. */
typedef void (*NotifyConfigureFn)(int32_t reserved);

/* Runs the plug-in's alarm delivery and returns when it has ended. Called on the plug-in's worker
 * thread; the arguments in this order:
 * deviceChannel: "<CAN identifier>=<channel number>" of the alarm;
 * programPath:   full path of the host's executable;
 * clientText:    the alarm client's text (may be empty);
 * sampleTime:    the alarm's sample time in seconds of the host's time scale;
 * result:        *result points to a host-owned buffer of NOTIFY_RESULT_CAPACITY bytes; the plug-in
 *                writes its result text there (at most NOTIFY_RESULT_CAPACITY - 1 characters and the
 *                terminating zero);
 * format:        the host's PenFormatFn;
 * success:       preset to 0 by the host; the plug-in sets 1 when the delivery succeeded;
 * message:       the alarm message. */
typedef void (*NotifyRunFn)(const char* deviceChannel, const char* programPath, const char* clientText,
                            int32_t sampleTime, char** result, PenFormatFn format, uint8_t* success,
                            const char* message);

/* Called just before the host unloads the library: release what the plug-in holds. Optional. */
typedef void (*NotifyEndDLLFn)(void);

/* Declarations for a plug-in's own source: a plug-in defines the exports it offers with these
 * signatures (NOTIFY_EXPORT void NotifyGetVersion(int32_t* version) { ... }). */
NOTIFY_EXPORT void NotifyGetVersion(int32_t* version);
NOTIFY_EXPORT void NotifyMenuName(int32_t* size, char* buffer);
NOTIFY_EXPORT void NotifyAppHandle(void* mainWindow);
NOTIFY_EXPORT void NotifyPenTranslate(PenTranslateFn translate);
NOTIFY_EXPORT void NotifyIsInit(uint8_t* ready);
NOTIFY_EXPORT void NotifyConfigure(int32_t reserved);
NOTIFY_EXPORT void NotifyRun(const char* deviceChannel, const char* programPath, const char* clientText,
                             int32_t sampleTime, char** result, PenFormatFn format, uint8_t* success,
                             const char* message);
NOTIFY_EXPORT void NotifyEndDLL(void);

#ifdef __cplusplus
}
#endif

#endif /* EVENTS_PLUGIN_API_NOTIFY_API_H */
