/*
 * Opens, reuses and closes two list windows, one for values and one for limits. Both slots are
 * QPointers that a closing list clears through its OnListClosed callback, so a null slot means
 * that a new window may be opened. Where the lines come from is kept as a function rather than a
 * copied vector, so that a reload asks for the current line pointers instead of using stale ones.
 */
#include "mainwindow/ui/valuelist/own_lists.h"

#include "foundation/app/ui/window_list.h"
#include "mainwindow/ui/valuelist/main_list.h"
#include "mainwindow/valuelist/table_shown_values.h"
#include "mainwindow/valuelist/ui/value_list_export_dialog.h"

#include <QGuiApplication>

namespace mainwindow::ui {

OwnListWindows::OwnListWindows(LinesSource lines, QWidget* owner) : lines_(std::move(lines)), owner_(owner) {}

OwnListWindows::~OwnListWindows() {
    // The callback captures this object, so a list that outlives it must no longer call it.
    for (TfrmMainList* list : {valueList_.data(), limitList_.data()})
        if (list)
            list->OnListClosed = nullptr;
}

TfrmMainList* OwnListWindows::valueList() const {
    return valueList_;
}

TfrmMainList* OwnListWindows::limitList() const {
    return limitList_;
}

TfrmMainList* OwnListWindows::MessdatenListeFuerAlle(bool limitsOnly) {
    QPointer<TfrmMainList>& slot = limitsOnly ? limitList_ : valueList_;
    if (slot) {
        foundation::app::ui::AllWindowList().ShowItem(slot.data());
        return slot;
    }
    // Forgets the line choice of an earlier value list, so that reloadLines() gives this one all
    // lines again.
    if (!limitsOnly)
        valueListLines_ = nullptr;
    return open(limitsOnly, lines_);
}

TfrmMainList* OwnListWindows::valueListOf(LinesSource itemLines) {
    if (valueList_) {
        foundation::app::ui::AllWindowList().ShowItem(valueList_.data());
        return valueList_;
    }
    // Stored before opening, because reloadLines() asks the same source again later.
    valueListLines_ = std::move(itemLines);
    TfrmMainList* list = open(false, valueListLines_);
    foundation::app::ui::AllWindowList().ShowItem(list);
    return list;
}

std::vector<valuelist::TDLine*> OwnListWindows::valueListLines() const {
    std::vector<valuelist::TDLine*> lines;
    if (valueListLines_)
        lines = valueListLines_();
    // The item's lines may all be gone after a removal; the list then falls back to the full set.
    if (lines.empty() && lines_)
        lines = lines_();
    return lines;
}

TfrmMainList* OwnListWindows::open(bool limitsOnly, const LinesSource& lines) {
    QPointer<TfrmMainList>& slot = limitsOnly ? limitList_ : valueList_;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    auto* list = new TfrmMainList(owner_);
    list->setOnlyLimits(limitsOnly);
    list->setCanAcceptTimeSet(false);
    list->OnListClosed = [this, limitsOnly](TfrmMainList*) {
        (limitsOnly ? limitList_ : valueList_) = nullptr;
    };
    // The export writes the list as it is shown; the save dialog chooses name and kind.
    list->OnExport = [](TfrmMainList& shown) {
        shown.setBusy(true);
        const valuelist::TableShownValues values(shown.table());
        valuelist::ui::ExportIt(&shown, values, QString(), 0);
        shown.setBusy(false);
    };
    list->updateButtonStates();
    list->SettDLineList(lines ? lines() : std::vector<valuelist::TDLine*>{});
    slot = list;
    list->show();
    QGuiApplication::restoreOverrideCursor();
    return list;
}

void OwnListWindows::setLock(bool on) {
    for (TfrmMainList* list : {valueList_.data(), limitList_.data()})
        if (list)
            list->setLock(on);
}

void OwnListWindows::closeAll() {
    // Each list forgets itself here when it is destroyed.
    delete valueList_.data();
    // A closed list leaves a null pointer here, and deleting null does nothing.
    delete limitList_.data();
}

void OwnListWindows::adaptToTimes() {
    for (TfrmMainList* list : {valueList_.data(), limitList_.data()})
        if (list)
            list->wmNewLineDatas();
}

void OwnListWindows::reloadLines() {
    if (valueList_)
        valueList_->SettDLineList(valueListLines());
    if (limitList_)
        limitList_->SettDLineList(lines_());
}

}  // namespace mainwindow::ui
