/*
 * Holds the job-instance flag and copies each change to the foundation, which keeps its own.
 */
#include "mainwindow/program/program_flags.h"

namespace mainwindow {

namespace {
std::atomic<bool> gJobInstance{false};
}  // namespace

bool jobInstance() {
    return gJobInstance.load();
}

void setJobInstance(bool value) {
    gJobInstance = value;
    foundation::g_jobCopy = value;
}

}  // namespace mainwindow
