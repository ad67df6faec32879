#pragma once
// The end of a run as its user ends it. Whatever came while the machine was slow (an alarm or a
// pre-alarm of a late cycle, a plug-in run it started, a print job) is still open when the rows are
// done: the user acknowledges every open alarm, stops measuring, waits for what still runs, and only
// then chooses "Datei > Beenden"; a refusal is answered, what it names acknowledged, and "Beenden"
// chosen again.

namespace events::alarms {
class TfrmEventsUnquit;
}

namespace acceptance {

// The list of unacknowledged alarms ("Nicht quittierte Alarme") shown now; null when none shows.
events::alarms::TfrmEventsUnquit* shownUnacknowledgedList();
// Every line of the list selected, a description typed and "Quittieren" clicked, as the user does.
void acknowledgeEveryLineOf(events::alarms::TfrmEventsUnquit& list);

// "Datei > Beenden" as above, with an alarm window left open (it refuses to close until acknowledged,
// the program ends all the same) and a changed document not saved. Answers false, saying why on the
// error output, when the main window is still shown after the tries a user would make.
bool endAsTheUser();

}  // namespace acceptance
