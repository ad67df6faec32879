/*
 * Checks for which reason closeQuery refuses to close the program, and which questions it asks in
 * what order. Each table row pairs a state and prepared answers with the expected result; run()
 * turns the answers into callbacks that write to a log, so the log shows how far the query got.
 * Some states hold several obstacles at once, which pins the order of the checks.
 */
#include "mainwindow/program/close_query.h"

#include <gtest/gtest.h>

#include <string>

namespace mainwindow {
namespace {

struct Asked {
    std::string log;  // the questions in the order they came
};

// The needs-saving callback leaves no trace in the log, so a log without "save;" does not tell
// whether it was called.
CloseQueryResult run(const CloseQueryState& state, Asked& asked, bool alarmsAgree = true,
                     bool needsSaving = false, bool saveAllows = true) {
    CloseQueryQuestions q;
    q.beginClosing = [&asked] { asked.log += "closing;"; };
    q.alarmClientAgrees = [&asked, alarmsAgree] {
        asked.log += "alarms;";
        return alarmsAgree;
    };
    q.documentNeedsSaving = [needsSaving] { return needsSaving; };
    q.saveQuestionAllowsClosing = [&asked, saveAllows] {
        asked.log += "save;";
        return saveAllows;
    };
    return closeQuery(state, q);
}

TEST(CloseQuery, RefusalsInTheirOrder) {
    struct Case {
        const char* what;
        CloseQueryState state;
        bool alarmsAgree;
        bool needsSaving;
        bool saveAllows;
        CloseOutcome outcome;
        std::string asked;
        bool previews;
        // False just for the rows refused by measuring or printing; the later refusals expect true
        // although the program stays open.
        bool stopLoading;
    };
    CloseQueryState idle;
    auto with = [](CloseQueryState s, auto change) {
        change(s);
        return s;
    };
    // Printing and the plain user would refuse as well, so RefusedMeasuring with an empty log
    // fixes the measuring check as the first of the three.
    const CloseQueryState measuring = with(idle, [](auto& s) {
        s.measuring = true;
        s.printDocumentExists = true;
        s.printing = true;
        s.roleUser = true;
    });
    const CloseQueryState printing = with(idle, [](auto& s) {
        s.printDocumentExists = true;
        s.printing = true;
    });
    const CloseQueryState preview = with(idle, [](auto& s) { s.printDocumentExists = true; });
    // The busy plug-in run would refuse too, so RefusedByAccounts shows that the accounts are
    // checked first.
    const CloseQueryState user = with(idle, [](auto& s) {
        s.roleUser = true;
        s.pluginRunBusy = true;
    });
    const CloseQueryState locked = with(idle, [](auto& s) { s.systemOpen = false; });
    const CloseQueryState alarms = with(idle, [](auto& s) {
        s.alarmClientExists = true;
        s.mayCloseWithUnacknowledged = false;
    });
    const CloseQueryState plugin = with(idle, [](auto& s) { s.pluginRunBusy = true; });
    // Sets the obstacles of accounts, alarms and plug-ins together, and its row has the alarm
    // client disagree; the log still holds just "closing;".
    const CloseQueryState job = with(idle, [](auto& s) {
        s.jobInstance = true;
        s.roleUser = true;
        s.systemOpen = false;
        s.pluginRunBusy = true;
        s.alarmClientExists = true;
        s.mayCloseWithUnacknowledged = false;
    });

    const std::vector<Case> cases = {
        {"idle", idle, true, false, true, CloseOutcome::Close, "closing;", false, true},
        {"measuring before anything else", measuring, true, false, true, CloseOutcome::RefusedMeasuring, "", false,
         false},
        {"printing", printing, true, false, true, CloseOutcome::RefusedPrinting, "", false, false},
        {"a preview closes", preview, true, false, true, CloseOutcome::Close, "closing;", true, true},
        {"plain user: silent, before the plug-ins", user, true, false, true, CloseOutcome::RefusedByAccounts, "",
         false, true},
        {"system locked", locked, true, false, true, CloseOutcome::RefusedByAccounts, "", false, true},
        {"alarms refuse", alarms, false, false, true, CloseOutcome::RefusedByAlarms, "alarms;", false, true},
        {"alarms agree", alarms, true, false, true, CloseOutcome::Close, "alarms;closing;", false, true},
        {"plug-in running", plugin, true, false, true, CloseOutcome::RefusedPluginRunning, "", false, true},
        {"save question: Cancel", idle, true, true, false, CloseOutcome::RefusedBySaveQuestion, "closing;save;",
         false, true},
        {"save question: Yes or No", idle, true, true, true, CloseOutcome::Close, "closing;save;", false, true},
        {"a job instance asks neither accounts, alarms nor plug-ins", job, false, false, true, CloseOutcome::Close,
         "closing;", false, true},
    };
    for (const Case& c : cases) {
        Asked asked;
        const CloseQueryResult r = run(c.state, asked, c.alarmsAgree, c.needsSaving, c.saveAllows);
        EXPECT_EQ(r.outcome, c.outcome) << c.what;
        EXPECT_EQ(asked.log, c.asked) << c.what;
        EXPECT_EQ(r.closePreviews, c.previews) << c.what;
        EXPECT_EQ(r.stopEventLoading, c.stopLoading) << c.what;
        // needsSaving can serve as the expected value because both rows that set it get as far as
        // the save question; a row refused earlier would need a column of its own.
        EXPECT_EQ(r.askedSaveQuestion, c.needsSaving) << c.what;
    }
}

}  // namespace
}  // namespace mainwindow
