// Placing display items on the current screen, the pop-up displays of status squares and closing
// items.

#include "diagrams/ui/visual/visual_prj.h"

#include "diagrams/items/square_rules.h"
#include "diagrams/ui/items/bar_display.h"
#include "diagrams/ui/items/led_display.h"
#include "diagrams/ui/items/square_row.h"
#include "diagrams/ui/items/text_panel.h"
#include "diagrams/ui/items/wind_rose.h"
#include "diagrams/view_handles.h"
#include "diagrams/visual/visual_block.h"
#include "foundation/controls/speed_buttons.h"
#include "foundation/time/rlm.h"

#include <cstdlib>
#include <type_traits>

namespace diagrams::ui {

namespace {

// The one clock for adding, refreshing and expiring pop-ups, so that their times can be compared.
std::int32_t now() {
    return foundation::time::rlm().GMD();
}

}  // namespace

// A panel at (-120, 1) gives (120, 1), and the resting place (1, 1) gives (1, 1).
QPoint tVisualPrj::visibleTopLeft() const {
    // The panel moves to negative places as it is scrolled: its visible part starts at minus those.
    return itemPanel_ ? QPoint(std::abs(itemPanel_->x()), std::abs(itemPanel_->y())) : QPoint();
}

void tVisualPrj::setItemMenu(TDiaBasis& item, QMenu* menu) {
    item.PopupMenu = menu;
    // The menu is read from the item at the click, so replacing it with a second setItemMenu call
    // takes effect; an item without a menu reports nothing.
    item.OnPopup = [this](TDiaBasis& clicked) {
        if (OnItemPopup && clicked.PopupMenu)
            OnItemPopup(clicked, *clicked.PopupMenu);
    };
}

// Common settings for the items made by placeItem; square rows set up their own in AddSquareView.
void tVisualPrj::prepareItem(TDiaBasis& item) {
    setItemMenu(item, itemMenu);
    item.SetDrawOnSizeing(false);
    item.UseBitMap = true;
    item.FreeBitMap = true;
    item.BevelOuter = 2;
    item.BevelWidth = 1;
    item.Framed = false;
}

// Creates the window on the panel, sets it up, optionally attaches the line, puts it at the
// visible corner and records it on the current screen. When loading, the line is not attached and
// the window stays hidden: loadItem then lets the window read its own data from the stream.
template <typename Item>
VisualItemRecord* tVisualPrj::placeItem(TDLine* line, bool loading, std::int32_t kind) {
    if (!current_ || !itemPanel_)
        return nullptr;
    auto* item = new Item(itemPanel_);
    prepareItem(*item);
    // Decided at compile time, so these calls are compiled only for the type named in each branch.
    if constexpr (std::is_same_v<Item, tVisLed>) {
        item->setAsLarge(false);
        item->CalcWidthAndHeight();
        item->HeaderDblClick = {};
    } else if constexpr (std::is_same_v<Item, TSimpleDigiPanel>) {
        item->resize(100, 60);
    }
    if (!loading && line) {
        item->InitAddALine();
        item->AddALine(line);
        item->DoneAddALine();
    }
    const QPoint at = visibleTopLeft();
    item->SetBounds(at.x(), at.y(), item->width(), item->height());
    if (!loading)
        item->SetisVisible(true);
    VisualItemRecord record;
    record.view = item;
    record.viewNumber = GetViewHandle();
    record.kind = kind;
    // -1 means no line. loadItem afterwards overwrites the value with the stored handle, so a
    // reference to a line that was not found survives the next save.
    record.lineHandle = line ? TDLineView(*line).LineHandle() : -1;
    VisualItemRecord& stored = current_->AddItem(record);
    // Also sets the flag while loading; LoadFromFile clears it at the end.
    SetNTS(true);
    return &stored;
}

VisualItemRecord* tVisualPrj::AddALine(TDLine* line, bool loading) {
    return placeItem<tVisLed>(line, loading, visual::kItemDigitalDisplay);
}

VisualItemRecord* tVisualPrj::addSimpleView(TDLine* line, bool loading) {
    return placeItem<TSimpleDigiPanel>(line, loading, visual::kItemTextPanel);
}

VisualItemRecord* tVisualPrj::addRosenDia(TDLine* line, bool loading) {
    return placeItem<TWindrose>(line, loading, visual::kItemWindRose);
}

VisualItemRecord* tVisualPrj::addVisuBalken(TDLine* line, bool loading) {
    return placeItem<TVisuBar>(line, loading, visual::kItemBar);
}

// Passes loading as true, so the line found here only supplies the record's handle. A missing line
// still yields an item.
VisualItemRecord* tVisualPrj::addByLineHandle(std::int32_t lineHandle,
                                              VisualItemRecord* (tVisualPrj::*add)(TDLine*, bool)) {
    TDLine* line = services().lines ? services().lines->FindALineByHandle(lineHandle) : nullptr;
    return (this->*add)(line, true);
}

VisualItemRecord* tVisualPrj::AddViewItem(std::int32_t lineHandle) {
    return addByLineHandle(lineHandle, &tVisualPrj::AddALine);
}

VisualItemRecord* tVisualPrj::addSimpleItem(std::int32_t lineHandle) {
    return addByLineHandle(lineHandle, &tVisualPrj::addSimpleView);
}

VisualItemRecord* tVisualPrj::addRosenItem(std::int32_t lineHandle) {
    return addByLineHandle(lineHandle, &tVisualPrj::addRosenDia);
}

VisualItemRecord* tVisualPrj::addVisuBarItem(std::int32_t lineHandle) {
    return addByLineHandle(lineHandle, &tVisualPrj::addVisuBalken);
}

// Places a row of squares. With noDialog, as in loading, the row is kept without lines; otherwise
// the dialog runs first and a row that ends up without lines is dropped.
VisualItemRecord* tVisualPrj::AddSquareView(bool noDialog) {
    if (!current_ || !itemPanel_)
        return nullptr;
    auto* row = new tSquareView(itemPanel_);
    setItemMenu(*row, itemMenu);
    // Hidden while the dialog is open, since the row may still be discarded.
    row->hide();
    row->SetsvDblClick([this](tSquareView& sender, std::int32_t index, TDLine& line) { svDblClick(sender, index, line); });
    row->SetDrawOnSizeing(false);
    const QPoint at = visibleTopLeft();
    row->SetBounds(at.x(), at.y(), row->width(), row->height());
    VisualItemRecord* result = nullptr;
    if (!noDialog)
        SquarePara(*row, 0);
    if (noDialog || row->gethasLines()) {
        if (!loading_)
            row->SetisVisible(true);
        VisualItemRecord record;
        record.view = row;
        record.viewNumber = GetViewHandle();
        record.kind = visual::kItemSquareRow;
        result = &current_->AddItem(record);
    } else {
        // No record refers to the row yet, so no screen would delete it.
        delete row;
    }
    SetNTS(true);
    return result;
}

// Does nothing while no dialog is set; in AddSquareView the row's lines alone then decide whether
// it stays.
void tVisualPrj::SquarePara(TDiaBasis& row, int page) {
    if (const auto& dialog = squareDialog())
        dialog(row, page);
}

// Opens an enlarged value display for the clicked square. It is an ordinary item of the current
// screen, made by AddALine, and becomes a pop-up through its hidden header and its entry in
// popups_.
void tVisualPrj::svDblClick(tSquareView& row, std::int32_t index, TDLine& line) {
    VisualItemRecord* record = AddALine(&line, false);
    if (!record)
        return;
    // The cast fits because AddALine places a tVisLed.
    auto* display = qobject_cast<tVisLed*>(record->view.data());
    display->Framed = true;
    setItemMenu(*display, tempItemMenu ? tempItemMenu : itemMenu);
    display->setAsLarge(true);
    // The hidden header is what isPopup tests, so this line also keeps the display out of saved
    // documents.
    display->SetShowHeader(false);
    // Has to follow the size and header changes and precede the placing, which uses the resulting
    // height.
    display->CalcWidthAndHeight();
    display->SetisVisible(true);
    // Directly above the clicked square.
    const int left = row.x() + index * items::kSquareSize - 1;
    // The display's bottom meets the row's top: a row at y 200 and a height of 60 give 140.
    // Horizontally, index 0 starts one pixel left of the row.
    const int top = row.y() - display->height();
    display->SetBounds(left, top, display->width(), display->height());
    display->repaint();
    record->left = static_cast<std::int16_t>(left);
    record->top = static_cast<std::int16_t>(top);
    if (auto* close = display->closeButton()) {
        close->setEnabled(false);
        close->hide();
    }
    display->Moveable = false;
    // Registered by handle, not by pointer: if the window goes earlier, the later DeleteView finds
    // nothing and changes nothing.
    TempListAdd(display->Diahandle);
}

// Asks every screen, because a pop-up's screen may no longer be the current one when it expires.
void tVisualPrj::DeleteView(std::int32_t diaHandle) {
    for (const auto& screen : screens_)
        screen->DeleteView(diaHandle);
}

// ---- pop-ups ------------------------------------------------------------------------------------

void tVisualPrj::TempListAdd(std::int32_t diaHandle) {
    popups_.add(diaHandle, now());
    // Starting a running QTimer restarts its interval, so a new pop-up also delays the next check.
    popupCheck_.start();
}

// Reached from the input filter while pop-ups are open; it moves their expiry and closes nothing.
void tVisualPrj::TempListUpdate() {
    popups_.refresh(now());
}

void tVisualPrj::TempListWalkThough() {
    for (std::int32_t handle : popups_.takeExpired(now()))
        DeleteView(handle);
    // The timer runs only while there are pop-ups to watch.
    if (!popups_.active())
        popupCheck_.stop();
}

void tVisualPrj::TempListDeletebyHandle(std::int32_t diaHandle) {
    // A handle that is not in the pop-up list leaves the item alone, so ordinary displays cannot
    // be closed this way.
    if (popups_.remove(diaHandle))
        DeleteView(diaHandle);
    if (!popups_.active())
        popupCheck_.stop();
}

// Closes pop-ups whether expired or not. Neu and LoadFromFile call it before they change the
// screens.
void tVisualPrj::DeleteWholeTempList() {
    for (std::int32_t handle : popups_.takeAll())
        DeleteView(handle);
    popupCheck_.stop();
}

}  // namespace diagrams::ui
