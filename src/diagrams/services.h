#pragma once
// What the diagrams need of other subsystems, as small interfaces. The line list (measuring) answers
// the lookups; the main window says whether change notices are suppressed. The program entry plugs
// them in; until then a diagram finds no line and raises every change notice, and tests plug in fakes.
//
// Main thread only; set up before the first diagram is made. The running program fills every member
// (its start-up check names one left empty).

#include "measuring/line/line_view.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class QIODevice;

namespace measuring::line {
class SampleNotices;
}

namespace diagrams {

// Diagrams hold lines by pointer and read them through the view; the few diagram files that change a
// line (its axis, its local cycle, its samples on a local clear) include dline.h themselves.
using measuring::line::TDLine;
using measuring::line::TDLineView;

// The line list of the open measurement (`tMultiLine`), as far as diagrams look lines up.
class DiagramLines {
public:
    virtual ~DiagramLines() = default;
    virtual TDLine* FindALineByHandle(std::int32_t handle) = 0;
    virtual TDLine* FindALineByDeviceAndChannel(std::int32_t device, std::int32_t channel) = 0;
    virtual bool HasLines() = 0;
    virtual bool HasDatas() = 0;
    // The line whose channel text (as events show it) is the text; none by default.
    virtual TDLine* FindALineByGXXMXX(const QString&) { return nullptr; }
    // Every line in list order (the manager's walk over new lines).
    virtual std::vector<TDLine*> allLines() { return {}; }
    virtual bool canStartMessung() { return HasLines(); }
    // The list's own measuring steps, after the diagrams' (nothing by default).
    virtual void StartMessung() {}
    virtual void BeendeMessung() {}
    // Cycle thread.
    virtual void BeforeCycle() {}
    virtual void AfterCycle() {}
    // The all-lines-added event (called on the cycle thread); an empty handler removes it.
    virtual void SetOnAllAdded(std::function<void()>) {}
};

struct DiagramServices {
    DiagramLines* lines = nullptr;
    // The program's news of stored samples: diagrams hear of new samples only through it (one notice
    // per batch, main thread). Without it a diagram follows no new samples.
    measuring::line::SampleNotices* notices = nullptr;
    // The main window evaluates whether anything needs saving: no need-to-save notice meanwhile.
    std::function<bool()> changeNoticesSuppressed;
    // The customer switch of the diagrams' own data files (on by default).
    bool morvenauAdaptation = true;
    // The cycle controller's cycle time in seconds (0 until plugged in).
    std::function<std::int32_t()> cycleSeconds;
    // The measurement set-up restricted to the given lines, as the head of a single-diagram file
    // (the set-up's SaveEinzelDiaFile); false when it could not be written. Until plugged in nothing
    // is written.
    std::function<bool(QIODevice& stream, const std::vector<TDLine*>& lines)> saveSetupForLines;
    // The program setting that keeps a .BAK copy of a file that is written over.
    std::function<bool()> makeBackups;
    // A question with OK and Cancel (warning, with beep); true for OK. Until plugged in: Cancel.
    std::function<bool(const QString& text)> confirm;
    // A memory read-out runs (the main window's flag): the toolbar's start and stop wait for it.
    std::function<bool()> memoryReadOut;
    // The customer switches of the diagram toolbar, from the installation's settings (off by
    // default): the function panel and the password and event commands; the rules editor; the
    // reduced bar.
    bool talvenorAdaptation = false;
    bool halvorAdaptation = false;
    bool wendrikAdaptation = false;
    // The measurement set-up on the current print document from (x, y), its cycle time computed anew
    // first; the y below it. Until plugged in the set-up printout shows only the diagram list.
    std::function<int(int x, int y)> printMeasurementSetup;

    // The slots above, for the start-up check of the wiring (foundation/app/slot_walk.h).
    template <class Walk>
    void listSlots(Walk& walk) const {
        walk.need("lines", lines);
        walk.need("notices", notices);
        walk.need("changeNoticesSuppressed", changeNoticesSuppressed);
        walk.plain(morvenauAdaptation);
        walk.need("cycleSeconds", cycleSeconds);
        walk.need("saveSetupForLines", saveSetupForLines);
        walk.need("makeBackups", makeBackups);
        walk.need("confirm", confirm);
        walk.need("memoryReadOut", memoryReadOut);
        walk.plain(talvenorAdaptation);
        walk.plain(halvorAdaptation);
        walk.plain(wendrikAdaptation);
        walk.need("printMeasurementSetup", printMeasurementSetup);
    }
};

DiagramServices& services();

// Raises the hub's need-to-save notice unless the program is closing or notices are suppressed.
void notifyNeedToSave();
// A stored block could not be read (cut or damaged), what names what was refused: an error for the
// user on the program's message channel (log lines go there too, foundation/app/user_messages.h).
void reportDamaged(const QString& what);

// The key under which an observer registers with a line's notification lists: measuring's one
// counter (measuring/observer_key.h), so two windows that share a stored diagram handle never
// share a registration, nor a window and a line selection list.
std::int32_t nextObserverKey();

}  // namespace diagrams
