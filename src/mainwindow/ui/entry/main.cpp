// VRG7: the program entry. The crash report's zip helper runs in a process of its own; otherwise the
// application object and the program itself (mainwindow/ui/program_entry.h).

#include "foundation/app/crash_report.h"
#include "logger/connect/connection_manager.h"
#include "mainwindow/ui/program_entry.h"

#include <QApplication>

#include <optional>

int main(int argc, char** argv) {
    if (const std::optional<int> code = foundation::app::runCrashZipHelper(argc, argv))
        return *code;
    QApplication app(argc, argv);
    const int exitCode = mainwindow::ui::runProgram(QCoreApplication::arguments().mid(1));
    // The connections go before the application object.
    logger::connect::FreeConnectionManager();
    return exitCode;
}
