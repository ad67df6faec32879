#pragma once
// What the diagrams need of other subsystems, as small interfaces. The line list (measuring) answers
// the lookups; the main window says whether change notices are suppressed. The program entry plugs
// them in; until then a diagram finds no line and raises every change notice, and tests plug in fakes.
//
// Main thread only; set up before the first diagram is made.

#include "measuring/line/dline.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace diagrams {

using measuring::line::TDLine;

// The line list of the open measurement (`tMultiLine`), as far as diagrams look lines up.
class DiagramLines {
public:
    virtual ~DiagramLines() = default;
    virtual TDLine* FindALineByHandle(std::int32_t handle) = 0;
    virtual TDLine* FindALineByDeviceAndChannel(std::int32_t device, std::int32_t channel) = 0;
    virtual bool HasLines() = 0;
    virtual bool HasDatas() = 0;
};

struct DiagramServices {
    DiagramLines* lines = nullptr;
    // The main window evaluates whether anything needs saving: no need-to-save notice meanwhile.
    std::function<bool()> changeNoticesSuppressed;
    // A stored block could not be read (cut or damaged); the text names what was refused.
    std::function<void(const QString& what)> reportDamaged;
    // The customer switch of the diagrams' own data files (on by default).
    bool morvenauAdaptation = true;
};

DiagramServices& services();

// Raises the hub's need-to-save notice unless the program is closing or notices are suppressed.
void notifyNeedToSave();
// Tells reportDamaged, when there is one.
void reportDamaged(const QString& what);

// The key under which an observer registers with a line's notification lists. Never reused and
// never equal to a run-time handle (they count up from 0; these are negative), so two windows that
// share a stored diagram handle never share a registration.
std::int32_t nextObserverKey();

}  // namespace diagrams
