#pragma once
// The windows of other subsystems that the diagram manager's commands open. The program entry fills
// them; a command whose opener is empty does nothing. Main thread.

#include "measuring/line/line_view.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace diagrams::ui {

class TDiaBasis;
class TDiag;

struct ManagerWindows {
    // Modal dialogs, shown and freed by the opener.
    std::function<void()> editVariables;           // the variables editor
    std::function<void()> editRules;               // the rules editor
    std::function<void()> meanValues;              // the mean-value parameters
    std::function<void()> sums;                    // the sum parameters
    std::function<void()> lineParameters;          // the line list's line parameter dialog
    std::function<void(TDiaBasis& diagram)> legendConfig;
    std::function<void()> options;                 // the options dialog
    std::function<void()> alertDelay;              // the alert logging delay dialog
    std::function<void()> closeSystem;             // locks the program (only with user accounts)
    // The comfort-value parameters asked for and their computed lines added to the set-up.
    std::function<void()> comfortValues;
    // The line a regression diagram shows, chosen for the source diagram (none: cancelled).
    std::function<std::optional<measuring::line::TDLine*>(TDiag* source)> chooseRegressionLine;
    // Windows that exist at most once: made and shown by the opener; the manager keeps them and
    // brings them to the front while they live.
    std::function<QWidget*(QWidget* owner)> windowList;
    std::function<QWidget*(QWidget* owner)> password;
    std::function<QWidget*(QWidget* owner)> readOutEvents;
    // The value list window following a diagram; canAcceptTimeSet: the window may set the
    // diagram's time window.
    std::function<QWidget*(QWidget* owner, TDiaBasis& diagram, bool canAcceptTimeSet)> valueList;
    // The read-out lock of the open value list window.
    std::function<void(QWidget* window, bool lock)> lockValueList;
    // The times of the lines changed: the open value list window builds its table anew.
    std::function<void(QWidget* window)> valueListTimesChanged;
    // A measurement starts (false) or ends (true): whether the open value list window may set its
    // diagram's time window.
    std::function<void(QWidget* window, bool on)> valueListAcceptsTimeSet;

    // The slots above, for the start-up check of the wiring (foundation/app/slot_walk.h).
    template <class Walk>
    void listSlots(Walk& walk) const {
        walk.need("editVariables", editVariables);
        walk.need("editRules", editRules);
        walk.need("meanValues", meanValues);
        walk.need("sums", sums);
        walk.need("lineParameters", lineParameters);
        walk.need("legendConfig", legendConfig);
        walk.need("options", options);
        walk.need("alertDelay", alertDelay);
        walk.need("closeSystem", closeSystem);
        walk.need("comfortValues", comfortValues);
        walk.need("chooseRegressionLine", chooseRegressionLine);
        walk.need("windowList", windowList);
        walk.need("password", password);
        walk.need("readOutEvents", readOutEvents);
        walk.need("valueList", valueList);
        walk.need("lockValueList", lockValueList);
        walk.need("valueListTimesChanged", valueListTimesChanged);
        walk.need("valueListAcceptsTimeSet", valueListAcceptsTimeSet);
    }
};

}  // namespace diagrams::ui
