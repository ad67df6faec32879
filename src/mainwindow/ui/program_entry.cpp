// The program VRG7 from its command line to its end: the program-wide objects come first, then the
// command line decides which window this process shows: the main window, the main window of a job
// instance, or the value list of a "/Y" instance; the splash window shows while the main window is
// built, unless the command line asks for none.

#include "mainwindow/ui/program_entry.h"

#include "events/alarms/ui/alert_message.h"
#include "events/alarms/ui/alert_msg_list.h"
#include "events/store/event_file_facade.h"
#include "foundation/app/crash_report.h"
#include "foundation/app/ui/splash_form.h"
#include "foundation/dialogs/ending_dialogs.h"
#include "foundation/dialogs/logwin.h"
#include "foundation/dialogs/message_box.h"
#include "foundation/dialogs/window_stacking.h"
#include "foundation/settings/damaged_settings.h"
#include "foundation/settings/program_folder.h"
#include "foundation/text/qt_own_texts.h"
#include "logger/connect/connection_manager.h"
#include "mainwindow/documents/event_file_keeper.h"
#include "mainwindow/measurement/measurement.h"
#include "mainwindow/program/command_line.h"
#include "mainwindow/program/program_flags.h"
#include "mainwindow/program/program_objects.h"
#include "mainwindow/ui/damaged_settings_notice.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/measuring_wiring.h"
#include "mainwindow/ui/program_slots.h"
#include "mainwindow/ui/program_wiring.h"
#include "mainwindow/ui/read_only_settings_notice.h"
#include "mainwindow/ui/valuelist/filtered_list_window.h"
#include "measuring/lineselect/header_save.h"
#include "platform/lost_display.h"
#include "platform/termination_request.h"

#include <QApplication>
#include <QFileInfo>
#include <QScopeGuard>

#include <memory>

namespace mainwindow::ui {

namespace {
constexpr int kLostDisplayExitCode = 1;
}  // namespace

int runProgram(const QStringList& parameters) {
    // A request to end (the session ends, a shutdown) is heard from the first moment on: a message box
    // that waits for an answer is cancelled and the program goes on to its end.
    platform::TerminationRequest endRequest;
    foundation::dialogs::EndingDialogs endingDialogs;
    QObject::connect(&endRequest, &platform::TerminationRequest::requested, &endingDialogs,
                     [&endingDialogs] { endingDialogs.endNow(); });
    // Random bytes where the settings belong are kept aside before anything reads or appends to them.
    const QString settingsFile = foundation::settings::returnIniFile();
    const QString damagedSettings = foundation::settings::setAsideDamagedSettings(settingsFile);
    // From the first write to the last: a settings file that refuses a write keeps the value in
    // memory, the user hears of it once, and nothing is thrown to the window that wrote. The notice
    // waits until the windows this process shows stand by the program's stacking rule.
    SettingsHold settingsHold(SettingsHold::Notice::WaitsForShowNotices);
    ProgramObjects objects(parameters);
    // Qt's own dialogs and buttons speak the program's language.
    foundation::text::QtOwnTexts qtTexts;
    if (!objects.eventStoreConnected()) {
        namespace fd = foundation::dialogs;
        fd::ShowMessageBox(events::noConnectionMessage(), fd::mt::Error, fd::mb::OK, false, 0);
        return events::kNoConnectionExitCode;
    }
    // The active-alarm client takes the lines' alarms from the hub from now on: it opens the alarm
    // windows, which write the alarm events.
    events::alarms::InitAlertClient();
    const auto alertClientEnd = qScopeGuard([] { events::alarms::AlertClientExit(); });
    foundation::app::InstallCrashReport();
    foundation::dialogs::AssignLogDevice();
    logger::connect::ConnectionServices connections;
    wireProgramServices(connections);
    logger::connect::InstallConnectionServices(std::move(connections));
    if (!damagedSettings.isEmpty())
        noticeDamagedSettings(settingsFile, damagedSettings);

    const EntrySwitches entry = scanForEntry(parseCommandLine(parameters),
                                             [](const QString& file) { return QFileInfo(file).isFile(); });
    if (!entry.normalStart && entry.valueListOnly) {
        // The value list of a "/Y" instance; without its exchange file the instance ends at once.
        int exitCode = 0;
        if (!entry.jobFileName.isEmpty()) {
            QCoreApplication::setApplicationName(applicationTitle(entry));
            settingsHold.showNotices();
            exitCode = runValueListInstance(entry.jobFileName);
        }
        unwireProgramServices();
        foundation::dialogs::CloseLogDevice();
        return exitCode;
    }

    std::unique_ptr<foundation::app::ui::TfrmBrannorSplash> splash;
    if (!entry.noSplash) {
        splash = std::make_unique<foundation::app::ui::TfrmBrannorSplash>();
        splash->show();
        splash->repaint();
        QApplication::processEvents();
    }
    QCoreApplication::setApplicationName(applicationTitle(entry));

    int exitCode = 0;
    // The documents come before the window, which opens the document of the command line.
    wireDocuments();
    // Asked to end while starting: the window does not open.
    if (!endRequest.received()) {
        TfrmMain window(parameters);
        // Every window that shows from now on stands by the program's one stacking rule.
        const foundation::dialogs::WindowStacking stacking(&window);
        settingsHold.showNotices();
        attachMeasuring(window);
        // The X server goes away: the measurement stops and saves without the event loop, or else
        // changes not saved are saved as on a request to end; the events go to their file, and the
        // process leaves with status 1, as Qt leaves on a broken display: the program did not end as
        // its user or a request asked, whatever the save did (the log says whether the data are saved).
        const platform::LostDisplayEnd lostDisplay([&window] {
            if (TMeasurement* measurement = programMeasurement())
                measurement->endOnLostDisplay();
            window.core().endOnLostDisplay();
            if (EventFileKeeper* keeper = programEventFileKeeper())
                keeper->writeNow();
            logEventsOfNoDocument();
            return kLostDisplayExitCode;
        });
        // Every slot the program needs is filled now; one that is not is reported (a debug build stops).
        checkProgramSlots();
        window.setSplashRelease([&splash] { splash.reset(); });
        if (!jobInstance())
            noticeReadOnlySettings();
        if (!window.endedWith())
            window.showMaximisedOnScreen();
        exitCode = window.endedWith() ? *window.endedWith() : QApplication::exec();
        unwireMeasuring();
    }
    // Every window is gone, so every line list has stored its column layout: the store goes to its file.
    measuring::lineselect::FreeHeaderSaveClass();
    splash.reset();
    unwireProgramServices();
    foundation::dialogs::CloseLogDevice();
    return exitCode;
}

}  // namespace mainwindow::ui
