#pragma once
// The tool bar's rows (toolbar_rows_test.cpp) and what they share: the diagrams and the tool bar as the
// user meets them, a button or tool bar menu item pressed and the window it opens taken, and the
// checks of each group of rows, one file a group.

#include "acceptance_row.h"
#include "program_rig.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <utility>

class QAbstractButton;
class QAction;
class QMenu;
class QWidget;

namespace diagrams::ui {
class TDiaBasis;
class TDiag;
class TDiaSpeedBar;
class TMultiDia;
class tVisualPrj;
}  // namespace diagrams::ui

// Named, not anonymous: the acceptance files are compiled as one unit, and the other row files have
// helpers of the same names.
namespace acceptance::toolbar_rows {

using diagrams::ui::TDiaBasis;
using diagrams::ui::TDiag;

// ---- shared (toolbar_rig.cpp) ----------------------------------------------------------------------

diagrams::ui::TMultiDia& multi();
diagrams::ui::TDiaSpeedBar& bar();
TDiaBasis* focused();
TDiag* focusedYt();
std::pair<std::int32_t, std::int32_t> timeWindow(const TDiag& d);
bool linesHoldSamples();
QString shotOf(const Row& row);
QAbstractButton* barButton(const char* name);
std::function<void()> pressOf(const Row& row);
Opened pressAndTake(const std::function<void()>& press, const QString& name, const QString& shot,
                    const std::function<void(QWidget*)>& handle = {});
std::function<void(const Row&)> opens(const char* name);

// The command changes what `state` reads: `expect` gets the reading before and after.
template <typename T>
std::function<void(const Row&)> changes(std::function<T()> state, std::function<void(const T&, const T&)> expect) {
    return [state, expect](const Row& row) {
        const std::function<void()> press = pressOf(row);
        if (!press)
            return;
        const T before = state();
        press();
        waitFor([&] { return !(state() == before); }, 3000);
        expect(before, state());
    };
}

std::function<void(const Row&)> toggles(std::function<bool()> flag);
TDiag& demoYt();
void chooseInMenu(QMenu& menu, QAction& item);

// ---- tool bar commands on the diagrams (diagram_bar_rows.cpp) --------------------------------------

std::function<void(const Row&)> addsDiagram(std::int32_t kind);
void tiles(const Row& row);
void cascades(const Row& row);
void enlarges(const Row& row);
std::function<void(const Row&)> showsAll(bool show);
void diagramListItem(const Row&);
void dayChange(const Row& row);
void stopButton(const Row& row);
void configuresHotKeys(const Row& row);

// ---- views panel (views_panel_rows.cpp) ------------------------------------------------------------

void focusesTheDiagram(const Row&);
void bringsTheWindowForward(const Row&);
std::function<void(const Row&)> runsReport(int child);

// ---- the mouse on the Y/t diagram (yt_mouse_rows.cpp) ----------------------------------------------

void dragZooms(const Row& row);
void recallsTheTimeWindow(const Row& row);
std::function<void(const Row&)> stepsViews(bool popup, bool timeAxis, int step);
std::function<void(const Row&)> axisDoubleClick(bool timeAxis);
void headerDoubleClick(const Row& row);
void smartZoomDoubleClick(const Row& row);

// ---- the diagrams' pop-up menu (popup_menu_rows.cpp) -----------------------------------------------

std::function<void()> popupPressOf(const Row& row, TDiaBasis& d);
std::function<void(const Row&)> popupOpens(const char* name);
std::function<void(const Row&)> popupToggles(std::function<bool(TDiag&)> flag);
void popupSavesTheDiagram(const Row& row);
std::function<void(const Row&)> copiesThePicture(bool popup);
void popupStatistics(const Row& row);

// ---- the picture-screen page (picture_screen_rows.cpp) ---------------------------------------------

diagrams::ui::tVisualPrj& project();
int itemCount();
std::function<void(const Row&)> showsPage(int index);
void addsDrawing(const Row& row);
std::function<void(const Row&)> addsDisplayItem();
TDiaBasis* firstItem();
std::function<void()> itemPressOn(TDiaBasis* item, const Row& row);
// The display item a row works on.
using ItemOf = TDiaBasis* (*)();
std::function<void(const Row&)> itemOpens(const char* name, ItemOf item = firstItem);
std::function<void(const Row&)> itemFixesPosition(ItemOf itemOf = firstItem);
std::function<void(const Row&)> itemCloses(ItemOf itemOf = firstItem);
void deletesDrawing(const Row& row);

// ---- the status-square row (square_row_rows.cpp) ---------------------------------------------------

TDiaBasis* squareRowItem();
void addsSquareRow(const Row& row);
void squareRowTakesALine(const Row& row);
void squareRowSigns(const Row& row);
void squarePopsUpADisplay(const Row& row);

// ---- hot keys (hot_key_rows.cpp) -------------------------------------------------------------------

std::function<void(const Row&)> hotKeyShows(std::int32_t id, const char* name);
void printsTheSelectedEvent(const Row& row);
void printsAllEvents(const Row&);

}  // namespace acceptance::toolbar_rows
