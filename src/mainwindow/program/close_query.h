#pragma once
// Whether the main window may close: the order of the checks, as a function of the program's state.
// The two questions on the way (whether the active alarms agree to quit, the save question) are asked
// through callbacks, only when the check reaches them.

#include <functional>

namespace mainwindow {

struct CloseQueryState {
    bool measuring = false;
    bool printDocumentExists = false;  // a print job has its print document
    bool printing = false;             // and prints
    bool jobInstance = false;
    bool systemOpen = true;
    bool roleUser = false;
    bool alarmClientExists = false;
    bool mayCloseWithUnacknowledged = true;  // the event store allows closing with unacknowledged alarms
    bool pluginRunBusy = false;
};

struct CloseQueryQuestions {
    // Called once every refusal before the save question has been passed: from here on the window
    // counts as closing (the caller clears that again when the save question refuses).
    std::function<void()> beginClosing;
    // The active alarms agree to quit.
    std::function<bool()> alarmClientAgrees;
    // The save question with a cancel button: true unless the answer was Cancel. Asked only when the
    // document needs saving.
    std::function<bool()> saveQuestionAllowsClosing;
    std::function<bool()> documentNeedsSaving;
};

enum class CloseOutcome {
    Close,
    RefusedMeasuring,      // warning "StResCantClose" with OK and a beep
    RefusedPrinting,       // warning "StResExitWhilePrint"
    RefusedByAccounts,     // the system is not open, or the user has the plain user role
    RefusedByAlarms,       // the active alarms did not agree
    RefusedPluginRunning,  // warning "StResPluginRunning"
    RefusedBySaveQuestion,
};

struct CloseQueryResult {
    CloseOutcome outcome = CloseOutcome::Close;
    // The print previews are closed (a print document exists but does not print).
    bool closePreviews = false;
    // The event store stops loading (every check after the print check was reached).
    bool stopEventLoading = false;
    // The save question was asked (closing is set while it is open).
    bool askedSaveQuestion = false;
};

CloseQueryResult closeQuery(const CloseQueryState& state, const CloseQueryQuestions& questions);

}  // namespace mainwindow
