/*
 * Holds one atomic, non-owning pointer that the setter replaces and the getter returns, null until
 * first set.
 */
#include "logger/tables/alarm_class_lines.h"

#include <atomic>

namespace logger::tables {

namespace {
std::atomic<AlarmClassLines*> g_lines{nullptr};
}

AlarmClassLines* alarmClassLines() {
    return g_lines.load();
}

void setAlarmClassLines(AlarmClassLines* lines) {
    g_lines = lines;
}

}  // namespace logger::tables
