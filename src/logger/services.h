#pragma once
// Services of the measurement subsystem (line list, cycle controller, logging module) that the logger
// library calls. The measurement subsystem implements them and the program entry plugs them in
// (loggerServices()); until then the calls do nothing, and tests plug in fakes.

#include <QString>

#include <cstdint>
#include <functional>

namespace logger {

// The program's text log: every completed line is appended to "Logfile.txt" in the program folder.
class TextLog {
public:
    virtual ~TextLog() = default;
    virtual void LogfileAdd(const QString& line) = 0;
};

// The cycle controller's callback registry. Registering a key that exists replaces its handler and
// owner; an empty handler removes the key's entry; a new key appends an entry.
class CycleCallRegistry {
public:
    virtual ~CycleCallRegistry() = default;
    virtual void addBeforeCycle(std::int32_t key, std::function<void()> handler, const void* owner) = 0;
    virtual void addOnCycle(std::int32_t key, std::function<void()> handler, const void* owner) = 0;
};

struct LoggerServices {
    TextLog* textLog = nullptr;
    CycleCallRegistry* cycleCalls = nullptr;
};

// The services plugged in by the program entry (or a test). Set up before other threads run.
LoggerServices& loggerServices();

// Appends the lines to the text log, when there is one.
void logfileAdd(const QStringList& lines);

// A fresh key for the cycle callback lists (`CycleCallHandle`): a program-wide counter, incremented
// on every call.
std::int32_t CycleCallHandle();

}  // namespace logger
