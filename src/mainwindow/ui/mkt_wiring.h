#pragma once
// The MKT reports in the program: the definitions find their lines in the line list, the job copy
// computes and shows the report (an MktExecutor over the MKT part's executor), the first copy opens
// the wizard and shows the progress window while the job runs. Main thread.

namespace mainwindow {
struct MainServices;
}

namespace mainwindow::ui {

class TfrmMain;

// Part of wireProgramServices / unwireProgramServices.
void wireMkt(MainServices& services);
void unwireMkt();

// With the main window (attachWindowOwners): the progress window and its questions to the window.
void attachMkt(TfrmMain& window);
void detachMkt();

}  // namespace mainwindow::ui
