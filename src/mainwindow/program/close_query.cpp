/*
 * Runs the checks for closing in a fixed order and stops at the first refusal, so that no later
 * question is asked in vain. Requests collected up to there, such as closing the previews, stay
 * set in a refused result too.
 */
#include "mainwindow/program/close_query.h"

namespace mainwindow {

CloseQueryResult closeQuery(const CloseQueryState& s, const CloseQueryQuestions& q) {
    CloseQueryResult r;
    if (s.measuring) {
        r.outcome = CloseOutcome::RefusedMeasuring;
        return r;
    }
    if (s.printDocumentExists) {
        if (s.printing) {
            r.outcome = CloseOutcome::RefusedPrinting;
            return r;
        }
        r.closePreviews = true;
    }
    r.stopEventLoading = true;
    // A job instance skips the account, alarm and plugin checks, but not those for measuring,
    // printing and saving.
    if (!s.jobInstance) {
        if (!s.systemOpen || s.roleUser) {
            r.outcome = CloseOutcome::RefusedByAccounts;
            return r;
        }
        // Without a callback the alarms count as not agreeing, whereas a missing save question
        // lets the window close.
        if (s.alarmClientExists && !s.mayCloseWithUnacknowledged &&
            !(q.alarmClientAgrees && q.alarmClientAgrees())) {
            r.outcome = CloseOutcome::RefusedByAlarms;
            return r;
        }
        if (s.pluginRunBusy) {
            r.outcome = CloseOutcome::RefusedPluginRunning;
            return r;
        }
    }
    if (q.beginClosing)
        q.beginClosing();
    if (q.documentNeedsSaving && q.documentNeedsSaving()) {
        r.askedSaveQuestion = true;
        if (q.saveQuestionAllowsClosing && !q.saveQuestionAllowsClosing()) {
            r.outcome = CloseOutcome::RefusedBySaveQuestion;
            return r;
        }
    }
    r.outcome = CloseOutcome::Close;
    return r;
}

}  // namespace mainwindow
