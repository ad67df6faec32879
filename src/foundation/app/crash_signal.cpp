/*
 * Writes a report from inside a fatal-signal handler. install copies everything needed into the
 * static state while the program is healthy: paths, facts, local time offsets. onFatalSignal then
 * builds the file with plain system calls in writeReport, lets zipWithHelper start the packing
 * program, and finally dies of the same signal. Code reached from the handler must not allocate,
 * take locks or call Qt, since the crash may have struck in the middle of any of these.
 */
#include "foundation/app/crash_signal.h"

#include "foundation/app/crash_report.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <ctime>

#include <execinfo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace foundation::app::crash_signal {

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr std::size_t kPathSize = 4096;
constexpr std::size_t kFactsSize = 16384;
constexpr int kMaxFrames = 128;
// How long the dying process waits for its zip helper.
constexpr int kHelperWaitSteps = 300;  // of 100 ms
constexpr int kMaxOffsets = 16;

// One stretch of constant local time offset; it holds until the from of the next entry.
struct OffsetFrom {
    std::int64_t from;  // UTC seconds from which the offset holds
    std::int64_t offset;
};

// Everything the handler uses, prepared at installation.
struct State {
    // Fixed arrays, because the handler cannot allocate; copyString cuts longer values.
    char folder[kPathSize] = {};
    char helper[kPathSize] = {};
    char facts[kFactsSize] = {};
    std::size_t factsLength = 0;
    OffsetFrom offsets[kMaxOffsets] = {};
    int offsetCount = 0;
    // Built in the handler.
    char path[kPathSize + 64] = {};
    // Static rather than local, which keeps these buffers off the handler's stack.
    void* frames[kMaxFrames] = {};
    char copyBuffer[4096] = {};
};

State state;
std::atomic<bool> createReports{true};
std::atomic<bool> zipReports{true};
// Once set it stays set; the handler then writes nothing and only ends the process.
std::atomic<bool> reportWritten{false};
// Tells the first thread that enters the handler from later ones.
std::atomic<bool> handlerEntered{false};
bool installed = false;
// The alternative stack, so that a stack overflow can still be reported.
alignas(16) char alternateStack[256 * 1024];

// --- helpers that are safe in a signal handler ---

void writeAll(int fd, const char* data, std::size_t length) {
    // write may take only part of the data, so the loop goes on with the rest. An interrupted call
    // is repeated; another error gives up quietly, as there is nobody left to tell.
    while (length > 0) {
        const ssize_t n = ::write(fd, data, length);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        data += n;
        length -= static_cast<std::size_t>(n);
    }
}

void writeText(int fd, const char* text) {
    writeAll(fd, text, std::strlen(text));
}

// Works for bases up to 16, padding with zeros: 255 in base 16 with minDigits 4 gives "00ff".
// minDigits must not exceed the 32 places of the buffers.
void writeNumber(int fd, std::uint64_t value, unsigned base, int minDigits) {
    char digits[32];
    int n = 0;
    do {
        const unsigned d = static_cast<unsigned>(value % base);
        digits[n++] = static_cast<char>(d < 10 ? '0' + d : 'a' + d - 10);
        value /= base;
    } while (value != 0 || n < minDigits);
    char out[32];
    for (int i = 0; i < n; ++i) {
        out[i] = digits[n - 1 - i];
    }
    writeAll(fd, out, static_cast<std::size_t>(n));
}

// Copies at most size - 1 characters and always ends with a zero, so size must be at least 1.
void copyString(char* to, std::size_t size, const char* from) {
    std::size_t i = 0;
    for (; i + 1 < size && from[i] != '\0'; ++i) {
        to[i] = from[i];
    }
    to[i] = '\0';
}

const char* signalName(int sig) {
    switch (sig) {
        case SIGSEGV:
            return "SIGSEGV (invalid memory reference)";
        case SIGBUS:
            return "SIGBUS (bus error)";
        case SIGFPE:
            return "SIGFPE (arithmetic error)";
        case SIGILL:
            return "SIGILL (illegal instruction)";
        case SIGABRT:
            return "SIGABRT (abort)";
        default:
            return "signal";
    }
}

// Days since 1 January 1970 to a calendar date (proleptic Gregorian).
void civilFromDays(std::int64_t z, int& year, int& month, int& day) {
    // Moves the start of the count to 1 March of year 0. Years then begin in March, so a leap day
    // falls at the end of its year and needs no special case.
    z += 719468;
    // An era is 400 years or 146097 days. Day 0 becomes 719468: era 4, day of era 135080, year of
    // era 369, day of year 306, month index 10, hence 1 January, and 369 + 1600 + 1 = 1970.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

// The entries ascend in time, so the last one that has begun wins. localtime_r is avoided here
// because it may take a lock; with no entries the time stays UTC.
std::int64_t localOffsetAt(std::int64_t utc) {
    std::int64_t offset = state.offsetCount > 0 ? state.offsets[0].offset : 0;
    for (int i = 1; i < state.offsetCount; ++i) {
        if (utc >= state.offsets[i].from) {
            offset = state.offsets[i].offset;
        }
    }
    return offset;
}

// Creates the folder and its missing parents.
void makeFolders(const char* folder) {
    // For "/a/b" this makes "/a" in the loop and "/a/b" after it; i > 0 skips the root. The mkdir
    // results are ignored: an existing folder is the normal case, and a real failure shows when
    // the report file is opened.
    char partial[kPathSize];
    std::size_t i = 0;
    for (; folder[i] != '\0' && i + 1 < kPathSize; ++i) {
        if (folder[i] == '/' && i > 0) {
            partial[i] = '\0';
            ::mkdir(partial, 0755);
        }
        partial[i] = folder[i];
    }
    partial[i] = '\0';
    ::mkdir(partial, 0755);
}

void copyFileInto(int fd, const char* file) {
    const int in = ::open(file, O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        return;
    }
    // The size of a /proc file is not known beforehand, so it is read until read answers 0.
    for (;;) {
        const ssize_t n = ::read(in, state.copyBuffer, sizeof state.copyBuffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        writeAll(fd, state.copyBuffer, static_cast<std::size_t>(n));
    }
    ::close(in);
}

// Writes the report into state.path; false when the file could not be created.
bool writeReport(int sig, const siginfo_t* info) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const std::int64_t local = static_cast<std::int64_t>(now.tv_sec) + localOffsetAt(now.tv_sec);
    std::int64_t days = local / 86400;
    std::int64_t secondOfDay = local % 86400;
    // Division rounds toward zero, so times before 1970 need a correction: -1 gives day 0 and
    // second -1, which becomes day -1 and second 86399.
    if (secondOfDay < 0) {
        secondOfDay += 86400;
        --days;
    }
    int year = 0, month = 0, day = 0;
    civilFromDays(days, year, month, day);
    char name[kCrashTimeTextSize];
    formatCrashTime(name, year, month, day, static_cast<int>(secondOfDay / 3600),
                    static_cast<int>(secondOfDay / 60 % 60), static_cast<int>(secondOfDay % 60),
                    static_cast<int>(now.tv_nsec / 1000000));

    makeFolders(state.folder);
    // The path is built as folder, "/", time text and ".err". The 64 extra bytes of state.path
    // hold the name even when the folder fills its whole buffer.
    copyString(state.path, sizeof state.path, state.folder);
    std::size_t length = std::strlen(state.path);
    copyString(state.path + length, sizeof state.path - length, "/");
    length = std::strlen(state.path);
    copyString(state.path + length, sizeof state.path - length, name);
    length = std::strlen(state.path);
    copyString(state.path + length, sizeof state.path - length, ".err");

    const int fd = ::open(state.path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    writeText(fd, "Fatal signal ");
    writeNumber(fd, static_cast<std::uint64_t>(sig), 10, 1);
    writeText(fd, ": ");
    writeText(fd, signalName(sig));
    writeText(fd, "\nCode: ");
    // Narrowed to 32 bits first, so that a negative code such as -6 prints as 4294967290 and not
    // as a 20-digit number.
    writeNumber(fd, static_cast<std::uint64_t>(static_cast<std::uint32_t>(info ? info->si_code : 0)), 10, 1);
    writeText(fd, "\nAddress: 0x");
    writeNumber(fd, reinterpret_cast<std::uintptr_t>(info ? info->si_addr : nullptr), 16, 16);
    writeText(fd, "\n\nStack:\n");
    // The symbols go straight to the file descriptor; backtrace_symbols would allocate its result.
    const int frames = ::backtrace(state.frames, kMaxFrames);
    ::backtrace_symbols_fd(state.frames, frames, fd);
    writeText(fd, "\nModules:\n");
    copyFileInto(fd, "/proc/self/maps");
    writeText(fd, "\n");
    writeAll(fd, state.facts, state.factsLength);
    ::fsync(fd);
    ::close(fd);
    return true;
}

// Runs the zip helper on state.path and waits for it (for a while).
void zipWithHelper() {
    // An empty helper path means the program does not know the zip switch; the report stays
    // unpacked.
    if (state.helper[0] == '\0') {
        return;
    }
    char* argv[] = {state.helper, const_cast<char*>(kCrashZipSwitch), state.path, nullptr};
    // _Fork runs no pthread_atfork handlers, which could block on a lock the crashed thread holds.
    const pid_t child = ::_Fork();
    if (child == 0) {
        ::execve(state.helper, argv, environ);
        ::_exit(127);
    }
    if (child < 0) {
        return;
    }
    // Polls instead of blocking, so a hanging helper delays the end by about 30 seconds at most;
    // 300 steps of 100 ms. The exit code is not used, since a helper that fails to pack leaves the
    // .err file.
    for (int step = 0; step < kHelperWaitSteps; ++step) {
        int status = 0;
        const pid_t done = ::waitpid(child, &status, WNOHANG);
        // An error other than an interruption means there is no child left to wait for.
        if (done == child || (done < 0 && errno != EINTR)) {
            return;
        }
        const timespec pause{0, 100 * 1000 * 1000};
        ::nanosleep(&pause, nullptr);
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
}

void onFatalSignal(int sig, siginfo_t* info, void*) {
    const int savedErrno = errno;
    // The exchange lets exactly one thread through. Later ones sleep about 40 seconds, longer than
    // the 30 the helper gets, so they do not end the process under the writer.
    if (handlerEntered.exchange(true)) {
        // Another thread is writing the report: let it finish; it ends the process.
        for (int step = 0; step < kHelperWaitSteps + 100; ++step) {
            const timespec pause{0, 100 * 1000 * 1000};
            ::nanosleep(&pause, nullptr);
        }
    } else if (!reportWritten.load() && createReports.load()) {
        if (writeReport(sig, info) && zipReports.load()) {
            zipWithHelper();
        }
    }
    // Die of the signal as the process would have without this handler.
    struct sigaction byDefault {};
    // With the default action back in place, the raised signal ends the process with its true
    // cause. The signal is blocked while its handler runs, so it takes effect on return.
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    ::sigaction(sig, &byDefault, nullptr);
    errno = savedErrno;
    ::raise(sig);
}

// The offsets of local time from UTC from now for about 400 days, found hour by hour.
void noteLocalOffsets() {
    auto offsetAt = [](std::int64_t t) {
        const time_t value = static_cast<time_t>(t);
        tm fields{};
        ::localtime_r(&value, &fields);
        return static_cast<std::int64_t>(fields.tm_gmtoff);
    };
    const std::int64_t now = ::time(nullptr);
    state.offsetCount = 0;
    // The first entry starts at the lowest possible time, so every time finds an offset.
    state.offsets[state.offsetCount++] = {INT64_MIN, offsetAt(now)};
    std::int64_t last = state.offsets[0].offset;
    for (std::int64_t t = now + 3600; t < now + 400LL * 86400 && state.offsetCount < kMaxOffsets; t += 3600) {
        const std::int64_t offset = offsetAt(t);
        if (offset == last) {
            continue;
        }
        // The change lies within the last hour: find its second.
        std::int64_t before = t - 3600, after = t;
        // Halves the hour, keeping before on the old offset and after on the new one, until they
        // are neighbours; after is then the first second of the new offset. An hour takes about 12
        // steps.
        while (after - before > 1) {
            const std::int64_t middle = before + (after - before) / 2;
            (offsetAt(middle) == last ? before : after) = middle;
        }
        state.offsets[state.offsetCount++] = {after, offset};
        last = offset;
    }
}

}  // namespace

void install(const Prepared& prepared) {
    createReports = prepared.create;
    zipReports = prepared.zip;
    // A repeated call changes only the two switches above; state stays untouched, because the
    // handler may already be reading it.
    if (installed) {
        return;
    }
    // state is filled before the handlers are registered, so a signal cannot meet it half
    // prepared.
    copyString(state.folder, sizeof state.folder, prepared.folder.constData());
    copyString(state.helper, sizeof state.helper, prepared.helper.constData());
    copyString(state.facts, sizeof state.facts, prepared.facts.constData());
    state.factsLength = std::strlen(state.facts);
    noteLocalOffsets();

    // The first backtrace loads the unwinder, which allocates: do it now, not in the handler.
    void* frames[4];
    ::backtrace(frames, 4);

    stack_t stack{};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    ::sigaltstack(&stack, nullptr);

    struct sigaction action {};
    action.sa_sigaction = onFatalSignal;
    // SA_SIGINFO delivers the code and address for the report; SA_ONSTACK selects the stack set
    // above, without which an overflowed stack would leave the handler no room.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (const int sig : kFatalSignals) {
        ::sigaction(sig, &action, nullptr);
    }
    installed = true;
}

// Called by the terminate handler just before it aborts, so that the resulting SIGABRT finds the
// flag set.
void markReportWritten() {
    reportWritten = true;
}

}  // namespace foundation::app::crash_signal
