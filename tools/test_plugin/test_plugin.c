/* A test alarm plug-in, built from this one source in variants (compile definitions):
 *   TP_VERSION       the interface version it reports (20)
 *   TP_READY         1: ready from the start; 0: ready only after NotifyConfigure
 *   TP_SUCCESS       the success flag of a run
 *   TP_RESULT        the result text of a run
 *   TP_DELAY_MS      how long a run takes
 *   TP_NO_MENU_NAME  NotifyMenuName is not exported
 *   TP_NO_RUN        NotifyRun is not exported
 *   TP_CRASH_CTOR    the library crashes while it is loaded
 *   TP_HANG_CTOR     the library hangs while it is loaded
 *   TP_USE_DEP       the library needs libtest_plugin_dep.so
 * Every call is appended to the file named by the environment variable TEST_PLUGIN_LOG as one line
 * "<menu name> <call> <process id> <thread id>". */
#define _GNU_SOURCE
#include "events/plugin_api/notify_api.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#ifndef TP_VERSION
#define TP_VERSION 20
#endif
#ifndef TP_READY
#define TP_READY 1
#endif
#ifndef TP_SUCCESS
#define TP_SUCCESS 1
#endif
#ifndef TP_RESULT
#define TP_RESULT "done"
#endif
#ifndef TP_DELAY_MS
#define TP_DELAY_MS 0
#endif
#ifndef TP_NAME
#define TP_NAME "Test plug-in"
#endif

static int ready = TP_READY;

static void logCall(const char* call) {
    const char* file = getenv("TEST_PLUGIN_LOG");
    if (!file || !*file)
        return;
    char line[256];
    int n = snprintf(line, sizeof line, "%s %s %ld %ld\n", TP_NAME, call, (long)getpid(),
                     (long)syscall(SYS_gettid));
    int fd = open(file, O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (fd < 0)
        return;
    if (write(fd, line, (size_t)n) < 0) { /* a test log that cannot be written only loses a line */
    }
    close(fd);
}

#if defined(TP_CRASH_CTOR)
__attribute__((constructor)) static void crashWhileLoading(void) {
    raise(SIGSEGV);
}
#endif
#if defined(TP_HANG_CTOR)
__attribute__((constructor)) static void hangWhileLoading(void) {
    for (;;)
        pause();
}
#endif

#if defined(TP_USE_DEP)
extern int test_plugin_dep_value(void);
#endif

NOTIFY_EXPORT void NotifyGetVersion(int32_t* version) {
    logCall("NotifyGetVersion");
    *version = TP_VERSION;
#if defined(TP_USE_DEP)
    if (test_plugin_dep_value() != 42)
        *version = 0;
#endif
}

#if !defined(TP_NO_MENU_NAME)
NOTIFY_EXPORT void NotifyMenuName(int32_t* size, char* buffer) {
    logCall("NotifyMenuName");
    *size = (int32_t)strlen(TP_NAME) + 1;
    if (buffer)
        memcpy(buffer, TP_NAME, strlen(TP_NAME) + 1);
}
#endif

NOTIFY_EXPORT void NotifyAppHandle(void* mainWindow) {
    (void)mainWindow;
    logCall("NotifyAppHandle");
}

NOTIFY_EXPORT void NotifyPenTranslate(PenTranslateFn translate) {
    (void)translate;
    logCall("NotifyPenTranslate");
}

NOTIFY_EXPORT void NotifyIsInit(uint8_t* isReady) {
    logCall("NotifyIsInit");
    *isReady = (uint8_t)ready;
}

NOTIFY_EXPORT void NotifyConfigure(int32_t reserved) {
    (void)reserved;
    logCall("NotifyConfigure");
    ready = 1;
}

#if !defined(TP_NO_RUN)
NOTIFY_EXPORT void NotifyRun(const char* deviceChannel, const char* programPath, const char* clientText,
                             int32_t sampleTime, char** result, PenFormatFn format, uint8_t* success,
                             const char* message) {
    (void)deviceChannel, (void)programPath, (void)clientText, (void)sampleTime, (void)format, (void)message;
    logCall("NotifyRun");
    if (TP_DELAY_MS > 0) {
        struct timespec wait = {TP_DELAY_MS / 1000, (TP_DELAY_MS % 1000) * 1000000L};
        nanosleep(&wait, NULL);
    }
    strncpy(*result, TP_RESULT, NOTIFY_RESULT_CAPACITY - 1);
    (*result)[NOTIFY_RESULT_CAPACITY - 1] = '\0';
    *success = TP_SUCCESS;
    logCall("NotifyRunEnd");
}
#endif

NOTIFY_EXPORT void NotifyEndDLL(void) {
    logCall("NotifyEndDLL");
}
